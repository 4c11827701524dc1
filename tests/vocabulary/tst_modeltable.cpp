/*
 * Checks the model table and the functions built on it: lookup by type and by USB product id, and
 * the device identifier texts and how they are matched. It also covers the model predicates,
 * capability columns, default product id lists, boot devices, unsupported ids and the
 * battery-level rule. The data functions write out the expected values independently, and the test
 * slots compare them with what the table gives. Predicates are described once in predicateCases as
 * the set of types each is true for, and one test checks each of them against every type from -1
 * to 21.
 */
#include "vocabulary/mousetype.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"

#include "testmain.h"
#include "testvalues.h"

#include <QSet>
#include <QSize>

namespace {

using Predicate = bool (*)(int);

// A predicate under test and the types in -1 to 21 it must be true for; it must be false for every
// other type in that span.
struct PredicateCase
{
    const char *name;
    Predicate predicate;
    QSet<int> trueFor;
};

// Types from first to last inclusive; the set is empty when first is greater than last.
QSet<int> range(int first, int last)
{
    QSet<int> types;
    for (int t = first; t <= last; ++t)
        types.insert(t);
    return types;
}

// Every number from -1 to 21 for which no predicate below is written out.
QSet<int> allTypesBut(const QSet<int> &excluded)
{
    // The complement within -1 to 21; subtract works on the freshly built set, so excluded itself
    // is left alone.
    return range(-1, 21).subtract(excluded);
}

// Written from the model documentation, independently of the table in code.
const QList<PredicateCase> &predicateCases()
{
    // Built once and returned by reference, so the data function and the test slot index the same
    // list. The sets of composite predicates are unions of the simpler ones, such as types 2 to 8
    // plus 13 and 15.
    static const QList<PredicateCase> cases{
        {"isK516C", isK516C, {2}},
        {"isK516CModel", isK516CModel, {2}},
        {"isNotK516C", isNotK516C, allTypesBut({2})},
        {"isK516Line", isK516Line, range(2, 8)},
        {"isK516LineButK516C", isK516LineButK516C, range(3, 8)},
        {"isNotK516Line", isNotK516Line, allTypesBut(range(2, 8))},
        {"isK516LineOrKR830Family", isK516LineOrKR830Family, range(2, 8) + QSet<int>{13, 15}},
        {"isK516LineOrKR740Line", isK516LineOrKR740Line, range(2, 8) + QSet<int>{11, 12, 16, 17, 18, 19}},
        {"isK516LineButK516COrKR160Family", isK516LineButK516COrKR160Family,
         range(3, 8) + QSet<int>{12, 16, 17}},
        {"isNotK516OrKR610Line", isNotK516OrKR610Line,
         allTypesBut(range(2, 8) + QSet<int>{9, 10, 13, 14, 15})},
        {"isKR610Line", isKR610Line, {9, 10, 13, 14, 15}},
        {"isKR610LineOrKR740", isKR610LineOrKR740, {9, 10, 11, 13, 14, 15}},
        {"isKR610", isKR610, {10}},
        {"isKR610KR740OrKR740Q", isKR610KR740OrKR740Q, {10, 11, 19}},
        {"isKR610KR740OrKR830S", isKR610KR740OrKR830S, {10, 11, 15}},
        {"isKR610KR740KR420SOrKR830S", isKR610KR740KR420SOrKR830S, {10, 11, 14, 15}},
        {"isKR420", isKR420, {9}},
        {"isKR420S", isKR420S, {14}},
        {"isKR420Family", isKR420Family, {9, 14}},
        {"isKR420OrKR830", isKR420OrKR830, {9, 13}},
        {"isKR830", isKR830, {13}},
        {"isKR830Family", isKR830Family, {13, 15}},
        {"isKR740Line", isKR740Line, {11, 12, 16, 17, 18, 19}},
        {"isKR740Family", isKR740Family, {11, 18, 19}},
        {"isKR740OrKR740Q", isKR740OrKR740Q, {11, 19}},
        {"isKR160", isKR160, {12}},
        {"isKR160Family", isKR160Family, {12, 16, 17}},
        {"isKR64OrK420", isKR64OrK420, {7, 8}},
        {"isSupportedModel", isSupportedModel, range(7, 19)},
        {"hasScreen", hasScreen, {10, 11, 19}},
    };
    return cases;
}

} // namespace

