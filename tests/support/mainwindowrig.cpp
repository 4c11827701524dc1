/*
 * Sets up the program's data and settings, opens a MainWindow on fake services, plugs device
 * doubles onto a test bus, and answers dialogs on the window's behalf. WarningAnswerer polls the
 * watched window on a 5 ms timer. It answers each newly shown WarningDialog through a posted call,
 * using per-number actions or answers. It also closes UserDialogs when asked, and passes each
 * UpdateMouseDialog to an action or closes it. settle() repeatedly waits for the device worker
 * threads and drains the event queue, so the effects of a plug or poll reach the window. Teardown
 * closes the window first, then removes the doubles, then resets the singletons the constructor
 * prepared.
 */
#include "mainwindowrig.h"

#include "testenvironment.h"

#include "common/appsettings.h"
#include "common/gsmtipsctl.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/templates.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/modeltable.h"
#include "shell/startup.h"
#include "widgets/stylesheets.h"
#include "pages/updatemousedialog.h"
#include "widgets/warningdialog.h"
#include "pages/account/userdialog.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTimerEvent>

namespace {

// The timer tick for scanning dialogs, and how many drain rounds settle() runs.
constexpr int kAnswerTickMs = 5;
constexpr int kSettleRounds = 4;

// An empty blocking call returns only after the worker's thread has handled everything queued
// before it, so it acts as a barrier. The worker must live in another thread, or the call
// deadlocks.
void runOn(QObject *worker)
{
    if (worker)
        QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace

// Runs the action from inside the event loop and returns the code passed to
// QCoreApplication::exit. If nothing exits within limitMs, the result is -1. Both timers live on
// the stack for the whole exec().
int exitStatusOf(const std::function<void()> &action, int limitMs)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, action);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    start.start(0);
    limit.start(limitMs);
    return QCoreApplication::exec();
}

// --- WarningAnswerer ------------------------------------------------------------------

WarningAnswerer::WarningAnswerer(QObject *parent)
    : QObject(parent)
{
}

void WarningAnswerer::watch(QWidget *window)
{
    // A null window stops the scanning.
    m_window = window;
    if (window)
        m_timer.start(kAnswerTickMs, this);
    else
        m_timer.stop();
}

QList<WarningDialog *> WarningAnswerer::openDialogs() const
{
    QList<WarningDialog *> open;
    if (!m_window)
        return open;
    for (WarningDialog *dialog : m_window->findChildren<WarningDialog *>()) {
        // Shown, also over a window that is itself hidden.
        if (!dialog->isHidden())
            open.append(dialog);
    }
    return open;
}

void WarningAnswerer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return;
    // Each dialog is answered from a posted call, not inside this timer
    // event: an answer that opens another modal dialog runs a nested loop,
    // and this timer does not fire again before its event has returned.
    m_handled.removeAll(nullptr);
    for (WarningDialog *dialog : openDialogs()) {
        // Each dialog is answered once, even if it stays shown over several ticks.
        if (m_handled.contains(dialog))
            continue;
        m_handled.append(dialog);
        // The guarded pointer lets the posted call skip a dialog that was deleted before the call
        // ran.
        QPointer<WarningDialog> shown(dialog);
        QMetaObject::invokeMethod(
            this, [this, shown] {
                if (shown)
                    handle(shown);
            },
            Qt::QueuedConnection);
    }
    if (m_closeAccountDialogs && m_window) {
        for (UserDialog *dialog : m_window->findChildren<UserDialog *>()) {
            if (dialog->isHidden())
                continue;
            ++m_accountDialogsSeen;
            dialog->close();
        }
    }
    handleUpdateDialogs();
}

void WarningAnswerer::handleUpdateDialogs()
{
    if (!m_window)
        return;
    m_handledUpdateDialogs.removeAll(nullptr);
    for (UpdateMouseDialog *dialog : m_window->findChildren<UpdateMouseDialog *>()) {
        if (dialog->isHidden() || m_handledUpdateDialogs.contains(dialog))
            continue;
        m_handledUpdateDialogs.append(dialog);
        ++m_updateDialogsSeen;
        QPointer<UpdateMouseDialog> shown(dialog);
        QMetaObject::invokeMethod(
            this, [this, shown] {
                if (!shown)
                    return;
                if (m_updateDialogAction)
                    m_updateDialogAction(shown);
                else
                    shown->close();
            },
            Qt::QueuedConnection);
    }
}

void WarningAnswerer::handle(WarningDialog *dialog)
{
    // The number is recorded before any action, so tests can see every warning shown, including
    // ones left open.
    const int number = dialog->warningType();
    m_seen.append(number);
    // A per-number action takes precedence over any answer.
    if (m_actions.contains(number)) {
        m_actions.value(number)(dialog);
        return;
    }
    // A number without a set answer gets Ok. When the chosen button is hidden, the dialog is
    // closed instead.
    switch (m_answers.value(number, Answer::Ok)) {
    case Answer::Ok:
        if (dialog->form().OkButton->isVisible())
            dialog->form().OkButton->click();
        else
            dialog->close();
        break;
    case Answer::Cancel:
        if (dialog->form().Cancle_Button->isVisible())
            dialog->form().Cancle_Button->click();
        else
            dialog->close();
        break;
    // A dialog left open stays in m_handled, so later ticks do not answer it.
    case Answer::Leave:
        break;
    }
}

// --- MainWindowRig ----------------------------------------------------------------------

