/*
 * Gives, per mouse type, the number of DPI levels, the CPI scales a level can take and the default
 * CPI of each level, and rounds a value onto a scale. A caller gets the minimum, maximum and steps
 * from getOneStepCPIRange or getTwoStepCPIRange and passes them to roundToOneStep or
 * roundToTwoSteps. Any mouse type not listed in a switch takes that switch's default branch.
 */
#include "common/cpilevels.h"

#include <QtGlobal>

#include <array>

namespace {

using LevelDefaults = std::array<int, 7>;

// Five-level models repeat their top level for levels 6 and 7, which the
// device record still holds.
constexpr LevelDefaults kKR610Defaults{800, 1000, 1500, 2000, 3000, 8000, 16000};
constexpr LevelDefaults kKR830Defaults{400, 800, 1200, 1600, 2000, 2400, 3000};
constexpr LevelDefaults kK516LineDefaults{1000, 1500, 2000, 2500, 3000, 4000, 5000};
constexpr LevelDefaults kKR420Defaults{800, 1200, 1800, 3000, 6200, 6200, 6200};
constexpr LevelDefaults kKR420SDefaults{500, 800, 1600, 2000, 2500, 2500, 2500};
constexpr LevelDefaults kFiveLevelDefaults{1000, 1500, 2000, 3000, 5000, 5000, 5000};
// The K516C's levels on its two-step scale (250..4000).
constexpr LevelDefaults kK516CDefaults{500, 750, 1000, 1500, 2000, 3000, 4000};

// Every table has seven entries, so any level index from 0 to 6 can be looked up, whatever
// getMaxDPIGear reports for the type.
const LevelDefaults &defaultsOf(int mouseType)
{
    switch (mouseType) {
    case 10: case 11: case 15:
        return kKR610Defaults;
    case 13:
        return kKR830Defaults;
    case 3: case 4: case 5: case 6: case 7: case 8:
        return kK516LineDefaults;
    case 9:
        return kKR420Defaults;
    case 14:
        return kKR420SDefaults;
    case 2:
        return kK516CDefaults;
    default: // 12, 16, 17, 18, 19 and every type without a table of its own
        return kFiveLevelDefaults;
    }
}

} // namespace

int getMaxDPIGear(int mouseType)
{
    switch (mouseType) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 10: case 11: case 13: case 15:
        return 7;
    default:
        return 5;
    }
}

void getOneStepCPIRange(int mouseType, int &minimum, int &maximum, int &step)
{
    switch (mouseType) {
    case 10: case 11: case 14: case 15:
        minimum = 50;
        maximum = 16000;
        step = 50;
        break;
    case 7: case 9: case 13:
        minimum = 200;
        maximum = 6200;
        step = 100;
        break;
    default:
        minimum = 200;
        maximum = 5000;
        step = 100;
        break;
    }
}

void getTwoStepCPIRange(int mouseType, int &minimum, int &maximum, int &lowStep, int &highStep,
                        int &threshold)
{
    switch (mouseType) {
    case 3: case 4: case 5: case 6: case 7: case 8:
        minimum = 1000;
        maximum = 5000;
        lowStep = 500;
        highStep = 1000;
        threshold = 3000;
        break;
    default:
        minimum = 250;
        maximum = 4000;
        lowStep = 250;
        highStep = 1000;
        threshold = 2000;
        break;
    }
}

int getDefaultCPIValue(int mouseType, int level)
{
    const LevelDefaults &defaults = defaultsOf(mouseType);
    // The level is a zero-based index clamped to the table: level 9 reads index 6 and level -1
    // reads index 0.
    return defaults[size_t(qBound(0, level, int(defaults.size()) - 1))];
}

int getDPIStructLimit(int mouseType)
{
    return mouseType == 12 ? 3 : 4;
}

int roundToOneStep(int value, int minimum, int maximum, int step)
{
    if (value <= minimum)
        return minimum;
    if (value >= maximum)
        return maximum;
    if (step <= 0) // no scale to round to
        return value;
    // A remainder above half a step rounds up; half a step or less rounds down. With step 100,
    // 1260 gives 1300 and 1250 gives 1200. The remainder is taken from zero, not from minimum.
    const int remainder = value % step;
    return value - remainder + (remainder > step / 2 ? step : 0);
}

int roundToTwoSteps(int value, int threshold, int minimum, int maximum, int lowStep, int highStep)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    const int step = value >= threshold ? highStep : lowStep;
    // This check comes before any modulo, since value % 0 is undefined.
    if (lowStep <= 0 || highStep <= 0) // no scale to round to
        return value;
    const int remainder = value % step;
    if (remainder == 0)
        return value;
    // With threshold 3000 and steps 500/1000, 3600 rounds to 4000 on the high scale. 2800 has base
    // 2500 and remainder 300, which is above 250, so it gives 3000.
    const int base = value - remainder;
    if (base >= threshold)
        return remainder > highStep / 2 ? base + highStep : base;
    return remainder > lowStep / 2 ? base + lowStep : base;
}
