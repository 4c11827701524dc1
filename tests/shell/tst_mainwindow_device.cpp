// The main window with a mouse: end to end through the real presence poller
// and device worker on their threads, on the in-memory HID bus with a
// K516-line double. What the user would check: the page shown, the bars, the
// mouse's settings, the configuration files and the selection that a later
// run finds.

#include "vocabulary/warnings.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "pages/codewidget.h"
#include "pages/computerparameterpage.h"
#include "pages/lightmain.h"
#include "pages/lightoperator.h"
#include "pages/mainsettingwidget.h"
#include "pages/settingbuttonwidget.h"
#include "pages/showmousewidget.h"
#include "pages/sparecolorwidget.h"
#include "pages/supportwidget.h"
#include "widgets/bottomwidget.h"
#include "shell/deviceinexistencewidget.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "widgets/topwidget.h"
#include "widgets/warningdialog.h"

#include "k516testcodec.h"
#include "kr740testcodec.h"
#include "mainwindowrig.h"
#include "screenshots.h"
#include "testmain.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Hands every report to the mouse double after a pause, as a slow mouse
// answers: keeps the device thread busy for a while per request.
class DelayingResponder : public HidDeviceResponder
{
public:
    DelayingResponder(HidDeviceResponder &mouse, int delayMs) : m_mouse(mouse), m_delayMs(delayMs) {}
    void setDelayMs(int delayMs) { m_delayMs.storeRelaxed(delayMs); }
    bool outputReport(const QByteArray &report, const HidInputQueue &input) override
    {
        pause();
        return m_mouse.outputReport(report, input);
    }
    bool getInputReport(QByteArray &report) override
    {
        pause();
        return m_mouse.getInputReport(report);
    }
    bool setFeatureReport(const QByteArray &report) override
    {
        pause();
        return m_mouse.setFeatureReport(report);
    }
    bool getFeatureReport(QByteArray &report) override
    {
        pause();
        return m_mouse.getFeatureReport(report);
    }
    // The time the device thread has spent waiting on this mouse so far.
    qint64 waitedMs() const { return m_waitedMs.loadRelaxed(); }

private:
    void pause()
    {
        const int delayMs = m_delayMs.loadRelaxed();
        m_waitedMs.fetchAndAddRelaxed(delayMs);
        QThread::msleep(ulong(delayMs));
    }

    HidDeviceResponder &m_mouse;
    QAtomicInt m_delayMs;
    QAtomicInteger<qint64> m_waitedMs;
};

// The largest gap between two ticks of a 10 ms timer on the UI thread.
class GapMeter : public QObject
{
public:
    GapMeter()
    {
        m_clock.start();
        m_last = 0;
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_largest = qMax(m_largest, now - m_last);
            m_last = now;
        });
        m_timer.start(10);
    }
    qint64 largestGapMs() const { return m_largest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_largest = 0;
};

int selectedId()
{
    return MouseConfigControl::instance()->getSelectConfigId();
}

} // namespace

class TestMainWindowDevice : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowRig> m_rig;

    void changeReportRate(int index)
    {
        QMetaObject::invokeMethod(m_rig->window().dataHandle(), "slot_ChangeUsbReportRate",
                                  Qt::QueuedConnection, Q_ARG(int, index));
        m_rig->settle();
    }

    // The user's view once the overlay has finished its turn.
    void waitForOverlay()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->window().loadingOverlay()->isVisible(), 5000);
    }

