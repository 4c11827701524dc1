#pragma once

// Records of the configuration formats of earlier versions: the raw device
// profile of a model line, stored byte by byte, and raw device macros. They
// are read when an old configuration is converted into the current form, and
// the KR610 line's old text files are turned into them first.

#include <QList>
#include <QtGlobal>

#include <array>
#include <cstddef>

// The 234-byte settings region of the KR610 line (mouse types 9, 10, 13, 14,
// 15) and the 128-byte profile of the receiver line (types 11, 12).
inline constexpr std::size_t kOldProfile234Size = 234;
inline constexpr std::size_t kOldProfile128Size = 128;
using OldProfile234 = std::array<quint8, kOldProfile234Size>;
using OldProfile128 = std::array<quint8, kOldProfile128Size>;

// The raw macro block of the receiver line: bytes 0-1 the macro size, 2-3 the
// repeat count (each low byte first), then three-byte events from byte 4.
inline constexpr std::size_t kOldMacroBufferSize = 4096;
inline constexpr std::size_t kOldMacroEventOffset = 4;
inline constexpr std::size_t kOldMacroMaxEvents = (kOldMacroBufferSize - kOldMacroEventOffset) / 3;
using OldMacroBuffer = std::array<quint8, kOldMacroBufferSize>;

// One step of a KR610-line device macro: two bytes. As a 16-bit item the
// first byte is the low byte.
struct GunShootMacroItem
{
    quint8 first = 0;
    quint8 second = 0;

    friend bool operator==(const GunShootMacroItem &a, const GunShootMacroItem &b)
    {
        return a.first == b.first && a.second == b.second;
    }
    friend bool operator!=(const GunShootMacroItem &a, const GunShootMacroItem &b)
    {
        return !(a == b);
    }
};

// A KR610-line device macro: repeat count (high byte first on the wire) and
// its steps in order.
struct GunShootMacro
{
    quint16 repeatTimes = 0;
    QList<GunShootMacroItem> items;

    friend bool operator==(const GunShootMacro &a, const GunShootMacro &b)
    {
        return a.repeatTimes == b.repeatTimes && a.items == b.items;
    }
    friend bool operator!=(const GunShootMacro &a, const GunShootMacro &b) { return !(a == b); }
};

// The factory profile of a model as earlier versions stored it. False (and
// the profile untouched) for a type without one: 234 bytes exist for types
// 9, 10, 13, 14 and 15, 128 bytes for types 11 and 12.
bool oldDefaultProfile234(int mouseType, OldProfile234 &profile);
bool oldDefaultProfile128(int mouseType, OldProfile128 &profile);

// The initial content of a device structure of the line, used for types
// without a factory profile: all zero but the default key table at offset 90
// (234 bytes), or all zero but the key and CPI defaults at bytes 16 to 59
// (128 bytes).
OldProfile234 initialOldProfile234();
OldProfile128 initialOldProfile128();
