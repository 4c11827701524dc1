// The TesselDriver program started as a user starts it: in its own data
// root (the test environment's, which the child process inherits), with no
// device. A normal start writes nothing to standard output; diagnostics go
// to the log.

#include "testmain.h"

#include <QProcess>

class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void normalStartWritesNothingToStandardOutput()
    {
        QProcess program;
        program.setProgram(QStringLiteral(TESSEL_DRIVER_PROGRAM));
        program.start();
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        // A program that keeps running (its window open) is ended after a
        // while; one that is done exits by itself.
        if (!program.waitForFinished(5000)) {
            program.terminate();
            QVERIFY(program.waitForFinished(5000));
        } else {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        // It did start and say so in its log.
        QVERIFY(!program.readAllStandardError().isEmpty());
    }
};

TESSEL_TEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
