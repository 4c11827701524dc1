#pragma once

// The rules of the CPI level rows, apart from the widgets: which value a
// row shows for a value read from the mouse, which value it takes when the
// user ticks it, and whether the levels still have one enabled. Pure; any
// thread.

#include "common/windowstypes.h"

#include <QList>

// The value a row shows for a value from the mouse: 0 means "no value", so
// the row keeps its current value, or the fallback when the current one lies
// outside the range; any other value is clamped to the range (not rounded
// to the scale).
int cpiValueToShow(int value, int current, int minimum, int maximum, int fallback);

// The value of a level the user ticks: its current value when it lies in
// the range, else the fallback clamped to the range.
int cpiValueWhenTicked(int current, int minimum, int maximum, int fallback);

// Whether any of the flags is set: the levels may only be sent while one is.
bool anyLevelEnabled(const QList<BOOL> &flags);
