/*
 * Tests how loadMouseCommonStructByNumber reads a configuration file whose "MouseType" names
 * another model, names no known model, or whose file does not exist. A file written under one
 * model's folder with another model's type word loads converted by convertRecordToMouseType and
 * stamped with the asked type. Configurations 3 and 998 are then written back with "kr64" as their
 * word, while configuration 0 is never rewritten. The helpers build records in which every part
 * shows whether the conversion touched it, and they render the parts a row checks as text, so a
 * failing row prints what the record holds. cleanup deletes the configuration folder after each
 * row.
 */
#include "testmain.h"
#include "testhelpers.h"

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

// The configuration number most rows write and load.
constexpr int kConfig = 3;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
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
    // 1234 is not a round step, so a changed CPI value would show.
    record.dpi.values = {400, 800, 1234, 1600, 2000, 2400, 3000};
    record.dpi.number = 3;
    return record;
}

// Writes the record into configuration `number` of the model, with
// "MouseType" set to the given word (removed when empty).
void writeConfiguration(int mouseType, int number, const MouseCommonStruct &record,
                        const QString &typeWord)
{
    // The path belongs to the model passed in, while the type word can name another model; that
    // mismatch is what drives the conversion.
    const QString path = getConfigJsonFilePath(mouseType, number);
    QVERIFY(JsonHandle::update(path, [&](QJsonObject &file) {
        // putConfigRecord writes the record's own type, which the next lines then replace or
        // remove.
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
    // The file lands in the KR64 folder whatever model the record belongs to.
    writeConfiguration(KR64, number, record, typeWord);
}

using Edit = std::function<void(MouseCommonStruct &)>;
// What a row expects of the loaded record: the parts it looks at, as text,
// and that text; a failing row shows what the record holds instead.
struct Expect
{
    // Picks out and renders the parts a row checks; text is the expected rendering.
    std::function<QString(const MouseCommonStruct &)> view;
    QString text;
};

// Every button of a foreign record holds this key; buttonsText reports a button as kept while it
// still equals it.
const MouseKeyRecord kCtrlA{KeyKindButton, 0x41, 0x01, 0, 0};
// A distinct wheel zone: it reads back unchanged for the K516C and as all zeros for the KR740.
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
    // Two levels in use with the first two enabled, which the same-model row reads back as "levels
    // 2".
    record.dpi.number = 2;
    record.dpi.values = {400, 800, 1200, 1600, 2000, 2400, 3000};
    record.dpi.enabled = {1, 1, 0, 0, 0, 0, 0};
    edit(record);
    return record;
}

// "own 6,7,12 others Ctrl+A": the buttons that hold the target's own
// function {1, n}, and whether all the others kept the source's key.
QString buttonsText(const MouseCommonStruct &record)
{
    QList<int> own;
    bool othersKept = true;
    for (int button = 1; button <= MouseButtonParameterStruct::kButtonCount; ++button) {
        const MouseKeyRecord &key = record.buttons.keys[size_t(button - 1)];
        // A button counts as the target's own when it holds the mouse function with its own
        // number, e.g. button 6 holding {KeyKindMouse, 6, 0, 0, 0}.
        if (key == MouseKeyRecord{KeyKindMouse, quint8(button), 0, 0, 0})
            own << button;
        else if (key != kCtrlA)
            othersKept = false;
    }
    // An empty list gives "own  others", with two spaces, as the same-model row expects.
    return QStringLiteral("own %1 others %2")
        .arg(joined(own), othersKept ? QStringLiteral("Ctrl+A") : QStringLiteral("changed"));
}

QString wheelText(const MouseCommonStruct &r)
{
    const LightZoneStruct &w = r.wheelLight;
    return QStringLiteral("wheel %1 %2 %3 %4 %5 %6")
        .arg(w.mode).arg(w.brightness).arg(w.speed).arg(w.red).arg(w.green).arg(w.blue);
}

QString screenText(const MouseCommonStruct &r)
{
    return QStringLiteral("screen %1 %2 %3").arg(r.oled.mode).arg(r.oled.brightness).arg(r.oled.number);
}

QString levelsText(const MouseCommonStruct &r)
{
    return QStringLiteral("levels %1").arg(r.dpi.number);
}

template<typename T, std::size_t N>
QString arrayText(const std::array<T, N> &values)
{
    // Joins the array's elements, e.g. "0,0,0,1,1,0,0".
    return joined(QList<T>(values.begin(), values.end()));
}

} // namespace

// Lets the QTest columns carry the edit and expectation types.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Expect)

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
    // Without this, a file written back by one row would be read by the next.
    QDir(getConfigFilesPath()).removeRecursively();
}

void TestConfigLoader::fileOfAnotherModelIsConvertedAndWrittenBack_data()
{
    QTest::addColumn<int>("number");
    // Two numbers show that writing back does not depend on one particular configuration.
    QTest::newRow("configuration 3") << kConfig;
    QTest::newRow("configuration 998") << 998;
}

