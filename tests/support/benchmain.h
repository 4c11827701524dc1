#pragma once

// Entry of the benchmark programs (./dev bench runs them; they are not
// tests): a private data root as in the tests, the resource bundle, and only
// warnings and errors on the console, so that the figures stay readable.

#include "testenvironment.h"

#include "resources/tesselresources.h"

#include <QCoreApplication>

#include <cstdio>

inline void benchMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Defines main() around a function int run() that does the measuring.
#define TESSEL_BENCH_MAIN(run)                                         \
    int main(int argc, char *argv[])                                   \
    {                                                                  \
        TestEnvironment environment;                                   \
        QCoreApplication app(argc, argv);                              \
        initTesselResources();                                         \
        qInstallMessageHandler(benchMessageHandler);                   \
        return run();                                                  \
    }
