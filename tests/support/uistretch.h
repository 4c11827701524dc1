#pragma once

// The longest stretch the UI thread spends without returning to its event
// loop's wait, for benchmarks of what a user would feel as a stutter.
//
// Every piece of UI-thread work runs inside an outermost QApplication::notify
// (input, paints, timers, queued calls). Deliveries that follow one another
// with less than kJoinGapNs between them belong to one turn of the loop and
// count as one stretch. Work a benchmark does itself outside the event loop
// is not seen: trigger actions through events (QTest clicks, a queued call)
// and let the loop run them.
//
//     int run() { auto *app = StretchMeasuringApplication::instance(); ...
//                 app->resetLargestStretch(); <click>; <wait>;
//                 std::printf("... %.1f ms", app->largestStretchMs()); }
//     TESSEL_STRETCH_BENCH_MAIN(run)

#include "benchmain.h"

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
    }

    static StretchMeasuringApplication *instance()
    {
        return static_cast<StretchMeasuringApplication *>(QCoreApplication::instance());
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of other threads (network, workers) pass through here too;
        // only the UI thread's are measured.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (m_depth == 0) {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_lastEnd < 0 || now - m_lastEnd > kJoinGapNs)
                m_stretchStart = now;
        }
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0) {
            m_lastEnd = m_clock.nsecsElapsed();
            m_largest = qMax(m_largest, m_lastEnd - m_stretchStart);
        }
        return result;
    }

    void resetLargestStretch()
    {
        m_largest = 0;
        m_lastEnd = -1;
    }

    double largestStretchMs() const { return double(m_largest) / 1e6; }

private:
    static constexpr qint64 kJoinGapNs = 1000000;

    QElapsedTimer m_clock;
    int m_depth = 0;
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
