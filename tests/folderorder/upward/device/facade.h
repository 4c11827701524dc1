#pragma once
// A device header that includes below itself only.
#include "config/reader.h"
