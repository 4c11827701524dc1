#pragma once

// The process-wide controller of the desktop's pointer speed and wheel
// scroll lines (common/desktoppointersettings.h). It is made on the main
// thread (init() at start, or instance() there on first use) and lives on
// it; the desktop's programs run on a worker thread of its own, one request
// at a time in the order they were made, so the user interface never waits
// for them.
//
// Reading: init() asks for both values at once; each answer arrives as
// sig_ParameterValue, and getParameter() gives the last value known. A value
// the desktop could not take earlier is kept in the program's settings
// (config/staterecords.h) and is what a read gives, marked as not applied;
// a desktop without the setting gives the kept value or the default.
//
// Writing: setParameter() emits sig_StartLoading and queues the write; the
// worker hands the value to the desktop when it can take it (then the kept
// value goes), else keeps it in the program's settings; the outcome comes
// back as sig_ParameterValue. The destructor lets every queued write finish
// (each program is bounded by its time-out), then ends the worker thread.
//
// Main thread only, but for the worker itself.

#include "common/desktoppointersettings.h"

#include <QMap>
#include <QObject>
#include <QThread>

#include <memory>

class SysParameterWorker;

class SysParameterControll : public QObject
{
    Q_OBJECT

public:
    // Creates the controller on the main thread with the desktop back-end
    // (the session's when none is given) and starts the first reads; later
    // calls return it. nullptr, with a critical log line, off the main
    // thread.
    static SysParameterControll *init(std::unique_ptr<DesktopPointerSettings> desktop = {});
    // The controller; created with the session's back-end when missing and
    // called on the main thread.
    static SysParameterControll *instance();
    // Destroys the controller (its queued writes finish first). Tests.
    static void resetInstance();

    ~SysParameterControll() override;

    // The last value known of the kind, without waiting: true and the value
    // once the first read or a write answered; false (value untouched)
    // before, and for any other kind.
    bool getParameter(int kind, int &value) const;
    // Whether the last value known of the kind is only kept in the program's
    // settings (the desktop does not have it). False before it is known.
    bool isKeptOnlyInProgram(int kind) const;
    // Queues a write of the value; values off the kind's scale and other
    // kinds are ignored.
    void setParameter(int kind, int value);
    // Queues a fresh read of both kinds.
    void readParameters();
    // Whether requests are still queued or running.
    bool isBusy() const { return m_pending > 0; }

signals:
    // At the start of every write.
    void sig_StartLoading();
    // A read or write answered: the kind's value and whether the desktop
    // has it (false: kept in the program's settings).
    void sig_ParameterValue(int kind, int value, bool applied);

private slots:
    void onAnswer(int kind, int value, bool applied);

private:
    explicit SysParameterControll(std::unique_ptr<DesktopPointerSettings> desktop);

    struct Known
    {
        int value;
        bool applied;
    };

    QThread m_thread;
    SysParameterWorker *m_worker = nullptr;
    QMap<int, Known> m_known;
    int m_pending = 0;
};
