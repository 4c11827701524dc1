/*
 * Holds every model's factory values in one lookup table and builds records from it. valuesOf maps
 * a model number to its CPI array and wheel brightness, falling back to kNoModelValues.
 * factoryConfigRecord, getDefaultCPIValue and factoryWheelZone all read through it. The K516C
 * stage values and the two key tables are constants returned by reference.
 */
#include "config/factorydefaults.h"

#include "vocabulary/cpilevels.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"

#include <algorithm>

namespace {

using LevelDefaults = std::array<int, MCDPIStruct::kLevelCount>;

// Five-level models repeat their top level for levels 6 and 7, which the
// device record still holds.
constexpr LevelDefaults kKR610Defaults{800, 1000, 1500, 2000, 3000, 8000, 16000};
// Each array fills all seven slots, since getDefaultCPIValue indexes up to level 6 for every
// model.
constexpr LevelDefaults kKR830Defaults{400, 800, 1200, 1600, 2000, 2400, 3000};
constexpr LevelDefaults kK516LineDefaults{1000, 1500, 2000, 2500, 3000, 4000, 5000};
constexpr LevelDefaults kKR420Defaults{800, 1200, 1800, 3000, 6200, 6200, 6200};
constexpr LevelDefaults kKR420SDefaults{500, 800, 1600, 2000, 2500, 2500, 2500};
constexpr LevelDefaults kFiveLevelDefaults{1000, 1500, 2000, 3000, 5000, 5000, 5000};
// The K516C's levels on its two-step scale (250..4000).
constexpr LevelDefaults kK516CDefaults{500, 750, 1000, 1500, 2000, 3000, 4000};

// Wheel brightness for models whose row in kModelValues does not pick the dim value.
constexpr quint8 kWheelBrightness = 9;
constexpr quint8 kDimWheelBrightness = 4; // the KR830 family

// One model's factory values.
struct ModelFactoryValues
{
    int mouseType;
    // A reference to one of the namespace-scope arrays above, which live for the whole program, so
    // the table never dangles.
    const LevelDefaults &cpi;
    quint8 wheelBrightness;
};

// valuesOf searches this top to bottom, so a model number listed twice would only ever get its
// first row.
const ModelFactoryValues kModelValues[] = {
    {K516C, kK516CDefaults, kWheelBrightness},
    {K81S, kK516LineDefaults, kWheelBrightness},
    {K58S, kK516LineDefaults, kWheelBrightness},
    {K47S, kK516LineDefaults, kWheelBrightness},
    {K372, kK516LineDefaults, kWheelBrightness},
    {KR64, kK516LineDefaults, kWheelBrightness},
    {K420, kK516LineDefaults, kWheelBrightness},
    {KR420, kKR420Defaults, kWheelBrightness},
    {KR610, kKR610Defaults, kWheelBrightness},
    {KR740, kKR610Defaults, kWheelBrightness},
    {KR160, kFiveLevelDefaults, kWheelBrightness},
    {KR830, kKR830Defaults, kDimWheelBrightness},
    {KR420S, kKR420SDefaults, kWheelBrightness},
    {KR830S, kKR610Defaults, kDimWheelBrightness},
    {KR160C, kFiveLevelDefaults, kWheelBrightness},
    {KR160Q, kFiveLevelDefaults, kWheelBrightness},
    {KR740C, kFiveLevelDefaults, kWheelBrightness},
    {KR740Q, kFiveLevelDefaults, kWheelBrightness},
};

// A number that names no model.
const ModelFactoryValues kNoModelValues{MouseTypeNone, kFiveLevelDefaults, kWheelBrightness};

// A linear scan over at most 18 rows. A number missing from kModelValues, MouseTypeNone included,
// gets the five-level defaults and the normal wheel brightness.
const ModelFactoryValues &valuesOf(int mouseType)
{
    for (const ModelFactoryValues &values : kModelValues) {
        if (values.mouseType == mouseType)
            return values;
    }
    return kNoModelValues;
}

// The values every model shares.
constexpr quint8 kFactoryReportRate = Hz1000;
// The level the factory record starts on; it is stored in dpi.gear.
constexpr quint8 kFactoryCurrentLevel = 1;
constexpr OLEDStruct kFactoryScreen{ShowDPIValue, 100, 7};
constexpr YaQiangStruct kFactoryRecoil{0, 0};
constexpr quint8 kWheelSpeed = 5;
constexpr quint8 kWheelBlue = 255;

// Ten ascending stage values from 250 to 4000, the K516C's two-step scale.
constexpr std::array<quint16, kK516CStageCount> kK516CStageValues{
    250, 500, 750, 1000, 1250, 1500, 1750, 2000, 3000, 4000};

// Sixteen four-byte device key records, one per entry as labelled, copied verbatim into device
// structures.
constexpr KeyTable16 kDefaultKeyTable16 = {
    0x01, 0x00, 0xF0, 0x00, // 1
    0x01, 0x00, 0xF1, 0x00, // 2
    0x01, 0x00, 0xF2, 0x00, // 3
    0x0D, 0x00, 0x03, 0x00, // 4
    0x0E, 0x00, 0x03, 0x00, // 5
    0x07, 0x00, 0x01, 0x00, // 6
    0x07, 0x00, 0x02, 0x00, // 7
    0x0A, 0x10, 0xF0, 0x02, // 8
    0x0F, 0x00, 0x03, 0x00, // 9
    0x08, 0x00, 0x03, 0x00, // 10
    0x05, 0x00, 0x03, 0x00, // 11
    0x00, 0x00, 0x00, 0x00, // 12
    0x00, 0x00, 0x00, 0x00, // 13
    0x00, 0x00, 0x00, 0x00, // 14
    0x04, 0x00, 0x01, 0x00, // 15
    0x04, 0x00, 0x02, 0x00, // 16
};

// Same sixteen-record, four-byte layout as kDefaultKeyTable16, written without per-entry labels.
constexpr KeyTable16 kSecondBrandKeyTable = {
    0x01, 0x00, 0xF0, 0x00, 0x01, 0x00, 0xF1, 0x00, 0x01, 0x00, 0xF2, 0x00,
    0x01, 0x00, 0xF3, 0x00, 0x01, 0x00, 0xF4, 0x00, 0x07, 0x00, 0x01, 0x00,
    0x07, 0x00, 0x02, 0x00, 0x0A, 0xF0, 0x10, 0x02, 0x0F, 0x00, 0x03, 0x00,
    0x08, 0x00, 0x03, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x00,
    0x04, 0x00, 0x02, 0x00,
};

} // namespace

