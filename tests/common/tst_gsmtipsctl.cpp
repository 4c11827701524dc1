/*
 * Tests the tips controller singleton: with no presenter registered, showTips only logs kNoWidget;
 * with one registered, a call on the main thread reaches it at once; and a call from a worker
 * thread is queued to the main thread. Constructing a RecordingTips registers it as the presenter,
 * and deleting it clears the registration, as the tests that delete it show. init resets the
 * singleton so no presenter carries over between tests. Registrations from an object that cannot
 * show tips, or from another thread, are refused and leave the current presenter in place.
 */
#include "common/gsmtipsctl.h"

#include "recordingtips.h"
#include "testmain.h"
#include "testhelpers.h"

#include <QThread>

namespace {

// The debug text showTips logs when no presenter is set; ignoreMessage both expects it and keeps
// it out of the output.
const char kNoWidget[] = "error: mTipsWidget == nullptr";

} // namespace

class TestGSMTipsCtl : public QObject
{
    Q_OBJECT

private slots:
    void init() { GSMTipsCtl::instance()->reset(); }

    void withoutPresenterOnlyLogs()
    {
        QTest::ignoreMessage(QtDebugMsg, kNoWidget);
        GSMTipsCtl::instance()->showTips("a", GSMDialogTipsFail, 2000);
        QCOMPARE(GSMTipsCtl::instance()->tipsWidget(), nullptr);
    }

    void onMainThreadShowsAtOnce()
    {
        RecordingTips tips;
        GSMTipsCtl::instance()->showTips("done", GSMDialogTipsFail, 1500);
        QCOMPARE(tips.tips().size(), 1);
        QCOMPARE(tips.tips().first().msg, QString("done"));
        QCOMPARE(tips.tips().first().type, GSMDialogTipsFail);
        QCOMPARE(tips.tips().first().msec, 1500);
    }

    void fromAnotherThreadArrivesOnMainThread()
    {
        RecordingTips tips;
        runOnWorker([] { GSMTipsCtl::instance()->showTips("late", 7, 2000); });
        // Right after runOnWorker the request has not been delivered yet; QTRY_COMPARE spins the
        // event loop that delivers it on this thread.
        QVERIFY(tips.tips().isEmpty()); // queued, not called on the worker
        QTRY_COMPARE(tips.tips().size(), 1);
        QCOMPARE(tips.tips().first().thread, QThread::currentThread());
        // The kind 7 is none of the named kinds, yet it reaches the presenter unchanged.
        QCOMPARE(int(tips.tips().first().type), 7); // unknown kinds pass through
    }

    void afterPresenterIsDestroyedDoesNothing()
    {
        auto *tips = new RecordingTips;
        delete tips;
        QCOMPARE(GSMTipsCtl::instance()->tipsWidget(), nullptr);
        QTest::ignoreMessage(QtDebugMsg, kNoWidget);
        GSMTipsCtl::instance()->showTips("gone", GSMDialogTipsSuccess, 2000);
    }

    // A request queued from a worker while the presenter still existed
    // finds it gone when it runs.
    void queuedRequestOutlivingPresenterDoesNothing()
    {
        auto *tips = new RecordingTips;
        runOnWorker([] { GSMTipsCtl::instance()->showTips("x", GSMDialogTipsSuccess, 2000); });
        // Deleting the presenter before the event loop runs means the queued call finds no
        // presenter and only logs.
        delete tips;
        QTest::ignoreMessage(QtDebugMsg, kNoWidget);
        QCoreApplication::processEvents();
    }

    void refusesUnsuitableRegistrations()
    {
        QObject plain;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("object cannot show tips"));
        QVERIFY(!GSMTipsCtl::instance()->setTipsWidget(&plain));

        RecordingTips tips;
        bool accepted = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("off the main thread"));
        // Even a null registration, which would clear the presenter, is refused off the main
        // thread, so tips stays registered.
        runOnWorker([&] { accepted = GSMTipsCtl::instance()->setTipsWidget(nullptr); });
        QVERIFY(!accepted);
        QCOMPARE(GSMTipsCtl::instance()->tipsWidget(), &tips);
    }
};

TESSEL_TEST_MAIN(TestGSMTipsCtl)
#include "tst_gsmtipsctl.moc"
