#include "common/singleinstanceguard.h"

#include "childrun.h"
#include "filetestutils.h"
#include "testmain.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <sys/stat.h>

class TestSingleInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void placesAreTheUsersRuntimeFolder()
    {
        SingleInstanceGuard guard("TesselDriver");
        QVERIFY(guard.key().startsWith("TesselDriver-"));
        QVERIFY(guard.key().size() > QString("TesselDriver-").size());
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QCOMPARE(SingleInstanceGuard::runtimeFolder(), runtime);
        QCOMPARE(QFileInfo(guard.lockFilePath()).absolutePath(), runtime);
        QCOMPARE(QFileInfo(guard.socketPath()).absolutePath(), runtime);

        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(SingleInstanceGuard::runtimeFolder(), QDir::tempPath());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }

    // The first guard runs; a second one finds it, creates nothing, and its
    // message arrives.
    void secondInstanceReachesTheFirst()
    {
        SingleInstanceGuard first("Instances");
        QVERIFY(!first.isRunning());
        QVERIFY(QFileInfo::exists(first.lockFilePath()));
        QSignalSpy received(&first, &SingleInstanceGuard::messageReceived);

        const QStringList before = QDir(SingleInstanceGuard::runtimeFolder()).entryList(QDir::AllEntries | QDir::Hidden);
        SingleInstanceGuard second("Instances");
        QVERIFY(second.isRunning());
        QVERIFY(second.isRunning()); // decided once
        QCOMPARE(QDir(SingleInstanceGuard::runtimeFolder()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QVERIFY(second.sendMessage("TesselDriver", 5000));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString("TesselDriver"));

        SingleInstanceGuard other("OtherProgram");
        QVERIFY(!other.isRunning());
    }

    // Only this user may talk to the running instance.
    void socketIsForTheUserOnly()
    {
        SingleInstanceGuard guard("Private");
        QVERIFY(!guard.isRunning());
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(guard.socketPath()).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
        QCOMPARE(status.st_mode & 077, mode_t(0));
    }

    // A killed instance leaves its lock and socket; the next start takes
    // both over.
    void leftoversOfAKilledInstanceDoNotBlock()
    {
        SingleInstanceGuard probe("Killed");
        QProcess sleeper;
        sleeper.start("sleep", {"30"});
        QVERIFY(sleeper.waitForStarted());
        const qint64 deadPid = sleeper.processId();
        sleeper.kill();
        QVERIFY(sleeper.waitForFinished());
        QVERIFY(FileTest::writeBytes(probe.lockFilePath(),
                                     QByteArray::number(deadPid) + "\nTesselDriver\n"
                                         + QSysInfo::machineHostName().toUtf8() + "\n"));
        QVERIFY(FileTest::writeBytes(probe.socketPath(), "not a socket"));

        SingleInstanceGuard next("Killed");
        QVERIFY(!next.isRunning());
        SingleInstanceGuard later("Killed");
        QVERIFY(later.isRunning());
        QSignalSpy received(&next, &SingleInstanceGuard::messageReceived);
        QVERIFY(later.sendMessage("again", 5000));
        QTRY_COMPARE(received.size(), 1);
    }

    // Something at the lock path that is not a plain file of the guard's: a
    // folder, a link (to a file of the user's, or to nothing) or a pipe. The
    // guard opens no link and no other kind of file: it counts as running,
    // says which path and why, listens nowhere and leaves the link's target
    // as it was (a missing one is not made).
    void lockPathTakenByOtherThanAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << "Is a directory";
        QTest::newRow("a link to a file") << "link to file" << "it is a symbolic link";
        QTest::newRow("a link to nothing") << "dangling link" << "it is a symbolic link";
        QTest::newRow("a named pipe") << "pipe" << "it is not a regular file";
    }
    void lockPathTakenByOtherThanAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        SingleInstanceGuard guard("Occupied");
        const QByteArray lock = QFile::encodeName(guard.lockFilePath());
        const QString target = SingleInstanceGuard::runtimeFolder() + "/link-target";
        QFile::remove(target);
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(guard.lockFilePath()));
        } else if (kind == "pipe") {
            QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
        } else {
            if (kind == "link to file")
                QVERIFY(FileTest::writeBytes(target, "the user's"));
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), lock.constData()), 0);
        }

        QVERIFY(guard.isRunning());
        QCOMPARE(guard.failure(), QStringLiteral("the single-instance lock %1 cannot be made: %2")
                                      .arg(guard.lockFilePath(), reason));
        QVERIFY(!QFileInfo::exists(guard.socketPath()));
        if (kind == "link to file")
            QCOMPARE(FileTest::readBytes(target), QByteArray("the user's"));
        QCOMPARE(QFileInfo::exists(target), kind == "link to file");
        SingleInstanceGuard other("Occupied");
        QVERIFY(other.isRunning());

        if (kind == "folder")
            QVERIFY(QDir(guard.lockFilePath()).removeRecursively());
        else
            QVERIFY(QFile::remove(guard.lockFilePath()));
        QFile::remove(target);
    }

    // A runtime folder the user cannot write to: the guard counts as
    // running and names the path and the reason.
    void unwritableRuntimeFolderIsSaid()
    {
        const QString runtime = SingleInstanceGuard::runtimeFolder();
        const QString closed = runtime + "/closed";
        QVERIFY(QDir().mkpath(closed));
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0500), 0);
        const ChildRun::Result result = ChildRun::run([closed] {
            if (!ChildRun::obeyFilePermissions())
                return QJsonObject{{"error", "cannot give up the rights over file permissions"}};
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(closed));
            SingleInstanceGuard guard("Closed");
            const bool running = guard.isRunning();
            return QJsonObject{{"running", running},
                               {"failure", guard.failure()},
                               {"lock", guard.lockFilePath()}};
        });
        ::chmod(QFile::encodeName(closed).constData(), 0700);
        QVERIFY2(result.finished, qPrintable(result.error));
        QCOMPARE(result.report.value("error").toString(), QString());
        QCOMPARE(result.report.value("running").toBool(), true);
        QCOMPARE(result.report.value("failure").toString(),
                 QStringLiteral("the single-instance lock %1 cannot be made: Permission denied")
                     .arg(result.report.value("lock").toString()));
        QVERIFY(result.report.value("lock").toString().startsWith(closed + "/"));
        QCOMPARE(QDir(closed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The guard works: no failure to tell, for the first instance and for a
    // second that finds it.
    void workingGuardHasNoFailure()
    {
        SingleInstanceGuard first("Working");
        QVERIFY(!first.isRunning());
        SingleInstanceGuard second("Working");
        QVERIFY(second.isRunning());
        QCOMPARE(first.failure(), QString());
        QCOMPARE(second.failure(), QString());
    }

    void nothingListensNothingArrives()
    {
        SingleInstanceGuard lonely("NobodyListens");
        QVERIFY(!lonely.sendMessage("hello", 200));
    }
};

TESSEL_TEST_MAIN(TestSingleInstanceGuard)
#include "tst_singleinstanceguard.moc"
