#pragma once

// Makes the objects of a model line from the model's row of the model table:
// the manager of its manager column and the driver of its driver column.
// Every model line opens through these functions; a line adds its classes
// here, in the two switches, when they become part of the program. The
// caller owns the results. Device thread (the objects live there).

#include "common/deviceclock.h"
#include "vocabulary/modeltable.h"

class USBDriverManger;
class ZemkoUSBDriver;

// The manager of the model, made for its mouse type; null when the model's
// manager class is not part of the program (yet), or for no model.
USBDriverManger *createManagerForModel(const ModelInfo &model, DeviceClock &clock);

// The driver of the model's protocol; null when the driver class is not part
// of the program (yet), or for no model.
ZemkoUSBDriver *createDriverForModel(const ModelInfo &model, DeviceClock &clock);

// The manager with its driver handed over (the manager owns it); null when
// either cannot be made.
USBDriverManger *createManagerWithDriver(const ModelInfo &model, DeviceClock &clock);
