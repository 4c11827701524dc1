#include "testmain.h"

#include "../config/recordtext.h"
#include "config/jsonhandle.h"
#include "config/mousetype.h"
#include "config/paths.h"
#include "device/configloader.h"
#include "device/enumtexts.h"
#include "device/recordconversion.h"

#include <QFile>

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

// Writes the record into the KR64's configuration file, with "MouseType"
// set to the given word (removed when empty).
void writeForKR64(const MouseCommonStruct &record, int number, const QString &typeWord)
{
    const QString path = getConfigJsonFilePath(KR64, number);
    QVERIFY(JsonHandle::update(path, [&](QJsonObject &file) {
        JsonHandle::putConfigRecord(file, record, record.mouseType);
        if (typeWord.isEmpty())
            file.remove(JsonHandle::kMouseType);
        else
            file.insert(JsonHandle::kMouseType, typeWord);
        return true;
    }));
}

} // namespace

class TestConfigLoader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fileOfAnotherModelIsConvertedAndWrittenBack_data();
    void fileOfAnotherModelIsConvertedAndWrittenBack();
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
