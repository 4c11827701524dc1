// Times one report-rate change and one CPI change of a KR64 on the K516
// double, through the line's manager as the device worker calls it, with the
// real waits. Beside each time it prints the sum of the waits the line's
// protocol prescribes on that path and how far the time lies above it, and
// the HID transfers the mouse received beside the frames the protocol lists
// for the path. The same change on a fake clock must ask for exactly the
// prescribed waits. Exits non-zero when the waits or the transfers differ
// from the protocol, or a change did not reach the mouse.

#include "benchmain.h"
#include "testhelpers.h"
#include "testvalues.h"

#include "common/deviceclock.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/templates.h"
#include "device/k516/usbdriver_516.h"
#include "device/k516/usbdrivermanger_516.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "resources/tesselresources.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr quint16 kVendor = kTestVendorId;
constexpr int kType = KR64;
constexpr int kProfile = 1;
constexpr int kRealRuns = 3;
constexpr double kAimPercent = 5.0;

// The protocol's waits. Every step of a settings-block exchange waits
// 100 ms first: reading the block back waits before the request and before
// each of its two replies; writing the block waits before each half and
// before each half's reply. After a change of another setting the manager
// waits 100 ms, then sends the report rate again, which writes the block
// without reading it back.
constexpr int kBlockStepMs = 100;
constexpr int kReadBackMs = 3 * kBlockStepMs;
constexpr int kBlockWriteMs = 4 * kBlockStepMs;
constexpr int kRateResendWaitMs = 100;

const int kRateHz[] = {125, 250, 500, 1000};

// One settings change as the device worker asks the manager for it, what
// the protocol prescribes for it, and how to see it in the mouse.
struct SettingsPath
{
    const char *name;
    int prescribedWaitsMs;
    QList<K516Request> frames;
    std::function<bool(UsbDriverManger_516 &, int run)> change;
    std::function<bool(const K516Double &, int run)> reachedMouse;
};

int rateIndexOf(int run)
{
    return run % 2 == 0 ? 1 : 3;
}

QList<DWORD> cpiValuesOf(int run)
{
    return run % 2 == 0 ? QList<DWORD>{400, 800, 1600, 3200, 0, 0, 0}
                        : QList<DWORD>{800, 1600, 2400, 0, 0, 0, 0};
}

QList<BOOL> enablesOf(const QList<DWORD> &values)
{
    QList<BOOL> enables;
    for (DWORD value : values)
        enables << (value != 0 ? 1 : 0);
    return enables;
}

QList<SettingsPath> settingsPaths()
{
    using R = K516Request;
    SettingsPath rate{
        "report-rate change",
        // Read back, write.
        kReadBackMs + kBlockWriteMs,
        {R::BlockRead, R::BlockWrite, R::BlockWrite},
        [](UsbDriverManger_516 &manager, int run) {
            return manager.SetReportRate(rateIndexOf(run), kProfile);
        },
        [](const K516Double &mouse, int run) {
            return mouse.settings().reportRateHz == kRateHz[rateIndexOf(run)];
        }};
    SettingsPath cpi{
        "CPI change",
        // Read back, write the stages, wait, write the rate again.
        kReadBackMs + kBlockWriteMs + kRateResendWaitMs + kBlockWriteMs,
        {R::BlockRead, R::BlockWrite, R::BlockWrite, R::BlockWrite, R::BlockWrite},
        [](UsbDriverManger_516 &manager, int run) {
            const QList<DWORD> values = cpiValuesOf(run);
            return manager.SetCPIListValue(values, enablesOf(values), kProfile);
        },
        [](const K516Double &mouse, int run) {
            QList<int> expected;
            for (DWORD value : cpiValuesOf(run))
                if (value != 0)
                    expected << int(value);
            return mouse.settings().enabledCpi() == expected;
        }};
    return {rate, cpi};
}

// A KR64 on the double with its manager and driver made and opened as the
// device worker does, and everything read from it.
class K516Rig
{
public:
    explicit K516Rig(DeviceClock &clock)
        : mouse(bus, K516Double::Identity{kVendor, kType, 0x0215, {}, {}})
    {
        manager = std::make_unique<UsbDriverManger_516>(kType, clock);
        auto *driver = new USBDriver_516(clock);
        const QString text = getMouseTypeFolderName(kType);
        driver->SetWiredWirelessString(text, text);
        manager->SetUSBDriver(driver);
        manager->SetConnectionText(text);
        manager->SetVidPid(mouse.productId(), kVendor);
    }

    bool open() { return manager->OpenDevice() && manager->ReadAllFromMouse(); }

    void clearRecords()
    {
        mouse.clearRecords();
        bus.clearRecords();
    }

    QList<K516Request> frameKinds() const
    {
        QList<K516Request> kinds;
        for (const K516Frame &frame : mouse.receivedFrames())
            kinds << frame.kind;
        return kinds;
    }

    FakeHidBus bus;
    K516Double mouse;
    std::unique_ptr<UsbDriverManger_516> manager;
};

struct ChangeResult
{
    double milliseconds = 0;
    int transfers = 0;
    QList<K516Request> frames;
    bool ok = false;
};

