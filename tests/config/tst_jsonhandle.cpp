/*
 * Tests JsonHandle, the reader and writer of per-mouse JSON configuration files, together with the
 * path locks, damaged-file copies and enum words it uses. Records built in memory are saved with
 * createDefaultConfigFile or writeConfigRecord. They are read back through the record, CPI, light
 * and button readers and compared as record text. Other tests feed hand-written JSON to see how
 * absent, unknown or out-of-range values read. Still others set up a full disk, unreadable or
 * damaged files, pipes and blocked folders to check that a failed write keeps the old bytes.
 * init() clears the data root and the lock table, so each test starts alone.
 */
#include "config/jsonhandle.h"

#include "config/damagedfiles.h"
#include "config/filehelpers.h"
#include "vocabulary/mousetype.h"
#include "config/pathlock.h"
#include "config/paths.h"
#include "config/factorydefaults.h"
#include "vocabulary/enumtexts.h"
#include "recordtext.h"
#include "childrun.h"
#include "filetestutils.h"
#include "testmain.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace FileTest;

QJsonObject parse(const QByteArray &json)
{
    // Anything that is not a JSON object, broken text included, becomes an empty object.
    return QJsonDocument::fromJson(json).object();
}

// A configuration that uses every kind of button assignment, both light
// zones, the screen, the recoil values and CPI levels with some disabled.
MouseCommonStruct richRecord(int type)
{
    // Several values depend on the type, so a reader that mixes up types yields a different
    // record.
    MouseCommonStruct r;
    r.mouseType = quint8(type);
    r.reportRate = quint8(type % 4);
    r.dpi.gear = 2;
    r.dpi.number = 5;
    const quint8 flags[] = {1, 0, 1, 1, 0, 1, 0};
    for (int i = 0; i < MCDPIStruct::kLevelCount; ++i) {
        // Values differ by level and by type: for type 1 the levels run 401, 801 and so on up to
        // 2801.
        r.dpi.values[size_t(i)] = quint16(400 * (i + 1) + type);
        // Levels 1, 4 and 6 are disabled while their values stay nonzero, so the flag has to be
        // stored apart from the value.
        r.dpi.enabled[size_t(i)] = flags[i];
    }
    r.logoLight = makeLightZone(2, 7, 1, 255, 0, 16);
    r.wheelLight = factoryWheelZone(type);
    r.oled = OLEDStruct{3, 50, 2};
    r.yaQiang = YaQiangStruct{5, 2};
    auto &k = r.buttons.keys;
    // Buttons at indexes 1 to 7 each get a different kind of assignment; index 0 and the ones
    // after 7 keep their default.
    k[1] = makeKeyboardKeyRecord(0x41, 1 | 2);
    k[2] = makeMediaKeyRecord(quint8(MediaKeyPlayer + type % 8)); // 46 to 53
    k[3] = MouseKeyRecord{KeyKindNormalMacro, 3, 1, 0, 0};
    k[4] = MouseKeyRecord{KeyKindListMacro, 0, 0, 0, 0};
    k[5] = makeDisabledKeyRecord();
    k[6] = makeMouseFunctionRecord(DPILoop);
    k[7] = makeMouseFunctionRecord(RightKey);
    return r;
}

QString configPath(int type, int id)
{
    return getConfigJsonFilePath(type, id);
}

// One reader or writer of a stored file, by number, with what it gives.
QByteArray callOnPath(int call, const QString &path)
{
    // Writers report only saved or failed, so the expected bytes can be listed per call number.
    auto outcome = [](bool saved) { return QByteArray(saved ? "saved" : "failed"); };
    switch (call) {
    case 0:
        return recordText(JsonHandle::getConfigRecord(JsonHandle::getJsonObject(path)));
    case 1:
        return JsonHandle::getMacroCommonStructFromFile(path).name.toUtf8();
    case 2:
        return outcome(JsonHandle::setIntValueInFile(path, "x", 1));
    case 3:
        return outcome(JsonHandle::writeJsonFile({{"x", 1}}, path));
    case 4:
        return getFileMd5(QFileInfo(path)).toLatin1();
    // Any number above 4 copies the file beside itself, to a path ending in .copy.
    default:
        return outcome(copyFile(QFileInfo(path), QFileInfo(path + ".copy"), true));
    }
}


} // namespace

