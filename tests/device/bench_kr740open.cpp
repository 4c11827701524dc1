// Times a KR740 through its receiver with the real waits, through the device
// worker on its own thread: the open (from slot_OpenDevice to
// sig_OpenDeviceResult) with a macro in every macro slot, and a CPI change
// (the median of several, with the fastest and slowest beside it). Beside
// each time it prints the sum of the waits the protocol prescribes on that
// path, as the code asked the clock for them, and the time beyond them.
//
// A CPI change prescribes only 70 ms of waits (seven transactions), so the
// save of the selected configuration file that every change ends with (read,
// atomic replace, flush to disk) is a visible part of it: the time of that
// save alone is printed as well.

#include "benchmain.h"
#include "countingsystemclock.h"
#include "facaderig.h"
#include "fakehidbus.h"
#include "kr740double.h"
#include "kr740testcodec.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace Kr740Test;

constexpr int kMacroKeyPresses = 50; // 100 entries, 304 bytes per slot
constexpr int kChangeRuns = 7;

struct Timing
{
    double milliseconds = 0;
    qint64 waitsMs = 0;
};

void fillEveryMacroSlot(Kr740MouseDouble &mouse)
{
    QList<MacroEvent> events;
    for (int i = 0; i < kMacroKeyPresses; ++i) {
        events << MacroEvent{MacroEvent::Key, true, 0x04 + i % 26, 10, 0, 0}
               << MacroEvent{MacroEvent::Key, false, 0x04 + i % 26, 10, 0, 0};
    }
    const QByteArray block = encodeMacroBlock(1, events);
    for (int slot = 0; slot < kMacroSlotCount; ++slot) {
        mouse.writeMemory(macroSlotAddress(slot, false), block);
        mouse.writeMemory(macroSlotAddress(slot, true), block);
    }
}

// Runs the request on the device thread and times it up to its end.
Timing timed(FacadeRig &rig, CountingSystemClock &clock,
             const std::function<void(DCDataHandle &)> &request)
{
    Timing timing;
    clock.reset();
    rig.run([&](DCDataHandle &facade) {
        QElapsedTimer timer;
        timer.start();
        request(facade);
        timing.milliseconds = double(timer.nsecsElapsed()) / 1e6;
        timing.waitsMs = clock.total();
    });
    return timing;
}

double beyond(const Timing &t)
{
    return t.waitsMs > 0 ? (t.milliseconds / double(t.waitsMs) - 1.0) * 100.0 : 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Two CPI lists taken in turn, so that every run changes the mouse.
void changeCpi(DCDataHandle &facade, int run)
{
    const QList<DWORD> values = run % 2 == 0
                                    ? QList<DWORD>{400, 800, 1600, 3200, 6400, 8000, 12000}
                                    : QList<DWORD>{800, 1600, 2400, 3200, 6400, 8000, 12000};
    facade.slot_setCPIListValueOnMouse(values, {1, 1, 1, 1, 1, 1, 0});
}

} // namespace

int runBenchmark()
{
    if (!installTemplates() || !MouseConfigControl::init()) {
        std::fprintf(stderr, "cannot set up the data root\n");
        return 1;
    }
    const quint16 receiverId = findModelByType(KR740)->receiverProductId;
    FakeHidBus bus;
    Kr740MouseDouble mouse(bus, Kr740MouseDouble::Identity{FacadeRig::kVendor, KR740});
    Kr740ReceiverDouble receiver(bus, Kr740ReceiverDouble::Identity{FacadeRig::kVendor, KR740},
                                 &mouse);
    fillEveryMacroSlot(mouse);
    CountingSystemClock clock;
    FacadeRig rig(clock);

    bool opened = false;
    QObject::connect(rig.facade, &DCDataHandle::sig_OpenDeviceResult, rig.facade,
                     [&](bool result) { opened = result; }, Qt::DirectConnection);
    auto open = [&](DCDataHandle &f) { f.slot_OpenDevice(receiverId, FacadeRig::kVendor); };

    QList<std::pair<const char *, Timing>> rows;
    rows.append({"first open (fresh data root)", timed(rig, clock, open)});
    const int id =
        MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, KR740);
    MouseConfigControl::instance()->setSelectConfigId(id);
    FacadeRig::deliver();
    rows.append({"open again", timed(rig, clock, open)});

    QList<Timing> changes;
    QList<double> changeTimes;
    for (int run = 0; run < kChangeRuns; ++run) {
        changes << timed(rig, clock, [run](DCDataHandle &f) { changeCpi(f, run); });
        changeTimes << changes.last().milliseconds;
    }
    Timing change = changes.first();
    change.milliseconds = median(changeTimes);
    rows.append({"one CPI change (median)", change});

    // The save that ends every change, alone: the selected configuration
    // read and written again as the manager writes it.
    QList<double> saveTimes;
    for (int run = 0; run < kChangeRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const MouseCommonStruct record = JsonHandle::getMouseCommonStructFromConfigFile(KR740, id);
        JsonHandle::createDefaultConfigFile(record, KR740, id);
        saveTimes << double(timer.nsecsElapsed()) / 1e6;
    }

    std::printf("%-32s %12s %12s %10s\n", "KR740 through the receiver", "measured", "prescribed",
                "beyond");
    double worst = 0;
    for (const auto &[name, t] : rows) {
        worst = std::max(worst, beyond(t));
        std::printf("%-32s %9.1f ms %9lld ms %9.2f %%\n", name, t.milliseconds,
                    static_cast<long long>(t.waitsMs), beyond(t));
    }
    std::printf("CPI changes: fastest %.1f ms, slowest %.1f ms; the configuration save alone: "
                "median %.1f ms (%.1f .. %.1f ms)\n",
                *std::min_element(changeTimes.begin(), changeTimes.end()),
                *std::max_element(changeTimes.begin(), changeTimes.end()), median(saveTimes),
                *std::min_element(saveTimes.begin(), saveTimes.end()),
                *std::max_element(saveTimes.begin(), saveTimes.end()));
    std::printf("worst time beyond the prescribed waits: %.2f %% (aim <= 5 %%)%s\n", worst,
                worst <= 5.0 ? "" : "   ABOVE AIM");
    const bool macrosRead = mouse.protocolErrors().isEmpty() && receiver.protocolErrors().isEmpty();
    return opened && macrosRead ? 0 : 1;
}

TESSEL_BENCH_MAIN(runBenchmark)
