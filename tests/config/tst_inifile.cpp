#include "config/inifile.h"

#include "common/dataroot.h"
#include "config/damagedfiles.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/operatetoken.h"
#include "config/staterecords.h"
#include "config/systemini.h"

#include "childrun.h"
#include "filetestutils.h"
#include "testmain.h"

#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>

#include <sys/stat.h>

using namespace FileTest;

namespace {

// One INI file of the program with the calls that write and read it.
struct IniWriter
{
    const char *name;
    QString (*path)();
    bool (*writeOld)();        // stores the old values through the program
    bool (*saveNew)();         // one save of a new value through the program
    QString (*readBack)();     // what the program reads from the file now
    const char *oldReading;    // readBack after writeOld
    const char *newReading;    // readBack after saveNew
    const char *pipeReading;   // readBack while a pipe stands at the path
};

const IniWriter kWriters[] = {
    {"system.ini",
     [] { return SystemIniObject::systemIniPath(); },
     [] {
         OperateToken account;
         return account.SetEmail(QStringLiteral("old@example.com"))
                && account.SetNickName(QStringLiteral("旧昵称"));
     },
     [] { return OperateToken().SetNickName(QStringLiteral("新的昵称, with = and ; inside")); },
     [] {
         OperateToken account;
         return account.GetEmail() + QLatin1Char('|') + account.GetNickName();
     },
     "old@example.com|旧昵称", "old@example.com|新的昵称, with = and ; inside", "NULL|NULL"},
    {"MouseSetting.ini",
     [] { return MouseConfigControl::instance()->settingsFilePath(); },
     [] { return MouseConfigControl::instance()->setSelectConfigId(3); },
     [] { return MouseConfigControl::instance()->setSelectConfigId(12); },
     [] { return QString::number(MouseConfigControl::instance()->getSelectConfigIdFromIni()); },
     "3", "12", "-1"},
    {"OLEDStateRecord.ini",
     [] { return getApplicationDirPath() + QStringLiteral("/OLEDStateRecord.ini"); },
     [] { return setOLEDStateRecord(2); },
     [] { return setOLEDStateRecord(3); },
     [] { return QString::number(getOLEDStateRecord()); },
     "2", "3", "1"},
};

void addWriterRows()
{
    QTest::addColumn<int>("writer");
    for (int i = 0; i < int(std::size(kWriters)); ++i)
        QTest::newRow(kWriters[i].name) << i;
}

// The entries of the file's folder other than the file (a temporary file
// left behind, for example); the filler of a full disk does not count.
QStringList strayEntries(const QString &path)
{
    const QFileInfo file(path);
    QStringList entries = file.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    entries.removeAll(file.fileName());
    entries.removeAll(QStringLiteral(".filler"));
    return entries;
}

QJsonArray toJson(const QStringList &texts)
{
    return QJsonArray::fromStringList(texts);
}

QVariant readWithQSettings(const QString &path, const QString &key)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(key);
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(MouseConfigControl::init());
        MouseConfigControl::instance()->setMouseType(KR740);
    }
    void cleanup() { MouseConfigControl::resetInstance(); }

    // The program writes INI text itself. Every value must come back from
    // QSettings as it does from a file QSettings wrote, and where QSettings
    // writes it correctly the bytes are the same.
    void writtenTextReadsBackAsFromQSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("sameBytes");
        auto row = [](const char *name, const QString &key, const QVariant &value,
                      bool sameBytes = true) {
            QTest::newRow(name) << key << value << sameBytes;
        };
        row("plain", "INFO/email", QString("user@example.com"));
        row("separators are quoted", "INFO/nickName", QString("a;b,c=d"));
        row("blanks at the ends", "PATH/mid_app_path", QString(" /opt/a b "));
        row("quotes and backslashes", "PATH/mid_file_path", QString("say \"hi\" C:\\dir\\"));
        row("control characters", "g/k", QString("line\nnext\ttab\r\x01" "A\x7f"));
        row("NUL inside", "g/k", QString("a") + QChar(0) + QString("5b"));
        row("Chinese", "INFO/nickName", QString("小明 的昵称"));
        row("leading @", "g/k", QString("@home"));
        row("empty", "g/k", QString(""));
        row("outside the basic plane", "g/k", QString::fromUtf8("emoji \xF0\x9F\x98\x80"), false);
        row("string list", "g/k", QStringList{"a", "b c", "", "x,y"});
        row("empty list", "g/k", QStringList());
        row("one-element list", "g/k", QStringList{"only"});
        row("int", "selectConfigId", 42);
        row("negative int", "g/k", -7);
        row("bool", "init", true);
        row("double", "g/k", 0.5);
        row("64-bit", "g/k", qint64(1) << 40);
        row("bytes", "g/k", QByteArray("\x00\xff\x80" "abc\n", 7));
        row("rectangle", "g/k", QRect(1, 2, 3, 4));
        row("size", "g/k", QSize(5, 6));
        row("point", "g/k", QPoint(-7, 8));
        row("map", "g/k", QVariantMap{{"a", 1}, {"b", "two"}});
        row("key below sub-groups", "Group/sub key/ü", QString("v"));
        row("group named General", "General/x", QString("v"));
        row("Chinese key", "组/键", QString("v"));
        row("leading and doubled slashes", "//INFO//email/", QString("v"));
    }
    void writtenTextReadsBackAsFromQSettings()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, sameBytes);
        const QString ours = getApplicationDirPath() + "/ours.ini";
        const QString theirs = getApplicationDirPath() + "/theirs.ini";
        {
            QSettings settings(theirs, QSettings::IniFormat);
            settings.setIniCodec("UTF-8");
            settings.setValue(key, value);
        }
        QVERIFY(IniFile::update(ours, [&](IniFile::Values &values) {
            values.insert(IniFile::normalizedKey(key), value);
        }));

        const QVariant fromOurs = readWithQSettings(ours, key);
        QCOMPARE(IniFile::value(ours, key), fromOurs);
        if (!sameBytes) {
            QCOMPARE(fromOurs, value); // whole, where QSettings writes a lone half
            return;
        }
        // Read from a copy: QSettings would answer from what it wrote, not
        // from the file.
        const QString theirsAsRead = getApplicationDirPath() + "/theirs-read.ini";
        QVERIFY(writeBytes(theirsAsRead, readBytes(theirs)));
        const QVariant fromQt = readWithQSettings(theirsAsRead, key);
        QCOMPARE(fromOurs.userType(), fromQt.userType());
        QCOMPARE(fromOurs, fromQt);
        QCOMPARE(readBytes(ours), readBytes(theirs));
    }

    void saveKeepsTheOtherKeys()
    {
        const QString path = getApplicationDirPath() + "/system/system.ini";
        QVERIFY(writeBytes(path, "[PATH]\nmid_web_url=https://example.com\n\n[INFO]\n"
                                 "email=a@b.c\ntoken=enc1:abc\n\n[General]\ntop=1\n"));
        QVERIFY(IniFile::update(path, [](IniFile::Values &values) {
            values.insert("INFO/nickName", "n");
        }));
        IniFile::Values values;
        QVERIFY(IniFile::read(path, values));
        QCOMPARE(values.keys(), QStringList({"INFO/email", "INFO/nickName", "INFO/token",
                                             "PATH/mid_web_url", "top"}));
        QCOMPARE(values.value("INFO/token").toString(), QString("enc1:abc"));
        QCOMPARE(values.value("top").toString(), QString("1"));
    }

    // Several saves of one size within one clock tick: a reader of this
    // process still sees each of them.
    void quickSavesOfOneSizeAreAllSeen()
    {
        const QString path = getApplicationDirPath() + "/quick.ini";
        for (int i = 0; i < 20; ++i) {
            QVERIFY(IniFile::update(path, [i](IniFile::Values &values) {
                values.insert("g/k", i % 10);
            }));
            QCOMPARE(IniFile::value(path, "g/k").toInt(), i % 10);
            QCOMPARE(readWithQSettings(path, "g/k").toInt(), i % 10);
        }
    }

    // A save that leaves every value as it is writes nothing: the same file
    // stays, with its time. One that changes a value replaces it. An
    // owner-only file with a wider mode is written all the same, to narrow
    // the mode.
    void saveThatChangesNothingLeavesTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("oldMode");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("model settings") << "k516/MouseSetting.ini" << 0644 << false;
        QTest::newRow("owner-only, private") << "system/system.ini" << 0600 << false;
        QTest::newRow("owner-only, open to others") << "system/system.ini" << 0644 << true;
    }
    void saveThatChangesNothingLeavesTheFile()
    {
        QFETCH(QString, name);
        QFETCH(int, oldMode);
        QFETCH(bool, rewritten);
        const QString path = getApplicationDirPath() + QLatin1Char('/') + name;
        const auto setKey = [](int value) {
            return [value](IniFile::Values &values) { values.insert("g/k", value); };
        };
        QVERIFY(IniFile::update(path, setKey(1)));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)) == 0);
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);

        QVERIFY(IniFile::update(path, setKey(1)));
        struct stat same {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &same) == 0);
        QCOMPARE(same.st_ino != before.st_ino, rewritten);
        QCOMPARE(same.st_mtim.tv_nsec != before.st_mtim.tv_nsec || same.st_mtim.tv_sec != before.st_mtim.tv_sec,
                 rewritten);
        if (rewritten)
            QCOMPARE(int(same.st_mode & 0777), 0600);

        QVERIFY(IniFile::update(path, setKey(2)));
        struct stat changed {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &changed) == 0);
        QVERIFY(changed.st_ino != same.st_ino);
        QCOMPARE(IniFile::value(path, "g/k").toInt(), 2);
    }

    // On a full disk (or past a file-size limit) a save returns false and
    // the old file stays whole, with nothing left beside it.
    void saveOnAFullDiskFailsAndKeepsTheOldFile_data() { addWriterRows(); }
    void saveOnAFullDiskFailsAndKeepsTheOldFile()
    {
        QFETCH(int, writer);
        const IniWriter &w = kWriters[writer];
        const ChildRun::Result result = ChildRun::run([&w] {
            bool wroteOld = false;
            const QString fault = ChildRun::makeWritesFail(
                getApplicationDirPath(), [&] { wroteOld = w.writeOld(); }, 16);
            const QByteArray before = readBytes(w.path());
            const bool saved = w.saveNew();
            return QJsonObject{
                {"fault", fault},
                {"wroteOld", wroteOld},
                {"oldFileSize", before.size()},
                {"saved", saved},
                {"unchanged", readBytes(w.path()) == before},
                {"readBack", w.readBack()},
                {"stray", toJson(strayEntries(w.path()))},
            };
        });
        QVERIFY2(result.finished, qPrintable(result.error));
        const QJsonObject &report = result.report;
        QVERIFY2(!report.value("fault").toString().isEmpty(), "no way to make writes fail here");
        QVERIFY(report.value("wroteOld").toBool());
        QVERIFY(report.value("oldFileSize").toInt() > 16);
        QCOMPARE(report.value("saved").toBool(), false);
        QVERIFY(report.value("unchanged").toBool());
        QCOMPARE(report.value("readBack").toString(), QString::fromUtf8(w.oldReading));
        QCOMPARE(report.value("stray").toArray(), QJsonArray());
    }

    // A file with a format error: the save is on disk, so it says so; what
    // could be read stays, and the old bytes are kept in the Damaged folder.
    void saveOverAFormatErrorSucceeds_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QByteArray>("damage");
        for (int i = 0; i < int(std::size(kWriters)); ++i) {
            const QByteArray name = kWriters[i].name;
            QTest::newRow((name + ", binary bytes").constData()) << i << QByteArray("\x00\x01\xfe\xff junk\n", 11);
            QTest::newRow((name + ", unclosed section").constData()) << i << QByteArray("[Unclosed\n");
        }
    }
    void saveOverAFormatErrorSucceeds()
    {
        QFETCH(int, writer);
        QFETCH(QByteArray, damage);
        const IniWriter &w = kWriters[writer];
        QVERIFY(w.writeOld());
        const QByteArray damaged = readBytes(w.path()) + damage;
        QVERIFY(writeBytes(w.path(), damaged));

        QVERIFY(w.saveNew());
        QCOMPARE(w.readBack(), QString::fromUtf8(w.newReading));
        QCOMPARE(readBytes(damagedCopyPath(w.path())), damaged);
        QVERIFY(damagedCopyPath(w.path()).startsWith(getApplicationDirPath() + "/Damaged/"));
        QCOMPARE(strayEntries(w.path()), QStringList());
    }

    // A file that exists but cannot be read is never replaced.
    void saveOverAnUnreadableFileFails_data() { addWriterRows(); }
    void saveOverAnUnreadableFileFails()
    {
        QFETCH(int, writer);
        const IniWriter &w = kWriters[writer];
        QVERIFY(w.writeOld());
        const QByteArray old = readBytes(w.path());
        const ChildRun::Result result = ChildRun::run([&w] {
            const bool obeys = ChildRun::obeyFilePermissions()
                               && ::chmod(QFile::encodeName(w.path()).constData(), 0200) == 0
                               && !QFile(w.path()).open(QIODevice::ReadOnly);
            return QJsonObject{{"obeys", obeys}, {"saved", obeys && w.saveNew()}};
        });
        QVERIFY(QFile::setPermissions(w.path(), QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(result.finished, qPrintable(result.error));
        QVERIFY(result.report.value("obeys").toBool());
        QCOMPARE(result.report.value("saved").toBool(), false);
        QCOMPARE(readBytes(w.path()), old);
        QCOMPARE(strayEntries(w.path()), QStringList());
    }

    // A named pipe at the path reads as a missing file at once, and a save
    // over it fails and leaves it.
    void pipeAtTheIniPathNeitherBlocksNorIsReplaced_data() { addWriterRows(); }
    void pipeAtTheIniPathNeitherBlocksNorIsReplaced()
    {
        QFETCH(int, writer);
        const IniWriter &w = kWriters[writer];
        QVERIFY(w.writeOld());
        const QString path = w.path();
        QVERIFY(QFile::remove(path));
        QVERIFY(makePipe(path));

        QString reading;
        bool saved = true;
        QVERIFY(returnsWithin(1000, path, [&] {
            reading = w.readBack();
            saved = w.saveNew();
        }));
        QCOMPARE(reading, QString::fromUtf8(w.pipeReading));
        QVERIFY(!saved);
        QVERIFY(isPipe(path));
    }
};

TESSEL_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
