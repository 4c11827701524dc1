#pragma once

// The busy indicator: one process-wide controller of the spinner in the main
// window's form. Any thread may start it with a time limit and stop it; the
// start and stop reach the controller's (main) thread through queued
// signals, so the spinner is touched only there. The core library has no
// widgets: the spinner is any object that implements BusyIndicatorView,
// which the user interface attaches; the controller keeps only a guarded
// pointer to it. Tests attach a recording view (tests/support).

#include <QObject>
#include <QPointer>
#include <QTimer>

// What the spinner implements. Called on the main thread only.
class BusyIndicatorView
{
public:
    virtual ~BusyIndicatorView() = default;
    // Shows the spinner and starts its animation.
    virtual void showAndAnimate() = 0;
    // Stops the animation and hides the spinner.
    virtual void stopAndHide() = 0;
};

#define BusyIndicatorView_iid "org.tesseldriver.BusyIndicatorView"
Q_DECLARE_INTERFACE(BusyIndicatorView, BusyIndicatorView_iid)

class QProgressIndicatorCtl : public QObject
{
    Q_OBJECT

public:
    // The controller, made on the main thread on first use there (the main
    // window's constructor); on another thread before that: nullptr with a
    // critical log line.
    static QProgressIndicatorCtl *instance();
    // Destroys the controller. For tests, between cases.
    static void resetInstance();

    // Keeps the spinner (it must implement BusyIndicatorView) and hides it.
    // Main thread only. False when the object is no spinner.
    bool attachIndicator(QObject *indicator);
    // The attached spinner (the main window sets its look through it);
    // nullptr before one was attached or once it is gone.
    QObject *indicator() const { return m_indicator.data(); }
    bool isAttached() const { return m_attached; }
    bool isRunning() const { return m_running; }

    // Any thread: ask for a start with a time limit in milliseconds, and
    // for a stop.
    void startIndicator(int delayTime);
    void stopIndicator();

signals:
    void sigStartIndicator(int delayTime);
    void sigStopIndicator();

public slots:
    // When attached: shows and animates the spinner and starts the time
    // limit.
    void slotStartIndicator(int delayTime);
    // When attached: stops and hides the spinner and the time limit.
    void slotStopIndicator();
    // The time limit ran out: a stop, when still running.
    void loopTimeout();

private:
    QProgressIndicatorCtl();
    BusyIndicatorView *view() const;

    QPointer<QObject> m_indicator;
    bool m_attached = false;
    bool m_running = false;
    QTimer m_timer;
};
