#include "common/singleinstanceguard.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QDir>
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

    void nothingListensNothingArrives()
    {
        SingleInstanceGuard lonely("NobodyListens");
        QVERIFY(!lonely.sendMessage("hello", 200));
    }
};

TESSEL_TEST_MAIN(TestSingleInstanceGuard)
#include "tst_singleinstanceguard.moc"