class TestJsonHandle : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearDataRoot();
        // The lock table is cleared too, so pathLockCount() counts only the locks this test makes.
        resetPathLocks();
    }

    void configurationRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        // One row per mouse type in the range, named by the type's folder name.
        for (int type = kFirstMouseType; type <= kLastMouseType; ++type)
            QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
    }
    void configurationRoundTrip()
    {
        QFETCH(int, type);
        const MouseCommonStruct record = richRecord(type);
        // Saved as configuration 3 of the type, then compared both as text and with ==; the text
        // shows a readable difference on failure.
        QVERIFY(JsonHandle::createDefaultConfigFile(record, type, 3));
        QCOMPARE(recordText(JsonHandle::getMouseCommonStructFromConfigFile(type, 3)),
                 recordText(record));
        QVERIFY(JsonHandle::getMouseCommonStructFromConfigFile(type, 3) == record);

        // The file is written compact, with no line breaks and no spaces, and the type is stored
        // as its folder name.
        const QByteArray bytes = readBytes(configPath(type, 3));
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(!bytes.contains(' '));
        QCOMPARE(parse(bytes).value("MouseType").toString(), getMouseTypeFolderName(type));

        // The report rate read back is the type modulo 4 that richRecord set.
        QCOMPARE(JsonHandle::getReportRate(type, 3), type % 4);
        QList<DWORD> values;
        QList<BOOL> enabled;
        // The CPI page reader returns all seven levels, values and flags as in the record,
        // disabled ones included.
        JsonHandle::getDPIPageValue(values, enabled, type, 3);
        QCOMPARE(values.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(values[i], DWORD(record.dpi.values[size_t(i)]));
            QCOMPARE(enabled[i], BOOL(record.dpi.enabled[size_t(i)]));
        }
        const LightColorParam light = JsonHandle::getLightStructFromConfigFile(type, 3);
        // The light reader gives the decoded form of each six-byte zone.
        QVERIFY(light.wheel == decodeSixByteRecord(record.wheelLight));
        QVERIFY(light.logo == decodeSixByteRecord(record.logoLight));
    }

    void missingFileReadsDefaultsAndStaysMissing()
    {
        // No file exists for this type and number, so every reader must fall back to defaults.
        const MouseCommonStruct read = JsonHandle::getMouseCommonStructFromConfigFile(KR740, 5);
        MouseCommonStruct expected;
        // Defaults of the record reader: report rate 3, both light zones built from (1, 0, 0, 0,
        // 0, 0) and screen values {1, 0, 0}.
        expected.reportRate = 3;
        expected.logoLight = makeLightZone(1, 0, 0, 0, 0, 0);
        expected.wheelLight = expected.logoLight;
        expected.oled = OLEDStruct{1, 0, 0};
        QCOMPARE(recordText(read), recordText(expected));

        QList<DWORD> values;
        QList<BOOL> enabled;
        JsonHandle::getDPIPageValue(values, enabled, KR740, 5);
        QCOMPARE(values, QList<DWORD>({0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(enabled, QList<BOOL>({0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(JsonHandle::getReportRate(KR740, 5), 3);
        QCOMPARE(JsonHandle::getIntValue(configPath(KR740, 5), "x", 42), 42);
        const MacroCommonStruct noMacro = JsonHandle::getMacroCommonStructFromConfig(4, KR740, 5);
        QCOMPARE(noMacro.repeatTimes, 0);
        QVERIFY(noMacro.events.isEmpty());

        // Reading must not create the file.
        QVERIFY(!QFileInfo::exists(configPath(KR740, 5)));
    }

    void saveKeepsOtherMembers()
    {
        const QString path = configPath(KR610, 1);
        // The file holds members the record does not cover, a wrong MouseType, and a DPI object
        // with an extra member and one level carrying a note.
        QVERIFY(writeBytes(path, R"({"configName":"我的配置","MacroData":{"LeftKey":{"Name":"m"}},
            "MouseDataOfGamingMode":{"0":3},"Unknown":5,"MouseType":"k420",
            "MouseDataOfGamingModeV3":{"DPI":{"Extra":1,"Value":[{"GearCurrentValue":1,"Note":"x"}]}}})"));
        QVERIFY(JsonHandle::createDefaultConfigFile(richRecord(KR610), KR610, 1));

        const QByteArray bytes = readBytes(path);
        QVERIFY(!bytes.contains('\n'));
        const QJsonObject file = parse(bytes);
        QCOMPARE(file.value("configName").toString(), QString("我的配置"));
        QCOMPARE(file.value("MacroData").toObject().value("LeftKey").toObject().value("Name").toString(), QString("m"));
        QCOMPARE(file.value("MouseDataOfGamingMode").toObject().value("0").toInt(), 3);
        QCOMPARE(file.value("Unknown").toInt(), 5);
        // MouseType is the existing member that gets replaced, k420 becoming the saved type's
        // folder name.
        QCOMPARE(file.value("MouseType").toString(), QString("kr610"));
        const QJsonObject dpi = file.value("MouseDataOfGamingModeV3").toObject().value("DPI").toObject();
        QCOMPARE(dpi.value("Extra").toInt(), 1);
        // The first level keeps its note while the level list is filled out to seven.
        QCOMPARE(dpi.value("Value").toArray().at(0).toObject().value("Note").toString(), QString("x"));
        QCOMPARE(dpi.value("Value").toArray().size(), 7);
    }

    // Every save writes the enable flags as they are, the first save into a
    // file without levels included; a level without a value is disabled.
    void cpiFlagsOnEverySave_data()
    {
        // An empty row means no file is written before the save.
        QTest::addColumn<QByteArray>("existing");
        QTest::newRow("no file") << QByteArray();
        // The existing levels are all enabled; the save must overwrite their flags anyway.
        QTest::newRow("file without levels") << QByteArray(R"({"MouseDataOfGamingModeV3":{"DPI":{}}})");
        QTest::newRow("file with levels") << QByteArray(
            R"({"MouseDataOfGamingModeV3":{"DPI":{"Value":[{"GearEnable":true},{"GearEnable":true}]}}})");
    }
    void cpiFlagsOnEverySave()
    {
        QFETCH(QByteArray, existing);
        if (!existing.isEmpty())
            QVERIFY(writeBytes(configPath(K420, 2), existing));
        MouseCommonStruct record = plainRecord();
        // Levels 1 and 6 are enabled but hold 0, so both are written as disabled, and levels 2 and
        // 4 are disabled by their flag. This gives true, false, false, true, false, true, false.
        record.dpi.values = {800, 0, 1600, 2400, 3200, 4000, 0};
        record.dpi.enabled = {1, 1, 0, 1, 0, 1, 1};
        QVERIFY(JsonHandle::createDefaultConfigFile(record, K420, 2));

        const QJsonArray levels = JsonHandle::getGamingModeV3Object(K420, 2)
                                      .value("DPI").toObject().value("Value").toArray();
        QList<bool> written;
        for (const QJsonValue &level : levels)
            written << level.toObject().value("GearEnable").toBool();
        QCOMPARE(written, QList<bool>({true, false, false, true, false, true, false}));
    }

    void buttonReading_data()
    {
        // Each row gives a button number, its JSON entry and the expected kind, code and first
        // parameter.
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("macro with parameter") << 4 << QByteArray(R"({"State":"NormalMacroKey","Value":[3,1]})") << QList<int>{4, 3, 1};
        // An absent entry and one with an unrecognised mouse word read alike, as the button's
        // default: here 1, 5, 0 for button 5.
        QTest::newRow("absent") << 5 << QByteArray() << QList<int>{1, 5, 0};
        QTest::newRow("unknown mouse word") << 5 << QByteArray(R"({"State":"MouseKey","Value":["Nonsense"]})") << QList<int>{1, 5, 0};
        QTest::newRow("other function") << 2 << QByteArray(R"({"State":"MouseKey","Value":["DPILoop"]})") << QList<int>{1, 17, 0};
        // An unrecognised State word discards the Value and gives the button's default.
        QTest::newRow("unknown kind word") << 3 << QByteArray(R"({"State":"Whatever","Value":["MidKey"]})") << QList<int>{1, 2, 0};
        QTest::newRow("key with modifiers") << 6 << QByteArray(R"({"State":"ButtonKey","Value":[65,9]})") << QList<int>{2, 65, 9};
        QTest::newRow("media next") << 7 << QByteArray(R"({"State":"MediaKey","Value":["MediaNext"]})") << QList<int>{3, 50, 0};
        // An unknown media word reads as 46, the lowest of the media codes used in richRecord.
        QTest::newRow("unknown media word") << 7 << QByteArray(R"({"State":"MediaKey","Value":["Radio"]})") << QList<int>{3, 46, 0};
        QTest::newRow("macro list") << 8 << QByteArray(R"({"State":"ListMacroKey","Value":[]})") << QList<int>{5, 0, 0};
        QTest::newRow("disabled") << 9 << QByteArray(R"({"State":"ForbiddenKey","Value":[]})") << QList<int>{6, 0, 0};
        // Numbers outside a byte read as 0 instead of wrapping, while 255, the largest byte, is
        // kept.
        QTest::newRow("key bytes out of range") << 6 << QByteArray(R"({"State":"ButtonKey","Value":[300,1e300]})") << QList<int>{2, 0, 0};
        QTest::newRow("macro bytes out of range") << 4 << QByteArray(R"({"State":"NormalMacroKey","Value":[-1,255]})") << QList<int>{4, 0, 255};
    }
    void buttonReading()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, object);
        QFETCH(QList<int>, expected);
        QJsonObject buttons;
        if (!object.isEmpty())
            buttons.insert(mouseKeyToString(button), parse(object));
        // Buttons are numbered from 1 but stored from index 0.
        const MouseKeyRecord entry =
            JsonHandle::getMouseButtonParameterStruct(buttons).keys[size_t(button - 1)];
        const QList<int> read{entry.kind, entry.code, entry.p1, entry.p2, entry.p3};
        // The two trailing parameters must read as 0 in every row.
        QCOMPARE(read, expected + QList<int>({0, 0}));
    }

    // A number outside the member it fills reads as that member's missing
    // value: the record equals the one read from the same file without it.
    // No byte wraps around, no double is cut into an int out of range.
    void numbersOutOfRangeReadAsMissing_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("sameAs");
        // Every number here is outside its member's range. The record must therefore equal the one
        // read from a file with those numbers removed.
        QTest::newRow("cpi")
            << QByteArray(R"({"DPI":{"Gear":1e300,"Number":300,"Value":[{"GearCurrentValue":1e300,"GearEnable":true},)"
                          R"({"GearCurrentValue":70000,"GearEnable":true},{"GearCurrentValue":-40000,"GearEnable":true}]}})")
            << QByteArray(R"({"DPI":{"Value":[{"GearEnable":true},{"GearEnable":true},{"GearEnable":true}]}})");
        // A CPI value reads the same in its signed and unsigned 16-bit forms: -1 equals 65535 and
        // -32768 equals 32768.
        QTest::newRow("cpi values in both 16-bit forms")
            << QByteArray(R"({"DPI":{"Value":[{"GearCurrentValue":-1},{"GearCurrentValue":-32768},{"GearCurrentValue":65535}]}})")
            << QByteArray(R"({"DPI":{"Value":[{"GearCurrentValue":65535},{"GearCurrentValue":32768},{"GearCurrentValue":65535}]}})");
        QTest::newRow("light")
            << QByteArray(R"({"Light":{"Logo":{"Brightness":-1,"Red":300,"Green":1e300,"Blue":2.5,"Speed":2},"Wheel":{"Speed":256}}})")
            << QByteArray(R"({"Light":{"Logo":{"Speed":2},"Wheel":{}}})");
        QTest::newRow("screen and recoil")
            << QByteArray(R"({"OLED":{"Brightness":-2147483649,"Number":300},"YaQiang":{"Point":1e300,"Number":-1}})")
            << QByteArray(R"({"OLED":{},"YaQiang":{}})");
    }
    void numbersOutOfRangeReadAsMissing()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, sameAs);
        const QString path = configPath(KR740, 1);
        // A top-level count too large for an int must read as the caller's default.
        QVERIFY(writeBytes(path, R"({"Count":1e300,"MouseDataOfGamingModeV3":)" + settings + "}"));
        const MouseCommonStruct read = JsonHandle::getMouseCommonStructFromConfigFile(KR740, 1);
        QList<DWORD> values;
        QList<BOOL> enabled;
        JsonHandle::getDPIPageValue(values, enabled, KR740, 1);
        QCOMPARE(JsonHandle::getIntValue(path, "Count", -5), -5);

        // The same path is rewritten with the reference content and read again for comparison.
        QVERIFY(writeBytes(path, R"({"MouseDataOfGamingModeV3":)" + sameAs + "}"));
        QCOMPARE(recordText(read), recordText(JsonHandle::getMouseCommonStructFromConfigFile(KR740, 1)));
        QList<DWORD> expectedValues;
        QList<BOOL> expectedEnabled;
        JsonHandle::getDPIPageValue(expectedValues, expectedEnabled, KR740, 1);
        QCOMPARE(values, expectedValues);
        QCOMPARE(enabled, expectedEnabled);
    }

    void buttonWriting_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("expected");
        // Kind 0 names a mouse function by its code, here 9 for RightKey; kind 9 with code 1
        // writes DpiInstant.
        QTest::newRow("kind 0") << 3 << 0 << 9 << QByteArray(R"({"State":"MouseKey","Value":["RightKey"]})");
        QTest::newRow("kind 9") << 12 << 9 << 1 << QByteArray(R"({"State":"MouseKey","Value":["DpiInstant"]})");
        QTest::newRow("play/pause") << 1 << 3 << 47 << QByteArray(R"({"State":"MediaKey","Value":["MediaPlayPause"]})");
        QTest::newRow("key") << 2 << 2 << 65 << QByteArray(R"({"State":"ButtonKey","Value":[65,4]})");
    }
    void buttonWriting()
    {
        QFETCH(int, button);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QByteArray, expected);
        MouseButtonParameterStruct buttons;
        // The record's first parameter is 4; only the key kind writes it, as the second value.
        buttons.keys[size_t(button - 1)] = MouseKeyRecord{quint8(kind), quint8(code), 4, 0, 0};
        const QJsonObject written = JsonHandle::getMouseKeyJsonObject(buttons);
        // Every button gets a member, assigned or not: fifteen in all.
        QCOMPARE(written.size(), 15);
        QCOMPARE(QJsonDocument(written.value(mouseKeyToString(button)).toObject()).toJson(QJsonDocument::Compact),
                 expected);
    }

    void reportRateWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("index");
        QTest::newRow("125") << "Hz125" << 0;
        QTest::newRow("500") << "Hz500" << 2;
        // An unknown or absent word reads as index 3.
        QTest::newRow("unknown") << "Hz33" << 3;
        QTest::newRow("absent") << QString() << 3;
    }
    void reportRateWords()
    {
        QFETCH(QString, word);
        QFETCH(int, index);
        QJsonObject settings;
        if (!word.isNull())
            settings.insert("ReportRate", word);
        QVERIFY(JsonHandle::writeJsonFile({{"MouseDataOfGamingModeV3", settings}}, configPath(KR160, 1)));
        QCOMPARE(JsonHandle::getReportRate(KR160, 1), index);
        QCOMPARE(JsonHandle::getReportRateJsonObject(7), QString("Hz1000"));
    }

    void parseJsonFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("members");
        // Only a JSON object counts as valid: empty, broken and array content give ok false and no
        // members.
        QTest::newRow("empty file") << QByteArray("") << false << 0;
        QTest::newRow("broken") << QByteArray("{\"a\":") << false << 0;
        QTest::newRow("array") << QByteArray("[1,2]") << false << 0;
        QTest::newRow("object") << QByteArray("{\"a\":1,\"b\":{}}") << true << 2;
        QTest::newRow("indented object") << QByteArray("{\n    \"a\": 1\n}\n") << true << 1;
    }
    void parseJsonFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        QFETCH(int, members);
        // A path outside the configuration folders, so only parsing is involved.
        const QString path = getApplicationDirPath() + "/f.json";
        QVERIFY(writeBytes(path, content));
        bool ok = false;
        QCOMPARE(JsonHandle::parseJsonFile(path, ok).size(), members);
        QCOMPARE(ok, valid);
        // Parsing, valid or not, must leave the file unchanged.
        QCOMPARE(readBytes(path), content); // reading leaves the file as it was
    }

    void failedWriteKeepsOldContent_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("disk full") << "limit";
        QTest::newRow("read-only folder") << "readonly";
    }
    void failedWriteKeepsOldContent()
    {
        QFETCH(QString, how);
        const QString folder = getApplicationDirPath() + "/locked";
        const QString path = folder + "/Config1.json";
        const QByteArray old = R"({"configName":"old"})";
        // After every failing write below, this must still be the file's only content.
        QVERIFY(writeBytes(path, old));

        std::unique_ptr<FileSizeLimit> limit;
        if (how == "limit") {
            // With the file size limit at 8, the much larger write below cannot complete.
            limit = std::make_unique<FileSizeLimit>(8);
            QVERIFY(limit->isActive());
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // If the folder is still writable, the process ignores permissions, so a failing write
            // cannot be forced this way.
            if (access(QFile::encodeName(folder).constData(), W_OK) == 0) {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("running with rights that ignore folder permissions");
            }
        }
        const QJsonObject big{{"configName", QString(4096, 'n')}};
        const bool written = JsonHandle::writeJsonFile(big, path);
        const bool updated = JsonHandle::setIntValueInFile(path, "x", 1);
        const bool saved = JsonHandle::writeConfigRecord(richRecord(KR740), KR740, path);
        // The limit and the permissions are restored before any check, because a failing QVERIFY
        // leaves the function at once.
        limit.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!written);
        QVERIFY(!updated);
        QVERIFY(!saved);
        QCOMPARE(readBytes(path), old);
        // Hidden files are listed too, so no temporary or partial file may be left beside the
        // original.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Config1.json"});
    }

    // An existing file that cannot be read is never replaced: the update
    // fails and the file keeps its content.
    void updateOverAnUnreadableFileKeepsIt()
    {
        const QString path = configPath(KR740, 1);
        QVERIFY(JsonHandle::createDefaultConfigFile(richRecord(KR740), KR740, 1));
        const QByteArray old = readBytes(path);
        // Runs in a child process whose outcome comes back as a JSON report.
        const ChildRun::Result result = ChildRun::run([&path] {
            // Obeys is true only when mode 0200, write-only, really stops the child from reading
            // the file; the writes are tried only then.
            const bool obeys = ChildRun::obeyFilePermissions()
                               && ::chmod(QFile::encodeName(path).constData(), 0200) == 0
                               && !QFile(path).open(QIODevice::ReadOnly);
            return QJsonObject{
                {"obeys", obeys},
                {"updated", obeys && JsonHandle::setIntValueInFile(path, "x", 1)},
                {"saved", obeys && JsonHandle::createDefaultConfigFile(plainRecord(), KR740, 1)},
            };
        });
        // Readability is restored before any check, so a failed check cannot leave the file
        // write-only for later tests.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(result.finished, qPrintable(result.error));
        QVERIFY(result.report.value("obeys").toBool());
        QCOMPARE(result.report.value("updated").toBool(), false);
        QCOMPARE(result.report.value("saved").toBool(), false);
        QCOMPARE(readBytes(path), old);
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"Config1.json"});
    }

    // A file that is read but holds no valid object reads as the defaults
    // and the update rewrites it; its old bytes are kept first, in a folder
    // outside the configuration and macro folders, the newest copy of each
    // file. An empty file holds nothing to keep.
    void updateOverADamagedFileKeepsACopy_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("one bad byte") << QByteArray("\x01");
        QTest::newRow("cut short") << QByteArray("cut");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3);
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("empty") << QByteArray();
    }
    void updateOverADamagedFileKeepsACopy()
    {
        QFETCH(QByteArray, damage);
        const QString path = configPath(KR740, 1);
        QVERIFY(JsonHandle::createDefaultConfigFile(richRecord(KR740), KR740, 1));
        QByteArray damaged = readBytes(path);
        // The row's bytes act as a marker. \x01 replaces the middle byte of a valid file and cut
        // drops its last third; the other rows replace the whole content.
        if (damage == "\x01")
            damaged[damaged.size() / 2] = '\x01';
        else if (damage == "cut")
            damaged.chop(damaged.size() / 3);
        else
            damaged = damage;
        QVERIFY(writeBytes(path, damaged));
        bool valid = false;
        // The damaged bytes must really fail to parse, or the test would prove nothing.
        JsonHandle::parseJsonFile(path, valid);
        QVERIFY(!valid);

        // The update starts from an empty object, so the file ends with only the new member.
        QVERIFY(JsonHandle::setIntValueInFile(path, "x", 1));
        QCOMPARE(JsonHandle::getJsonObject(path), (QJsonObject{{"x", 1}}));
        const QString copy = damagedCopyPath(path);
        // The copy keeps the file's chain of folders under a Damaged folder in the application
        // folder.
        QCOMPARE(copy, getApplicationDirPath() + "/Damaged/ConfigFiles/MouseFile/kr740/AFile/"
                       "ConfigJsonFile/Config1.json");
        // An empty file leaves no copy behind.
        QCOMPARE(QFileInfo::exists(copy), !damaged.isEmpty());
        QCOMPARE(readBytes(copy), damaged);

        // A later damage of the same file replaces the copy.
        if (!damaged.isEmpty()) {
            QVERIFY(writeBytes(path, "{broken again"));
            QVERIFY(JsonHandle::createDefaultConfigFile(plainRecord(), KR740, 1));
            // The copy now holds the second damage, not the first.
            QCOMPARE(readBytes(copy), QByteArray("{broken again"));
            QVERIFY(JsonHandle::getJsonObject(path).contains("MouseDataOfGamingModeV3"));
        }
    }

    // Without its copy a damaged file is not replaced.
    void damagedFileWithoutRoomForItsCopyStays()
    {
        const QString path = configPath(KR740, 1);
        QVERIFY(writeBytes(path, "{nearly intact"));
        // A regular file named Damaged stops the copy folder from being made, so the update must
        // fail and leave the damaged bytes.
        QVERIFY(writeBytes(getApplicationDirPath() + "/Damaged", "a file where the folder goes"));
        QVERIFY(!JsonHandle::setIntValueInFile(path, "x", 1));
        QCOMPARE(readBytes(path), QByteArray("{nearly intact"));
    }

    // A named pipe where a file is expected reads as a missing file at once;
    // a save over it fails and leaves it.
    void pipeAtAFilePathNeverBlocks_data()
    {
        QTest::addColumn<int>("call");
        QTest::newRow("configuration reader") << 0;
        QTest::newRow("macro reader") << 1;
        QTest::newRow("update") << 2;
        QTest::newRow("whole write") << 3;
        QTest::newRow("fingerprint") << 4;
        QTest::newRow("copy") << 5;
    }
    void pipeAtAFilePathNeverBlocks()
    {
        QFETCH(int, call);
        const QString path = configPath(KR740, 1);
        // Opening a named pipe for reading with no writer would wait; each call must return within
        // the limit.
        QVERIFY(makePipe(path));
        QByteArray outcome;
        QVERIFY2(returnsWithin(1000, path, [&] { outcome = callOnPath(call, path); }),
                 "blocked on the pipe");
        // Readers behave as for a missing file, giving the default record, the macro name
        // ErrorName and an all-zero fingerprint; the writers and the copy fail.
        const QByteArray expected[] = {
            recordText(JsonHandle::getConfigRecord(QJsonObject())),
            "ErrorName", "failed", "failed", QByteArray(32, '0'), "failed"};
        QCOMPARE(outcome, expected[call]);
        // The pipe itself must still be in place afterwards.
        QVERIFY(isPipe(path));
    }

    void writeIntoUnmakeableFolderFails()
    {
        const QString blocker = getApplicationDirPath() + "/blocker";
        // A regular file where a folder is needed makes the path impossible to create, both for a
        // whole write and for an update.
        QVERIFY(writeBytes(blocker, "x"));
        QVERIFY(!JsonHandle::writeJsonFile({{"a", 1}}, blocker + "/sub/f.json"));
        QVERIFY(!JsonHandle::update(blocker + "/f.json", [](QJsonObject &) { return true; }));
    }

    void cancelledUpdateWritesNothing()
    {
        const QString path = getApplicationDirPath() + "/cancel.json";
        // A callback returning false cancels the update: no file is made, and an existing file is
        // left as it was.
        QVERIFY(!JsonHandle::update(path, [](QJsonObject &o) { o.insert("a", 1); return false; }));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(writeBytes(path, "{\"a\":0}"));
        QVERIFY(!JsonHandle::update(path, [](QJsonObject &o) { o.insert("a", 1); return false; }));
        QCOMPARE(readBytes(path), QByteArray("{\"a\":0}"));
    }

    void concurrentUpdatesLoseNothing()
    {
        const QString path = getApplicationDirPath() + "/counter.json";
        // Another spelling of the same path shares its lock.
        const QString otherSpelling = getApplicationDirPath() + "/./counter.json";
        // Each thread adds one, 200 times, through update(); any lost update would leave the count
        // below 400.
        auto increment = [](const QString &file) {
            for (int i = 0; i < 200; ++i) {
                JsonHandle::update(file, [](QJsonObject &o) {
                    o.insert("count", o.value("count").toInt() + 1);
                    return true;
                });
            }
        };
        std::unique_ptr<QThread> a(QThread::create(increment, path));
        std::unique_ptr<QThread> b(QThread::create(increment, otherSpelling));
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        QCOMPARE(JsonHandle::getIntValue(path, "count", -1), 400);
        // Both spellings resolve to a single lock entry.
        QCOMPARE(pathLockCount(), 1);
    }

    void genericHelpers()
    {
        QJsonObject object{{"sub", QJsonObject{{"a", 1}}}, {"num", 3}};
        QCOMPARE(JsonHandle::getSubObject(object, "sub").value("a").toInt(), 1);
        // A member that is not an object and a missing member both give an empty object.
        QVERIFY(JsonHandle::getSubObject(object, "num").isEmpty());
        QVERIFY(JsonHandle::getSubObject(object, "none").isEmpty());
        JsonHandle::setIntValue(object, "num", 9);
        QCOMPARE(object.value("num").toInt(), 9);
        QCOMPARE(JsonHandle::intListToJsonArray(4, 5), QJsonArray({4, 5}));

        const QString path = getApplicationDirPath() + "/ints.json";
        QVERIFY(JsonHandle::writeJsonFile({{"keep", "yes"}, {"n", "text"}}, path));
        QCOMPARE(JsonHandle::getIntValue(path, "n", 7), 7); // wrong type reads as absent
        // The update replaces the text member with a number and keeps the other members.
        QVERIFY(JsonHandle::setIntValueInFile(path, "n", 12));
        QCOMPARE(JsonHandle::getIntValue(path, "n", 7), 12);
        QCOMPARE(JsonHandle::getJsonObject(path).value("keep").toString(), QString("yes"));
    }

private:
    // A minimal K420 record with CPI gear 1 and number 7; everything else stays at its default.
    static MouseCommonStruct plainRecord()
    {
        MouseCommonStruct r;
        r.mouseType = K420;
        r.dpi.gear = 1;
        r.dpi.number = 7;
        return r;
    }
};

TESSEL_TEST_MAIN(TestJsonHandle)
#include "tst_jsonhandle.moc"
