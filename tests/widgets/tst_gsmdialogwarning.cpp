/*
 * Tests the warning dialog in five parts: insertLineBreaks cutting text into rows of n characters,
 * showWarning and runWithInfo answered by a button, the driver-type question that hands its item
 * back, centring over the main window, and the process-wide instance. showWarning and exec block
 * in a modal loop, so each test first queues its answer with pressWhenShown, whose zero-delay
 * timer only fires once that loop runs. sharedItem builds the same fully filled TransferModel on
 * every call, so items can be compared by value. The last test renders both dialogs to
 * screenshots.
 */
#include "widgets/gsmdialogwarning.h"

#include "screenshots.h"
#include "testmain.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

// Presses a button of the dialog once its modal loop runs (closes the
// dialog when there is no such button, so a failing test cannot hang).
void pressWhenShown(QDialog *dialog, const QString &button)
{
    // A zero-delay single shot does not run now but at the next pass of an event loop, which here
    // is the modal loop started after this call. Tying it to the dialog drops the click if the
    // dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, button] {
        // Buttons are found by object name, such as mOkBtn or mCancelBtn.
        auto *target = dialog->findChild<QPushButton *>(button);
        if (!target) {
            dialog->reject();
            return;
        }
        QTest::mouseClick(target, Qt::LeftButton);
    });
}

// Every field is set to a value other than its default, so an item that comes back with any field
// lost fails the comparison with a fresh sharedItem().
TransferModel sharedItem()
{
    TransferModel item;
    item.id = 42;
    item.downloadCount = 7;
    item.deviceName = "kr740";
    item.shareType = ShareTypeConfig;
    item.configName = "竞技配置";
    item.description = "低延迟";
    item.fileUrl = "https://files.example/a.json";
    item.nickname = "玩家";
    item.fileMd5 = "0123456789abcdef0123456789abcdef";
    return item;
}

} // namespace