MainWindowRig::MainWindowRig(bool fresh)
{
    // The singleton is reset before the data root is cleared and templates are installed, so
    // init() and checkLocalFiles() work on the new files.
    MouseConfigControl::resetInstance();
    if (fresh)
        clearDataRoot();
    installTemplates();
    MouseConfigControl::init();
    MouseConfigControl::checkLocalFiles();
    registerMetaTypes();
    QCoreApplication::setApplicationVersion(tesselApplicationVersion());
    // The block-write count starts from zero for each rig.
    USBDriver_516::resetBlockWriteCounter();
    // The maker's vendor id, as an installation sets it: the device worker
    // reopens a mouse under it.
    {
        // The braces end the QSettings object, which writes the value before reload() reads the
        // file. For example, a vendor of 0x1a is written as "0x001a".
        QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Device/VendorId"),
                          QStringLiteral("0x%1").arg(kVendor, 4, 16, QLatin1Char('0')));
    }
    AppSettings::reload();
}

MainWindowRig::~MainWindowRig()
{
    // The window goes first, then the doubles, then the shared singletons.
    closeWindow();
    removeDoubles();
    GSMTipsCtl::instance()->reset();
    USBDriver_516::resetBlockWriteCounter();
    MouseConfigControl::resetInstance();
}

QList<quint16> MainWindowRig::pollerProductIds()
{
    QList<quint16> ids;
    // Each supported model adds its cable product id, plus its receiver id when it has a receiver.
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        const ModelInfo *model = findModelByType(type);
        if (model && model->supported) {
            ids.append(model->cableProductId);
            if (model->hasReceiver())
                ids.append(model->receiverProductId);
        }
    }
    return ids;
}

MainWindowServices MainWindowRig::services(bool trayAvailable)
{
    MainWindowServices services;
    services.deviceClock = &clock;
    services.pollerIds = MainWindowServices::PollerIds{kVendor, pollerProductIds()};
    // The lambdas capture the rig, so the services must not outlive it.
    services.isProgramRunning = [this](const QString &name) { return runningPrograms.contains(name); };
    services.programStarter = &starter;
    services.urlOpener = &opener;
    services.makeTray = [this, trayAvailable](QObject *parent) {
        // The parent owns the tray; m_tray only keeps it reachable for tests, which is why
        // closeWindow just clears it.
        m_tray = new FakeTray(trayAvailable, parent);
        return m_tray;
    };
    return services;
}

MainWindow &MainWindowRig::openWindow(bool trayAvailable)
{
    // Only one window exists at a time; opening a window closes the previous one.
    closeWindow();
    m_window = std::make_unique<MainWindow>(services(trayAvailable));
    // Dressed as the start-up dresses it: the window wears the sheet from
    // its making, so it is set only where it is missing.
    QString styleSheet;
    if (readApplicationStyleSheet(styleSheet) && m_window->styleSheet() != styleSheet)
        m_window->setStyleSheet(styleSheet);
    // Tips reach the test, not the window's toast.
    GSMTipsCtl::instance()->setTipsWidget(&tips);
    answerer.watch(m_window.get());
    return *m_window;
}

void MainWindowRig::closeWindow()
{
    if (!m_window)
        return;
    // Watching stops before the window is destroyed, so the timer never scans a deleted window.
    answerer.watch(nullptr);
    m_window.reset();
    m_tray = nullptr;
}

void MainWindowRig::settle()
{
    // The loop stops early when there is no window.
    for (int round = 0; round < kSettleRounds && m_window; ++round) {
        runOn(m_window->checkDevice());
        runOn(m_window->dataHandle());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void MainWindowRig::pollNow()
{
    CheckDevice *poller = m_window->checkDevice();
    // The poll runs on the poller's own thread, and the call waits for it to finish; settle() then
    // delivers what the poll posted.
    QMetaObject::invokeMethod(poller, [poller] { poller->pollOnce(); }, Qt::BlockingQueuedConnection);
    settle();
}

void MainWindowRig::removeDoubles()
{
    m_mouse.reset();
    // The receiver first: it holds the mouse it is paired with.
    m_receiver.reset();
    m_wirelessMouse.reset();
}

K516Double &MainWindowRig::plug(int mouseType, quint16 firmware)
{
    // Only one set of doubles is plugged at a time.
    removeDoubles();
    m_mouse = std::make_unique<K516Double>(bus, K516Double::Identity{kVendor, mouseType, firmware, {}, {}});
    m_mouse->setInstantTimeouts(true);
    return *m_mouse;
}

Kr740MouseDouble &MainWindowRig::plugThroughReceiver(int mouseType, quint32 firmware)
{
    removeDoubles();
    // The receiver gets the mouse by raw pointer; removeDoubles() drops the receiver before the
    // mouse, so the mouse outlives it.
    m_wirelessMouse = std::make_unique<Kr740MouseDouble>(
        bus, Kr740MouseDouble::Identity{kVendor, mouseType, firmware}, false);
    m_receiver = std::make_unique<Kr740ReceiverDouble>(
        bus, Kr740ReceiverDouble::Identity{kVendor, mouseType}, m_wirelessMouse.get());
    return *m_wirelessMouse;
}

void MainWindowRig::unplug()
{
    // The cable mouse is unplugged through the bus and the receiver through itself. The doubles
    // stay owned until removeDoubles().
    if (m_mouse)
        bus.unplug(m_mouse->path());
    if (m_receiver)
        m_receiver->unplug();
}