// Product ids to models, device identifier texts, and the model predicates.
class TestModelTable : public QObject
{
    Q_OBJECT

private slots:
    void tableHoldsEveryModelOnceInOrder()
    {
        const auto &table = modelTable();
        // Entry i must have type kFirstMouseType + i, so the 18 types are contiguous and each
        // appears exactly once. Types 0, 1, 20 and -1 have no entry.
        QCOMPARE(int(table.size()), 18);
        for (int i = 0; i < int(table.size()); ++i) {
            const ModelInfo &model = table[size_t(i)];
            QCOMPARE(model.mouseType, kFirstMouseType + i);
            // The lookup must return the address of the table entry itself, not a pointer to a
            // copy.
            QCOMPARE(findModelByType(model.mouseType), &model);
            // A model's folder name is its model name in lower case.
            QCOMPARE(model.folderName(), QString::fromLatin1(model.modelName).toLower());
        }
        QCOMPARE(findModelByType(0), nullptr);
        QCOMPARE(findModelByType(1), nullptr);
        QCOMPARE(findModelByType(20), nullptr);
        QCOMPARE(findModelByType(-1), nullptr);
    }

    void productIdOpensItsModel_data()
    {
        QTest::addColumn<int>("productId");
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<bool>("throughReceiver");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("manager");
        QTest::addColumn<int>("driver");

        // Enum values are turned into int so they can sit in the int columns of the data rows.
        const int k516 = int(ModelLine::K516), kr610 = int(ModelLine::KR610),
                  kr740 = int(ModelLine::KR740);
        const int m516 = int(ManagerClass::Manager516), m610 = int(ManagerClass::Manager610),
                  m740 = int(ManagerClass::Manager740), m160 = int(ManagerClass::Manager160),
                  m740c = int(ManagerClass::Manager740C);
        const int d516 = int(DriverClass::Driver516), d610 = int(DriverClass::Driver610),
                  d740 = int(DriverClass::Driver740);

        struct Row { int pid; int type; bool receiver; int line; int manager; int driver; };
        // Types 11, 12 and 16 to 19 each have both a cable id and a receiver id. Types 12, 16 and
        // 17 use their own manager class while sharing type 11's driver class.
        const Row rows[] = {
            {0x4117, 2, false, k516, m516, d516},   {0x4219, 3, false, k516, m516, d516},
            {0x421A, 4, false, k516, m516, d516},   {0x421B, 5, false, k516, m516, d516},
            {0x421C, 6, false, k516, m516, d516},   {0x4167, 7, false, k516, m516, d516},
            {0x4169, 8, false, k516, m516, d516},   {0x4123, 9, false, kr610, m610, d610},
            {0x4122, 10, false, kr610, m610, d610}, {0x4130, 11, false, kr740, m740, d740},
            {0x1804, 11, true, kr740, m740, d740},  {0x4132, 12, false, kr740, m160, d740},
            {0x4133, 12, true, kr740, m160, d740},  {0x4126, 13, false, kr610, m610, d610},
            {0x4124, 14, false, kr610, m610, d610}, {0x4118, 15, false, kr610, m610, d610},
            {0x4139, 16, false, kr740, m160, d740}, {0x180C, 16, true, kr740, m160, d740},
            {0x413A, 17, false, kr740, m160, d740}, {0x180D, 17, true, kr740, m160, d740},
            {0x4137, 18, false, kr740, m740c, d740}, {0x180A, 18, true, kr740, m740c, d740},
            {0x4138, 19, false, kr740, m740, d740}, {0x180B, 19, true, kr740, m740, d740},
        };
        for (const Row &r : rows) {
            QTest::addRow("0x%04X", r.pid)
                << r.pid << r.type << r.receiver << r.line << r.manager << r.driver;
        }
    }

    void productIdOpensItsModel()
    {
        QFETCH(int, productId);
        QFETCH(int, mouseType);
        QFETCH(bool, throughReceiver);
        QFETCH(int, line);
        QFETCH(int, manager);
        QFETCH(int, driver);

        const std::optional<ProductIdMatch> match = lookUpProductId(quint16(productId));
        QVERIFY(match);
        QCOMPARE(match->mouseType(), mouseType);
        QCOMPARE(match->throughReceiver, throughReceiver);
        QCOMPARE(int(match->model->line), line);
        QCOMPARE(int(match->model->manager), manager);
        QCOMPARE(int(match->model->driver), driver);
        // Only receiver-line models report having a receiver, and they do so whichever of their
        // two ids matched.
        QCOMPARE(match->model->hasReceiver(), line == int(ModelLine::KR740));
        QCOMPARE(isReceiverProductId(quint16(productId)), throughReceiver);
    }

