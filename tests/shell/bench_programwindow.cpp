// Times the real program as a new process on a virtual X display: from its
// start to the first shown window (a fresh data root each time), split into
// the X server mapping the window and its first painted frame on the
// screen; the memory the program holds after its start; and the processor
// time the running window takes while idle with the presence poller
// enumerating once a second. Prints the figures; asserts nothing.

#include "programwatch.h"
#include "windowmapwatch.h"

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
constexpr int kSettleSeconds = 2;
constexpr int kWatchLimitMs = 20000;

// One start: milliseconds to the mapped window and to the first painted
// frame, -1 where it did not happen.
struct StartTimes
{
    qint64 mapped = -1;
    qint64 painted = -1;
};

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

// A line of /proc/PID/status or smaps_rollup ("VmRSS:   1234 kB") in kB;
// -1 when missing.
qint64 kilobytesOf(const QString &path, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void endProgram(QProcess &program)
{
    program.terminate();
    if (!program.waitForFinished(15000))
        program.kill();
}

// Watches a started program until its no-device page is painted: the map
// seen by the X server, the panel's colour on the screen (polled one pixel
// at a time, every millisecond).
StartTimes watchStart(const XvfbSession &display, WindowMapWatch *maps, const QProcess &program,
                      const QElapsedTimer &since)
{
    StartTimes times;
    const QPoint panel = noDevicePanelPoint(display.screenSize());
    while (since.elapsed() < kWatchLimitMs && program.state() != QProcess::NotRunning) {
        if (times.mapped < 0 && maps && maps->sawMapOf(programWindowRect(display.screenSize()).size()))
            times.mapped = since.elapsed();
        if (display.screenPixel(panel) == kNoDevicePanelColour) {
            times.painted = since.elapsed();
            break;
        }
        QThread::msleep(1);
    }
    if (times.mapped < 0 && maps && maps->sawMapOf(programWindowRect(display.screenSize()).size()))
        times.mapped = times.painted;
    return times;
}

// Starts the program in a fresh data root and watches it to its first
// painted frame. The program keeps running.
StartTimes coldStart(const XvfbSession &display, WindowMapWatch *maps, QProcess &program,
                     const QString &root, const QByteArray &settings)
{
    const QProcessEnvironment environment = display.programEnvironment(root);
    if (!settings.isEmpty()) {
        QDir().mkpath(root + QStringLiteral("/data/system"));
        QFile file(root + QStringLiteral("/data/system/settings.ini"));
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
    program.setProcessEnvironment(environment);
    if (maps)
        maps->clear();
    QElapsedTimer since;
    since.start();
    program.start(builtProgram(TESSEL_MAIN_PROGRAM), QStringList());
    if (!program.waitForStarted(5000))
        return StartTimes();
    return watchStart(display, maps, program, since);
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

void printSpread(const char *what, QList<qint64> values, const char *unit)
{
    std::sort(values.begin(), values.end());
    std::printf("%s, %d fresh data roots: min %lld %s, median %lld %s, max %lld %s\n", what,
                int(values.size()), values.first(), unit, median(values), unit, values.last(), unit);
}

int run()
{
    XvfbSession display;
    QString error;
    if (!display.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    WindowMapWatch mapWatch;
    WindowMapWatch *maps = mapWatch.open(display.display()) ? &mapWatch : nullptr;
    if (!maps)
        std::fprintf(stderr, "no X connection of its own: the map is not timed\n");
    QList<qint64> starts;
    QList<qint64> mapped;
    QList<qint64> paintedAfterMap;
    QList<qint64> residentKb;
    QList<qint64> proportionalKb;
    for (int run = 0; run < kColdStarts; ++run) {
        QTemporaryDir root;
        QProcess program;
        const StartTimes times = coldStart(display, maps, program, root.path(), QByteArray());
        starts << times.painted;
        if (times.mapped >= 0 && times.painted >= 0) {
            mapped << times.mapped;
            paintedAfterMap << times.painted - times.mapped;
        }
        QThread::sleep(kSettleSeconds);
        const QString process = QString::number(program.processId());
        residentKb << kilobytesOf(QStringLiteral("/proc/%1/status").arg(process), "VmRSS");
        proportionalKb << kilobytesOf(QStringLiteral("/proc/%1/smaps_rollup").arg(process), "Pss");
        endProgram(program);
    }
    printSpread("cold start to the first shown window (its first painted frame)", starts, "ms");
    if (!mapped.isEmpty()) {
        printSpread("  of which to the window mapped by the X server", mapped, "ms");
        printSpread("  and from the map to the first painted frame", paintedAfterMap, "ms");
    }
    printSpread("resident memory after start (VmRSS, 2 s after the first frame)", residentKb, "kB");
    printSpread("proportional memory after start (Pss)", proportionalKb, "kB");

    QTemporaryDir root;
    QProcess program;
    if (coldStart(display, nullptr, program, root.path(), "[Device]\nVendorId=0x1A2B\n").painted < 0) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    QThread::sleep(kSettleSeconds); // the overlay's first turn and the start's own work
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
