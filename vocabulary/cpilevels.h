#pragma once

// Per-model CPI functions: number of levels, the one-step and two-step
// scales with rounding to them, and the bound of one byte of the device's
// CPI record. They read the model table's columns; a number that names no
// model has five levels, the scales 200..5000 (step 100) and 250..4000, and
// the bound 4. The default values of the levels are factory values
// (config/factorydefaults.h).
//
// The CPI level lists themselves travel as QList<DWORD> values and
// QList<BOOL> enabled flags (common/windowstypes.h), entry i for level i + 1.

// Number of CPI levels of the model: 7 or 5.
int getMaxDPIGear(int mouseType);

// Range and step of the one-step scale of the model.
void getOneStepCPIRange(int mouseType, int &minimum, int &maximum, int &step);

// Range of the two-step scale: lowStep below threshold, highStep from it up.
void getTwoStepCPIRange(int mouseType, int &minimum, int &maximum, int &lowStep, int &highStep,
                        int &threshold);

// Bound of one byte of the device's CPI record: 3 for type 12, else 4.
int getDPIStructLimit(int mouseType);

// The value clamped to [minimum, maximum] and rounded to a multiple of the
// step (exactly half a step rounds down).
int roundToOneStep(int value, int minimum, int maximum, int step);

// The value clamped to [minimum, maximum] and rounded to lowStep below the
// threshold and to highStep from the threshold up.
int roundToTwoSteps(int value, int threshold, int minimum, int maximum, int lowStep, int highStep);
