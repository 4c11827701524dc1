#pragma once

// Keys inside button assignments and macros are Windows virtual-key codes;
// the mice speak HID keyboard usages. This header holds the one table
// between the two that every model line uses, the display names of the keys
// and the default key table of the KR610 line's device structure. All tables
// are constant; any thread may read them.

#include "config/records.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>

// One pair of the usage table.
struct HidUsagePair
{
    quint8 usage;
    quint8 virtualKey;
};

// One entry of the key-name table.
struct KeyName
{
    quint8 virtualKey;
    const char *name;
};

inline constexpr std::size_t kHidUsagePairCount = 107;
inline constexpr std::size_t kKeyNameCount = 107;

// The usage table in search order. Enter (0x0D) has two usages, the main
// Enter key (0x28) first, then the keypad Enter (0x58). The mouse buttons
// left, right and middle are carried as the usages 0xF0, 0xF1 and 0xF2.
const std::array<HidUsagePair, kHidUsagePairCount> &hidUsageTable();

// The HID usage of a virtual-key code: the first pair with that code; 0 when
// the key has no usage (such a key cannot be sent to a mouse and callers
// refuse it).
int vkToHidUsage(int virtualKey);
// The same lookup under the name the K516 and KR610 lines use.
inline int vkCodeToHidUsage(int virtualKey) { return vkToHidUsage(virtualKey); }

// The keyboard usage a button assigned a key with modifier bits (1 Ctrl,
// 2 Shift, 4 Alt, 8 Win) presses: the key's usage, or 0 for the modifiers
// alone (key 0 with at least one modifier bit), which the mice take as a
// keyboard record with usage 0. Nothing when no mouse can press it: a key
// without a usage, neither key nor modifier, or bits outside the four.
std::optional<quint8> keyAssignmentUsage(int virtualKey, int modifiers);

// Whether every key event of a macro (value type 3) names a key that has a
// usage; the device encoders refuse a macro otherwise rather than send a key
// the mouse cannot press.
bool macroKeysHaveUsages(const QList<MacroItem> &events);

// The virtual-key code of a HID usage: the first pair with that usage; 0 when
// none.
int hidUsageToVKCode(int usage);

// The key-name table in search order.
const std::array<KeyName, kKeyNameCount> &keyNameTable();

// The display name of a virtual-key code ("A", "F1", "Page Up", "L_Shift",
// "Left Button" ...). Empty for 0 and for a code without a name (the latter
// writes a debug line "VKCodeTransToString" with the code).
QString VKCodeTransToString(int virtualKey);

// Sixteen device key records of four bytes each, as the KR610 line's device
// structure holds them.
inline constexpr std::size_t kKeyTable16Size = 16 * 4;
using KeyTable16 = std::array<quint8, kKeyTable16Size>;
// The factory key tables are in config/factorydefaults.h.
