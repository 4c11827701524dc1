#pragma once

#include "config/records.h"

// Turns a configuration record made for one model (the record's own mouse
// type) into one the target model can use: buttons the target lacks get the
// target's factory function, the wheel zone, the screen values and the CPI
// levels are brought into what the target holds, and features only the
// source has are cleared. Everything else, the record's own mouse type
// included, passes unchanged. Pure; any thread.
//
// When the target has fewer CPI levels and only the source's last two levels
// were in use, these two move down to the target's last two. The number of
// levels in use is counted after that move, and at least the first level
// stays in use.
void convertRecordToMouseType(MouseCommonStruct &record, int targetMouseType);
