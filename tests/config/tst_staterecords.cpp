/*
 * Tests the two small INI state records kept in the application data folder: an OLED state code
 * and a "no longer remind" flag. Each test starts from a cleared data root. Reading a missing file
 * gives the default and creates no file. Any code is stored as given, but only 1, 2 and 3 read
 * back as themselves; every other stored code, including non-numbers, reads as 1. The flag counts
 * only when it is stored as 1. Setters return false when the file cannot be written.
 */
#include "config/staterecords.h"

#include "common/dataroot.h"

#include "testmain.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>

namespace {

QString oledFile()
{
    return getApplicationDirPath() + "/OLEDStateRecord.ini";
}

QString remindFile()
{
    return getApplicationDirPath() + "/NoLongerRemind.ini";
}

// Writes a state file as another program would. Each write gets a time of
// its own: settings objects of one process share a parsed file for as long
// as its size and modification time stay the same.
void writeRaw(const QString &path, const QByteArray &content)
{
    // Static, so the counter lives across calls and test rows; it is raised before each use, so no
    // two writes in one run share a modification time.
    static qint64 secondsSinceEpoch = 2000000000;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(++secondsSinceEpoch),
                             QFileDevice::FileModificationTime));
}

} // namespace

class TestStateRecords : public QObject
{
    Q_OBJECT

private slots:
    // Clearing the data root before every test and row keeps files from an earlier case from
    // deciding the next one.
    void init() { clearDataRoot(); }

    void missingFilesReadAsDefaultsAndStayMissing()
    {
        // No file, so the default code 1 is read.
        QCOMPARE(getOLEDStateRecord(), 1);
        QVERIFY(!isNoLongerRemind());
        QVERIFY(!QFile::exists(oledFile()));
        QVERIFY(!QFile::exists(remindFile()));
    }

    // Only codes 1 to 3 survive a read; 0, 4 and -1 each read as 1, although the file still holds
    // them.
    void oledStateRoundTrip_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 1;
        QTest::newRow("-1") << -1 << 1;
    }
    void oledStateRoundTrip()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        // The setter reports a successful write with true.
        QVERIFY(setOLEDStateRecord(stored));
        QCOMPARE(getOLEDStateRecord(), read);
        // The code is stored unchanged.
        QCOMPARE(QSettings(oledFile(), QSettings::IniFormat).value("OLEDState").toInt(), stored);
    }

    void storedValues_data()
    {
        QTest::addColumn<QByteArray>("oledContent");
        QTest::addColumn<QByteArray>("remindContent");
        QTest::addColumn<int>("oledState");
        QTest::addColumn<bool>("noLongerRemind");
        // A key whose value is not a number reads as its default. The flag holds only for exactly
        // 1, so NotRemind=2 reads as false.
        QTest::newRow("not numbers") << QByteArray("[General]\nOLEDState=abc\n")
                                     << QByteArray("[General]\nNotRemind=yes\n") << 1 << false;
        QTest::newRow("remind 2 is not set") << QByteArray("[General]\nOLEDState=2\n")
                                             << QByteArray("[General]\nNotRemind=2\n") << 2 << false;
        QTest::newRow("remind 1") << QByteArray("[General]\nOLEDState=3\n")
                                  << QByteArray("[General]\nNotRemind=1\n") << 3 << true;
        QTest::newRow("keys absent") << QByteArray("[General]\nOther=2\n")
                                     << QByteArray("[General]\nOther=1\n") << 1 << false;
    }
    void storedValues()
    {
        QFETCH(QByteArray, oledContent);
        QFETCH(QByteArray, remindContent);
        QFETCH(int, oledState);
        QFETCH(bool, noLongerRemind);
        // The files are written behind the code's back, with a new modification time each, so the
        // reads below parse the new content.
        writeRaw(oledFile(), oledContent);
        writeRaw(remindFile(), remindContent);
        QCOMPARE(getOLEDStateRecord(), oledState);
        QCOMPARE(isNoLongerRemind(), noLongerRemind);
    }

    void setNoLongerRemindSticks()
    {
        QVERIFY(setNoLongerRemind());
        QVERIFY(isNoLongerRemind());
        // The flag is written as the number 1 under NotRemind.
        QCOMPARE(QSettings(remindFile(), QSettings::IniFormat).value("NotRemind").toInt(), 1);
    }

    void failedWritesAreReported()
    {
        // A folder in the way of each file: nothing can be written there.
        QVERIFY(QDir().mkpath(oledFile()));
        QVERIFY(QDir().mkpath(remindFile()));
        QVERIFY(!setOLEDStateRecord(2));
        QVERIFY(!setNoLongerRemind());
        // A failed write leaves the directories in place and removes nothing.
        QVERIFY(QFileInfo(oledFile()).isDir());
        QVERIFY(QFileInfo(remindFile()).isDir());
    }
};

TESSEL_TEST_MAIN(TestStateRecords)
#include "tst_staterecords.moc"