void TestConfigLoader::fileOfAnotherModelIsConvertedAndWrittenBack()
{
    QFETCH(int, number);
    // A KR740 record in the KR64 folder, labelled as the KR740's.
    writeForKR64(kr740Record(), number, getMouseTypeFolderName(KR740));

    MouseCommonStruct expected = kr740Record();
    // The expectation uses the same conversion and is stamped KR64 as the loaded record is.
    convertRecordToMouseType(expected, KR64);
    expected.mouseType = KR64;

    const MouseCommonStruct first = loadMouseCommonStructByNumber(KR64, number);
    QCOMPARE(recordText(first), recordText(expected));
    const QString path = getConfigJsonFilePath(KR64, number);
    // The written-back file now names the asked model, so later loads take it as its own.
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
    QTest::addColumn<Expect>("expect");

    const Edit asIs = [](MouseCommonStruct &) {};
    const auto logoMode = [](const MouseCommonStruct &r) {
        return QStringLiteral("logo mode %1").arg(r.logoLight.mode);
    };
    // Enabled levels 1, 3 and 7 count as three; the KR740 takes buttons 6, 7 and 12 to 15 as its
    // own, clears the wheel zone and keeps the screen.
    QTest::newRow("KR610 for KR740")
        << int(KR610) << int(KR740)
        << Edit([](MouseCommonStruct &r) { r.dpi.enabled = {1, 0, 1, 0, 0, 0, 1}; })
        << Expect{[](const MouseCommonStruct &r) {
                      return QStringList{buttonsText(r), wheelText(r), screenText(r), levelsText(r)}
                          .join("; ");
                  },
                  "own 6,7,12,13,14,15 others Ctrl+A; wheel 0 0 0 0 0 0; screen 2 50 8; levels 3"};
    // CPI values are mapped, e.g. 1234 becomes 1250 and 9000 becomes 4000; the screen reads 2 100
    // 7 instead of 2 50 8.
    QTest::newRow("KR740 for K516C")
        << int(KR740) << int(K516C)
        << Edit([](MouseCommonStruct &r) {
               r.dpi.values = {1234, 2600, 9000, 100, 1999, 2000, 3000};
           })
        << Expect{[](const MouseCommonStruct &r) {
                      return QStringList{buttonsText(r), wheelText(r), screenText(r), levelsText(r),
                                         arrayText(r.dpi.values)}
                          .join("; ");
                  },
                  "own 6,7,11,12,13,14,15 others Ctrl+A; wheel 2 7 3 10 20 30; screen 2 100 7; "
                  "levels 7; 1250,3000,4000,250,2000,2000,3000"};
    // The KR160 has five levels: levels 6 and 7 move to 4 and 5 with their values 2400 and 3000,
    // and the count becomes 2.
    QTest::newRow("only levels 6 and 7 for five levels: moved down, then counted")
        << int(KR740) << int(KR160)
        << Edit([](MouseCommonStruct &r) { r.dpi.enabled = {0, 0, 0, 0, 0, 1, 1}; })
        << Expect{[](const MouseCommonStruct &r) {
                      return QStringLiteral("enabled %1; values 4 and 5: %2 %3; %4")
                          .arg(arrayText(r.dpi.enabled))
                          .arg(r.dpi.values[3])
                          .arg(r.dpi.values[4])
                          .arg(levelsText(r));
                  },
                  "enabled 0,0,0,1,1,0,0; values 4 and 5: 2400 3000; levels 2"};
    // With nothing enabled, level 1 is enabled so at least one level stays in use.
    QTest::newRow("no level in use: the first one stays")
        << int(KR740) << int(KR160)
        << Edit([](MouseCommonStruct &r) { r.dpi.enabled = {0, 0, 0, 0, 0, 0, 0}; })
        << Expect{[](const MouseCommonStruct &r) {
                      return QStringLiteral("level 1 enabled %1; %2")
                          .arg(r.dpi.enabled[0])
                          .arg(levelsText(r));
                  },
                  "level 1 enabled 1; levels 1"};
    QTest::newRow("K516 line for KR830 keeps light mode 5")
        << int(KR64) << int(KR830) << Edit([](MouseCommonStruct &r) { r.logoLight.mode = 5; })
        << Expect{logoMode, "logo mode 5"};
    // Mode 5 survives for the KR830 but becomes 4 for the KR740.
    QTest::newRow("K516 line for KR740: light mode 5 becomes 4")
        << int(KR64) << int(KR740) << Edit([](MouseCommonStruct &r) { r.logoLight.mode = 5; })
        << Expect{logoMode, "logo mode 4"};
    // No conversion: no button turns into the target's own and the stored count of 2 stays.
    QTest::newRow("same model: unchanged")
        << int(KR740) << int(KR740) << asIs
        << Expect{[](const MouseCommonStruct &r) {
                      return QStringList{buttonsText(r), screenText(r), levelsText(r)}.join("; ");
                  },
                  "own  others Ctrl+A; screen 2 50 8; levels 2"};
}

void TestConfigLoader::loadsConvertedForTheAskedModel()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Edit, edit);
    QFETCH(Expect, expect);

    // Written under the target's folder with the source's word, the path the loader converts.
    writeConfiguration(target, kConfig, foreignRecord(source, edit),
                       getMouseTypeFolderName(source));
    const MouseCommonStruct record = loadMouseCommonStructByNumber(target, kConfig);
    QCOMPARE(int(record.mouseType), target);
    QCOMPARE(expect.view(record), expect.text);
}

// Configuration 0 loads converted like any other, but its bytes on disk stay as written.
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

// Neither case names a model the loader knows.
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
    // The expectation skips the conversion: the record loads as stored, stamped KR64, and the file
    // is not rewritten.
    QCOMPARE(recordText(loadMouseCommonStructByNumber(KR64, kConfig)), recordText(expected));
    QCOMPARE(readBytes(path), stored);
}

void TestConfigLoader::missingFileReadsAsDefaultsAndStaysMissing()
{
    const MouseCommonStruct record = loadMouseCommonStructByNumber(KR64, kConfig);
    // Defaults are what getConfigRecord gives for an empty object, with the asked type set.
    MouseCommonStruct expected = JsonHandle::getConfigRecord(QJsonObject());
    expected.mouseType = KR64;
    QCOMPARE(recordText(record), recordText(expected));
    // Loading does not create the missing file.
    QVERIFY(!QFile::exists(getConfigJsonFilePath(KR64, kConfig)));
}

TESSEL_TEST_MAIN(TestConfigLoader)
#include "tst_configloader.moc"
