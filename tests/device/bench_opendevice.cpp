// Times the opening of a K516-line mouse (a KR64 on the device double)
// through the device worker on its own thread, with the real waits: from
// the start of slot_OpenDevice to sig_OpenDeviceResult. Beside each time it
// prints the sum of the waits the protocol prescribes on that path, as the
// code asked the clock for them, and the time spent beyond them.

#include "facaderig.h"
#include "benchmain.h"
#include "countingsystemclock.h"

#include "config/mouseconfigcontrol.h"
#include "config/mousekeystate.h"
#include "config/records.h"
#include "config/templates.h"
#include "vocabulary/modeltable.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "resources/tesselresources.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct OpenTiming
{
    double milliseconds = 0;
    qint64 waitsMs = 0;
    bool opened = false;
};

} // namespace

int runBenchmark()
{
    if (!installTemplates() || !MouseConfigControl::init()) {
        std::fprintf(stderr, "cannot set up the data root\n");
        return 1;
    }

    constexpr int kType = 7; // KR64
    constexpr int kRuns = 5;
    const quint16 productId = findModelByType(kType)->cableProductId;

    FakeHidBus bus;
    K516Double mouse(bus, K516Double::Identity{FacadeRig::kVendor, kType, 0x0210, {}, {}});
    CountingSystemClock clock;
    FacadeRig rig(clock);

    QList<OpenTiming> timings;
    for (int run = 0; run < kRuns; ++run) {
        OpenTiming timing;
        QElapsedTimer timer;
        clock.reset();
        rig.run([&](DCDataHandle &facade) {
            const QMetaObject::Connection done = QObject::connect(
                &facade, &DCDataHandle::sig_OpenDeviceResult, &facade, [&](bool result) {
                    timing.milliseconds = double(timer.nsecsElapsed()) / 1e6;
                    timing.waitsMs = clock.total();
                    timing.opened = result;
                });
            timer.start();
            facade.slot_OpenDevice(productId, FacadeRig::kVendor);
            QObject::disconnect(done);
        });
        if (run == 0) {
            QStringList waits;
            for (int wait : clock.waits())
                waits << QString::number(wait);
            std::printf("waits on the open path (ms): %s\n", qPrintable(waits.join(QLatin1Char(' '))));
        }
        timings << timing;
    }

    std::printf("%-28s %12s %12s %10s\n", "open of a KR64", "measured", "prescribed", "beyond");
    bool allOpened = true;
    double worst = 0;
    for (int run = 0; run < timings.size(); ++run) {
        const OpenTiming &t = timings.at(run);
        const double beyond = t.waitsMs > 0 ? (t.milliseconds / double(t.waitsMs) - 1.0) * 100.0 : 0;
        worst = std::max(worst, beyond);
        allOpened = allOpened && t.opened;
        std::printf("%-28s %9.1f ms %9lld ms %9.2f %%%s\n",
                    run == 0 ? "first open (fresh data root)" : "open again", t.milliseconds,
                    static_cast<long long>(t.waitsMs), beyond, t.opened ? "" : "   NOT OPENED");
    }
    std::printf("worst time beyond the prescribed waits: %.2f %% (aim < 5 %%)%s\n", worst,
                worst < 5.0 ? "" : "   ABOVE AIM");
    return allOpened ? 0 : 1;
}

TESSEL_BENCH_MAIN(runBenchmark)