    void otherProductIdsOpenNothing_data()
    {
        QTest::addColumn<int>("productId");
        // Includes the ids lying between the receiver ids, 0x3000 and 0x1022 (the first two
        // entries of the default poller list), and both ends of the 16-bit range.
        for (int pid : {0x1805, 0x1806, 0x1807, 0x1808, 0x1809, 0x3000, 0x1022, 0x0000, 0xFFFF})
            QTest::addRow("0x%04X", pid) << pid;
    }

    void otherProductIdsOpenNothing()
    {
        QFETCH(int, productId);
        QVERIFY(!lookUpProductId(quint16(productId)));
        QVERIFY(!isReceiverProductId(quint16(productId)));
    }

    void receiverIdsAreExactlyTheReceivers()
    {
        const QSet<int> receivers{0x1804, 0x180A, 0x180B, 0x180C, 0x180D, 0x4133};
        // The counter is an int because a quint16 would wrap at 0xFFFF and never end the loop. All
        // 65536 ids are tried, so no id outside the set may count as a receiver, and 0x4133 must,
        // even though it sits among the cable ids.
        for (int pid = 0; pid <= 0xFFFF; ++pid) {
            if (isReceiverProductId(quint16(pid)) != receivers.contains(pid))
                QFAIL(qPrintable(QStringLiteral("product id 0x%1").arg(pid, 4, 16, QLatin1Char('0'))));
        }
    }

    void translatorsOfTheReceiverLine()
    {
        // Only the six receiver-line types have a translator; for every other table entry, value
        // falls back to None.
        const QHash<int, TranslatorClass> expected{
            {11, TranslatorClass::Zemko740}, {19, TranslatorClass::Zemko740},
            {12, TranslatorClass::Zemko160}, {16, TranslatorClass::Zemko160},
            {17, TranslatorClass::Zemko160}, {18, TranslatorClass::Zemko740C}};
        for (const ModelInfo &model : modelTable())
            QCOMPARE(model.translator, expected.value(model.mouseType, TranslatorClass::None));
    }

    void deviceTexts_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<QString>("cableText");
        QTest::addColumn<QString>("receiverText");

