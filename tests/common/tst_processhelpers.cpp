/*
 * Tests the process helpers on Linux: the program name table and its paths beside the executable,
 * the rule that names a process from its /proc data, finding a spawned process by that name,
 * ending only the processes that run a given file, and starting the restarter and child programs.
 * The processes are real: copies of /bin/sleep under chosen names, or shell scripts. StandInBurner
 * points the Burner entry of the installation settings at a script beside the executable and
 * deletes the script when destroyed. A ProgramRun from startChild reports ended(started, code)
 * through the event loop, so those tests wait with the QTRY macros.
 */
#include "common/appsettings.h"
#include "common/dataroot.h"
#include "common/findprocess.h"
#include "common/processlist.h"
#include "common/programnames.h"
#include "common/programstarter.h"

#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Copies /bin/sleep into the folder under the given name: a harmless
// program that runs as long as it is told.
QString copySleepAs(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    // An empty string tells the caller the copy failed, for example because the target already
    // exists.
    if (!QFile::copy(QStringLiteral("/bin/sleep"), path))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Names the burner in the installation settings and writes it beside the
// executable as a shell script; removes it again when it goes.
class StandInBurner
{
public:
    explicit StandInBurner(const QByteArray &script)
        : m_name(QStringLiteral("standin-burner-%1").arg(QCoreApplication::applicationPid()))
    {
        QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Programs/Burner"), m_name);
        settings.sync();
        // The settings are synced before reload, so programFilePath below already uses the new
        // name.
        AppSettings::reload();
        QFile file(programFilePath(Program::Burner));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\n" + script);
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    ~StandInBurner() { QFile::remove(programFilePath(Program::Burner)); }

private:
    QString m_name;
};

bool startSleeping(QProcess &process, const QString &program)
{
    // Sixty seconds outlasts every test, so the process runs until it is killed or ended.
    process.start(program, {QStringLiteral("60")});
    return process.waitForStarted(5000);
}

} // namespace

// Process names from /proc, ending a program by its file, starting the
// restarter, and the program name table.
class TestProcessHelpers : public QObject
{
    Q_OBJECT

private slots:
    void programNamesAndPaths()
    {
        QCOMPARE(programName(Program::Main), QStringLiteral("TesselDriver"));
        QCOMPARE(programName(Program::Restarter), QStringLiteral("Rekindle"));
        QCOMPARE(programName(Program::Burner), AppSettings::current().burnerProgram);
        QCOMPARE(programName(Program::Updater), AppSettings::current().updaterProgram);
        QCOMPARE(programFilePath(Program::Restarter), executableDirPath() + QStringLiteral("/Rekindle"));
        QCOMPARE(programFilePath(Program::Main), executableDirPath() + QStringLiteral("/TesselDriver"));
    }

    void nameRule_data()
    {
        QTest::addColumn<QString>("exeTarget");
        QTest::addColumn<QByteArray>("cmdline");
        QTest::addColumn<QString>("name");
        // The executable link wins over cmdline, and a trailing (deleted) mark on a replaced file
        // is dropped; without the link, argv[0], the text before the first NUL of cmdline, is used
        // without its folder, and an empty argv[0] gives an empty name.
        QTest::newRow("executable link") << "/usr/bin/sleep" << QByteArray("other\0", 6) << "sleep";
        QTest::newRow("replaced file") << "/opt/t/Rekindle (deleted)" << QByteArray() << "Rekindle";
        QTest::newRow("argv[0] path") << "" << QByteArray("/opt/x/Foo\0--a\0", 15) << "Foo";
        QTest::newRow("argv[0] bare") << "" << QByteArray("bash\0", 5) << "bash";
        QTest::newRow("nothing readable") << "" << QByteArray() << "";
        QTest::newRow("empty argv[0]") << "" << QByteArray("\0x\0", 3) << "";
    }
    void nameRule()
    {
        QFETCH(QString, exeTarget);
        QFETCH(QByteArray, cmdline);
        QFETCH(QString, name);
        QCOMPARE(processNameFrom(exeTarget, cmdline), name);
    }

    void findsASpawnedProcessByName()
    {
        QTemporaryDir folder;
        // The process id keeps the name unique, so no unrelated process matches before the probe
        // starts.
        const QString name = QStringLiteral("TesselProbe%1").arg(QCoreApplication::applicationPid());
        const QString path = copySleepAs(folder.path(), name);
        QVERIFY(!path.isEmpty());

        FindProcess finder;
        QVERIFY(!finder.isProcessRunning(name));

        QProcess probe;
        QVERIFY(startSleeping(probe, path));
        QCOMPARE(finder.getProcessName(DWORD(probe.processId())), name);
        QVERIFY(finder.getProcessNameList().contains(name));
        QVERIFY(finder.isProcessRunning(name));
        // Matching is exact: neither a lower-case form nor a prefix of the name matches.
        QVERIFY(!finder.isProcessRunning(name.toLower()));
        QVERIFY(!finder.isProcessRunning(name.left(name.size() - 1)));

        probe.kill();
        QVERIFY(probe.waitForFinished(5000));
        QVERIFY(!finder.isProcessRunning(name));
        // Process id 0 has no name.
        QVERIFY(finder.getProcessName(0).isEmpty());
    }

    // Only processes running the given file end: a plain sleep and a
    // namesake copy in another folder keep running.
    void endsOnlyTheProgramFile()
    {
        QTemporaryDir standInFolder;
        QTemporaryDir otherFolder;
        const QString standInPath = copySleepAs(standInFolder.path(), QStringLiteral("Rekindle"));
        const QString namesakePath = copySleepAs(otherFolder.path(), QStringLiteral("Rekindle"));
        QVERIFY(!standInPath.isEmpty() && !namesakePath.isEmpty());

        QProcess standIn, secondStandIn, plainSleep, namesake;
        QVERIFY(startSleeping(standIn, standInPath));
        QVERIFY(startSleeping(secondStandIn, standInPath));
        QVERIFY(startSleeping(plainSleep, QStringLiteral("/bin/sleep")));
        QVERIFY(startSleeping(namesake, namesakePath));

        QVERIFY(endProgramProcesses(standInPath));
        QVERIFY(standIn.waitForFinished(5000));
        QVERIFY(secondStandIn.waitForFinished(5000));
        QCOMPARE(standIn.exitStatus(), QProcess::CrashExit);
        QCOMPARE(plainSleep.state(), QProcess::Running);
        QCOMPARE(namesake.state(), QProcess::Running);
        // The namesake still runs under the same name, so the match is by file path, not by name.
        QCOMPARE(FindProcess().getProcessName(DWORD(namesake.processId())), QStringLiteral("Rekindle"));

        // Nothing of that file runs any more: back at once.
        QElapsedTimer timer;
        timer.start();
        // With nothing of that file left running, the call must return true within a second, as it
        // also does for a file that does not exist.
        QVERIFY(endProgramProcesses(standInPath));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(endProgramProcesses(standInFolder.path() + QStringLiteral("/missing")));
        QCOMPARE(plainSleep.state(), QProcess::Running);

        plainSleep.kill();
        namesake.kill();
        QVERIFY(plainSleep.waitForFinished(5000));
        QVERIFY(namesake.waitForFinished(5000));
    }

    void startsTheRestarterDetachedInItsFolder()
    {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/Rekindle");
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script records its working folder; writing a temporary file and renaming it means
        // started.txt appears only once it is complete.
        script.write("#!/bin/sh\npwd > started.tmp && mv started.tmp started.txt\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QVERIFY(startRestartHelper(path));
        QFile started(folder.path() + QStringLiteral("/started.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(started.exists(), 5000);
        QVERIFY(started.open(QIODevice::ReadOnly));
        // The detached restarter runs in the folder that holds its own file.
        QCOMPARE(QString::fromLocal8Bit(started.readAll()).trimmed(), folder.path());

        // A file that does not exist makes the start fail.
        QVERIFY(!startRestartHelper(folder.path() + QStringLiteral("/missing")));
    }

    // A child program runs in the given folder with the given arguments and
    // reports its end from the event loop, which keeps running meanwhile;
    // a program that cannot start reports that, after the call returned.
    void childRunReportsItsEnd_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("program present") << true;
        QTest::newRow("program missing") << false;
    }
    void childRunReportsItsEnd()
    {
        QFETCH(bool, present);
        QTemporaryDir work;
        std::unique_ptr<StandInBurner> burner;
        if (present)
            burner = std::make_unique<StandInBurner>("sleep 0.3; pwd > ran.txt; echo \"$#\" >> ran.txt; exit 3\n");
        else
            QFile::remove(programFilePath(Program::Burner));
        QObject owner;
        QList<QPair<bool, int>> ends;
        int ticks = 0;
        QTimer ticker;
        // The ticker counts event-loop turns; at least 5 ticks of 20 ms during the 0.3 s sleep
        // show the loop kept running.
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);

        ProgramRun *run = ProgramStarter::instance()->startChild(Program::Burner, {}, work.path(), &owner);
        QVERIFY(run);
        QCOMPARE(run->parent(), &owner);
        // ended is connected only after startChild has returned, which works because the end, even
        // a failed start, is reported later from the event loop.
        connect(run, &ProgramRun::ended, [&ends](bool started, int code) { ends << qMakePair(started, code); });
        QVERIFY(ends.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 10000);
        // Expected pairs are (true, 3) from the script's exit 3, or (false, -1) when the program
        // cannot start.
        QCOMPARE(ends.first(), qMakePair(present, present ? 3 : -1));
        QVERIFY(!run->isRunning());
        if (present) {
            QVERIFY(ticks >= 5);
            QFile ran(work.filePath(QStringLiteral("ran.txt")));
            QVERIFY(ran.open(QIODevice::ReadOnly));
            // The first two lines are the working folder and the argument count, 0 for the empty
            // list.
            QCOMPARE(QString::fromLocal8Bit(ran.readAll()).split(QLatin1Char('\n')).mid(0, 2),
                     (QStringList{work.path(), QStringLiteral("0")}));
        }
    }

    // Letting a run go while its program runs waits for the program's end.
    void childRunIsNeverCutShort()
    {
        QTemporaryDir work;
        StandInBurner burner("sleep 0.4; touch done.txt\n");
        auto *owner = new QObject;
        ProgramRun *run = ProgramStarter::instance()->startChild(Program::Burner, {}, work.path(), owner);
        // Waits until the child really runs before its owner goes.
        QTRY_VERIFY_WITH_TIMEOUT(run->isRunning(), 5000);

        // Deleting the owner deletes the run, its child object.
        delete owner;

        // done.txt must already exist right after the delete, with no waiting, so the deletion
        // must have waited for the 0.4 s script to finish.
        QVERIFY(QFile::exists(work.filePath(QStringLiteral("done.txt"))));
    }

    // A detached start in a folder of the caller's choice.
    void detachedStartInAFolder()
    {
        QTemporaryDir work;
        StandInBurner burner("pwd > started.tmp && mv started.tmp started.txt\n");
        // The script's output file shows that the detached program ran in the work folder and not
        // in the executable's folder.
        QVERIFY(ProgramStarter::instance()->startDetachedIn(Program::Burner, {}, work.path()));
        QFile started(work.filePath(QStringLiteral("started.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(started.exists(), 5000);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(started.readAll()).trimmed(), work.path());
    }
};

TESSEL_TEST_MAIN(TestProcessHelpers)
#include "tst_processhelpers.moc"
