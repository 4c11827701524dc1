#include "testmain.h"

#include "../config/recordtext.h"
#include "config/jsonhandle.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "device/configloader.h"
#include "vocabulary/enumtexts.h"
#include "device/recordconversion.h"

#include <QFile>

#include <functional>

namespace {

constexpr int kConfig = 3;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A KR740 configuration: screen values, button 11 and a light mode that a
// conversion for the KR64 changes.
MouseCommonStruct kr740Record()
{
    MouseCommonStruct record;
    record.mouseType = KR740;
    record.reportRate = 2;
    record.oled = OLEDStruct{2, 50, 8};
    record.buttons.keys[10] = makeKeyboardKeyRecord(0x41, 0);
    record.buttons.keys[0] = makeMediaKeyRecord(MediaKeyMute);
    record.dpi.values = {400, 800, 1234, 1600, 2000, 2400, 3000};
    record.dpi.number = 3;
    return record;
}

// Writes the record into configuration `number` of the model, with
// "MouseType" set to the given word (removed when empty).
void writeConfiguration(int mouseType, int number, const MouseCommonStruct &record,
                        const QString &typeWord)
{
    const QString path = getConfigJsonFilePath(mouseType, number);
    QVERIFY(JsonHandle::update(path, [&](QJsonObject &file) {
        JsonHandle::putConfigRecord(file, record, record.mouseType);
        if (typeWord.isEmpty())
            file.remove(JsonHandle::kMouseType);
        else
            file.insert(JsonHandle::kMouseType, typeWord);
        return true;
    }));
}

void writeForKR64(const MouseCommonStruct &record, int number, const QString &typeWord)
{
    writeConfiguration(KR64, number, record, typeWord);
}

using Edit = std::function<void(MouseCommonStruct &)>;
using Check = std::function<bool(const MouseCommonStruct &)>;

const MouseKeyRecord kCtrlA{KeyKindButton, 0x41, 0x01, 0, 0};
const LightZoneStruct kWheel = makeLightZone(2, 7, 3, 10, 20, 30);

// A record of another model whose every part shows whether the conversion
// touched it.
MouseCommonStruct foreignRecord(int source, const Edit &edit)
{
    MouseCommonStruct record;
    record.mouseType = quint8(source);
    for (MouseKeyRecord &key : record.buttons.keys)
        key = kCtrlA;
    record.logoLight = makeLightZone(1, 5, 2, 1, 2, 3);
    record.wheelLight = kWheel;
    record.oled = OLEDStruct{2, 50, 8};
    record.dpi.gear = 1;
    record.dpi.number = 2;
    record.dpi.values = {400, 800, 1200, 1600, 2000, 2400, 3000};
    record.dpi.enabled = {1, 1, 0, 0, 0, 0, 0};
    edit(record);
    return record;
}

// Buttons in `factory` hold the target's own function {1, n}, the others
// the source's key.
bool buttonsAre(const MouseCommonStruct &record, const QList<int> &factory)
{
    for (int button = 1; button <= MouseButtonParameterStruct::kButtonCount; ++button) {
        const MouseKeyRecord expected = factory.contains(button)
                                            ? MouseKeyRecord{KeyKindMouse, quint8(button), 0, 0, 0}
                                            : kCtrlA;
        if (record.buttons.keys[size_t(button - 1)] != expected)
            return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Check)

class TestConfigLoader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fileOfAnotherModelIsConvertedAndWrittenBack_data();
    void fileOfAnotherModelIsConvertedAndWrittenBack();
    void loadsConvertedForTheAskedModel_data();
    void loadsConvertedForTheAskedModel();
    void templateIsNeverWrittenBack();
    void fileWithoutKnownModelCountsAsTheAskedOne_data();
    void fileWithoutKnownModelCountsAsTheAskedOne();
    void missingFileReadsAsDefaultsAndStaysMissing();
};

void TestConfigLoader::cleanup()
{
    QDir(getConfigFilesPath()).removeRecursively();
}

void TestConfigLoader::fileOfAnotherModelIsConvertedAndWrittenBack_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("configuration 3") << kConfig;
    QTest::newRow("configuration 998") << 998;
}

void TestConfigLoader::fileOfAnotherModelIsConvertedAndWrittenBack()
{
    QFETCH(int, number);
    writeForKR64(kr740Record(), number, getMouseTypeFolderName(KR740));

    MouseCommonStruct expected = kr740Record();
    convertRecordToMouseType(expected, KR64);
    expected.mouseType = KR64;

    const MouseCommonStruct first = loadMouseCommonStructByNumber(KR64, number);
    QCOMPARE(recordText(first), recordText(expected));
    const QString path = getConfigJsonFilePath(KR64, number);
    QCOMPARE(JsonHandle::getJsonObject(path).value(JsonHandle::kMouseType).toString(),
             QStringLiteral("kr64"));

    // The next load reads the converted file as it is and writes nothing.
    const QByteArray written = readBytes(path);
    const MouseCommonStruct second = loadMouseCommonStructByNumber(KR64, number);
    QCOMPARE(recordText(second), recordText(first));
    QCOMPARE(readBytes(path), written);
}

