#pragma once

// The common measure of the device benchmarks: a path run once on the fake
// clock (its waits must equal the prescribed ones), then several times on
// the system clock, each run reported with how far it went beyond the
// prescribed waits. The path reports success and its real duration.

#include "common/deviceclock.h"
#include "fakedeviceclock.h"

#include <algorithm>
#include <cstdio>
#include <functional>

using BenchPath = std::function<bool(DeviceClock &clock, double &milliseconds)>;

// 0 when every run succeeded and the fake clock waited exactly the
// prescribed time; the worst share beyond the waits is printed, not judged.
inline int measureAgainstPrescribedWaits(const char *label, int prescribedMs, int realRuns,
                                         double aimPercent, const BenchPath &runPath)
{
    FakeDeviceClock fake;
    double ignored = 0;
    bool ok = runPath(fake, ignored);
    const bool sameWaits = fake.totalSleptMs() == prescribedMs;
    ok = ok && sameWaits;
    std::printf("fake clock: waits %lld ms, prescribed %d ms%s\n",
                static_cast<long long>(fake.totalSleptMs()), prescribedMs,
                sameWaits ? "" : "   WAITS DIFFER");

    double worst = 0;
    for (int attempt = 0; attempt < realRuns; ++attempt) {
        double milliseconds = 0;
        ok = runPath(DeviceClock::system(), milliseconds) && ok;
        const double above = (milliseconds / double(prescribedMs) - 1.0) * 100.0;
        worst = std::max(worst, above);
        std::printf("real clock: %s: %.1f ms, prescribed %d ms, %.2f %% above\n", label,
                    milliseconds, prescribedMs, above);
    }
    std::printf("worst %.2f %% above the prescribed waits (aim < %g %%)%s\n", worst, aimPercent,
                worst < aimPercent ? "" : "   ABOVE AIM");
    return ok ? 0 : 1;
}
