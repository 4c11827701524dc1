// The two seams of the shared centre's controllers: the dialog hook and the
// request factory (without one, every request fails from the event loop).

#include "common/sharedcloudrequests.h"
#include "common/sharedialogsctl.h"

#include "recordingsharedialogs.h"
#include "recordingsharedrequests.h"
#include "testhelpers.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QThread>

namespace {

// Every item gets the same id and URL, so two items built from the same name compare equal, which
// the check on the opened item relies on.
TransferModel itemNamed(const QString &name)
{
    TransferModel item;
    item.id = 7;
    item.configName = name;
    item.fileUrl = QStringLiteral("http://127.0.0.1:1/files/1/a.json");
    return item;
}

} // namespace

class TestSharedHooks : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each test starts from the shared controller's reset
    // state.
    void init() { ShareDialogsCtl::instance()->reset(); }

    void dialogOnMainThreadOpensAtOnce()
    {
        // Creating the recording double makes it the presenter, as the presenter() check in
        // refusesUnsuitablePresenters shows; destroying it leaves no presenter.
        RecordingShareDialogs dialogs;
        ShareDialogsCtl::instance()->openDialog(ShareDialogKind::MacroInfo, itemNamed("m"));
        // On the main thread the dialog opens during the call itself, so it is recorded at once.
        QCOMPARE(dialogs.kinds(), QList<ShareDialogKind>{ShareDialogKind::MacroInfo});
        QCOMPARE(dialogs.opened().first().item, itemNamed("m"));
    }

    void dialogFromWorkerArrivesOnMainThread()
    {
        RecordingShareDialogs dialogs;
        runOnWorker([] {
            ShareDialogsCtl::instance()->openDialog(ShareDialogKind::PicturePreview, itemNamed("p"));
        });
        // A request made from the worker is queued, so nothing has opened yet; the dialog opens
        // once the event loop runs.
        QVERIFY(dialogs.opened().isEmpty());
        QTRY_COMPARE(dialogs.opened().size(), 1);
        QCOMPARE(dialogs.opened().first().thread, QThread::currentThread());
    }

    // Without a presenter, or with one gone before a queued request runs,
    // nothing is touched and the request is logged.
    void withoutPresenterOnlyLogs()
    {
        // QTest fails the test if an announced message never comes, so this line also requires the
        // direct call to warn at once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no dialog presenter"));
        ShareDialogsCtl::instance()->openDialog(ShareDialogKind::ConfigShare, itemNamed("c"));

        auto *dialogs = new RecordingShareDialogs;
        runOnWorker([] {
            ShareDialogsCtl::instance()->openDialog(ShareDialogKind::ConfigShare, itemNamed("c"));
        });
        // The presenter is deleted while the worker's request is still queued, so when that
        // request runs there is no presenter left.
        delete dialogs;
        QCOMPARE(ShareDialogsCtl::instance()->presenter(), nullptr);
        // Announced only now, because the second warning comes when processEvents runs the queued
        // request.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no dialog presenter"));
        QCoreApplication::processEvents();
    }

    void refusesUnsuitablePresenters()
    {
        QObject plain;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open dialogs"));
        QVERIFY(!ShareDialogsCtl::instance()->setPresenter(&plain));
        RecordingShareDialogs dialogs;
        bool accepted = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("off the main thread"));
        // A call from the worker is refused even when it only clears the presenter, and the
        // existing presenter stays in place.
        runOnWorker([&] { accepted = ShareDialogsCtl::instance()->setPresenter(nullptr); });
        QVERIFY(!accepted);
        QCOMPARE(ShareDialogsCtl::instance()->presenter(), &dialogs);
    }

    // Without an installed factory every request answers failure once,
    // after the call returned; a set destroyed first answers nothing.
    void withoutFactoryEveryRequestFailsLater()
    {
        // No recording double exists yet, so no factory is installed; constructing one installs
        // it, as recordingSetsFollowTheOneAtATimeRule shows.
        QVERIFY(!SharedCloudRequests::hasFactory());
        QStringList answers;
        {
            std::unique_ptr<SharedCloudRequests> set = SharedCloudRequests::create();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no cloud requests installed"));
            set->upload("/x", [&](bool ok, QString, QString, QString, QString) {
                answers << QStringLiteral("upload %1").arg(ok);
            });
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no cloud requests installed"));
            set->download(itemNamed("d"), [&](bool ok, QString, TransferModel item, QByteArray data,
                                              QString text) {
                answers << QStringLiteral("download %1 %2 %3 %4")
                               .arg(ok).arg(item.configName).arg(data.size()).arg(text);
            }, "t");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no cloud requests installed"));
            set->getImage("http://h/p.bmp", [&](bool ok, QString url, QString path) {
                answers << QStringLiteral("image %1 %2 [%3]").arg(ok).arg(url, path);
            });
            // Each failure answer is delivered from the event loop, not from inside the call, so
            // none has arrived yet.
            QVERIFY(answers.isEmpty());
            QTRY_COMPARE(answers.size(), 3);
            // A false ok prints as 0; the download answer echoes the item's name, empty data and
            // the text passed to it; the image answer has an empty path.
            QCOMPARE(answers, (QStringList{"upload 0", "download 0 d 0 t",
                                           "image 0 http://h/p.bmp []"}));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no cloud requests installed"));
            set->share(itemNamed("s"), [&](bool, QString) { answers << "share"; });
        }
        QCoreApplication::processEvents();
        // The set was destroyed before the event loop ran, so the share answer never comes and the
        // count stays at 3.
        QCOMPARE(answers.size(), 3);
    }

    // The recording double: one call at a time per request and set, answers
    // on demand, and a set destroyed with a call out drops it.
    void recordingSetsFollowTheOneAtATimeRule()
    {
        RecordingSharedRequests recorder;
        QVERIFY(SharedCloudRequests::hasFactory());
        std::unique_ptr<SharedCloudRequests> first = SharedCloudRequests::create();
        std::unique_ptr<SharedCloudRequests> second = SharedCloudRequests::create();
        QStringList answers;
        const auto note = [&](bool ok, QString msg, int id) {
            answers << QStringLiteral("%1 %2 %3").arg(ok).arg(msg).arg(id);
        };
        QVERIFY(first->addDownloadCount(1, note));
        // A second count call on the same set is refused while its first is still waiting; another
        // set's call is accepted.
        QVERIFY(!first->addDownloadCount(2, note));
        QVERIFY(second->addDownloadCount(3, note));
        QCOMPARE(recorder.callsOf(RecordingSharedRequests::Count).size(), 3);
        // Refused calls are recorded too, with a flag, which is why three calls were logged but
        // only two are waiting.
        QVERIFY(recorder.callsOf(RecordingSharedRequests::Count).at(1).refused);
        QCOMPARE(recorder.waiting(RecordingSharedRequests::Count), 2);
        second.reset();
        // Destroying a set drops its waiting call, so answering it later can never reach a
        // callback that no longer exists.
        QCOMPARE(recorder.waiting(RecordingSharedRequests::Count), 1);
        QVERIFY(recorder.answerCount(true, "ok"));
        // With no call left to answer, answerCount returns false, and only the first set's
        // callback has run.
        QVERIFY(!recorder.answerCount(true, "none left"));
        QCOMPARE(answers, QStringList{"1 ok 1"});
    }
};

TESSEL_TEST_MAIN(TestSharedHooks)
#include "tst_sharedhooks.moc"
