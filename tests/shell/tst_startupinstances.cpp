#include "common/dataroot.h"
#include "common/singleinstanceguard.h"
#include "config/factorypictures.h"
#include "config/paths.h"
#include "config/templates.h"
#include "vocabulary/mousetype.h"

#include "builtprograms.h"
#include "filetestutils.h"
#include "testmain.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QProcess>

#include <algorithm>
#include <csignal>

namespace {

// Every file and folder below the test's private root (data root, XDG
// folders, runtime folder, temporary folder), with size and time; the notes
// of the stand-in instance left out.
QStringList everythingBelow(const QString &root, const QString &notes)
{
    QStringList entries;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        if (info.filePath() == notes)
            continue;
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.isDir() ? 0 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

QStringList instanceNotes(const QString &log)
{
    return QString::fromUtf8(FileTest::readBytes(log)).split('\n', Qt::SkipEmptyParts);
}

struct Run
{
    int exitCode;
    QByteArray standardOutput;
    QByteArray standardError;
};

Run runProgram(const QStringList &arguments)
{
    QProcess program;
    program.start(builtProgram(TESSEL_MAIN_PROGRAM), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1000,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

} // namespace

// Two processes of the program: the single-instance guard, the message to
// the running instance and a new start after the running one was killed.
class TestStartupInstances : public QObject
{
    Q_OBJECT

private slots:
    void secondInstanceEndsAndFirstHearsIt()
    {
        const QString root = QFileInfo(getApplicationDirPath()).absolutePath();
        const QString log = root + "/instance-notes.txt";
        qputenv("TESSEL_INSTANCE_LOG", log.toUtf8());

        QProcess first;
        auto endFirst = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished();
        });
        first.start(builtProgram(TESSEL_INSTANCE_PROGRAM), QStringList());
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(instanceNotes(log), QStringList{"ready"}, 20000);

        // The real program, without "-d": status -1, no file made or
        // repaired, nothing printed.
        const QStringList before = everythingBelow(root, log);
        const Run second = runProgram(QStringList());
        QCOMPARE(second.exitCode, 255);
        QCOMPARE(second.standardOutput, QByteArray());
        QCOMPARE(second.standardError, QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(instanceNotes(log), (QStringList{"ready", "received TesselDriver"}), 20000);
        QCOMPARE(everythingBelow(root, log), before);

        // A killed instance leaves its lock and socket behind; they do not
        // block the next start, which builds its window and stays until the
        // system asks it to end (status 0).
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished());
        QProcess next;
        next.start(builtProgram(TESSEL_MAIN_PROGRAM), {"-d"});
        auto endNext = qScopeGuard([&next] {
            next.kill();
            next.waitForFinished();
        });
        const QString logFolder = getApplicationDirPath() + "/Log";
        auto logLines = [&logFolder] {
            const QStringList logs = QDir(logFolder).entryList(QDir::Files);
            return logs.size() == 1 ? FileTest::readBytes(logFolder + "/" + logs.first()) : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(logLines().contains("MainWindow currentThread"), 20000);
        next.terminate();
        QVERIFY(next.waitForFinished(15000));
        QCOMPARE(next.exitStatus(), QProcess::NormalExit);
        QCOMPARE(next.exitCode(), 0);
        QCOMPARE(next.readAllStandardOutput(), QByteArray());
        QCOMPARE(QDir(logFolder).entryList(QDir::Files).size(), 1);
        QVERIFY(logLines().contains(": 检测进程是否在运行\n"));
        QVERIFY(QFileInfo::exists(getApplicationDirPath() + "/Language/translate.json"));
        qunsetenv("TESSEL_INSTANCE_LOG");
    }

    // Copies that a start ended while writing are found at the next start:
    // an empty template, a cut one, an empty factory picture and empty
    // restarter texts are installed again, the temporary files left beside
    // them removed; a template of other but sound content is kept.
    void damagedCopiesHealAtStart()
    {
        const QString cut = getConfigJsonFilePath(KR610, 0);
        const QString empty = getConfigJsonFilePath(KR830, 0);
        const QString sound = getConfigJsonFilePath(K516C, 0);
        const QString picture = getDefaultPicturePath(KR830);
        const QString texts = getTranslateJsonFilePath();
        const QByteArray shipped = FileTest::readBytes(templateResourcePath(KR610));
        QVERIFY(FileTest::writeBytes(cut, shipped.left(shipped.size() / 3)));
        QVERIFY(FileTest::writeBytes(empty, QByteArray()));
        QVERIFY(FileTest::writeBytes(sound, "{\"kept\":true}"));
        QVERIFY(FileTest::writeBytes(picture, QByteArray()));
        QVERIFY(FileTest::writeBytes(texts, QByteArray()));
        const QStringList leftovers{cut + ".812.0.part", empty + ".812.1.part", picture + ".812.0.part"};
        for (const QString &leftover : leftovers)
            QVERIFY(FileTest::writeBytes(leftover, "{"));

        const QString logFolder = getApplicationDirPath() + "/Log";
        QDir(logFolder).removeRecursively(); // this run's lines only
        QProcess program;
        program.start(builtProgram(TESSEL_MAIN_PROGRAM), {"-d"});
        auto end = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
        auto logText = [&logFolder] {
            QByteArray text;
            for (const QString &name : QDir(logFolder).entryList(QDir::Files))
                text += FileTest::readBytes(logFolder + "/" + name);
            return text;
        };
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("MainWindow currentThread"), 20000);
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(FileTest::readBytes(cut), shipped);
        QCOMPARE(FileTest::readBytes(empty), FileTest::readBytes(templateResourcePath(KR830)));
        QCOMPARE(FileTest::readBytes(sound), QByteArray("{\"kept\":true}"));
        QCOMPARE(FileTest::readBytes(picture), FileTest::readBytes(factoryPictureResourcePath(KR830)));
        QCOMPARE(FileTest::readBytes(texts), FileTest::readBytes(QString::fromLatin1(kTranslateJsonResource)));
        for (const QString &leftover : leftovers)
            QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        // Each repair is said once, with the path.
        for (const QString &repaired : {cut, empty, picture, texts})
            QCOMPARE(logText().count(QString("the installed copy " + repaired + " was damaged").toUtf8()), 1);
    }

    // A folder stands where the lock file goes: the program says so, naming
    // the path and the reason, on standard error (with "-d" in the log as
    // well), and ends as a second instance does: status -1, nothing made or
    // repaired.
    void lockThatCannotBeMadeIsSaid_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << QStringList();
        QTest::newRow("-d") << QStringList{"-d"};
    }
    void lockThatCannotBeMadeIsSaid()
    {
        QFETCH(QStringList, arguments);
        const bool logged = arguments.contains("-d");
        const QString root = QFileInfo(getApplicationDirPath()).absolutePath();
        // An empty log folder: the run's log file changes nothing beside it.
        const QString logFolder = getApplicationDirPath() + "/Log";
        QDir(logFolder).removeRecursively();
        QVERIFY(QDir().mkpath(logFolder));
        const QString lock = SingleInstanceGuard("TesselDriver").lockFilePath();
        QVERIFY(QDir().mkpath(lock));
        auto removeLock = qScopeGuard([&lock] { QDir(lock).removeRecursively(); });
        auto outsideTheLog = [&] {
            QStringList entries = everythingBelow(root, QString());
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const QString &entry) { return entry.startsWith(logFolder); }),
                          entries.end());
            return entries;
        };
        const QStringList before = outsideTheLog();

        const Run run = runProgram(arguments);

        QCOMPARE(run.exitCode, 255);
        QCOMPARE(run.standardOutput, QByteArray());
        const QString said = QStringLiteral("TesselDriver does not start: the single-instance lock %1 "
                                            "cannot be made: Is a directory")
                                 .arg(lock);
        QCOMPARE(QString::fromLocal8Bit(run.standardError), (logged ? QString() : QString("tessel.ui: ")) + said + "\n");
        QStringList graver;
        for (const QString &name : QDir(logFolder).entryList(QDir::Files)) {
            for (const QString &line : QString::fromUtf8(FileTest::readBytes(logFolder + "/" + name)).split('\n')) {
                if (line.mid(21).startsWith("Warning: ") || line.mid(21).startsWith("Critical: "))
                    graver << line.mid(21);
            }
        }
        QCOMPARE(graver, logged ? QStringList{"Warning: " + said} : QStringList());
        QCOMPARE(outsideTheLog(), before);
    }
};

TESSEL_TEST_MAIN(TestStartupInstances)
#include "tst_startupinstances.moc"
