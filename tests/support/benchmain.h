#pragma once

// Entry point of the benchmark executables (not tests: ./dev bench runs
// them). Like a test they run in a private data root with the resources
// loaded; debug and info messages are dropped and the rest goes to standard
// error, so the timings stand alone on standard output.
//
//     int runBenchmark() { ...; return ok ? 0 : 1; }
//     TESSEL_BENCH_MAIN(runBenchmark)

#include "testenvironment.h"

#include "resources/tesselresources.h"

#include <QCoreApplication>

#include <cstdio>

inline void benchMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

#define TESSEL_BENCH_MAIN(function)                                    \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        TestEnvironment environment;                                   \
        QCoreApplication app(argc, argv);                              \
        initTesselResources();                                         \
        qInstallMessageHandler(benchMessageHandler);                   \
        return function();                                             \
    }

// The same for benchmarks of widgets: a QApplication, offscreen unless the
// caller chose a platform. The benchmark's file includes <QApplication>.
#define TESSEL_WIDGET_BENCH_MAIN(function)                             \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        TestEnvironment environment;                                   \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                   \
        QApplication app(argc, argv);                                  \
        initTesselResources();                                         \
        qInstallMessageHandler(benchMessageHandler);                   \
        return function();                                             \
    }
