// The main window as a new user first meets it: built and shown without a
// word from Qt, with one warning that tells how to set the vendor id while
// none is set, and a no-device page that keeps the window's frame in reach
// (drag, minimise, close). Clicks and drags go through the window's platform
// window, so they reach whatever widget lies at the point, as a user's do.

#include "common/appsettings.h"
#include "device/checkdevice.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "shell/deviceinexistencewidget.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "widgets/titlewidget.h"
#include "widgets/topwidget.h"

#include "mainwindowrig.h"
#include "messagecapture.h"
#include "screenshots.h"
#include "testmain.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QWindow>

namespace {

// The messages graver than a debug or info line.
QStringList warningsIn(const MessageCapture &capture)
{
    QStringList lines;
    for (const MessageCapture::Message &message : capture.messages()) {
        if (message.type != QtDebugMsg && message.type != QtInfoMsg)
            lines << message.category + QStringLiteral(": ") + message.text;
    }
    return lines;
}

// The middle of a widget in its window's coordinates.
QPoint middleOf(const QWidget *widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

} // namespace

class TestMainWindowFirstRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowRig> m_rig;

    // The window built and shown, past the loading overlay's first turn,
    // which covers the whole window for a moment at start; nullptr when it
    // did not get there.
    MainWindow *openReady(bool trayAvailable = true)
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow(trayAvailable);
        window.show();
        const bool ready = QTest::qWaitForWindowExposed(&window)
                           && QTest::qWaitFor([&window] { return !window.loadingOverlay()->isVisible(); }, 5000);
        return ready ? &window : nullptr;
    }

private slots:
    void initTestCase() { useCjkFont(); }
    void cleanup() { m_rig.reset(); }

    // Built, dressed and shown as the start-up does, with the vendor id set
    // and no cloud address: no Qt warning (a style sheet that does not parse
    // included), and the shared centre asks nothing of the unset cloud, shows
    // empty lists and says why in one line.
    void startIsQuiet()
    {
        MessageCapture capture;
        MainWindow *window = openReady();
        QVERIFY(window);
        window->grab();
        m_rig->pollNow();

        const QStringList warnings = warningsIn(capture);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        QCOMPARE(capture.texts(QtDebugMsg).filter(QStringLiteral("cloud is not configured")).size(), 1);
        GSMViewSharedCenter *centre = window->form().mSharePage;
        QVERIFY(!centre->isFetching());
        QCOMPARE(centre->listWidget(ItemTypeConfig)->count(), 0);
    }

    // While the vendor id is 0 the start says so once, whatever the poller's
    // ticks find; with an id set it says nothing.
    void unsetVendorIdIsSaidOnce_data()
    {
        QTest::addColumn<QString>("vendorId");
        QTest::addColumn<bool>("said");
        QTest::newRow("no key") << QString() << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("not an id") << "mouse" << true;
        QTest::newRow("set") << "1a2b" << false;
    }
    void unsetVendorIdIsSaidOnce()
    {
        QFETCH(QString, vendorId);
        QFETCH(bool, said);
        m_rig = std::make_unique<MainWindowRig>();
        {
            QSettings ini(AppSettings::filePath(), QSettings::IniFormat);
            if (vendorId.isNull())
                ini.remove(QStringLiteral("Device/VendorId"));
            else
                ini.setValue(QStringLiteral("Device/VendorId"), vendorId);
        }
        AppSettings::reload();
        // The poller takes its ids from the settings, as in the program.
        MainWindowServices services = m_rig->services(true);
        services.pollerIds.reset();

        MessageCapture capture;
        MainWindow window(services);
        window.show();
        CheckDevice *poller = window.checkDevice();
        for (int tick = 0; tick < 3; ++tick)
            QMetaObject::invokeMethod(poller, [poller] { poller->pollOnce(); }, Qt::BlockingQueuedConnection);

        const QStringList warnings = capture.texts(QtWarningMsg).filter(QStringLiteral("VendorId is not set"));
        QCOMPARE(warnings.size(), said ? 1 : 0);
        if (said) {
            for (const QString &part : {QStringLiteral("VendorId"), AppSettings::filePath(),
                                        QStringLiteral("[Device]"), QStringLiteral("lsusb")})
                QVERIFY2(warnings.first().contains(part), qPrintable(part));
        }
    }

    // The no-device page covers the window, yet its title strip drags it.
    void veilLetsTheTitleStripMoveTheWindow()
    {
        if (TitleWidget::windowSystemMovesWindows())
            QSKIP("the window system moves windows here");
        MainWindow *window = openReady();
        QVERIFY(window);
        window->move(200, 100);
        QVERIFY(window->noDevicePage()->isVisible());
        QWindow *handle = window->windowHandle();
        // On the strip, clear of its buttons.
        const QPoint grip(300, 30);
        const QPoint shift(120, 80);

        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + shift);
        // The window followed the pointer: it lies over the grip again.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip);

        QCOMPARE(window->pos(), QPoint(200, 100) + shift);
        // Below the strip the veil holds the page still.
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(handle, QPoint(400, 400));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(window->pos(), QPoint(200, 100) + shift);
    }

    // A click on the veiled window's minimise and close buttons acts as
    // without the veil (close: into the tray, or the end without one); the
    // rest of the window stays behind the veil.
    void veilKeepsTheFrameButtons_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("minimise") << "minimise" << true << "minimised";
        QTest::newRow("close into the tray") << "close" << true << "hidden";
        QTest::newRow("close without a tray") << "close" << false << "ended";
        QTest::newRow("tab under the veil") << "tab" << true << "unchanged";
        QTest::newRow("login under the veil") << "login" << true << "unchanged";
    }
    void veilKeepsTheFrameButtons()
    {
        QFETCH(QString, target);
        QFETCH(bool, tray);
        QFETCH(QString, outcome);
        MainWindow *shown = openReady(tray);
        QVERIFY(shown);
        MainWindow &window = *shown;
        const TopWidget *bar = window.form().Top_Widget;
        const QMap<QString, QWidget *> targets{
            {QStringLiteral("minimise"), bar->minimumButton()},
            {QStringLiteral("close"), bar->quitButton()},
            {QStringLiteral("tab"), window.form().navigationWidget->button(NavigationMainSettings)},
            {QStringLiteral("login"), bar->loginButton()},
        };
        const QPoint point = middleOf(targets.value(target));
        QWindow *handle = window.windowHandle();

        const int status = exitStatusOf([&] { QTest::mouseClick(handle, Qt::LeftButton, {}, point); }, 300);

        QString seen = QStringLiteral("unchanged");
        if (status == 0)
            seen = QStringLiteral("ended");
        else if (!window.isVisible())
            seen = QStringLiteral("hidden");
        else if (window.isMinimized())
            seen = QStringLiteral("minimised");
        QCOMPARE(seen, outcome);
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageSupport));
        QCOMPARE(m_rig->answerer.accountDialogsSeen(), 0);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindowFirstRun)
#include "tst_mainwindow_firstrun.moc"
