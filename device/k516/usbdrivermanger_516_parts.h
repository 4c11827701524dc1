#pragma once

// What the source files of UsbDriverManger_516 share: the profile, tries and
// waits the manager uses, and small rules on button entries. Only those
// files include it.

#include "config/records.h"

namespace K516Manager {

// The line keeps one profile; the facade's profile argument is not used.
inline constexpr int kProfile = 1;
// Tries of a driver step before the operation fails, and the waits before a
// read try and after a write.
inline constexpr int kTries = 3;
inline constexpr int kReadDelayMs = 50;
inline constexpr int kWriteDelayMs = 100;
// Configuration ids from this one up are saved into; 0 is the template.
inline constexpr int kFirstConfiguration = 1;

// The KR64 and the K420 take every light mode with its own brightness and
// speed.
bool hasOwnLightTable(int mouseType);

// The entry a button number reaches: its own for 1 to 5 and 8 to 15 (the
// line has no buttons 6 and 7), the spare entry for any other number.
MouseKeyRecord *entryOf(MouseButtonParameterStruct &buttons, MouseKeyRecord &spare, int button);

} // namespace K516Manager
