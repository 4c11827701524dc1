/*
 * Pure helpers for the CPI rows and page; cpiValueToShow reuses cpiValueWhenTicked for a 0 value,
 * so both follow one in-range rule.
 */
#include "pages/cpilevelrules.h"

#include <algorithm>

int cpiValueToShow(int value, int current, int minimum, int maximum, int fallback)
{
    if (value == 0)
        return cpiValueWhenTicked(current, minimum, maximum, fallback);
    return std::clamp(value, minimum, maximum);
}

int cpiValueWhenTicked(int current, int minimum, int maximum, int fallback)
{
    // Range 50..16000 with fallback 800: current 20 gives 800; a fallback of 20 would give 50.
    return current >= minimum && current <= maximum ? current : std::clamp(fallback, minimum, maximum);
}

bool anyLevelEnabled(const QList<BOOL> &flags)
{
    return std::any_of(flags.cbegin(), flags.cend(), [](BOOL flag) { return flag != 0; });
}
