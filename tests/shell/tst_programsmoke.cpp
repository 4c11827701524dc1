// The real program as a new user starts it: the built TesselDriver on a
// virtual X display with a fresh data root shows its window with the
// no-device page, and a request of the system to end it takes its own way
// out with status 0, having logged no warning but the one that says how to
// set the vendor id.

#include "programwatch.h"
#include "screenshots.h"
#include "builtprograms.h"
#include "testmain.h"

#include <QDir>
#include <QTemporaryDir>

class TestProgramSmoke : public QObject
{
    Q_OBJECT

private slots:
    void startsShowsAndEnds()
    {
        XvfbSession display;
        QString error;
        QVERIFY2(display.start(&error), qPrintable(error));
        QTemporaryDir root;
        QVERIFY(root.isValid());

        QProcess program;
        program.setProcessEnvironment(display.programEnvironment(root.path()));
        QElapsedTimer since;
        since.start();
        program.start(builtProgram(TESSEL_MAIN_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted(5000));

        const qint64 shownAfter = waitForNoDevicePage(display, program, since);
        QVERIFY2(shownAfter >= 0, program.readAllStandardError().constData());
        qInfo("the window showed %lld ms after the start", shownAfter);
        // The loading overlay's first turn ends, then the page is as it stays.
        QTest::qWait(1200);
        const QImage screen = display.grabScreen();
        QVERIFY(showsNoDevicePage(screen));
        QVERIFY(QDir().mkpath(screenshotFolder()));
        QVERIFY(screen.copy(programWindowRect(screen.size()))
                    .save(screenshotFolder() + QStringLiteral("/program_nodevice.png")));
        QVERIFY(QFile::exists(root.path() + QStringLiteral("/data/ConfigFiles")));

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The fresh data root sets no vendor id: one warning says how to set
        // it in the settings file there; nothing else may be written.
        const QString settingsFile = root.path() + QStringLiteral("/data/system/settings.ini");
        const QStringList messages =
            QString::fromUtf8(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(messages.size() == 1 && messages.first().contains(QLatin1String("VendorId is not set"))
                     && messages.first().contains(settingsFile),
                 qPrintable(messages.join('\n')));
    }
};

TESSEL_GUI_TEST_MAIN(TestProgramSmoke)
#include "tst_programsmoke.moc"
