/*
 * Translates between the five-byte key records kept in the settings block and four-byte key matrix
 * entries. Reading walks the ten key slots, gives an empty or filler record the slot's default
 * code, and maps the function code to an entry by the code rows, then the modified-key, plain-key
 * and macro ranges; the entry lands at four bytes per matrix slot. Writing goes the other way: the
 * first writable code row matching the entry, else a keyboard or macro record, else the empty
 * record. Macro records prefer the records already collected from the block under the same macro
 * id.
 */
#include "device/k516/k516keyrecords.h"

#include "vocabulary/logging.h"

#include "vocabulary/enumtexts.h"

#include <QDebug>

#include <algorithm>

namespace K516 {
namespace {

// Each row is {matrix slot, record index, default code}. The record order differs from the slot
// order (slot 3 lives in record 8, slot 4 in record 3). The defaults are codes of code rows, so an
// empty record 3 reads as mouse button F3 through row 0xB4. Slot 7 has no default, so an empty
// record 9 leaves that slot zero.
constexpr std::array<KeySlot, kKeySlotCount> kKeySlots = {{
    {0, 0, 0xB0},
    {1, 1, 0xB1},
    {2, 2, 0xB2},
    {3, 8, 0xBB},
    {4, 3, 0xB4},
    {5, 4, 0xB3},
    {6, 7, 0xBC},
    {7, 9, -1},
    {14, 5, 0xB5},
    {15, 6, 0xB6},
}};

// Function codes with a fixed matrix entry. A record is read by its code
// alone; writing finds the row by the entry (see matchesForWriting) and
// writes the row's whole record. Read-only rows are written as empty records.
struct CodeRow
{
    // Returned whole when reading a record whose first byte equals record[0]; compared with the
    // entry by matchesForWriting when writing.
    MatrixEntry entry;
    DeviceKeyRecord record;
    // False rows are only read: their entries match no row on writing and fall through to the
    // empty record.
    bool writable;
};

// Reading matches on record[0] alone and every code here is distinct, all of them outside the
// plain-key range 0x01 to 0x8F. Writing matches MatrixFunction and MatrixConsumer rows on entry[2]
// only, so the function row with byte 3 = 5 also takes function 4 with any byte 3.
constexpr std::array<CodeRow, 24> kCodeRows = {{
    // Mouse buttons; note that F3 is B4 and F4 is B3.
    {{MatrixMouseButton, 0, 0xF0, 0}, {0xB0, 0, 0, 0, 0}, true},
    {{MatrixMouseButton, 0, 0xF1, 0}, {0xB1, 0, 0, 0, 0}, true},
    {{MatrixMouseButton, 0, 0xF2, 0}, {0xB2, 0, 0, 0, 0}, true},
    {{MatrixMouseButton, 0, 0xF4, 0}, {0xB3, 0, 0, 0, 0}, true},
    {{MatrixMouseButton, 0, 0xF3, 0}, {0xB4, 0, 0, 0, 0}, true},
    {{MatrixWheel, 0, 1, 0}, {0xB5, 0, 0, 0, 0}, true},
    {{MatrixWheel, 0, 2, 0}, {0xB6, 0, 0, 0, 0}, true},
    {{MatrixFireKey, 0xF0, 0x18, 0x02}, kFireKeyRecord, true},
    {{MatrixFunction, 0, 3, 0}, {0xBB, 0, 0, 0, 0}, false},
    {{MatrixFunction, 0, 2, 0}, {0xBC, 0, 0, 0, 0}, false},
    {{MatrixFunction, 0, 0, 0}, {0xBF, 0, 0, 0, 0}, true},
    {{MatrixFunction, 0, 4, 5}, {0xC2, 0x00, 0x04, 0x04, 0x00}, true},
    // Consumer controls: volume up, volume down, mute, play/pause, stop,
    // previous track, next track, media player.
    {{MatrixConsumer, 0, 0xE9, 0}, {0x90, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0xEA, 0}, {0x91, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0xE2, 0}, {0x92, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0xCD, 0}, {0x93, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0xB7, 0}, {0x94, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0xB6, 0}, {0x95, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0xB5, 0}, {0x96, 0, 0, 0, 0}, true},
    {{MatrixConsumer, 0, 0x83, 1}, {0xA0, 0, 0, 0, 0}, true},
    // Shortcuts with codes of their own: Win + R, Win + D, Win + L, Ctrl + F.
    {{MatrixKey, 8, 0x15, 0}, {0x98, 0, 0, 0, 0}, true},
    {{MatrixKey, 8, 0x07, 0}, {0x9A, 0, 0, 0, 0}, true},
    {{MatrixKey, 8, 0x0F, 0}, {0x9D, 0, 0, 0, 0}, true},
    {{MatrixKey, 1, 0x09, 0}, {0xA5, 0, 0, 0, 0}, true},
}};

// Modified keys the mouse keeps under another modifier and usage: the
// matrix's Ctrl + minus, Ctrl + equals and Ctrl + W are written as Ctrl +
// keypad minus, Ctrl + keypad plus and Alt + F4, and read back as given.
struct CrossedKey
{
    quint8 matrixModifiers;
    quint8 matrixUsage;
    quint8 deviceModifiers;
    quint8 deviceUsage;
};

// The write side replaces the matrix pair by the device pair and the read side does the reverse.
// For example, matrix Ctrl + W (1, 0x1A) becomes the record FC 04 3D, and FC 04 3D reads back as
// MatrixKey 1 0x1A.
constexpr std::array<CrossedKey, 3> kCrossedKeys = {{
    {1, 0x2D, 1, 0x56},
    {1, 0x2E, 1, 0x57},
    {1, 0x1A, 4, 0x3D},
}};

// Media keys of a configuration and their consumer usages.
struct MediaKeyUsage
{
    int mediaKey;
    quint8 usageLow;
    quint8 usageHigh;
};

// The usage low bytes are distinct, so mediaKeyOfMatrixEntry can look up by byte 2 alone. Each
// entry built from this table matches a consumer code row on writing, for example volume up E9
// becomes record 0x90.
constexpr std::array<MediaKeyUsage, 8> kMediaKeyUsages = {{
    {MediaKeyPlayer, 0x83, 0x01},
    {MediaKeyPlayPause, 0xCD, 0x00},
    {MediaKeyStop, 0xB7, 0x00},
    {MediaKeyPrevious, 0xB6, 0x00},
    {MediaKeyNext, 0xB5, 0x00},
    {MediaKeyVolumeDown, 0xEA, 0x00},
    {MediaKeyVolumeUp, 0xE9, 0x00},
    {MediaKeyMute, 0xE2, 0x00},
}};

// Codes 0x01 to this value read as an unmodified key whose HID usage is the code itself.
constexpr quint8 kLastPlainKeyCode = 0x8F;
constexpr quint8 kMaxModifiers = 15;
constexpr DeviceKeyRecord kEmptyRecord{};
// What some mice keep in record 0 instead of an empty record.
constexpr std::array<quint8, 4> kLeftButtonFiller{0xF4, 0x01, 0x02, 0x03};

// Only the first four bytes are checked, so a record whose fifth byte alone is set still counts as
// empty.
bool isEmptyRecord(const DeviceKeyRecord &record)
{
    return std::all_of(record.begin(), record.begin() + 4, [](quint8 b) { return b == 0; });
}

// F2 counts as a macro code here even though macroRecord never writes it.
bool isMacroCode(quint8 code)
{
    return code >= kFirstMacroCode && code <= kLastMacroCode;
}

// Whether a writable code row stands for the entry. Wheel steps 0 and 4 are
// written like the functions of the same code.
bool matchesForWriting(const CodeRow &row, const MatrixEntry &entry)
{
    if (!row.writable)
        return false;
    quint8 kind = entry[0];
    // Wheel step 0 thus writes the 0xBF record of function 0, and step 4 writes the 0xC2 record of
    // function 4.
    if (kind == MatrixWheel && (entry[2] == 0 || entry[2] == 4))
        kind = MatrixFunction;
    if (row.entry[0] != kind)
        return false;
    // Keys must agree on modifiers and usage, the fire key on all four bytes, and every other kind
    // on byte 2 only.
    switch (kind) {
    case MatrixKey:
        return row.entry[1] == entry[1] && row.entry[2] == entry[2];
    case MatrixFireKey:
        return row.entry == entry;
    default:
        return row.entry[2] == entry[2];
    }
}

DeviceKeyRecord keyboardKeyRecord(quint8 modifiers, quint8 usage)
{
    // An unmodified key is written with its usage as the function code.
    if (modifiers == 0)
        return {usage, 0, 0, 0, 0};
    if (modifiers > kMaxModifiers)
        return kEmptyRecord;
    // Crossed keys are checked before the generic FC record, so Ctrl + minus is written as FC 01
    // 56 instead of FC 01 2D.
    for (const CrossedKey &key : kCrossedKeys) {
        if (key.matrixModifiers == modifiers && key.matrixUsage == usage)
            return {kModifiedKeyCode, key.deviceModifiers, key.deviceUsage, 0, 0};
    }
    return {kModifiedKeyCode, modifiers, usage, 0, 0};
}

std::optional<MatrixEntry> modifiedKeyEntry(quint8 modifiers, quint8 usage)
{
    // Gives nothing for modifier bits 0 or above 15. matrixEntryFromRecord has already cleared
    // unknownCode, so the caller sees such a record as known but untranslatable.
    if (modifiers == 0 || modifiers > kMaxModifiers)
        return std::nullopt;
    for (const CrossedKey &key : kCrossedKeys) {
        if (key.deviceModifiers == modifiers && key.deviceUsage == usage)
            return MatrixEntry{MatrixKey, key.matrixModifiers, key.matrixUsage, 0};
    }
    return MatrixEntry{MatrixKey, modifiers, usage, 0};
}

DeviceKeyRecord macroRecord(quint8 id, const MacroKeySettings &macros)
{
    // A record the block already holds for this id wins, so its argument bytes survive a write
    // unchanged.
    const auto found = macros.records.constFind(id);
    if (found != macros.records.constEnd())
        return found.value();
    switch (macros.macroType) {
    case MacroTypeWhileHeld:
        return {kMacroWhileHeldCode, id, 0, 0, 0};
    case MacroTypeToggle:
        return {kMacroToggleCode, id, 0, 0, 0};
    default:
        // Any type other than while-held or toggle is written as a repeated macro, with the count
        // big-endian in bytes 2 and 3. For example, a repeatTimes of 300 gives 01 2C.
        return {kMacroRepeatCode, id, quint8((macros.repeatTimes >> 8) & 0xFF),
                quint8(macros.repeatTimes & 0xFF), 0};
    }
}

int recordOffset(int recordIndex)
{
    // Record k starts at 71 + 5k, so record 9 occupies bytes 116 to 120. recordIndex must be 0 to
    // 9 to stay inside the block.
    return ByteFirstKeyRecord + kKeyRecordLength * recordIndex;
}

} // namespace

const std::array<KeySlot, kKeySlotCount> &keySlots()
{
    return kKeySlots;
}

DeviceKeyRecord keyRecordAt(const SettingsBlock &block, int recordIndex)
{
    DeviceKeyRecord record;
    const auto first = block.begin() + recordOffset(recordIndex);
    std::copy(first, first + kKeyRecordLength, record.begin());
    return record;
}

void setKeyRecordAt(SettingsBlock &block, int recordIndex, const DeviceKeyRecord &record)
{
    std::copy(record.begin(), record.end(), block.begin() + recordOffset(recordIndex));
}

std::optional<MatrixEntry> matrixEntryFromRecord(const DeviceKeyRecord &record, bool *unknownCode)
{
    // Cleared first, so the flag is false on every path except the final one.
    if (unknownCode)
        *unknownCode = false;
    const quint8 code = record[0];
    // Code rows are checked first, which keeps codes such as 0x90 from falling into any range test
    // below.
    for (const CodeRow &row : kCodeRows) {
        if (row.record[0] == code)
            return row.entry;
    }
    if (code == kModifiedKeyCode)
        return modifiedKeyEntry(record[1], record[2]);
    if (code >= 0x01 && code <= kLastPlainKeyCode)
        return MatrixEntry{MatrixKey, 0, code, 0};
    if (isMacroCode(code))
        return MatrixEntry{MatrixMacro, 0, record[1], 0};
    if (unknownCode)
        *unknownCode = true;
    return std::nullopt;
}

DeviceKeyRecord recordFromMatrixEntry(const MatrixEntry &entry, const MacroKeySettings &macros)
{
    // Code rows take precedence, so MatrixKey 8 0x15 is written as 0x98 rather than FC 08 15.
    for (const CodeRow &row : kCodeRows) {
        if (matchesForWriting(row, entry))
            return row.record;
    }
    switch (entry[0]) {
    case MatrixKey:
        return keyboardKeyRecord(entry[1], entry[2]);
    case MatrixMacro:
        return macroRecord(entry[2], macros);
    default:
        return kEmptyRecord;
    }
}

std::optional<MatrixEntry> matrixEntryOfMediaKey(int mediaKey)
{
    for (const MediaKeyUsage &media : kMediaKeyUsages) {
        if (media.mediaKey == mediaKey)
            return MatrixEntry{MatrixConsumer, 0, media.usageLow, media.usageHigh};
    }
    return std::nullopt;
}

int mediaKeyOfMatrixEntry(const MatrixEntry &entry)
{
    if (entry[0] != MatrixConsumer)
        return 0;
    for (const MediaKeyUsage &media : kMediaKeyUsages) {
        if (media.usageLow == entry[2])
            return media.mediaKey;
    }
    return 0;
}

KeyMatrix readKeyMatrix(const SettingsBlock &block)
{
    // Zero-initialised, so matrix slots 8 to 13 and any slot left untranslated stay zero.
    KeyMatrix matrix{};
    for (const KeySlot &slot : kKeySlots) {
        DeviceKeyRecord record = keyRecordAt(block, slot.recordIndex);
        // Only matrix slot 0 (record 0) is tested for the filler, by its first four bytes.
        const bool filler = slot.matrixSlot == 0
                            && std::equal(kLeftButtonFiller.begin(), kLeftButtonFiller.end(),
                                          record.begin());
        if (isEmptyRecord(record) || filler) {
            if (slot.defaultCode < 0)
                continue;
            record = {quint8(slot.defaultCode), 0, 0, 0, 0};
        }
        bool unknownCode = false;
        const std::optional<MatrixEntry> entry = matrixEntryFromRecord(record, &unknownCode);
        // An untranslatable record leaves the slot zero. The warning is logged only for an unknown
        // code, not for a modified key with bad modifier bits.
        if (!entry) {
            if (unknownCode)
                qCDebug(lcDevice) << "[Warning] kr64TransferKR81S default";
            continue;
        }
        // Slot 15 occupies bytes 60 to 63, the end of the 64-byte matrix.
        std::copy(entry->begin(), entry->end(), matrix.begin() + 4 * slot.matrixSlot);
    }
    return matrix;
}

void applyKeyMatrix(SettingsBlock &block, const KeyMatrix &matrix, const MacroKeySettings &macros)
{
    // Every one of the ten records is overwritten, with the empty record where an entry has none.
    // Matrix slots 8 to 13 are never read.
    for (const KeySlot &slot : kKeySlots) {
        MatrixEntry entry;
        const auto first = matrix.begin() + 4 * slot.matrixSlot;
        std::copy(first, first + 4, entry.begin());
        setKeyRecordAt(block, slot.recordIndex, recordFromMatrixEntry(entry, macros));
    }
}

MacroRecordMap collectMacroRecords(const SettingsBlock &block)
{
    MacroRecordMap records;
    // Scans records in index order and keys each macro record by its byte 1. QMap::insert replaces
    // an existing key, so the highest index wins for a repeated id.
    for (int index = 0; index < kKeyRecordCount; ++index) {
        const DeviceKeyRecord record = keyRecordAt(block, index);
        if (isMacroCode(record[0]))
            records.insert(record[1], record);
    }
    return records;
}

} // namespace K516