// Fields not set here keep MouseCommonStruct's own defaults, which is how the logo light gets its
// default zone.
MouseCommonStruct factoryConfigRecord(int mouseType)
{
    MouseCommonStruct record;
    record.reportRate = kFactoryReportRate;
    record.mouseType = quint8(mouseType);

    const int levelCount = getMaxDPIGear(mouseType);
    record.dpi.gear = kFactoryCurrentLevel;
    // With a count of 5, levels 0..4 are enabled and 5..6 are disabled. All seven values are still
    // filled from the model's defaults, so the disabled ones stay within range.
    record.dpi.number = quint8(levelCount);
    for (int level = 0; level < MCDPIStruct::kLevelCount; ++level) {
        record.dpi.values[size_t(level)] = quint16(getDefaultCPIValue(mouseType, level));
        record.dpi.enabled[size_t(level)] = level < levelCount ? 1 : 0;
    }

    // Buttons are numbered from 1 for makeMouseKeyRecord and stored 0-based, so button 1 goes to
    // keys[0].
    for (int button = 1; button <= MouseButtonParameterStruct::kButtonCount; ++button)
        record.buttons.keys[size_t(button - 1)] = makeMouseKeyRecord(button, mouseType);

    record.wheelLight = factoryWheelZone(mouseType);
    record.oled = kFactoryScreen;
    record.yaQiang = kFactoryRecoil;
    return record;
}

int getDefaultCPIValue(int mouseType, int level)
{
    const LevelDefaults &defaults = valuesOf(mouseType).cpi;
    // The level is clamped into the array: for the KR830 defaults, level 9 reads index 6 (3000)
    // and level -1 reads index 0 (400).
    return defaults[size_t(qBound(0, level, int(defaults.size()) - 1))];
}

LightZoneStruct factoryWheelZone(int mouseType)
{
    // The last three arguments 0, 0, 255 are the colour, giving the blue zone described in the
    // header.
    return makeLightZone(LightCircle, valuesOf(mouseType).wheelBrightness, kWheelSpeed, 0, 0,
                         kWheelBlue);
}

const std::array<quint16, kK516CStageCount> &k516cStageValues()
{
    // Returns the namespace constant itself, so the reference stays valid for the whole program.
    return kK516CStageValues;
}

const KeyTable16 &defaultKeyTable16()
{
    return kDefaultKeyTable16;
}

void initDefaultKeyTable16(KeyTable16 &table)
{
    // Overwrites all sixteen records of the caller's table; nothing of its old content survives.
    table = kDefaultKeyTable16;
}

const KeyTable16 &secondBrandFactoryKeyTable()
{
    return kSecondBrandKeyTable;
}