// One change of the path on the rig, from the state every measured change
// starts in: the block-write count at 0, as both paths leave it.
ChangeResult runChange(K516Rig &rig, const SettingsPath &path, int run)
{
    ChangeResult result;
    if (USBDriver_516::blockWriteCounter() != 0) {
        std::fprintf(stderr, "%s: block-write count %d before the change, not 0\n", path.name,
                     USBDriver_516::blockWriteCounter());
        return result;
    }
    rig.clearRecords();
    QElapsedTimer timer;
    timer.start();
    const bool changed = path.change(*rig.manager, run);
    result.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    result.transfers = rig.bus.transfers(rig.mouse.path()).size();
    result.frames = rig.frameKinds();
    const QStringList errors = rig.mouse.protocolErrors();
    for (const QString &error : errors)
        std::fprintf(stderr, "%s: %s\n", path.name, qPrintable(error));
    result.ok = changed && errors.isEmpty() && path.reachedMouse(rig.mouse, run);
    if (!result.ok)
        std::fprintf(stderr, "%s: the change did not reach the mouse\n", path.name);
    return result;
}

// The frames of a change as the protocol must list them.
bool framesAsListed(const SettingsPath &path, const ChangeResult &result)
{
    return result.transfers == path.frames.size() && result.frames == path.frames;
}


// The waits each path asks a fake clock for must be the prescribed ones.
bool checkWaitsOnFakeClock(const QList<SettingsPath> &paths)
{
    FakeDeviceClock clock;
    K516Rig rig(clock);
    if (!rig.open()) {
        std::fprintf(stderr, "the KR64 double could not be opened (fake clock)\n");
        return false;
    }
    bool asPrescribed = true;
    std::printf("%-20s %12s %12s %10s %8s   waits asked for (ms)\n", "fake clock", "waits",
                "prescribed", "transfers", "listed");
    for (const SettingsPath &path : paths) {
        clock.clear();
        const ChangeResult result = runChange(rig, path, 0);
        const bool sameWaits = clock.totalSleptMs() == path.prescribedWaitsMs;
        const bool listed = framesAsListed(path, result);
        asPrescribed = asPrescribed && result.ok && sameWaits && listed;
        std::printf("%-20s %9lld ms %9d ms %10d %8d   %s%s%s\n", path.name,
                    static_cast<long long>(clock.totalSleptMs()), path.prescribedWaitsMs,
                    result.transfers, int(path.frames.size()), qPrintable(joined(clock.sleeps(), QLatin1Char(' '))),
                    sameWaits ? "" : "   WAITS DIFFER", listed ? "" : "   TRANSFERS DIFFER");
    }
    return asPrescribed;
}

} // namespace

int runBenchmark()
{
    if (!installTemplates() || !MouseConfigControl::init()) {
        std::fprintf(stderr, "cannot set up the data root\n");
        return 1;
    }
    MouseConfigControl *control = MouseConfigControl::instance();
    control->setMouseType(kType);
    control->selectDefaultConfig();
    const int selected = control->getSelectConfigId();
    if (selected < 1
        || MouseConfigControl::getConfigNameById(selected, kType)
               != MouseConfigControl::kDefaultConfigName) {
        std::fprintf(stderr, "the default configuration is not selected\n");
        return 1;
    }

    const QList<SettingsPath> paths = settingsPaths();
    bool ok = checkWaitsOnFakeClock(paths);
    std::printf("\n");

    K516Rig rig(DeviceClock::system());
    if (!rig.open()) {
        std::fprintf(stderr, "the KR64 double could not be opened\n");
        return 1;
    }
    std::printf("%-20s %12s %12s %10s %10s %8s\n", "real clock", "measured", "prescribed",
                "above", "transfers", "listed");
    for (const SettingsPath &path : paths) {
        double worst = 0;
        for (int run = 0; run < kRealRuns; ++run) {
            const ChangeResult result = runChange(rig, path, run);
            const double above =
                (result.milliseconds / double(path.prescribedWaitsMs) - 1.0) * 100.0;
            worst = std::max(worst, above);
            const bool listed = framesAsListed(path, result);
            ok = ok && result.ok && listed;
            std::printf("%-20s %9.1f ms %9d ms %8.2f %% %10d %8d%s\n", path.name,
                        result.milliseconds, path.prescribedWaitsMs, above, result.transfers,
                        int(path.frames.size()), listed ? "" : "   TRANSFERS DIFFER");
        }
        std::printf("%-20s worst %.2f %% above the prescribed waits (aim < %g %%)%s\n", path.name,
                    worst, kAimPercent, worst < kAimPercent ? "" : "   ABOVE AIM");
    }

    // The CPI changes sent the last rate again, and it was saved into the
    // selected configuration.
    const int lastRateIndex = rateIndexOf(kRealRuns - 1);
    if (rig.mouse.settings().reportRateHz != kRateHz[lastRateIndex]
        || JsonHandle::getReportRate(kType, selected) != lastRateIndex) {
        std::fprintf(stderr, "the last report rate is not in the mouse and the configuration\n");
        ok = false;
    }
    return ok ? 0 : 1;
}

TESSEL_BENCH_MAIN(runBenchmark)
