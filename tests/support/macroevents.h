#pragma once

#include "config/records.h"

// Macro events for tests, with the fields a recorded macro gives them: a key
// or mouse-button event ("ValueType" 3, "State" 1 pressed, 0 released) and a
// relative cursor move ("ValueType" 6).
namespace MacroEvents {

inline MacroItem keyEvent(int virtualKey, int state, int timeLapse)
{
    MacroItem item;
    item.valueType = 3;
    item.keyValue = virtualKey;
    item.state = state;
    item.timeLapse = timeLapse;
    return item;
}

inline MacroItem moveEvent(int x, int y, int timeLapse)
{
    MacroItem item;
    item.valueType = 6;
    item.x = x;
    item.y = y;
    item.timeLapse = timeLapse;
    return item;
}

} // namespace MacroEvents