class TestGSMDialogWarning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("result");
        const QString a25(25, 'a');
        const QString b25(25, 'b');
        const QString c10(10, 'c');
        // Trace for 60 characters with n = 25: breaks go after characters 25 and 50, and the last
        // 10 get none. When the length is a multiple of n, as in the next two rows, a trailing
        // newline follows. With n = 0 the text is returned unchanged, and the 10 Chinese
        // characters with n = 4 split 4 + 4 + 2.
        QTest::newRow("60 characters") << a25 + b25 + c10 << 25 << a25 + "\n" + b25 + "\n" + c10;
        QTest::newRow("exactly n") << a25 << 25 << a25 + "\n";
        QTest::newRow("exactly 2n") << a25 + b25 << 25 << a25 + "\n" + b25 + "\n";
        QTest::newRow("shorter than n") << c10 << 25 << c10;
        QTest::newRow("empty") << QString() << 25 << QString();
        QTest::newRow("n of 1") << "abc" << 1 << "a\nb\nc\n";
        QTest::newRow("n of 0") << "abc" << 0 << "abc";
        QTest::newRow("Chinese") << "当前配置与设备不匹配" << 4 << "当前配置\n与设备不\n匹配";
    }
    void lineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, result);
        QCOMPARE(insertLineBreaks(text, n), result);
    }

    // The chosen callback runs while the dialog is still open, the other
    // never; an empty callback only closes.
    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("withCallbacks");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("OK") << "mOkBtn" << true << QStringList{"ok"};
        QTest::newRow("Cancel") << "mCancelBtn" << true << QStringList{"cancel"};
        QTest::newRow("OK without callback") << "mOkBtn" << false << QStringList();
        QTest::newRow("Cancel without callback") << "mCancelBtn" << false << QStringList();
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(bool, withCallbacks);
        QFETCH(QStringList, ran);
        GSMDialogWarning dialog;
        QStringList calls;
        std::function<void()> onOk, onCancel;
        if (withCallbacks) {
            // Each callback records whether the dialog was still visible when it ran. A callback
            // run after closing therefore adds a different string and fails the comparison.
            onOk = [&] { calls.append(dialog.isVisible() ? "ok" : "ok after closing"); };
            onCancel = [&] { calls.append(dialog.isVisible() ? "cancel" : "cancel after closing"); };
        }
        // This must come before showWarning, which does not return until a button is pressed.
        pressWhenShown(&dialog, button);
        dialog.showWarning("删除配置", "确定要删除吗？", onOk, onCancel);
        QCOMPARE(calls, ran);
        QVERIFY(!dialog.isVisible());
        // Once answered, the dialog's stored question is cleared, with an empty title and both
        // callbacks empty, so nothing carries over to the next use.
        QVERIFY(dialog.info().title.isEmpty());
        QVERIFY(!dialog.info().onOk && !dialog.info().onCancel);
    }

    // One object serves one question after another: the second shows only
    // its own texts and runs only its own callback.
    void reusedForTheNextQuestion()
    {
        GSMDialogWarning dialog;
        QStringList calls;
        pressWhenShown(&dialog, "mOkBtn");
        // The first question has 40 characters of content and no cancel callback.
        dialog.showWarning("第一", QString(40, 'x'), [&] { calls.append("first"); }, nullptr);
        QString shownTitle, shownContent;
        // This timer is queued only after the first question has returned, so it fires inside the
        // second modal loop. It reads both labels before pressing OK.
        QTimer::singleShot(0, &dialog, [&] {
            shownTitle = dialog.findChild<QLabel *>("mTitle")->text();
            shownContent = dialog.findChild<QLabel *>("mContent")->text();
            QTest::mouseClick(dialog.findChild<QPushButton *>("mOkBtn"), Qt::LeftButton);
        });
        dialog.runWithInfo(GSMDialogWarningInfo("第二", "短", [&] { calls.append("second"); },
                                                [&] { calls.append("second cancel"); }));
        // The labels hold only the second question's texts; the earlier 40-character content is
        // gone.
        QCOMPARE(shownTitle, QString("第二"));
        QCOMPARE(shownContent, QString("短"));
        QCOMPARE(calls, (QStringList{"first", "second"}));
    }

    void centredOverTheMainWindow()
    {
        QMainWindow window;
        window.setGeometry(100, 80, 1200, 730);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GSMDialogWarning dialog;
        // The dialog is a frameless dialog window.
        QCOMPARE(dialog.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint),
                 Qt::Dialog | Qt::FramelessWindowHint);
        // With the main window shown, the plain dialog and the driver-type dialog both place their
        // centres at the window's centre.
        QCOMPARE(dialog.geometry().center(), window.geometry().center());
        auto *question = new GSMDialogWarningDriverType(sharedItem(), nullptr);
        QCOMPARE(question->geometry().center(), window.geometry().center());
        delete question;
    }

    // The driver-type question hands back the very item it was built with,
    // and deletes itself after either answer.
    void driverTypeHandsTheItemBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("handedBack");
        QTest::newRow("OK") << "mOkBtn" << true;
        QTest::newRow("Cancel") << "mCancelBtn" << false;
    }
    void driverTypeHandsTheItemBack()
    {
        QFETCH(QString, button);
        QFETCH(bool, handedBack);
        QList<TransferModel> received;
        // The callback appends one copy per call, so the list size counts how often the item was
        // handed back. Cancel must leave it at zero.
        QPointer<GSMDialogWarningDriverType> dialog = new GSMDialogWarningDriverType(
            sharedItem(), [&received](TransferModel item) { received.append(item); });
        // model() returns the item passed to the constructor.
        QCOMPARE(dialog->model(), sharedItem());
        pressWhenShown(dialog, button);
        dialog->exec();
        QCOMPARE(received.size(), handedBack ? 1 : 0);
        if (handedBack)
            QCOMPARE(received.first(), sharedItem());
        // The dialog deletes itself after the answer, possibly later through the event loop, so
        // the test waits for the guarded pointer to clear.
        QTRY_VERIFY(dialog.isNull());
    }

    // With a null callback, OK still closes the dialog and deletes it, calling nothing.
    void driverTypeWithoutCallbackCloses()
    {
        QPointer<GSMDialogWarningDriverType> dialog =
            new GSMDialogWarningDriverType(sharedItem(), nullptr);
        pressWhenShown(dialog, "mOkBtn");
        dialog->exec();
        QTRY_VERIFY(dialog.isNull());
    }

    // One question dialog for the whole process, without a parent, reused
    // from question to question; a worker thread never makes it.
    void processWideInstance()
    {
        GSMDialogWarning::resetInstance();
        // fromWorker starts as a non-null value. Reading null afterwards therefore proves
        // instance() ran on the worker and returned null, not that the variable was never written.
        GSMDialogWarning *fromWorker = reinterpret_cast<GSMDialogWarning *>(1);
        QThread *worker = QThread::create([&fromWorker] { fromWorker = GSMDialogWarning::instance(); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(fromWorker, nullptr);

        // The guarded pointer lets the test see resetInstance delete this object.
        QPointer<GSMDialogWarning> first = GSMDialogWarning::instance();
        QVERIFY(first);
        QCOMPARE(first->parent(), nullptr);
        QCOMPARE(GSMDialogWarning::instance(), first.data());
        QStringList calls;
        // Each answer is queued right before its own question: the first gets OK and the second
        // gets Cancel, and both go to the same object.
        pressWhenShown(first, "mOkBtn");
        first->showWarning("删除配置", "确定要删除吗？", [&] { calls.append("first"); }, nullptr);
        pressWhenShown(first, "mCancelBtn");
        GSMDialogWarning::instance()->showWarning("删除配置", "再问一次", nullptr, [&] { calls.append("second"); });
        QCOMPARE(calls, (QStringList{"first", "second"}));
        QCOMPARE(GSMDialogWarning::instance(), first.data());

        // resetInstance deletes the shared dialog, and the next instance() call on the main thread
        // builds a new one.
        GSMDialogWarning::resetInstance();
        QVERIFY(first.isNull());
        QVERIFY(GSMDialogWarning::instance());
    }

    void screenshots()
    {
        GSMDialogWarning question;
        // The texts are set on the labels directly because showWarning would block until answered.
        question.findChild<QLabel *>("mTitle")->setText("删除配置");
        question.findChild<QLabel *>("mContent")->setText(
            insertLineBreaks("确定要删除配置“竞技配置”吗？删除后将无法恢复。", 25));
        QVERIFY(saveScreenshot(&question, "confirm_dialog"));
        GSMDialogWarningDriverType driverType(sharedItem(), nullptr);
        QVERIFY(saveScreenshot(&driverType, "confirm_dialog_driver_type"));
    }
};

TESSEL_GUI_TEST_MAIN(TestGSMDialogWarning)
#include "tst_gsmdialogwarning.moc"
