#include "config/factorydefaults.h"

#include "common/cpilevels.h"
#include "device/enumtexts.h"

namespace {

// The values every model shares.
struct SharedFactoryValues
{
    quint8 reportRate;
    quint8 currentLevel;
    OLEDStruct screen;
    YaQiangStruct recoil;
};

const SharedFactoryValues kShared{
    3,                                  // 1000 Hz
    1,                                  // first CPI level
    OLEDStruct{1, 100, 7},              // show the CPI value
    YaQiangStruct{0, 0},
};

} // namespace

MouseCommonStruct factoryConfigRecord(int mouseType)
{
    MouseCommonStruct record;
    record.reportRate = kShared.reportRate;
    record.mouseType = quint8(mouseType);

    const int levelCount = getMaxDPIGear(mouseType);
    record.dpi.gear = kShared.currentLevel;
    record.dpi.number = quint8(levelCount);
    for (int level = 0; level < MCDPIStruct::kLevelCount; ++level) {
        record.dpi.values[size_t(level)] = quint16(getDefaultCPIValue(mouseType, level));
        record.dpi.enabled[size_t(level)] = level < levelCount ? 1 : 0;
    }

    for (int button = 1; button <= MouseButtonParameterStruct::kButtonCount; ++button)
        record.buttons.keys[size_t(button - 1)] = makeMouseKeyRecord(button, mouseType);

    record.wheelLight = factoryWheelZone(mouseType);
    record.oled = kShared.screen;
    record.yaQiang = kShared.recoil;
    return record;
}
