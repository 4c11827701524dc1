#pragma once

// Timing of a benchmark's repeated work: the median and best of a number of
// runs, the objects deleted later going between two runs as they would
// between two user actions, and one report line with the aim when there is
// one.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct BenchTiming
{
    double median = 0; // ms
    double best = 0;   // ms
};

inline BenchTiming timeRuns(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// aimMs 0: no aim to compare with.
inline void reportTiming(const char *what, const BenchTiming &timing, double aimMs)
{
    std::printf("%-58s median %8.2f ms   best %8.2f ms", what, timing.median, timing.best);
    if (aimMs > 0)
        std::printf("   (aim < %g ms)%s", aimMs, timing.median < aimMs ? "" : "   SLOWER THAN AIM");
    std::printf("\n");
}
