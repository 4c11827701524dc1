/*
 * Builds the frameless main window and wires up its workers, tray and window controls. The
 * constructor installs any injected services, sets up the form, the tray and the loading overlay,
 * then creates three workers. Each worker is made on the main thread, moved to its own QThread,
 * and deleted there when that thread finishes. Closing the window or pressing its quit button
 * hides it into the tray, or ends the program when no tray is available. Exit only ends the event
 * loop; the destructor then stops the battery poll and the worker threads. A one-second
 * single-shot timer delays the macro page's picture preparation until after start-up.
 */
#include "shell/mainwindow.h"
#include "shell/modelshapepreparer.h"

#include "pages/mainsettingwidget.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"

#include <QMouseEvent>

#include "cloud/backuprequests.h"
#include "common/analyticseventnames.h"
#include "common/gsmtipsctl.h"
#include "common/programstarter.h"
#include "common/qprogressindicatorctl.h"
#include "common/trace.h"
#include "common/urlopener.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "widgets/bottomwidget.h"
#include "widgets/busyspinner.h"
#include "shell/deviceinexistencewidget.h"
#include "widgets/gsmwidgettips.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "widgets/stylesheets.h"
#include "widgets/titlewidget.h"
#include "widgets/topwidget.h"
#include "vocabulary/logging.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Shared by the window icon and the tray icon.
const QString kProgramIcon = QStringLiteral(":/pictures/pictures/128-128.png");
const QColor kSpinnerColour(QStringLiteral("#08d7f5"));
// Passed to the busy indicator's animation delay.
constexpr int kSpinnerDelayMs = 100;
// Delay before the macro page's pictures are prepared, counted from the end of construction.
constexpr int kIdlePreparationDelayMs = 1000;

} // namespace

// Delegates with default services. Wherever a service member is empty, the branches below use the
// default: the existing ProgramStarter and UrlOpener, the system clock, a default CheckDevice and
// the desktop tray.
MainWindow::MainWindow(QWidget *parent)
    : MainWindow(MainWindowServices(), parent)
{
}

MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    // A supplied starter or opener replaces the process-wide instance; the destructor clears it
    // only if it is still this one.
    if (m_services.programStarter)
        ProgramStarter::setInstance(m_services.programStarter);
    if (m_services.urlOpener)
        UrlOpener::setInstance(m_services.urlOpener);

    // Before any child exists: a change of the flags restyles every child.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The style sheet is read first because setupUi applies it while it builds the children.
    QString styleSheet;
    readApplicationStyleSheet(styleSheet);
    m_ui.setupUi(this, styleSheet);
    // attachServices hands form widgets to the tips and progress controllers, so it can run only
    // after setupUi.
    attachServices();
    setWindowTitle(tr("K420鼠标驱动"));

    // The window opens on the support page, with the matching navigation button selected and the
    // share list closed.
    m_ui.mBottomWidget->setShareListOpen(false);
    m_ui.stackedWidget->setCurrentIndex(PageSupport);
    m_ui.navigationWidget->setCurrentButton(NavigationSupport);

    // The order matters: the menu adds the actions, and the tray takes the menu.
    createTrayActions();
    createTrayMenu();
    createTray();

    // The overlay is placed at the window's origin and put in its stopped state right away.
    m_loadingOverlay = new LoadMessageDialog(this);
    m_loadingOverlay->move(0, 0);
    m_loadingOverlay->slot_StopLoadingDialog();

    initMouseDataHandle();
    setWindowIcon(QIcon(kProgramIcon));

    connectPageSignals();
    initLastVersion();
    // The header starts signed out; only a stored token below makes refreshUserHeader show the
    // user.
    m_ui.Top_Widget->setUserName(false, QString());
    initCheckDevice();
    initDeviceInexistenceWidget();
    m_shapePreparer = new ModelShapePreparer(m_ui.MainSettingPage, m_ui.LightPage, this);
    // Once the start's own work and first paint are done, the macro page's
    // frame pictures are decoded while the window idles: decoding them at
    // its first showing held the UI thread for longer than a frame.
    QTimer::singleShot(kIdlePreparationDelayMs, m_shapePreparer, [this] {
        // The preparer is the timer's context, so if the preparer is destroyed first the lambda
        // never runs.
        m_shapePreparer->preparePicturesOf(page(PageMacro));
    });
    m_ui.mTraditionConfigView->hide();
    // The centre's configuration lists, without the busy indicator.
    m_ui.mSharePage->requestData(ItemTypeConfig, false);
    connectWorkerSignals();

    if (checkTokenIsExit()) {
        printTimeDebug(QStringLiteral("TokenIsExit"));
        refreshUserHeader();
    }
    m_ui.navigationWidget->show();
    killRestartHelper();
    connectBars();
    qCDebug(lcUi) << "MainWindow currentThread" << QThread::currentThread();
    // Mouse releases on the window itself and on its title strip both pass through eventFilter.
    installEventFilter(this);
    m_ui.Title_Widget->installEventFilter(this);
}

