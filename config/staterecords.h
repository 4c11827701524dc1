#pragma once

// Two user choices that outlive a run without belonging to a configuration,
// each one integer in an INI file of its own in the program folder:
// "OLEDStateRecord.ini" (key "OLEDState") and "NoLongerRemind.ini" (key
// "NotRemind"). Each call opens the file, does its one access and closes it.
// Reading never creates a file; a write replaces the file atomically and
// returns false when it could not be written.

// The last chosen screen behaviour: 2 (APM) or 3 (custom picture) when one
// of them is stored, 1 (CPI) otherwise, a missing file included.
int getOLEDStateRecord();
bool setOLEDStateRecord(int code);

// Whether the user chose not to be reminded of new versions (stored 1).
bool isNoLongerRemind();
bool setNoLongerRemind();