        // The vendor part is always four upper-case hexadecimal digits, so 0x00ff becomes 00FF.
        // The product part keeps the case stored for the model, so type 4 reads 421A and type 17
        // reads 413a.
        QTest::newRow("K516C") << 2 << 0x0a5c << "VID_0A5C&PID_4117" << QString();
        QTest::newRow("K58S upper-case part") << 4 << 0x1ea7 << "VID_1EA7&PID_421A" << QString();
        QTest::newRow("KR740") << 11 << 0x00ff << "VID_00FF&PID_4130" << "VID_00FF&PID_1804";
        QTest::newRow("KR160Q parts kept lower-case")
            << 17 << 0xabcd << "VID_ABCD&PID_413a" << "VID_ABCD&PID_180d";
        QTest::newRow("KR740C") << 18 << 0x0001 << "VID_0001&PID_4137" << "VID_0001&PID_180a";
        // Types without a device part, like 10, give an empty text for both the cable and the
        // receiver.
        QTest::newRow("KR610 line has none") << 10 << 0x1234 << QString() << QString();
    }

    void deviceTexts()
    {
        QFETCH(int, mouseType);
        QFETCH(int, vendorId);
        QFETCH(QString, cableText);
        QFETCH(QString, receiverText);

        const ModelInfo *model = findModelByType(mouseType);
        QVERIFY(model);
        QCOMPARE(cableDeviceText(*model, quint16(vendorId)), cableText);
        QCOMPARE(receiverDeviceText(*model, quint16(vendorId)), receiverText);
    }

    void deviceTextNamesDeviceIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");

        // All rows are checked against vendor 0x0A5C, product 0x180C.
        QTest::newRow("table text, lower-case part") << "VID_0A5C&PID_180c" << true;
        // Case is ignored in tags and digits alike, but the whole text must be the vendor tag,
        // four hex digits, &, the product tag and four hex digits. Text around them, more or fewer
        // digits, a non-hex digit or the reverse order all fail.
        QTest::newRow("all upper-case") << "VID_0A5C&PID_180C" << true;
        QTest::newRow("lower-case tags") << "vid_0a5c&pid_180C" << true;
        QTest::newRow("text around the ids")
            << "\\\\?\\hid#vid_0a5c&pid_180C&mi_01#7&1a2b&0&0000#{4d1e55b2}" << false;
        QTest::newRow("other product") << "VID_0A5C&PID_180d" << false;
        QTest::newRow("other vendor") << "VID_0A5D&PID_180c" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("vendor only") << "VID_0A5C" << false;
        QTest::newRow("short product") << "VID_0A5C&PID_180" << false;
        QTest::newRow("five vendor digits") << "VID_0A5C0&PID_180c" << false;
        QTest::newRow("not hexadecimal") << "VID_0A5G&PID_180c" << false;
        QTest::newRow("product before vendor") << "PID_180c&VID_0A5C" << false;
        QTest::newRow("hidraw node") << "/dev/hidraw3" << false;
    }

    void deviceTextNamesDeviceIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(deviceTextNamesDevice(text, 0x0A5C, 0x180C), matches);
    }

    void builtDeviceTextsNameTheirDevice()
    {
        for (const ModelInfo &model : modelTable()) {
            // Models without a stored cable device part build no text and are skipped.
            if (!model.cableDevicePart)
                continue;
            // 0xbeef and 0xBEEF are the same number. Every text built from the table must be
            // recognised by the matcher for its own vendor and product pair.
            QVERIFY(deviceTextNamesDevice(cableDeviceText(model, 0xbeef), 0xBEEF, model.cableProductId));
            if (model.hasReceiver()) {
                QVERIFY(deviceTextNamesDevice(receiverDeviceText(model, 0xbeef), 0xBEEF,
                                              model.receiverProductId));
            }
        }
    }

    void predicatesMatchTheirTypes_data()
    {
        QTest::addColumn<int>("caseIndex");
        for (int i = 0; i < predicateCases().size(); ++i)
            QTest::newRow(predicateCases().at(i).name) << i;
    }

    void predicatesMatchTheirTypes()
    {
        QFETCH(int, caseIndex);
        const PredicateCase &c = predicateCases().at(caseIndex);
        // Every type from -1 to 21 is tried, so each predicate is pinned down on unknown types
        // too.
        for (int type = -1; type <= 21; ++type) {
            if (c.predicate(type) != c.trueFor.contains(type))
                QFAIL(qPrintable(QStringLiteral("wrong for type %1").arg(type)));
        }
    }

    // The capability columns that pages and managers ask, per model.
    void capabilityColumns_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("zones");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("macroSlots");
        QTest::addColumn<int>("macroBytes");
        // Types outside the three groups, unknown ones included, expect zero zones, slots and
        // bytes. Only types 10, 11 and 19 have a screen, the same types hasScreen is true for.
        for (int type = -1; type <= 21; ++type) {
            int zones = 0, macros = 0, bytes = 0;
            QSize screen(0, 0);
            if (type >= 2 && type <= 8) {
                zones = 1, macros = 9, bytes = 1024;
            } else if (QSet<int>{9, 10, 13, 14, 15}.contains(type)) {
                zones = 2, macros = 16, bytes = 1024;
            } else if (QSet<int>{11, 12, 16, 17, 18, 19}.contains(type)) {
                zones = 1, macros = 11, bytes = 4096;
            }
            if (type == 10)
                screen = QSize(128, 32);
            else if (type == 11 || type == 19)
                screen = QSize(64, 48);
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type)))
                << type << zones << screen << macros << bytes;
        }
    }

    void capabilityColumns()
    {
        QFETCH(int, mouseType);
        QFETCH(int, zones);
        QFETCH(QSize, screen);
        QFETCH(int, macroSlots);
        QFETCH(int, macroBytes);
        // modelOrNone gives capabilities for any number, so unknown types are read without a null
        // check and must give zeros.
        const ModelCapabilities &columns = modelOrNone(mouseType).capabilities;
        QCOMPARE(lightZoneCount(mouseType), zones);
        QCOMPARE(QSize(screenWidth(mouseType), screenHeight(mouseType)), screen);
        QCOMPARE(columns.macroSlots, macroSlots);
        QCOMPARE(columns.macroBlockBytes, macroBytes);
    }

    // The ids the poller looks for by default: boot devices first, the KR64
    // and the K420, then every other supported model by type, cable before
    // receiver; never the K516 line's models that are not opened. And the
    // ids the K516-line driver opens.
    void defaultProductIdLists()
    {
        QCOMPARE(defaultPollerProductIds(),
                 (QList<quint16>{0x3000, 0x1022, 0x4167, 0x4169, 0x4123, 0x4122, 0x4130,
                                 0x1804, 0x4132, 0x4133, 0x4126, 0x4124, 0x4118, 0x4139,
                                 0x180C, 0x413A, 0x180D, 0x4137, 0x180A, 0x4138, 0x180B}));
        QCOMPARE(supportedK516ProductIds(), (QList<quint16>{0x4167, 0x4169}));
        QCOMPARE(lookUpProductId(kBootLoaderProductId).has_value(), false);
        QCOMPARE(lookUpProductId(kSecondBrandBootProductId).has_value(), false);
    }

    // A boot device takes only its own line's firmware: the boot loader the
    // receiver-and-cable line's six models, the second brand's boot device
    // the five KR610-line models; a mouse's own id is no boot device.
    void bootDeviceModels_data()
    {
        QTest::addColumn<quint16>("productId");
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("boot loader") << kBootLoaderProductId
                                     << QList<int>{KR740, KR160, KR160C, KR160Q, KR740C, KR740Q};
        QTest::newRow("second brand's boot device")
            << kSecondBrandBootProductId << QList<int>{KR420, KR610, KR830, KR420S, KR830S};
        QTest::newRow("a mouse") << cableProductIdOf(KR64) << QList<int>{};
        QTest::newRow("no device") << quint16(0) << QList<int>{};
    }

    void bootDeviceModels()
    {
        QFETCH(quint16, productId);
        QFETCH(QList<int>, taken);
        QList<int> seen;
        // Types run past both ends of the table, and matches are collected in ascending type
        // order, the same order the expected lists are written in.
        for (int type = -1; type <= kModelCount + 3; ++type) {
            if (bootDeviceTakesModel(productId, type))
                seen << type;
        }
        QCOMPARE(seen, taken);
        // The line of a boot id must hold exactly the same types, and the line of any other id
        // none.
        QCOMPARE(mouseTypesOfLine(bootDeviceLine(productId)), taken);
    }

    // The product ids of the models the program does not open: the cable
    // ids of the K516C, K81S, K58S, K47S and K372.
    void unsupportedProductIds_data()
    {
        QTest::addColumn<quint16>("productId");
        QTest::addColumn<bool>("unsupported");
        const QList<int> notOpened{K516C, K81S, K58S, K47S, K372};
        // Rows are built from the table. A cable id is expected to be unsupported only for the
        // five listed models, and every receiver id is expected to be supported.
        for (const ModelInfo &model : modelTable()) {
            QTest::newRow(model.modelName)
                << model.cableProductId << notOpened.contains(model.mouseType);
            if (model.hasReceiver())
                QTest::newRow(qPrintable(QString::fromLatin1(model.modelName) + " receiver"))
                    << model.receiverProductId << false;
        }
        QTest::newRow("boot loader") << kBootLoaderProductId << false;
        QTest::newRow("second brand's boot device") << kSecondBrandBootProductId << false;
        // 0x1805 lies between the receiver ids and opens no model, yet it is not expected to count
        // as unsupported.
        QTest::newRow("unknown id") << quint16(0x1805) << false;
    }

    void unsupportedProductIds()
    {
        QFETCH(quint16, productId);
        QFETCH(bool, unsupported);
        QCOMPARE(isUnsupportedProductId(productId), unsupported);
    }

    void batteryLevelExact_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("exact");
        // Type 11 is exact from firmware 32 upward but not at 31, and type 19 at any version.
        // Types 18, 12 and 0 are not exact even at version 99.
        QTest::newRow("KR740 old firmware") << 11 << 31 << false;
        QTest::newRow("KR740 firmware 32") << 11 << 32 << true;
        QTest::newRow("KR740 newer firmware") << 11 << 40 << true;
        QTest::newRow("KR740Q any firmware") << 19 << 0 << true;
        QTest::newRow("KR740C") << 18 << 99 << false;
        QTest::newRow("KR160") << 12 << 99 << false;
        QTest::newRow("no model") << 0 << 99 << false;
    }

    void batteryLevelExact()
    {
        QFETCH(int, mouseType);
        QFETCH(int, version);
        QFETCH(bool, exact);
        QCOMPARE(isBatteryLevelExact(mouseType, version), exact);
    }
};

TESSEL_TEST_MAIN(TestModelTable)
#include "tst_modeltable.moc"
