// Times the KR610 line's driver on the KR610 double with the real waits:
// opening, reading the profile and the macros at all sixteen indexes, one
// profile write and one picture write with its read-back, in the order a
// manager asks for them. Beside the time it prints the sum of the waits the
// protocol prescribes on that path and how far the time lies above it. The
// same path on a fake clock must ask for exactly the prescribed waits. Exits
// non-zero when the waits differ or a step fails.

#include "benchmain.h"
#include "benchwaits.h"

#include "common/deviceclock.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "device/kr610/kr610buttons.h"
#include "device/kr610/usbdriver_610.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr610double.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr quint16 kVendor = 0x1A2B;
constexpr int kType = KR610;
constexpr int kRealRuns = 3;
constexpr double kAimPercent = 5.0;

// Each macro read waits before its status query; each write waits before
// its first status query; a status done at once adds no wait.
constexpr int kPrescribedMs = int(Kr610::kButtonSlotCount) * USBDriver_610::kMacroReadSettleMs
                              + 2 * USBDriver_610::kWriteSettleMs;

bool runPath(DeviceClock &clock, double &milliseconds)
{
    FakeHidBus bus;
    Kr610Double mouse(bus, {kVendor, kType});
    for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots())
        mouse.setMacroBlock(slot.macroIndex,
                            Kr610Test::macroBlockOfPairs(1, {{0x94, 0x04}, {0x14, 0x04}}));
    QByteArray picture(Kr610Test::kBlockSize, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);

    QElapsedTimer timer;
    timer.start();
    USBDriver_610 driver(clock);
    driver.SetVidPid(mouse.productId(), kVendor);
    bool ok = driver.InitDevice();
    QByteArray profile;
    ok = ok && driver.GetProfileData(profile);
    for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots()) {
        GunShootMacro macro;
        ok = ok && driver.ReadOneMacro(slot.macroIndex, macro) && macro.items.size() == 2;
    }
    if (ok)
        profile[Kr610Test::Image::RegionStart + Kr610Test::Region::Rate] = 1;
    ok = ok && driver.SetProfileData(profile);
    QByteArray readBack;
    ok = ok && driver.WriteDataBlock(picture) && driver.ReadDataBlock(readBack) && readBack == picture;
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
    ok = ok && mouse.protocolErrors().isEmpty() && mouse.settings().rate == 1;
    if (!ok)
        std::fprintf(stderr, "a step failed or did not reach the mouse\n");
    return ok;
}

int run()
{
    if (!MouseConfigControl::init()) {
        std::fprintf(stderr, "cannot set up the configuration controller\n");
        return 1;
    }
    MouseConfigControl::instance()->setMouseType(kType);

    return measureAgainstPrescribedWaits("open, profile, 16 macros, profile write, picture write and read back", kPrescribedMs, kRealRuns,
                                         kAimPercent, runPath);
}

} // namespace

TESSEL_BENCH_MAIN(run)
