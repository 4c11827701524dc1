// Times the KR610 line's manager on the KR610 double with the real waits:
// opening a KR610 whose sixteen macro indexes all hold a macro and reading
// everything, one setting (the report rate) and one screen-picture write
// with its read-back, configuration files included. Beside the time it
// prints the sum of the waits the protocol prescribes on that path and how
// far the time lies above it; the same path on a fake clock must ask for
// exactly those waits. Exits non-zero when the waits differ or a step fails.

#include "benchmain.h"
#include "benchwaits.h"

#include "common/deviceclock.h"
#include "config/factorydefaults.h"
#include "config/factorypictures.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "device/kr610/kr610buttons.h"
#include "device/kr610/usbdriver_610.h"
#include "device/kr610/usbdrivermanger_610.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr610double.h"
#include "testvalues.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kType = KR610;
constexpr int kRealRuns = 3;
constexpr double kAimPercent = 5.0;
constexpr int kSelected = 1;

// Sixteen macro reads wait before their status query; the setting, the
// picture and the profile that shows it wait before theirs; the picture
// write pauses before that profile. A status done at once adds no wait.
constexpr int kPrescribedMs = int(Kr610::kButtonSlotCount) * USBDriver_610::kMacroReadSettleMs
                              + 3 * USBDriver_610::kWriteSettleMs
                              + UsbDriverManger_610::kPictureSettleMs;

bool runPath(DeviceClock &clock, double &milliseconds)
{
    FakeHidBus bus;
    Kr610Double mouse(bus, Kr610Double::Identity(kTestVendorId, kType));
    for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots())
        mouse.setMacroBlock(slot.macroIndex,
                            Kr610Test::macroBlockOfPairs(1, {{0x94, 0x04}, {0x14, 0x04}, {0, 0}}));

    QElapsedTimer timer;
    timer.start();
    UsbDriverManger_610 manager(kType, clock);
    manager.SetUSBDriver(new USBDriver_610(clock));
    manager.SetVidPid(mouse.productId(), kTestVendorId);
    bool ok = manager.OpenDevice() && manager.ReadAllFromMouse();
    ok = ok && manager.SetReportRate(Hz500, 1);
    ok = ok && manager.writeImageToMouse(kType, QStringLiteral("0"), 0, 1);
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
    ok = ok && mouse.protocolErrors().isEmpty() && mouse.settings().rate == Hz500
         && mouse.countOf(Kr610Test::Request::ReadMacro) == int(Kr610::kButtonSlotCount)
         && manager.record().macroMap.value(Kr610::buttonSlots().back().button).events.size() == 2;
    if (!ok)
        std::fprintf(stderr, "a step failed or did not reach the mouse\n");
    return ok;
}

int run()
{
    if (!MouseConfigControl::init() || !installFactoryPictures()) {
        std::fprintf(stderr, "cannot set up the configuration controller or the pictures\n");
        return 1;
    }
    MouseConfigControl *control = MouseConfigControl::instance();
    control->setMouseType(kType);
    if (!JsonHandle::createDefaultConfigFile(factoryConfigRecord(kType), kType, kSelected)
        || !control->setSelectConfigId(kSelected)) {
        std::fprintf(stderr, "cannot store the selected configuration\n");
        return 1;
    }

    return measureAgainstPrescribedWaits("open and read with 16 macros, report rate, picture with read back", kPrescribedMs, kRealRuns,
                                         kAimPercent, runPath);
}

} // namespace

TESSEL_BENCH_MAIN(run)
