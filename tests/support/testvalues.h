#pragma once

// Values the tests share. Product ids come from the model table, so that
// they exist once in the program.

#include "vocabulary/modeltable.h"

#include <QtGlobal>

// The maker's vendor id of the test world (the installation setting is
// written with it where a test needs it).
inline constexpr quint16 kTestVendorId = 0x1A2B;

// The cable and receiver product ids of a model.
inline quint16 cableProductIdOf(int mouseType)
{
    return findModelByType(mouseType)->cableProductId;
}

inline quint16 receiverProductIdOf(int mouseType)
{
    return findModelByType(mouseType)->receiverProductId;
}
