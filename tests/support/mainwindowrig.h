#pragma once

// The main window as the program builds it, with the doubles in place of the
// outside world: the in-memory HID bus (mice are plugged in as device
// doubles), a fake clock for the device worker, recording program starter,
// URL opener, analytics and tips, a fake tray, and a process list the test
// writes. The window's device worker and presence poller run on their own
// threads as in the program.
//
// Warning dialogs run modal inside the window; the rig's WarningAnswerer
// answers each as the test chose (OK by default) and notes its number, so a
// test never hangs in a dialog. It also handles the firmware update dialog,
// which runs modal too: closed at once unless the test set an action.
//
// Usage:
//     MainWindowRig rig;            // fresh data root, templates installed
//     MainWindow &window = rig.openWindow();
//     K516Double &mouse = rig.plug(KR64);
//     rig.pollNow();                // the poller sees it; the window opens it
//     QCOMPARE(rig.answerer.seen(), QList<int>{38});

#include "faketray.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "kr740double.h"
#include "recordinganalytics.h"
#include "recordingprogramstarter.h"
#include "recordingtips.h"
#include "recordingurlopener.h"

#include "shell/mainwindow.h"

#include <QBasicTimer>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class UpdateMouseDialog;
class WarningDialog;

// Answers the warning dialogs and the firmware update dialogs shown over a
// window.
class WarningAnswerer : public QObject
{
    Q_OBJECT

public:
    enum class Answer { Ok, Cancel, Leave };

    explicit WarningAnswerer(QObject *parent = nullptr);

    // The window whose dialogs are answered; nullptr stops answering.
    void watch(QWidget *window);
    void setAnswer(int warningType, Answer answer) { m_answers.insert(warningType, answer); }
    // Runs instead of an answer when a dialog of that number shows (the
    // dialog stays open unless the action closes it).
    void setAction(int warningType, std::function<void(WarningDialog *)> action)
    {
        m_actions.insert(warningType, std::move(action));
    }
    // The numbers of the dialogs shown so far, in order.
    QList<int> seen() const { return m_seen; }
    void clear() { m_seen.clear(); }
    // The dialogs open now.
    QList<WarningDialog *> openDialogs() const;
    // Account dialogs (opened by warning 10's answer or the login button)
    // are closed as they show and counted, unless a test drives them.
    void setCloseAccountDialogs(bool close) { m_closeAccountDialogs = close; }
    int accountDialogsSeen() const { return m_accountDialogsSeen; }

    // Runs when a firmware update dialog shows (the dialog stays open
    // unless the action closes it); without one the dialog is closed.
    void setUpdateDialogAction(std::function<void(UpdateMouseDialog *)> action)
    {
        m_updateDialogAction = std::move(action);
    }
    // Firmware update dialogs shown so far.
    int updateDialogsSeen() const { return m_updateDialogsSeen; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void handle(WarningDialog *dialog);
    void handleUpdateDialogs();

    QPointer<QWidget> m_window;
    QBasicTimer m_timer;
    QMap<int, Answer> m_answers;
    QMap<int, std::function<void(WarningDialog *)>> m_actions;
    QList<QPointer<WarningDialog>> m_handled;
    QList<int> m_seen;
    std::function<void(UpdateMouseDialog *)> m_updateDialogAction;
    QList<QPointer<UpdateMouseDialog>> m_handledUpdateDialogs;
    int m_updateDialogsSeen = 0;
    bool m_closeAccountDialogs = true;
    int m_accountDialogsSeen = 0;
};

// Runs the application's event loop, with the action as its first work,
// until something ends it; the loop's exit status, or -1 when nothing ended
// it within the time. (The application's own loop, as in the program: after
// it a later dialog can run its loop again.)
int exitStatusOf(const std::function<void()> &action, int limitMs = 5000);

class MainWindowRig
{
public:
    static constexpr quint16 kVendor = 0x1A2B;

    // Prepares the data root as the start-up does (templates, the
    // configuration controller, the record types); keeps what the data root
    // holds unless fresh is set.
    explicit MainWindowRig(bool fresh = true);
    ~MainWindowRig();

    // Builds the window (a second call replaces the first, on the same data
    // root); the desktop has a tray unless told otherwise.
    MainWindow &openWindow(bool trayAvailable = true);
    // Destroys the window as the program's exit does.
    void closeWindow();
    MainWindow &window() { return *m_window; }
    bool hasWindow() const { return m_window != nullptr; }
    FakeTray *tray() const { return m_tray; }
    MainWindowServices services(bool trayAvailable);

    // One tick of the presence poller on its thread; its reports and what
    // they caused on the device thread delivered.
    void pollNow();
    // Lets the device and poller threads finish what they were asked and
    // delivers their signals, a few rounds (answers can ask for more work).
    void settle();

    // A K516-line mouse on the bus (replacing one plugged before).
    K516Double &plug(int mouseType, quint16 firmware = 0x0210);
    K516Double *mouse() const { return m_mouse.get(); }
    // A mouse of the receiver-and-cable line with its receiver plugged in
    // and paired with it, the mouse's cable out (replacing what was plugged
    // before): the window opens it through the receiver.
    Kr740MouseDouble &plugThroughReceiver(int mouseType, quint32 firmware = 32);
    Kr740ReceiverDouble *receiver() const { return m_receiver.get(); }
    // Pulls the mouse, or the receiver.
    void unplug();

    // The product ids the poller looks for: every supported model's cable and
    // receiver.
    static QList<quint16> pollerProductIds();

    FakeHidBus bus;
    FakeDeviceClock clock;
    RecordingProgramStarter starter;
    RecordingUrlOpener opener;
    RecordingAnalytics analytics;
    RecordingTips tips;
    // The process names the window finds running.
    QStringList runningPrograms;
    WarningAnswerer answerer;

private:
    void removeDoubles();

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<K516Double> m_mouse;
    std::unique_ptr<Kr740ReceiverDouble> m_receiver;
    std::unique_ptr<Kr740MouseDouble> m_wirelessMouse;
    FakeTray *m_tray = nullptr;
};
