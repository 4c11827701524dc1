// The TesselDriver program started as a user starts it: in its own data
// root (the test environment's, which the child process inherits), with no
// device. A start writes nothing to standard output; with "-d" the
// diagnostics go to the log file.

#include "builtprograms.h"
#include "testmain.h"

#include "common/dataroot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

class TestProgramStart : public QObject
{
    Q_OBJECT

    // Runs the program with the arguments until it ends (a program that
    // keeps running, its window open, is ended after a while); its standard
    // output.
    static QByteArray standardOutputOf(const QStringList &arguments)
    {
        QProcess program;
        program.start(builtProgram(TESSEL_DRIVER_PROGRAM), arguments);
        if (!program.waitForStarted(10000))
            return QByteArray("not started: ") + program.errorString().toUtf8();
        if (!program.waitForFinished(5000)) {
            program.terminate();
            program.waitForFinished(5000);
        } else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            return QByteArray("ended with ") + QByteArray::number(program.exitCode());
        }
        return program.readAllStandardOutput();
    }

private slots:
    void startWritesNothingToStandardOutput()
    {
        QCOMPARE(standardOutputOf({}), QByteArray());

        // With "-d" the diagnostics go to the hour's log file instead.
        const QDir logs(getApplicationDirPath() + QStringLiteral("/Log"));
        QCOMPARE(standardOutputOf({QStringLiteral("-d")}), QByteArray());
        const QStringList files = logs.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        QVERIFY(QFileInfo(logs.filePath(files.first())).size() > 0);
    }
};

TESSEL_TEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
