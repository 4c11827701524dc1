#pragma once

#include "config/records.h"
#include "device/kr740/kr740memorymap.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The macro block of a receiver-and-cable mouse: the content of one macro
// slot (4096 bytes).
//
//   offset 0  length word L: 4 + 3 * entries (bytes, itself included)
//   offset 2  repeat word: 0xFFFE toggle, 0xFFFF while held, else the count
//   offset 4  entries of 3 bytes: a 16-bit word t and a byte c
//
// A key event is one entry: t = delay * 2 (+ 1 for a release), c = the HID
// usage of the key. A cursor move is two entries: (delay * 2, 0xF7), then
// three bytes with X and -Y as 12-bit two's-complement values: high nibbles
// of X and -Y, low byte of X, low byte of -Y. Every number is little-endian.
// Pure functions; any thread may call them.
namespace Kr740Macro {

inline constexpr int kBlockSize = Kr740Map::kMacroBlockSize;
inline constexpr int kHeaderSize = 4;
inline constexpr int kEntrySize = 3;
// Entries a block holds; a cursor move counts two.
inline constexpr int kMaxEntries = (kBlockSize - kHeaderSize) / kEntrySize; // 1364
// The longest delay t can carry (t = delay * 2 + 1 in 16 bits).
inline constexpr int kMaxDelayMs = 0x7FFF;
// The range of X and of -Y in a cursor move.
inline constexpr int kMinMove = -2048;
inline constexpr int kMaxMove = 2047;
inline constexpr quint8 kMoveMarker = 0xF7;
inline constexpr quint16 kRepeatToggle = 0xFFFE;
inline constexpr quint16 kRepeatWhileHeld = 0xFFFF;
// The largest repeat count that cannot be taken for one of the two above.
inline constexpr int kMaxRepeatCount = kRepeatToggle - 1;

// The block of a macro (kBlockSize bytes, zero past its length): key events
// ("ValueType" 3) and cursor moves ("ValueType" 6; a move of 0, 0 gives
// nothing) in order, every other event left out; delays are the events'
// time lapses, or 0 when the macro ignores delays. Nothing when the macro
// does not fit: more entries than a block holds, a delay outside 0 to 32767
// ms, X or -Y outside -2048 to 2047, a key without a HID usage, or a repeat
// count outside 0 to 65533. The reason is logged once as a warning.
std::optional<QByteArray> encodeMacroBlock(const MacroCommonStruct &macro);

// Replaces the macro's events and sets its type and repeat count from a
// block: (L - 4) / 3 entries, none when L is below 4; nothing is read past L
// or past the block. A move marker without the entry after it is ignored.
// The macro's other fields (name, path, ignore-delays flag) stay.
void decodeMacroBlock(const QByteArray &block, MacroCommonStruct &macro);

} // namespace Kr740Macro
