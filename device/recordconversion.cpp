/*
 * Adapts a configuration record to another model through a fixed sequence of steps, one per
 * feature, each comparing what the source and target models hold. Buttons, wheel zone, screen
 * values, yaQiang and light modes are adjusted first. Then the CPI values are rounded to the
 * target's grid, the last levels may be moved down, and the levels in use are recounted. The CPI
 * order matters: every source level is rounded before moveLastLevelsDown copies values, and the
 * count runs last so it sees the moved flags.
 */
#include "device/recordconversion.h"

#include "vocabulary/logging.h"

#include "vocabulary/cpilevels.h"
#include "vocabulary/mousetype.h"
#include "config/factorydefaults.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modelpredicates.h"

#include <QDebug>

#include <algorithm>

namespace {

constexpr quint8 kLightModeColorIntrigue = 5;
constexpr quint8 kLightModeLightCircle = 4;
constexpr quint8 kScreenShowCpi = 1;
constexpr quint8 kScreenBrightness = 100;
constexpr quint8 kScreenNumber = 7;

void convertButtons(MouseCommonStruct &record, int source, int target)
{
    // Buttons that both models list keep their function. Every other index from 1 to kButtonCount,
    // including indices neither model lists, is reset to the target's factory key.
    const QList<int> shared = getIntersectionKeyEnumList(getKeyEnumListByMouseType(target),
                                                         getKeyEnumListByMouseType(source));
    for (int button = 1; button <= MouseButtonParameterStruct::kButtonCount; ++button) {
        if (!shared.contains(button))
            record.buttons.keys[size_t(button - 1)] = makeMouseKeyRecord(button, target);
    }
}

void convertWheelZone(MouseCommonStruct &record, int source, int target)
{
    const bool sourceHasWheelZone = isK516LineOrKR740Line(source);
    const bool targetHasWheelZone = isK516LineOrKR740Line(target);
    // Only a change in having a wheel zone matters. Leaving a model with a zone gives the target's
    // factory zone; moving to one gives an all-zero zone. Pairs of the same kind keep the zone.
    if (sourceHasWheelZone && !targetHasWheelZone)
        record.wheelLight = factoryWheelZone(target);
    else if (!sourceHasWheelZone && targetHasWheelZone)
        record.wheelLight = makeLightZone(0, 0, 0, 0, 0, 0);
}

void convertScreen(MouseCommonStruct &record, int source, int target)
{
    const bool sourceHasScreen = isKR610KR740OrKR740Q(source);
    const bool targetHasScreen = isKR610KR740OrKR740Q(target);
    // A target that gains a screen is set to mode kScreenShowCpi. Brightness and number are reset
    // unless both models have a screen, so a pair of models without screens still gets them.
    if (!sourceHasScreen && targetHasScreen)
        record.oled.mode = kScreenShowCpi;
    if (!(sourceHasScreen && targetHasScreen)) {
        record.oled.brightness = kScreenBrightness;
        record.oled.number = kScreenNumber;
    }
}

void convertLightModes(MouseCommonStruct &record, int source, int target)
{
    // Acts only when moving from the K516/KR830 group to a model outside it. Mode 5 in the logo
    // and wheel zones then becomes mode 4.
    if (!isK516LineOrKR830Family(source) || isK516LineOrKR830Family(target))
        return;
    for (LightZoneStruct *zone : {&record.logoLight, &record.wheelLight}) {
        if (zone->mode == kLightModeColorIntrigue)
            zone->mode = kLightModeLightCircle;
    }
}

int roundToTarget(int value, int target)
{
    int minimum = 0;
    int maximum = 0;
    // Only the K516C rounds with two step sizes split at a threshold. Every other target rounds on
    // one step within its own range.
    if (target == K516C) {
        int lowStep = 0;
        int highStep = 0;
        int threshold = 0;
        getTwoStepCPIRange(target, minimum, maximum, lowStep, highStep, threshold);
        return roundToTwoSteps(value, threshold, minimum, maximum, lowStep, highStep);
    }
    int step = 0;
    getOneStepCPIRange(target, minimum, maximum, step);
    return roundToOneStep(value, minimum, maximum, step);
}

void convertCpiValues(MCDPIStruct &dpi, int source, int target)
{
    // Only the levels the source has are rounded, capped at kLevelCount; higher slots keep their
    // stored values.
    const int levels = std::min(getMaxDPIGear(source), MCDPIStruct::kLevelCount);
    for (int i = 0; i < levels; ++i) {
        // The stored word is read as signed 16-bit before rounding, e.g. 0xFFFF reaches
        // roundToTarget as -1.
        const int value = roundToTarget(qint16(dpi.values[size_t(i)]), target);
        dpi.values[size_t(i)] = quint16(value);
        qCDebug(lcDevice) << "valuePointer " << value;
    }
}

// Seven levels to five: when only the last two levels were in use they
// become the target's last two.
void moveLastLevelsDown(MCDPIStruct &dpi, int source, int target)
{
    const int sourceLevels = getMaxDPIGear(source);
    const int targetLevels = getMaxDPIGear(target);
    if (sourceLevels <= targetLevels || sourceLevels != MCDPIStruct::kLevelCount)
        return;
    const int inUse = int(std::count_if(dpi.enabled.begin(), dpi.enabled.end(),
                                        [](quint8 flag) { return flag != 0; }));
    // Applies only when exactly two flags are on and they are slots 5 and 6. E.g. flags
    // 0,0,0,0,0,1,1 become 0,0,0,1,1,0,0, and values 5 and 6 are copied into 3 and 4.
    if (inUse != 2 || dpi.enabled[5] == 0 || dpi.enabled[6] == 0)
        return;
    dpi.enabled[3] = 1;
    dpi.enabled[4] = 1;
    dpi.enabled[5] = 0;
    dpi.enabled[6] = 0;
    dpi.values[3] = dpi.values[5];
    dpi.values[4] = dpi.values[6];
}

void countLevelsInUse(MCDPIStruct &dpi, int target)
{
    const int targetLevels = std::min(getMaxDPIGear(target), MCDPIStruct::kLevelCount);
    const auto first = dpi.enabled.begin();
    // Only the target's first levels are checked. If none of them is on, level 0 is switched on so
    // that at least one level remains usable.
    if (std::none_of(first, first + targetLevels, [](quint8 flag) { return flag != 0; }))
        dpi.enabled[0] = 1;
    // The K516 and KR610 lines store the target's level count. Other lines store how many of the
    // target's levels are on, e.g. flags 1,0,1,1,0 give 3.
    if (isK516Line(target) || isKR610Line(target))
        dpi.number = quint8(targetLevels);
    else
        dpi.number = quint8(std::count_if(first, first + targetLevels,
                                          [](quint8 flag) { return flag != 0; }));
}

} // namespace

void convertRecordToMouseType(MouseCommonStruct &record, int targetMouseType)
{
    const int source = record.mouseType;
    const int target = targetMouseType;
    convertButtons(record, source, target);
    convertWheelZone(record, source, target);
    convertScreen(record, source, target);
    // The yaQiang block is cleared whenever the source is a K516-line model, whatever the target.
    if (isK516Line(source))
        record.yaQiang = YaQiangStruct{};
    convertLightModes(record, source, target);
    convertCpiValues(record.dpi, source, target);
    moveLastLevelsDown(record.dpi, source, target);
    countLevelsInUse(record.dpi, target);
}