// The battery timer is stopped before the threads end. The tray menu has no parent, so it is
// deleted here by hand. Each process-wide service is cleared only if it still points to this
// window's own service, so a replacement installed later stays.
MainWindow::~MainWindow()
{
    stopBatteryPoll();
    stopWorkerThreads();
    delete m_trayMenu;
    if (m_services.programStarter && ProgramStarter::instance() == m_services.programStarter)
        ProgramStarter::setInstance(nullptr);
    if (m_services.urlOpener && UrlOpener::instance() == m_services.urlOpener)
        UrlOpener::setInstance(nullptr);
}

void MainWindow::attachServices()
{
    GSMTipsCtl::instance()->setTipsWidget(m_ui.mTipsWidget);
    QProgressIndicatorCtl::instance()->attachIndicator(m_ui.mIndicatorWidget);
    m_ui.mIndicatorWidget->setDisplayedWhenStopped(false);
    m_ui.mIndicatorWidget->setAnimationDelay(kSpinnerDelayMs);
    m_ui.mIndicatorWidget->setColor(kSpinnerColour);
}

void MainWindow::stopWorkerThreads()
{
    // Guards against a second call, e.g. an explicit stop followed by the destructor.
    if (m_threadsStopped)
        return;
    m_threadsStopped = true;
    // The poll timer was started before the poller moved to its thread; its
    // stop there runs after the move has taken the timer along.
    if (m_checkDevice)
        QMetaObject::invokeMethod(m_checkDevice, &CheckDevice::stopTheTimer, Qt::BlockingQueuedConnection);
    // The poller first, so no arrival reaches a device thread that is
    // ending; the device thread's wait lets an update in progress finish.
    for (QThread *thread : {m_versionThread, m_pollerThread, m_deviceThread}) {
        // quit() ends the thread's event loop and wait() blocks until it has finished; the
        // finished signal is what triggers the worker's deleteLater. Threads already null are
        // skipped.
        if (!thread)
            continue;
        thread->quit();
        thread->wait();
        delete thread;
    }
    // Cleared so the thread accessors return null after the stop.
    m_versionThread = nullptr;
    m_pollerThread = nullptr;
    m_deviceThread = nullptr;
}

QWidget *MainWindow::page(MainWindowPage page) const
{
    // Out of range gives null, e.g. a page equal to kMainWindowPageCount or below 0.
    return page >= 0 && page < kMainWindowPageCount ? m_ui.pages[page] : nullptr;
}

// --- Workers --------------------------------------------------------------------

void MainWindow::initMouseDataHandle()
{
    // An injected clock replaces the system clock.
    DeviceClock &clock = m_services.deviceClock ? *m_services.deviceClock : DeviceClock::system();
    m_dataHandle = new DCDataHandle(clock);
    if (m_services.managerFactory)
        m_dataHandle->setManagerFactory(m_services.managerFactory);
    m_deviceThread = new QThread;
    m_deviceThread->setObjectName(QStringLiteral("device"));
    // The move comes before start and before any connection, so the worker's slots run on the
    // device thread.
    m_dataHandle->moveToThread(m_deviceThread);
    connect(m_deviceThread, &QThread::finished, m_dataHandle, &QObject::deleteLater);
    m_deviceThread->start(QThread::InheritPriority);
}

void MainWindow::initCheckDevice()
{
    // An injected vendor id and priority list replace the poller's defaults.
    m_checkDevice = m_services.pollerIds
                        ? new CheckDevice(m_services.pollerIds->vendorId, m_services.pollerIds->priorityList)
                        : new CheckDevice;
    m_pollerThread = new QThread;
    m_pollerThread->setObjectName(QStringLiteral("poller"));
    m_checkDevice->moveToThread(m_pollerThread);
    connect(m_pollerThread, &QThread::finished, m_checkDevice, &QObject::deleteLater);
    m_pollerThread->start(QThread::InheritPriority);
}

void MainWindow::initLastVersion()
{
    m_lastVersion = new LastVersion;
    m_versionThread = new QThread;
    m_versionThread->setObjectName(QStringLiteral("version"));
    m_lastVersion->moveToThread(m_versionThread);
    connect(m_versionThread, &QThread::finished, m_lastVersion, &QObject::deleteLater);
    m_versionThread->start(QThread::InheritPriority);
    // Both directions are queued: the request runs on the version thread, and its answer returns
    // to the main thread.
    connect(this, &MainWindow::sig_CheckLastSoftwareVersion, m_lastVersion,
            &LastVersion::ZkLastSoftwareVersionJson, Qt::QueuedConnection);
    connect(m_lastVersion, &LastVersion::sigLastVersionRet, this, &MainWindow::slot_LastSoftWareVersionRet,
            Qt::QueuedConnection);
}

