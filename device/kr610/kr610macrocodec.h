#pragma once

#include "config/oldformats.h"
#include "config/records.h"

#include <QList>

#include <optional>

// Macros of the KR610 line in their device form: a repeat count and a list
// of two-byte items.
//
//   d + 128s, u   key or mouse-button event: HID usage u, delay d (1 to 127),
//                 s = 1 for a press
//   00 01, h l    after a key item: its delay grows by 100 x (256h + l)
//   00 02, x n    cursor move by x and -n (both signed bytes)
//   00 03, h l    after a move: its delay is 256h + l
//   00 00         end of the macro
//
// The functions are pure.
namespace Kr610 {

enum MacroItemCode : quint8 {
    ItemEnd = 0x00,
    ItemDelayHundreds = 0x01,
    ItemMove = 0x02,
    ItemMoveDelay = 0x03,
};
inline constexpr quint8 kPressedBit = 0x80;
inline constexpr int kMaxShortDelay = 127;
inline constexpr int kDelayHundred = 100;
inline constexpr int kMinMove = -128;
inline constexpr int kMaxMove = 127;

// The items of a macro's events, the end item included. Nothing when an
// event does not fit the device form: a key without a HID usage, a move
// outside -128..127, a delay beyond what the items can carry.
std::optional<QList<GunShootMacroItem>> macroItemsOfEvents(const MacroCommonStruct &macro);
// The device form of a macro: its repeat count and items. Nothing when the
// events do not fit, or the repeat count is outside 0..65535.
std::optional<GunShootMacro> deviceMacroOf(const MacroCommonStruct &macro);

// Replaces the macro's events, repeat count and IgnoreDelayTime with those of
// a device macro (IgnoreDelayTime 2, every delay 0, when every delay read is
// 1). False, and the macro unchanged, when the device macro has no items.
bool applyDeviceMacro(const GunShootMacro &device, MacroCommonStruct &macro);

} // namespace Kr610
