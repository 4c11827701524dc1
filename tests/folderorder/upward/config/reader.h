#pragma once
// A configuration-store header that reaches up into the device layer.
#include "vocabulary/mousetype.h"
#include "device/dcdatahandle.h"
