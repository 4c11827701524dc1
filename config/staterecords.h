#pragma once

#include <optional>

// User choices that outlive a run without belonging to a configuration, in
// INI files of their own in the program folder: "OLEDStateRecord.ini" (key
// "OLEDState"), "NoLongerRemind.ini" (key "NotRemind") and
// "PointerSettings.ini" (keys "PointerSpeed" and "WheelScrollLines"). Each call opens the file, does its one access and closes it.
// Reading never creates a file; a write replaces the file atomically and
// returns false when it could not be written.

// The last chosen screen behaviour: 2 (APM) or 3 (custom picture) when one
// of them is stored, 1 (CPI) otherwise, a missing file included.
int getOLEDStateRecord();
bool setOLEDStateRecord(int code);

// Whether the user chose not to be reminded of new versions (stored 1).
bool isNoLongerRemind();
bool setNoLongerRemind();

// The pointer speed (kind 0) and wheel lines (kind 1) that the desktop
// could not take, kept for the next run; nothing when the desktop holds the
// value. Clearing a value that is not kept succeeds.
std::optional<int> getKeptPointerSetting(int kind);
bool setKeptPointerSetting(int kind, int value);
bool clearKeptPointerSetting(int kind);
