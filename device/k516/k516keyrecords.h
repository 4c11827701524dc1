#pragma once

#include "device/k516/k516settingsblock.h"

#include <QMap>
#include <QtGlobal>

#include <array>
#include <optional>

// The button key records of the K516 line and the key matrix they are
// exchanged as. A device key record is five bytes inside the settings block
// (function code, then arguments only some codes use; all zero is the
// mouse's own default for the button). The key matrix is sixteen four-byte
// entries in the common button-record shape (kind, then three bytes), of
// which ten slots are exchanged with the mouse.
namespace K516 {

using DeviceKeyRecord = std::array<quint8, kKeyRecordLength>;
using MatrixEntry = std::array<quint8, 4>;
inline constexpr int kKeyMatrixLength = 64;
using KeyMatrix = std::array<quint8, kKeyMatrixLength>;
// Macro id -> the key record that names the macro (F0 to F3 records).
using MacroRecordMap = QMap<quint8, DeviceKeyRecord>;

// Matrix kinds of this line.
enum MatrixKind : quint8 {
    MatrixKey = 0,           // modifier bits, HID usage
    MatrixMouseButton = 1,   // 0, F0 to F4
    MatrixConsumer = 3,      // 0, usage low, usage high
    MatrixWheel = 4,         // 0, 1 forward / 2 back
    MatrixFunction = 7,      // 0, 0 nothing / 1 / 2 / 3 / 4 with byte 3 = 5
    MatrixMacro = 9,         // 0, macro id
    MatrixFireKey = 10,      // F0 18 02
};

// Function codes of device key records.
inline constexpr quint8 kModifiedKeyCode = 0xFC;
inline constexpr quint8 kFirstMacroCode = 0xF0;
inline constexpr quint8 kLastMacroCode = 0xF3;
inline constexpr quint8 kMacroWhileHeldCode = 0xF0;
inline constexpr quint8 kMacroToggleCode = 0xF1;
inline constexpr quint8 kMacroRepeatCode = 0xF3;
inline constexpr DeviceKeyRecord kFireKeyRecord{0xB9, 0x02, 0x00, 0x00, 0x00};
// The key record of the fire-key repair.
inline constexpr int kFireKeyRecordIndex = 9;

// One exchanged matrix slot: the device key record it is kept in and the
// function code the slot has while that record is empty (-1: none).
struct KeySlot
{
    int matrixSlot;
    int recordIndex;
    int defaultCode;
};
inline constexpr int kKeySlotCount = kKeyRecordCount;
const std::array<KeySlot, kKeySlotCount> &keySlots();

DeviceKeyRecord keyRecordAt(const SettingsBlock &block, int recordIndex);
void setKeyRecordAt(SettingsBlock &block, int recordIndex, const DeviceKeyRecord &record);

// The matrix entry of a device key record. Nothing when the record's
// function code is unknown, or a modified key has modifier bits 0 or above
// 15; unknownCode tells the two apart.
std::optional<MatrixEntry> matrixEntryFromRecord(const DeviceKeyRecord &record,
                                                 bool *unknownCode = nullptr);

// How a macro assignment becomes a key record when the mouse holds none for
// its id: by the macro type, with the repeat count for repeated macros.
struct MacroKeySettings
{
    MacroRecordMap records;
    int macroType = 0;
    int repeatTimes = 1;
};

// The device key record of a matrix entry; an entry without one gives the
// empty record.
DeviceKeyRecord recordFromMatrixEntry(const MatrixEntry &entry, const MacroKeySettings &macros);

// The consumer-control matrix entry of a configuration's media key (46
// media player, 47 play/pause, 48 stop, 49 previous track, 50 next track,
// 51 volume down, 52 volume up, 53 mute); nothing for other codes. Every
// media key has a code of its own on this line.
std::optional<MatrixEntry> matrixEntryOfMediaKey(int mediaKey);
// The media key of a consumer-control matrix entry (by its usage low byte);
// 0 when it is none of them.
int mediaKeyOfMatrixEntry(const MatrixEntry &entry);

// The key matrix of a block: the ten slots translated, the others zero. An
// empty record reads as the slot's default; a record of unknown code reads
// as a zero slot (with a warning line).
KeyMatrix readKeyMatrix(const SettingsBlock &block);
// Replaces the ten key records by the translated slots of the matrix.
void applyKeyMatrix(SettingsBlock &block, const KeyMatrix &matrix, const MacroKeySettings &macros);

// The macro key records of a block by macro id (a later record replaces an
// earlier one with the same id).
MacroRecordMap collectMacroRecords(const SettingsBlock &block);

} // namespace K516
