#include "common/dataroot.h"

#include "builtprograms.h"
#include "filetestutils.h"
#include "testmain.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QProcess>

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
};

TESSEL_TEST_MAIN(TestStartupInstances)
#include "tst_startupinstances.moc"
