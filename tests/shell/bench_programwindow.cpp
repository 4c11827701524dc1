// Times the real program as a new process on a virtual X display: from its
// start to the first shown window (a fresh data root each time), and the
// processor time the running window takes while idle with the presence
// poller enumerating once a second. Prints the figures; asserts nothing.

#include "programwatch.h"

#include "benchmain.h"
#include "builtprograms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kColdStarts = 5;
constexpr int kIdleSeconds = 20;

// utime + stime of a process in clock ticks; -1 when unreadable.
qint64 processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which ends with the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

void endProgram(QProcess &program)
{
    program.terminate();
    if (!program.waitForFinished(15000))
        program.kill();
}

// Starts the program in a fresh data root and answers the milliseconds to
// its first shown window (-1 when it showed none). The program keeps running.
qint64 coldStart(const XvfbSession &display, QProcess &program, const QString &root,
                 const QByteArray &settings)
{
    const QProcessEnvironment environment = display.programEnvironment(root);
    if (!settings.isEmpty()) {
        QDir().mkpath(root + QStringLiteral("/data/system"));
        QFile file(root + QStringLiteral("/data/system/settings.ini"));
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
    program.setProcessEnvironment(environment);
    QElapsedTimer since;
    since.start();
    program.start(builtProgram(TESSEL_MAIN_PROGRAM), QStringList());
    if (!program.waitForStarted(5000))
        return -1;
    return waitForNoDevicePage(display, program, since);
}

int run()
{
    XvfbSession display;
    QString error;
    if (!display.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QList<qint64> starts;
    for (int run = 0; run < kColdStarts; ++run) {
        QTemporaryDir root;
        QProcess program;
        starts << coldStart(display, program, root.path(), QByteArray());
        endProgram(program);
    }
    std::sort(starts.begin(), starts.end());
    std::printf("cold start to the first shown window, %d fresh data roots: min %lld ms, median %lld ms, "
                "max %lld ms\n",
                kColdStarts, starts.first(), starts.at(kColdStarts / 2), starts.last());

    QTemporaryDir root;
    QProcess program;
    if (coldStart(display, program, root.path(), "[Device]\nVendorId=0x1A2B\n") < 0) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    QThread::sleep(2); // the overlay's first turn and the start's own work
    const qint64 before = processorTicks(program.processId());
    QThread::sleep(kIdleSeconds);
    const qint64 after = processorTicks(program.processId());
    const double ticksPerSecond = double(::sysconf(_SC_CLK_TCK));
    const double percent = 100.0 * double(after - before) / ticksPerSecond / kIdleSeconds;
    std::printf("idle processor time of the shown window with the 1 s poller, %d s: %.2f %% of a core\n",
                kIdleSeconds, percent);
    endProgram(program);
    return 0;
}

} // namespace

TESSEL_BENCH_MAIN(run)
