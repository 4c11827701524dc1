/*
 * Answers the per-model CPI queries by looking the model up in the model table on each call and
 * copying out one capability column, and rounds raw values onto a scale the caller passes in.
 */
#include "vocabulary/cpilevels.h"

#include "vocabulary/modeltable.h"

namespace {

const ModelCapabilities &capabilitiesOf(int mouseType)
{
    return modelOrNone(mouseType).capabilities;
}

} // namespace

int getMaxDPIGear(int mouseType)
{
    return capabilitiesOf(mouseType).cpiLevels;
}

void getOneStepCPIRange(int mouseType, int &minimum, int &maximum, int &step)
{
    const OneStepCpiScale &scale = capabilitiesOf(mouseType).cpiOneStep;
    minimum = scale.minimum;
    maximum = scale.maximum;
    step = scale.step;
}

void getTwoStepCPIRange(int mouseType, int &minimum, int &maximum, int &lowStep, int &highStep,
                        int &threshold)
{
    const TwoStepCpiScale &scale = capabilitiesOf(mouseType).cpiTwoStep;
    minimum = scale.minimum;
    maximum = scale.maximum;
    lowStep = scale.lowStep;
    highStep = scale.highStep;
    threshold = scale.threshold;
}

int getDPIStructLimit(int mouseType)
{
    return capabilitiesOf(mouseType).cpiStructLimit;
}

int roundToOneStep(int value, int minimum, int maximum, int step)
{
    if (value <= minimum)
        return minimum;
    if (value >= maximum)
        return maximum;
    if (step <= 0) // no scale to round to
        return value;
    // The step multiples count from zero, not from minimum. With step 100, 250 gives remainder 50,
    // which is not above 50, so it becomes 200; 260 becomes 300.
    const int remainder = value % step;
    return value - remainder + (remainder > step / 2 ? step : 0);
}

int roundToTwoSteps(int value, int threshold, int minimum, int maximum, int lowStep, int highStep)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    // The step is chosen from the value, but the rounding below chooses from base. Base can lie
    // under the threshold when the threshold is not a multiple of highStep.
    const int step = value >= threshold ? highStep : lowStep;
    if (lowStep <= 0 || highStep <= 0) // no scale to round to
        return value;
    const int remainder = value % step;
    if (remainder == 0)
        return value;
    const int base = value - remainder;
    // With lowStep 50, highStep 100 and threshold 1000, 1230 has base 1200 and stays 1200. 980 has
    // base 950 and remainder 30, which is above 25, so it becomes 1000.
    if (base >= threshold)
        return remainder > highStep / 2 ? base + highStep : base;
    return remainder > lowStep / 2 ? base + lowStep : base;
}
