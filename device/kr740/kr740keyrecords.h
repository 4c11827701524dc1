#pragma once

#include "device/zemkousbdriver.h"

#include <QtGlobal>

#include <optional>

// The 4-byte key records of the receiver-and-cable line's key table (byte 0
// the record type, byte 1 always 0, then the code bytes), and the conversion
// of keyboard keys and media keys into them. Keyboard keys go through the
// program's one virtual-key/usage table (config/keycodes.h), so a key written
// to the mouse reads back as the same key.
namespace Kr740Keys {

using KeyRecord = DeviceKeyRecord4;

enum RecordType : quint8 {
    TypeKey = 0x00,         // 00 00 usage 00
    TypeModifiedKey = 0x02, // 02 00 device-modifiers usage
    TypeMouseButton = 0x03, // 03 00 mask 00
    TypeMedia = 0x04,       // 04 00 usage-high usage-low (HID consumer usage)
    TypeMacro = 0x05,       // 05 00 slot 00
    TypeDisabled = 0x07,
    TypeCpi = 0x08,         // 08 00 05 00 up, 08 00 06 00 down
    TypeSpecial = 0x09,     // 09 00 01 00 DPI instant, 09 00 03 00 macro switch
};

// Mouse-button masks of TypeMouseButton records.
enum MouseButtonMask : quint8 {
    LeftButton = 0x01,
    RightButton = 0x02,
    MiddleButton = 0x04,
    BackButton = 0x08,
    ForwardButton = 0x10,
};

inline constexpr KeyRecord kNoFunction{0x00, 0x00, 0x00, 0x00};
inline constexpr KeyRecord kDisabled{TypeDisabled, 0x00, 0x00, 0x00};
inline constexpr KeyRecord kCpiUp{TypeCpi, 0x00, 0x05, 0x00};
inline constexpr KeyRecord kCpiDown{TypeCpi, 0x00, 0x06, 0x00};
inline constexpr KeyRecord kDpiInstant{TypeSpecial, 0x00, 0x01, 0x00};
inline constexpr KeyRecord kSwitchMacroKey{TypeSpecial, 0x00, 0x03, 0x00};
inline constexpr KeyRecord kFireKey{TypeMouseButton, 0x00, LeftButton, 0x01};
// The factory record of the two wheel buttons.
inline constexpr KeyRecord kWheelFactory{0xFF, 0xFF, 0xFF, 0xFF};

constexpr KeyRecord mouseButtonRecord(quint8 mask)
{
    return {TypeMouseButton, 0x00, mask, 0x00};
}

constexpr KeyRecord macroRecord(quint8 slot)
{
    return {TypeMacro, 0x00, slot, 0x00};
}

// The device's modifier bits from the program's (1 Ctrl, 2 Shift, 4 Alt,
// 8 Win) and back: bits 0 and 1 exchanged, the others kept.
quint8 swapModifierBits(quint8 modifiers);

// A HID keyboard usage with the program's modifier bits: 00 00 usage 00
// without modifiers, 02 00 device-modifiers usage with them (usage 0 with
// modifiers presses the modifiers alone).
KeyRecord keyRecordOfUsage(quint8 usage, quint8 modifiers);

// A keyboard key (Windows virtual-key code) with the program's modifier bits,
// as keyRecordOfUsage. Nothing for a key without a HID usage.
std::optional<KeyRecord> keyRecordOfKey(int virtualKey, quint8 modifiers);

struct KeyUsage
{
    quint8 usage = 0;
    quint8 modifiers = 0; // the program's modifier bits
};
// The usage and modifiers of a TypeKey or TypeModifiedKey record; nothing
// for another record.
std::optional<KeyUsage> usageOfKeyRecord(const KeyRecord &record);

struct KeyAssignment
{
    int virtualKey = 0;
    quint8 modifiers = 0; // the program's modifier bits
};
// The key of a TypeKey or TypeModifiedKey record; nothing for another record
// or a usage without a virtual-key code.
std::optional<KeyAssignment> keyOfKeyRecord(const KeyRecord &record);

// The record of a media key code (46 media player 0x0183, 47 play/pause
// 0x00CD, 48 stop 0x00B7, 49 previous track 0x00B6, 50 next track 0x00B5,
// 51 volume down 0x00EA, 52 volume up 0x00E9, 53 mute 0x00E2); kNoFunction
// for any other code.
KeyRecord mediaRecord(int mediaKey);
// The media key code of a TypeMedia record, by its usage low byte; 0 for
// another record or an unknown usage.
int mediaKeyOfRecord(const KeyRecord &record);

} // namespace Kr740Keys