void TestConfigLoader::loadsConvertedForTheAskedModel_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Check>("check");

    const Edit asIs = [](MouseCommonStruct &) {};
    QTest::newRow("KR610 for KR740")
        << int(KR610) << int(KR740)
        << Edit([](MouseCommonStruct &r) { r.dpi.enabled = {1, 0, 1, 0, 0, 0, 1}; })
        << Check([](const MouseCommonStruct &r) {
               return buttonsAre(r, {6, 7, 12, 13, 14, 15})
                      && r.wheelLight == makeLightZone(0, 0, 0, 0, 0, 0)
                      && r.oled == OLEDStruct{2, 50, 8} && r.dpi.number == 3;
           });
    QTest::newRow("KR740 for K516C")
        << int(KR740) << int(K516C)
        << Edit([](MouseCommonStruct &r) {
               r.dpi.values = {1234, 2600, 9000, 100, 1999, 2000, 3000};
           })
        << Check([](const MouseCommonStruct &r) {
               return buttonsAre(r, {6, 7, 11, 12, 13, 14, 15}) && r.wheelLight == kWheel
                      && r.oled == OLEDStruct{2, 100, 7} && r.dpi.number == 7
                      && r.dpi.values
                             == std::array<quint16, 7>{1250, 3000, 4000, 250, 2000, 2000, 3000};
           });
    QTest::newRow("only levels 6 and 7 for five levels: moved down, then counted")
        << int(KR740) << int(KR160)
        << Edit([](MouseCommonStruct &r) { r.dpi.enabled = {0, 0, 0, 0, 0, 1, 1}; })
        << Check([](const MouseCommonStruct &r) {
               return r.dpi.enabled == std::array<quint8, 7>{0, 0, 0, 1, 1, 0, 0}
                      && r.dpi.values[3] == 2400 && r.dpi.values[4] == 3000
                      && r.dpi.number == 2;
           });
    QTest::newRow("no level in use: the first one stays")
        << int(KR740) << int(KR160)
        << Edit([](MouseCommonStruct &r) { r.dpi.enabled = {0, 0, 0, 0, 0, 0, 0}; })
        << Check([](const MouseCommonStruct &r) {
               return r.dpi.enabled[0] == 1 && r.dpi.number == 1;
           });
    QTest::newRow("K516 line for KR830 keeps light mode 5")
        << int(KR64) << int(KR830) << Edit([](MouseCommonStruct &r) { r.logoLight.mode = 5; })
        << Check([](const MouseCommonStruct &r) { return r.logoLight.mode == 5; });
    QTest::newRow("K516 line for KR740: light mode 5 becomes 4")
        << int(KR64) << int(KR740) << Edit([](MouseCommonStruct &r) { r.logoLight.mode = 5; })
        << Check([](const MouseCommonStruct &r) { return r.logoLight.mode == 4; });
    QTest::newRow("same model: unchanged")
        << int(KR740) << int(KR740) << asIs
        << Check([](const MouseCommonStruct &r) {
               return buttonsAre(r, {}) && r.oled == OLEDStruct{2, 50, 8} && r.dpi.number == 2;
           });
}

void TestConfigLoader::loadsConvertedForTheAskedModel()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Edit, edit);
    QFETCH(Check, check);

    writeConfiguration(target, kConfig, foreignRecord(source, edit),
                       getMouseTypeFolderName(source));
    const MouseCommonStruct record = loadMouseCommonStructByNumber(target, kConfig);
    QCOMPARE(int(record.mouseType), target);
    QVERIFY2(check(record), recordText(record).constData());
}

void TestConfigLoader::templateIsNeverWrittenBack()
{
    writeForKR64(kr740Record(), 0, getMouseTypeFolderName(KR740));
    const QString path = getConfigJsonFilePath(KR64, 0);
    const QByteArray stored = readBytes(path);

    MouseCommonStruct expected = kr740Record();
    convertRecordToMouseType(expected, KR64);
    expected.mouseType = KR64;
    QCOMPARE(recordText(loadMouseCommonStructByNumber(KR64, 0)), recordText(expected));
    QCOMPARE(readBytes(path), stored);
}

void TestConfigLoader::fileWithoutKnownModelCountsAsTheAskedOne_data()
{
    QTest::addColumn<QString>("typeWord");
    QTest::newRow("absent") << QString();
    QTest::newRow("names no model") << QStringLiteral("mouse9000");
}

void TestConfigLoader::fileWithoutKnownModelCountsAsTheAskedOne()
{
    QFETCH(QString, typeWord);
    writeForKR64(kr740Record(), kConfig, typeWord);
    const QString path = getConfigJsonFilePath(KR64, kConfig);
    const QByteArray stored = readBytes(path);

    MouseCommonStruct expected = kr740Record();
    expected.mouseType = KR64;
    QCOMPARE(recordText(loadMouseCommonStructByNumber(KR64, kConfig)), recordText(expected));
    QCOMPARE(readBytes(path), stored);
}

void TestConfigLoader::missingFileReadsAsDefaultsAndStaysMissing()
{
    const MouseCommonStruct record = loadMouseCommonStructByNumber(KR64, kConfig);
    MouseCommonStruct expected = JsonHandle::getConfigRecord(QJsonObject());
    expected.mouseType = KR64;
    QCOMPARE(recordText(record), recordText(expected));
    QVERIFY(!QFile::exists(getConfigJsonFilePath(KR64, kConfig)));
}

TESSEL_TEST_MAIN(TestConfigLoader)
#include "tst_configloader.moc"
