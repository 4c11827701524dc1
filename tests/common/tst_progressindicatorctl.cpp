/*
 * Checks the singleton that shows and hides a busy spinner, using a double that records each call
 * it gets and the thread it ran on. Attaching hides the spinner, and start and stop requests reach
 * it only through queued delivery. A time limit ends a start that is never stopped, and requests
 * made on a worker thread are carried out on the main thread. A spinner that has been destroyed is
 * forgotten, and no controller is handed out off the main thread.
 */
#include "common/qprogressindicatorctl.h"

#include "recordingbusyindicator.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QThread>

using Call = RecordingBusyIndicator::Call;

class TestProgressIndicatorCtl : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function; each test calls instance() again, so resetting keeps one
    // test's attached spinner or running state out of the next.
    void cleanup() { QProgressIndicatorCtl::resetInstance(); }

    void attachingHidesTheSpinner()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        QObject notASpinner;
        // A plain QObject is refused, and the refusal leaves the controller with nothing attached.
        QVERIFY(!control->attachIndicator(&notASpinner));
        QVERIFY(!control->isAttached());
        RecordingBusyIndicator spinner;
        QVERIFY(control->attachIndicator(&spinner));
        QCOMPARE(control->indicator(), &spinner);
        // Attaching always hides first, so a newly attached spinner starts out stopped even if it
        // was showing.
        QCOMPARE(spinner.calls(), QList<Call>{RecordingBusyIndicator::StopAndHide});
    }

    void startBeforeAttachingDoesNothing()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        control->startIndicator(5000);
        QCoreApplication::processEvents();
        QVERIFY(!control->isRunning());
        RecordingBusyIndicator spinner;
        control->attachIndicator(&spinner);
        QCoreApplication::processEvents();
        // The earlier start is dropped rather than held: after attaching and running the event
        // loop, only the hide from attaching appears, with no ShowAndAnimate.
        QCOMPARE(spinner.calls(), QList<Call>{RecordingBusyIndicator::StopAndHide});
    }

    // Start and stop are carried out when the queued signal arrives.
    void startAndStopAreQueued()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        RecordingBusyIndicator spinner;
        control->attachIndicator(&spinner);
        // Drops the hide recorded by attaching, so later comparisons see only the start and stop
        // calls.
        spinner.clear();
        control->startIndicator(5000);
        // Nothing has reached the spinner yet because the start is queued, not called directly.
        QVERIFY(spinner.calls().isEmpty());
        // QTRY_VERIFY runs the event loop until the queued start has been delivered.
        QTRY_VERIFY(control->isRunning());
        QCOMPARE(spinner.calls(), QList<Call>{RecordingBusyIndicator::ShowAndAnimate});
        control->stopIndicator();
        QTRY_VERIFY(!control->isRunning());
        QCOMPARE(spinner.calls(), (QList<Call>{RecordingBusyIndicator::ShowAndAnimate,
                                               RecordingBusyIndicator::StopAndHide}));
    }

    // The time limit stops a spinner nobody stopped; a stop after it shows
    // nothing again.
    void timeLimitStopsTheSpinner()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        RecordingBusyIndicator spinner;
        control->attachIndicator(&spinner);
        spinner.clear();
        // A 30 ms limit: the two QTRY_VERIFY loops first wait for the queued start, then for the
        // limit to stop the spinner.
        control->startIndicator(30);
        QTRY_VERIFY(control->isRunning());
        QTRY_VERIFY(!control->isRunning());
        QCOMPARE(spinner.calls(), (QList<Call>{RecordingBusyIndicator::ShowAndAnimate,
                                               RecordingBusyIndicator::StopAndHide}));
        control->stopIndicator();
        // Gives the queued stop time to be delivered before the checks, so they see its effect.
        QTest::qWait(20);
        QVERIFY(!control->isRunning());
        QCOMPARE(spinner.calls().count(RecordingBusyIndicator::ShowAndAnimate), 1);
        QCOMPARE(spinner.calls().last(), RecordingBusyIndicator::StopAndHide);
    }

    // Started and stopped from a worker thread, the spinner is touched only
    // on the main thread.
    void workerRequestsReachTheMainThread()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        RecordingBusyIndicator spinner;
        control->attachIndicator(&spinner);
        spinner.clear();
        // The worker issues both requests back to back, so neither can have reached the spinner
        // before the other was sent.
        QScopedPointer<QThread> worker(QThread::create([control] {
            control->startIndicator(5000);
            control->stopIndicator();
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        // Two records, one for the show and one for the hide; each record also holds the thread
        // the call ran on.
        QTRY_COMPARE(spinner.records().size(), 2);
        for (const RecordingBusyIndicator::Record &record : spinner.records())
            QCOMPARE(record.thread, QCoreApplication::instance()->thread());
        QCOMPARE(spinner.calls(), (QList<Call>{RecordingBusyIndicator::ShowAndAnimate,
                                               RecordingBusyIndicator::StopAndHide}));
    }

    void aSpinnerThatIsGoneIsNeverTouched()
    {
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        {
            RecordingBusyIndicator spinner;
            control->attachIndicator(&spinner);
        }
        // Once the spinner is destroyed, the controller holds no pointer to it, so the later start
        // has nothing to drive and the controller never runs.
        QCOMPARE(control->indicator(), nullptr);
        control->startIndicator(5000);
        QCoreApplication::processEvents();
        QVERIFY(!control->isRunning());
    }

    void noControllerIsMadeOffTheMainThread()
    {
        // Starts out non-null, so the nullptr comparison below shows that the worker's call ran
        // and returned null.
        QProgressIndicatorCtl *seen = reinterpret_cast<QProgressIndicatorCtl *>(1);
        QScopedPointer<QThread> worker(
            QThread::create([&seen] { seen = QProgressIndicatorCtl::instance(); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QCOMPARE(seen, nullptr);
    }
};

TESSEL_TEST_MAIN(TestProgressIndicatorCtl)
#include "tst_progressindicatorctl.moc"