private slots:
    void initTestCase() { useCjkFont(); }
    void cleanup() { m_rig.reset(); }

    // Plugging the mouse opens it and shows the main settings page with the
    // model and the cable connection; unplugging shows the no-device page
    // over the support page and releases the device.
    void plugAndUnplug()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        K516Double &mouse = m_rig->plug(KR64, 0x0210);

        m_rig->pollNow();

        QCOMPARE(m_rig->answerer.seen(), QList<int>{WarningMouseDiffers});
        QVERIFY(!window.noDevicePage()->isVisible());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageMainSetting));
        QVERIFY(window.form().navigationWidget->button(0)->hasPressedStyle());
        QCOMPARE(window.form().mBottomWidget->modelLabel()->text(), QStringLiteral("KR64"));
        QCOMPARE(window.form().Top_Widget->wiredWidget()->pos(), QPoint(43, 11));
        QVERIFY(!window.form().Top_Widget->batteryLabel()->isVisible());
        QCOMPARE(window.currentProductId(), mouse.productId());
        QCOMPARE(window.batteryTimerId(), 0);
        QVERIFY(m_rig->bus.liveConnectionCount(mouse.path()) > 0);
        waitForOverlay();
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_mainpage")));

        m_rig->unplug();
        m_rig->pollNow();

        QVERIFY(window.noDevicePage()->isVisible());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageSupport));
        QCOMPARE(m_rig->bus.liveConnectionCount(mouse.path()), 0);
        QCOMPARE(window.firmwareVersion(), 0);
    }

    // On a fresh data root the mouse differs from every configuration; both
    // answers end with a selected configuration, a setting lands in its
    // file, and a later run selects it without asking again.
    void firstRunAnswers_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("保留") << true;
        QTest::newRow("不保留") << false;
    }
    void firstRunAnswers()
    {
        QFETCH(bool, keep);
        m_rig = std::make_unique<MainWindowRig>();
        m_rig->answerer.setAnswer(WarningMouseDiffers, keep ? WarningAnswerer::Answer::Ok
                                                            : WarningAnswerer::Answer::Cancel);
        MainWindow &window = m_rig->openWindow();
        window.show();
        K516Double &mouse = m_rig->plug(KR64);
        // A setting the user made on the mouse elsewhere: kept by "保留",
        // replaced by the default configuration with "不保留".
        mouse.setBlockByte(K516Test::BlockByte::ReportRate, quint8(K516Test::rateCode(250)));

        m_rig->pollNow();
        m_rig->settle();

        QCOMPARE(m_rig->answerer.seen(), QList<int>{WarningMouseDiffers});
        const int id = selectedId();
        QVERIFY(id > 0);
        QVERIFY(MouseConfigControl::configIdExists(id, KR64));
        QCOMPARE(MouseConfigControl::instance()->getSelectConfigIdFromIni(), id);
        QCOMPARE(MouseConfigControl::getConfigNameById(id, KR64), MouseConfigControl::kDefaultConfigName);
        QCOMPARE(window.form().mBottomWidget->configName(), MouseConfigControl::kDefaultConfigName);
        QCOMPARE(mouse.settings().reportRateHz, keep ? 250 : 1000);

        changeReportRate(0);
        QCOMPARE(mouse.settings().reportRateHz, 125);
        QCOMPARE(JsonHandle::getReportRate(KR64, id), 0);

        // A second run on the same data root, the mouse still plugged in.
        m_rig->closeWindow();
        m_rig->answerer.clear();
        MouseConfigControl::resetInstance();
        MouseConfigControl::init();
        MainWindow &again = m_rig->openWindow();
        again.show();
        m_rig->pollNow();
        m_rig->settle();

        QCOMPARE(m_rig->answerer.seen(), QList<int>{});
        QCOMPARE(selectedId(), id);
        QVERIFY(!again.noDevicePage()->isVisible());
        changeReportRate(3);
        QCOMPARE(mouse.settings().reportRateHz, 1000);
        QCOMPARE(JsonHandle::getReportRate(KR64, id), 3);
    }

    // The device worker's answers to the warning dialog: reading the mouse
    // again and opening it again reach the mouse.
    void warningAnswersReachTheMouse()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        K516Double &mouse = m_rig->plug(KR64);
        m_rig->pollNow();
        m_rig->settle();
        const int opens = m_rig->bus.openCount(mouse.path());
        mouse.clearRecords();

        m_rig->answerer.setAction(WarningReadOrWrite, [](WarningDialog *dialog) {
            dialog->close();
            emit dialog->sig_GetMouseProfileAgain();
        });
        window.slot_showWarningDialog(WarningReadOrWrite);
        m_rig->settle();
        QVERIFY(!mouse.framesOf(K516Request::BlockRead).isEmpty());

        m_rig->answerer.setAction(WarningUpdateSucceeded, [](WarningDialog *dialog) {
            dialog->close();
            emit dialog->sig_OpenMouseAgain();
        });
        window.slot_showWarningDialog(WarningUpdateSucceeded);
        m_rig->settle();
        QVERIFY(m_rig->bus.openCount(mouse.path()) > opens);
    }

    // The main settings page is page 0, wired to the device worker: an
    // opened mouse brings it to the model, and a report rate chosen on it
    // reaches the mouse.
    void mainSettingsPageReachesTheMouse()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        K516Double &mouse = m_rig->plug(KR64);
        mouse.setBlockByte(K516Test::BlockByte::ReportRate, quint8(K516Test::rateCode(125)));
        m_rig->pollNow();
        m_rig->settle();
        waitForOverlay();
        MainSettingWidget *page = window.form().MainSettingPage;
        QCOMPARE(window.form().stackedWidget->currentWidget(), page);
        QCOMPARE(page->mousePicture()->mouseType(), int(KR64));

        QTest::mouseClick(page->settingButtons()->button(1), Qt::LeftButton);
        auto *hz500 = page->parameterPage()->findChild<QRadioButton *>("Hz500RadioButton");
        QTest::mouseClick(hz500, Qt::LeftButton, {}, QPoint(4, hz500->height() / 2));
        m_rig->settle();

        QCOMPARE(mouse.settings().reportRateHz, 500);
        QVERIFY(hz500->isChecked());
    }

    // The lighting and support pages of an opened mouse: the lighting page
    // takes the type and the worker's record, and a confirmed preset colour
    // reaches the mouse and the selected configuration file; the support
    // page shows the firmware version the worker read.
    void lightingAndSupportPagesReachTheMouse()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        K516Double &mouse = m_rig->plug(KR64, 0x0210);
        m_rig->pollNow();
        m_rig->settle();
        waitForOverlay();
        const int config = selectedId();
        QVERIFY(config > 0);
        LightMain *page = window.form().LightPage;
        QCOMPARE(page->mouseType(), int(KR64));

        QTest::mouseClick(window.form().navigationWidget->button(NavigationLighting), Qt::LeftButton);
        QCOMPARE(window.form().stackedWidget->currentWidget(), page);
        QTRY_VERIFY(page->panel()->modeList());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_lighting")));
        QTest::mouseClick(page->panel()->presets()->button(9), Qt::LeftButton);
        QTest::mouseClick(page->panel()->findChild<QPushButton *>("pushButton_comfirm"), Qt::LeftButton);
        m_rig->settle();

        QCOMPARE(QColor(mouse.settings().red, mouse.settings().green, mouse.settings().blue),
                 QColor(194, 42, 255));
        QCOMPARE(JsonHandle::getLightStructFromConfigFile(KR64, config).logo.color, COLORREF(0xff2ac2));
        QCOMPARE(page->panel()->parameterCopy().logo.color, COLORREF(0xff2ac2));

        QTest::mouseClick(window.form().navigationWidget->button(NavigationSupport), Qt::LeftButton);
        QCOMPARE(window.form().stackedWidget->currentWidget(), window.form().SupportPage);
        auto *version = window.form().SupportPage->findChild<QLabel *>("VersionLabel");
        QVERIFY(version);
        QVERIFY2(version->text().endsWith(QLatin1String("0.0.528")), qPrintable(version->text()));
        QCOMPARE(window.form().SupportPage->versionNumber(), 0x0210);
        waitForOverlay();
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_support")));
    }

    // Pairing through the receiver on the KR740 doubles, from the "配对"
    // answer of warning 33 and the click on the pairing page through the
    // device worker: the receiver goes into pairing mode and step 2 shows;
    // the mouse pairing gives warning 30, the main settings page with the
    // tabs and the mouse opened again; a refused or timed-out pairing gives
    // warning 31 and the main settings page.
    void pairingThroughTheReceiver_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("paired") << "paired";
        QTest::newRow("pairing mode refused") << "refused";
        QTest::newRow("timed out") << "timed out";
    }
    void pairingThroughTheReceiver()
    {
        QFETCH(QString, outcome);
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        Kr740MouseDouble &mouse = m_rig->plugThroughReceiver(KR740);
        Kr740ReceiverDouble &receiver = *m_rig->receiver();
        m_rig->pollNow();
        m_rig->settle();
        waitForOverlay();
        QCOMPARE(window.currentProductId(), receiver.productId());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageMainSetting));
        const int opens = m_rig->bus.openCount(receiver.path());
        m_rig->answerer.clear();
        // The OK of warning 31 ends the program; here it is only closed.
        m_rig->answerer.setAction(WarningPairingFailed, [](WarningDialog *dialog) { dialog->close(); });

        window.slot_showWarningDialog(WarningWakeUpFailed);
        CodeWidget *pairing = window.form().CodePage;
        QCOMPARE(window.form().stackedWidget->currentWidget(), pairing);
        QCOMPARE(pairing->steps()->currentIndex(), 0);
        QVERIFY(!window.form().navigationWidget->isVisible());
        if (outcome == "paired")
            QVERIFY(saveScreenshot(&window, QStringLiteral("window_pairing_step1")));
        receiver.clearRecords();
        if (outcome == "refused")
            receiver.setStandingReply(Kr740Test::ReceiverCommand::PairingMode, Kr740Reply::refused());
        if (outcome == "timed out") {
            receiver.setStandingReply(Kr740Test::ReceiverCommand::WorkMode,
                                      Kr740Reply::raw(QByteArray::fromHex("0103")));
        }

        QTest::mouseClick(pairing->findChild<QPushButton *>("pushButton_code"), Qt::LeftButton);
        m_rig->settle();

        if (outcome == "refused") {
            QCOMPARE(m_rig->answerer.seen(), (QList<int>{WarningWakeUpFailed, WarningPairingFailed}));
            QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageMainSetting));
            QVERIFY(!receiver.isPairingMode());
            return;
        }
        QCOMPARE(pairing->steps()->currentIndex(), 1);
        QVERIFY(receiver.isPairingMode());
        QVERIFY(receiver.pairingAddress().has_value());
        if (outcome == "timed out") {
            // The pairing timer's ticks, all at once.
            for (int tick = 0; tick < DCDataHandle::kPairingTickLimit; ++tick)
                QMetaObject::invokeMethod(window.dataHandle(), "slot_codetimerout", Qt::QueuedConnection);
            QTRY_COMPARE(m_rig->answerer.seen(), (QList<int>{WarningWakeUpFailed, WarningPairingFailed}));
            QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageMainSetting));
            QCOMPARE(mouse.pairingAddress(), 0u);
            return;
        }
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_pairing_step2")));
        receiver.offerForPairing(&mouse, 1);
        QTRY_COMPARE(m_rig->answerer.seen(), (QList<int>{WarningWakeUpFailed, WarningPairingSucceeded}));
        m_rig->settle();
        QCOMPARE(mouse.pairingAddress(), receiver.pairingAddress().value_or(0));
        QVERIFY(!receiver.isPairingMode());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageMainSetting));
        QVERIFY(window.form().navigationWidget->isVisible());
        QVERIFY(m_rig->bus.openCount(receiver.path()) > opens);
        QVERIFY(!window.noDevicePage()->isVisible());
    }

    // Through the receiver the battery is read at once and at each tick of
    // the window's battery timer; the top bar shows the level.
    void batteryThroughTheReceiver()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        // Raw readings: 656 is 89 %, 700 is 100 % (the KR740Q reads exactly).
        Kr740MouseDouble &mouse = m_rig->plugThroughReceiver(KR740Q);
        mouse.setBatteryReading(656);
        m_rig->pollNow();
        m_rig->settle();
        QLabel *battery = window.form().Top_Widget->batteryLabel();
        QCOMPARE(battery->text(), QStringLiteral("89%"));
        QVERIFY(battery->isVisible());

        mouse.setBatteryReading(700);
        const int reads = mouse.commandFrames(Kr740Test::Command::Battery).size();
        QTimerEvent tick(window.batteryTimerId());
        QCoreApplication::sendEvent(&window, &tick);
        m_rig->settle();
        QCOMPARE(battery->text(), QStringLiteral("100%"));
        QCOMPARE(mouse.commandFrames(Kr740Test::Command::Battery).size(), reads + 1);
    }

    // A slow mouse keeps the device thread busy; the UI thread goes on
    // handling its timers. Exit during such work waits for it and ends with
    // status 0.
    void slowMouseKeepsTheWindowResponsive()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        K516Double mouse(m_rig->bus, K516Double::Identity{MainWindowRig::kVendor, KR64, 0x0210,
                                                          QStringLiteral("hidden-k516"), {}},
                         false);
        mouse.setInstantTimeouts(true);
        // The K516 line reads the whole mouse with one request: a long
        // answer stands for a slow mouse here.
        DelayingResponder slow(mouse, 2000);
        HidDeviceInfo info = mouse.deviceInfo();
        info.path = QStringLiteral("slow-k516");
        m_rig->bus.addDevice(info, &slow);

        // The rig's settle() waits on the device thread from the UI thread;
        // here the UI thread only runs its event loop while the open goes on.
        GapMeter meter;
        CheckDevice *poller = window.checkDevice();
        QMetaObject::invokeMethod(poller, [poller] { poller->pollOnce(); }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(selectedId() > 0, 20000);
        // Had the UI thread waited on the mouse, one gap would span most of
        // the time the device thread spent waiting on it. The UI's own work
        // on the open (filling the pages) stays well below that even on a
        // loaded machine, so the bound is relative to the waiting.
        const qint64 openGap = meter.largestGapMs();
        const qint64 waited = slow.waitedMs();
        qInfo("largest gap of a 10 ms timer while a slow mouse was opened: %lld ms of %lld ms waited",
              openGap, waited);
        QVERIFY2(waited >= 2000, qPrintable(QString::number(waited)));
        QVERIFY2(openGap < waited / 2, qPrintable(QString::number(openGap)));

        // A report-rate change takes several slow requests; exit meanwhile.
        slow.setDelayMs(60);
        QMetaObject::invokeMethod(window.dataHandle(), "slot_ChangeUsbReportRate", Qt::QueuedConnection,
                                  Q_ARG(int, 1));
        QCOMPARE(exitStatusOf([&window] { QTimer::singleShot(20, &window, &MainWindow::on_exitAppAction); }),
                 0);
        m_rig->closeWindow();
        QCOMPARE(mouse.settings().reportRateHz, 250);
        m_rig->bus.removeDevice(info.path);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindowDevice)
#include "tst_mainwindow_device.moc"
