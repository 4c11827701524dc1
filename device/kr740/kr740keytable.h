#pragma once

#include "device/kr740/kr740keyrecords.h"
#include "device/kr740/kr740memorymap.h"

#include <QtGlobal>

#include <array>
#include <optional>

// The key table of a receiver-and-cable mouse: eleven 4-byte key records at
// 0x200 of a profile, which button each record serves, and the factory
// record of each mouse function. The KR740 and KR740C share one layout, the
// KR160 family has its own order and its own side-button records. Pure
// functions over constant tables; any thread may call them.
namespace Kr740Keys {

enum class KeyLayout {
    Kr740, // KR740, KR740Q, KR740C
    Kr160, // KR160, KR160C, KR160Q
};

inline constexpr int kFirstButton = 1;
inline constexpr int kLastButton = Kr740Map::kKeyRecordCount; // buttons 1 to 11

using DeviceKeyTable = std::array<KeyRecord, Kr740Map::kKeyRecordCount>;
using KeyTableBytes = std::array<quint8, Kr740Map::kKeyTableSize>;

DeviceKeyTable keyTableOf(const KeyTableBytes &bytes);
KeyTableBytes keyTableBytes(const DeviceKeyTable &table);

// The button (1 to 11) that device record index (0 to 10) serves; 0 for an
// index outside the table.
int buttonOfRecord(KeyLayout layout, int index);
// The device record index of a button; nothing for a button outside 1 to 11.
std::optional<int> recordOfButton(KeyLayout layout, int button);
// The memory address (profile 0) of a button's key record; nothing for a
// button outside 1 to 11.
std::optional<DWORD> keyRecordAddress(KeyLayout layout, int button);

// The factory record of a mouse function (LeftKey ... SwitchMacroKey);
// 00 00 00 00 for a function without one. The two wheel buttons share
// FF FF FF FF; on the KR740 layout the right side buttons share the left
// ones' records, on the KR160 they press the keys of usages 0x1E and 0x20.
KeyRecord factoryRecordOfFunction(KeyLayout layout, int function);
// The mouse function a record stands for on a button; 0 when it stands for
// none. Records that serve two functions are told apart by the button.
int functionOfRecord(KeyLayout layout, const KeyRecord &record, int button);
// The factory table: each record the factory record of the button it serves.
DeviceKeyTable factoryKeyTable(KeyLayout layout);

// The device macro slot of a mouse-key number: the buttons 1 to 11 use
// single-macro slots (button 1 slot 10, button n slot n - 2), the pull-down
// macros 18 to 20 list slots 0 to 2. Nothing for any other number.
std::optional<int> macroSlotOfKey(int key);

} // namespace Kr740Keys