void MainWindow::initDeviceInexistenceWidget()
{
    // The page is a child of the window and sits at its origin, covering the pages.
    m_noDevicePage = new DeviceInexistenceWidget(this);
    connect(m_noDevicePage, &DeviceInexistenceWidget::sig_closeWindow, this,
            &MainWindow::slot_needDeviceDialogClienk);
    m_noDevicePage->move(0, 0);
    // The window is moved, minimised and closed by its title strip also
    // while the page covers it.
    const auto onPage = [this](const QWidget *widget) {
        // Maps a widget's top-left corner from window coordinates into the page's coordinates and
        // keeps its size. For example, with the page at (0,0), the title strip's rectangle comes
        // out unchanged.
        return QRect(m_noDevicePage->mapFrom(this, widget->mapTo(this, QPoint())), widget->size());
    };
    const TopWidget *bar = m_ui.Top_Widget;
    // Passes the title strip's rectangle and the union of the minimise and quit button rectangles.
    m_noDevicePage->keepFrameReachable(onPage(m_ui.Title_Widget),
                                       QRegion(onPage(bar->minimumButton())) + onPage(bar->quitButton()));
    // The no-device page is shown from the start.
    needDeviceDialogShow();
}

// --- Tray -------------------------------------------------------------------------

void MainWindow::createTrayActions()
{
    m_showAction = new QAction(tr("显示主窗口"), this);
    connect(m_showAction, &QAction::triggered, this, &MainWindow::on_showMainAction);
    m_exitAction = new QAction(tr("退出"), this);
    connect(m_exitAction, &QAction::triggered, this, &MainWindow::on_exitAppAction);
}

void MainWindow::createTrayMenu()
{
    // Created without a parent; the destructor deletes it.
    m_trayMenu = new QMenu;
    m_trayMenu->addAction(m_showAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_exitAction);
}

void MainWindow::createTray()
{
    // An injected factory takes the place of the desktop tray.
    m_tray = m_services.makeTray ? m_services.makeTray(this) : createDesktopTray(this);
    m_tray->setContextMenu(m_trayMenu);
    m_tray->setIcon(QIcon(kProgramIcon));
    m_tray->setToolTip(tr("K420鼠标驱动"));
    connect(m_tray, &SystemTray::activated, this, &MainWindow::on_activatedSysTrayIcon);
    m_tray->setVisible(true);
}

void MainWindow::hideToTray()
{
    // With a tray the window only hides and keeps running; without one, closing it quits the
    // program.
    if (m_tray->isAvailable())
        hide();
    else
        on_exitAppAction();
}

// --- Window and tray slots ------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window from closing; it is hidden instead.
    event->ignore();
    hideToTray();
}

void MainWindow::slot_quitButton_clicked()
{
    // The quit button logs a usage event and then hides the window; it does not exit.
    sendNavigationEventToGA(QStringLiteral("关闭"), AnalyticsEventNames::Normal);
    hideToTray();
}

void MainWindow::slot_MinimumButton_clicked()
{
    sendNavigationEventToGA(QStringLiteral("最小化"), AnalyticsEventNames::Normal);
    minimizeWindow();
}

void MainWindow::minimizeWindow()
{
    qCDebug(lcUi) << "ChangeEvent" << windowState();
    showMinimized();
}

void MainWindow::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    // Only a single click restores the window; a double click, a middle click or the context menu
    // does nothing here.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    activateWindow();
    showNormal();
}

void MainWindow::on_showMainAction()
{
    raise();
    showNormal();
}

void MainWindow::on_exitAppAction()
{
    // Only ends the event loop with status 0. The teardown happens when the owner destroys the
    // window.
    QCoreApplication::exit(0);
}

void MainWindow::slot_needDeviceDialogClienk()
{
    // The no-device page's close button ends the program rather than hiding it.
    on_exitAppAction();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Releases are forwarded to the main settings page only while it is the current page. The
    // event is not consumed, because the base filter's result is returned.
    if (event->type() == QEvent::MouseButtonRelease
        && m_ui.stackedWidget->currentIndex() == PageMainSetting) {
        qCDebug(lcUi) << "123456789";
        m_ui.MainSettingPage->passMouseReleaseToCPIPage(static_cast<QMouseEvent *>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    // The id is 0 while no battery is read. Every timer event still goes on to the base class.
    if (event->timerId() == m_batteryTimerId)
        emit sig_GetBatteryPower();
    QMainWindow::timerEvent(event);
}
