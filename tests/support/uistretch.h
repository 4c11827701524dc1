#pragma once

// The longest stretch the UI thread spends without returning to its event
// loop's wait, for benchmarks of what a user would feel as a stutter.
//
// Every piece of UI-thread work runs inside an outermost QApplication::notify
// (input, paints, timers, queued calls); deliveries on other threads are not
// counted. Deliveries that follow one another with less than kJoinGapNs
// between them belong to one turn of the loop and count as one stretch. A
// nested event loop (a modal dialog's exec) that waits ends the stretch too:
// the deliveries it runs start new ones. Work a benchmark does itself outside
// the event loop is not seen: trigger actions through events (QTest clicks, a
// queued call) and let the loop run them.
//
//     int run() { auto *app = StretchMeasuringApplication::instance(); ...
//                 app->resetLargestStretch(); <click>; <wait>;
//                 std::printf("... %.1f ms", app->largestStretchMs()); }
//     TESSEL_STRETCH_BENCH_MAIN(run)

#include "benchmain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

class StretchMeasuringApplication : public QApplication
{
public:
    StretchMeasuringApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
        m_clock.start();
        // A nested loop about to wait ends the stretch running around it.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    if (m_depth > 0 && m_open)
                        endStretch();
                });
    }

    static StretchMeasuringApplication *instance()
    {
        return static_cast<StretchMeasuringApplication *>(QCoreApplication::instance());
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Worker threads deliver their events through here too.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (!m_open) {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_lastEnd < 0 || now - m_lastEnd > kJoinGapNs)
                m_stretchStart = now;
            m_open = true;
        }
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0 && m_open)
            endStretch();
        return result;
    }

    void resetLargestStretch()
    {
        m_largest = 0;
        m_lastEnd = -1;
    }

    double largestStretchMs() const { return double(m_largest) / 1e6; }
    // The time the stretch running now has lasted so far (0 outside one):
    // for the work before a modal dialog shows.
    double currentStretchMs() const
    {
        return m_open ? double(m_clock.nsecsElapsed() - m_stretchStart) / 1e6 : 0.0;
    }
    // Leaves the stretch running now out of the largest (a modal dialog's
    // own first show, up to its loop's first wait).
    void exemptCurrentStretch() { m_exempt = m_open; }

private:
    static constexpr qint64 kJoinGapNs = 1000000;

    void endStretch()
    {
        m_lastEnd = m_clock.nsecsElapsed();
        if (!m_exempt)
            m_largest = qMax(m_largest, m_lastEnd - m_stretchStart);
        m_open = false;
        m_exempt = false;
    }

    QElapsedTimer m_clock;
    int m_depth = 0;
    bool m_open = false;
    bool m_exempt = false;
    qint64 m_stretchStart = 0;
    qint64 m_lastEnd = -1;
    qint64 m_largest = 0;
};

// TESSEL_WIDGET_BENCH_MAIN with the measuring application.
#define TESSEL_STRETCH_BENCH_MAIN(function)                            \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        TestEnvironment environment;                                   \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                   \
        StretchMeasuringApplication app(argc, argv);                   \
        initTesselResources();                                         \
        qInstallMessageHandler(benchMessageHandler);                   \
        return function();                                             \
    }
