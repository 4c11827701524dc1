/*
 * Test-side codec for the K516 mouse line: it turns a manager configuration (MouseCommonStruct)
 * into the 128-byte settings block and decodes a block back into readable Settings, button entries
 * and matrix entries. Button numbers, matrix slots and device key records are tied together by
 * kSlots, and every button passes through a MatrixEntry on its way to or from a five-byte key
 * record. CPI, report rate and key usage go through lookup tables searched linearly, so the first
 * match wins. It also builds the host's request reports (read, block-write halves, macro open,
 * length and data packets) and encodes and decodes macro step streams.
 */
#include "k516testcodec.h"

#include <utility>

namespace K516Test {

namespace {

// CPI codes of 200, 300, ..., 6200 CPI.
constexpr std::array<quint8, 61> kCpiCodes{
    4,   6,   8,   11,  13,  15,  18,  20,  22,  25,  //  200 - 1100
    27,  29,  32,  34,  36,  39,  41,  43,  45,  48,  // 1200 - 2100
    50,  52,  55,  56,  59,  62,  64,  66,  67,  71,  // 2200 - 3100
    74,  76,  78,  80,  83,  85,  87,  90,  92,  94,  // 3200 - 4100
    97,  99,  101, 104, 106, 108, 111, 113, 115, 119, // 4200 - 5100
    121, 123, 126, 128, 130, 133, 135, 137, 140, 131, // 5200 - 6100
    145,                                              // 6200
};

// The rate code is the index here: code 0 to 3, anything else has no rate.
constexpr std::array<int, 4> kRates{125, 250, 500, 1000};

// (HID usage, virtual-key code) in lookup order.
const QList<std::pair<int, int>> &usageTable()
{
    // Built once on first use; the order matters because several usages share a virtual-key code,
    // and lookups return the first pair found (hidUsageOfVk(0x0D) gives 0x28, never 0x58).
    static const QList<std::pair<int, int>> table = [] {
        QList<std::pair<int, int>> pairs;
        pairs.append({0x29, 0x1B});
        for (int i = 0; i < 12; ++i)
            pairs.append({0x3A + i, 0x70 + i});
        for (int i = 0; i < 26; ++i)
            pairs.append({0x04 + i, 0x41 + i});
        for (int i = 0; i < 9; ++i)
            pairs.append({0x1E + i, 0x31 + i});
        pairs.append({0x27, 0x30});
        const std::pair<int, int> others[] = {
            {0x2B, 0x09}, {0x39, 0x14}, {0x28, 0x0D}, {0x2A, 0x08}, {0x2C, 0x20}, {0x2F, 0xDB},
            {0x30, 0xDD}, {0x31, 0xDC}, {0x33, 0xBA}, {0x34, 0xDE}, {0x36, 0xBC}, {0x37, 0xBE},
            {0x38, 0xBF}, {0x35, 0xC0}, {0x2E, 0xBB}, {0x2D, 0xBD},
            {0x46, 0x2C}, {0x47, 0x91}, {0x48, 0x13}, {0x49, 0x2D}, {0x4A, 0x24}, {0x4B, 0x21},
            {0x4C, 0x2E}, {0x4D, 0x23}, {0x4E, 0x22}, {0x52, 0x26}, {0x51, 0x28}, {0x50, 0x25},
            {0x4F, 0x27},
        };
        for (const auto &pair : others)
            pairs.append(pair);
        for (int i = 0; i < 9; ++i)
            pairs.append({0x59 + i, 0x61 + i});
        const std::pair<int, int> keypadAndMore[] = {
            {0x62, 0x60}, {0x57, 0x6B}, {0x56, 0x6D}, {0x55, 0x6A}, {0x54, 0x6F}, {0x53, 0x90},
            {0x58, 0x0D}, {0x63, 0x6E},
            {0xE0, 0xA2}, {0xE1, 0xA0}, {0xE2, 0xA4}, {0xE3, 0x5B},
            {0xF0, 0x01}, {0xF1, 0x02}, {0xF2, 0x04},
        };
        for (const auto &pair : keypadAndMore)
            pairs.append(pair);
        return pairs;
    }();
    return table;
}

// Ties one exchanged matrix slot to its device key record index, its button number and the code
// the mouse uses when the record is empty.
struct SlotInfo
{
    int slot;
    int record;
    int button;
    quint8 defaultCode; // 0: none
};

constexpr std::array<SlotInfo, kKeyRecordCount> kSlots{{
    {0, 0, 1, 0xB0},
    {1, 1, 3, 0xB1},
    {2, 2, 2, 0xB2},
    {3, 8, 10, 0xBB},
    {4, 3, 5, 0xB4},
    {5, 4, 4, 0xB3},
    {6, 7, 11, 0xBC},
    {7, 9, 12, 0x00},
    {14, 5, 8, 0xB5},
    {15, 6, 9, 0xB6},
}};

// Linear search; slots missing from kSlots (8 to 13, for instance) give null.
const SlotInfo *slotInfo(int slot)
{
    for (const SlotInfo &info : kSlots) {
        if (info.slot == slot)
            return &info;
    }
    return nullptr;
}

// Function codes of the device records that stand for one fixed matrix entry.
struct FixedCode
{
    quint8 code;
    MatrixEntry entry;
};

// Searched before any range rule in matrixEntryOfRecord, so these codes win over the plain-usage
// and macro ranges; keyRecordOfMatrixEntry also uses the kind-3 rows in reverse.
constexpr FixedCode kFixedCodes[] = {
    {0xB0, {1, 0, 0xF0, 0}}, {0xB1, {1, 0, 0xF1, 0}}, {0xB2, {1, 0, 0xF2, 0}},
    {0xB3, {1, 0, 0xF4, 0}}, {0xB4, {1, 0, 0xF3, 0}}, {0xB5, {4, 0, 1, 0}},
    {0xB6, {4, 0, 2, 0}},    {0xB9, {10, 0xF0, 0x18, 0x02}},
    {0xBB, {7, 0, 3, 0}},    {0xBC, {7, 0, 2, 0}},    {0xBF, {7, 0, 0, 0}},
    {0xC2, {7, 0, 4, 5}},
    {0x90, {3, 0, 0xE9, 0}}, {0x91, {3, 0, 0xEA, 0}}, {0x92, {3, 0, 0xE2, 0}},
    {0x93, {3, 0, 0xCD, 0}}, {0x94, {3, 0, 0xB7, 0}}, {0x95, {3, 0, 0xB6, 0}},
    {0x96, {3, 0, 0xB5, 0}}, {0xA0, {3, 0, 0x83, 1}},
    {0x98, {0, 8, 0x15, 0}}, {0x9A, {0, 8, 0x07, 0}}, {0x9D, {0, 8, 0x0F, 0}},
    {0xA5, {0, 1, 0x09, 0}},
};

// Key combinations with a record of their own: (modifier, usage) -> record.
struct ShortcutRecord
{
    quint8 modifier;
    quint8 usage;
    KeyRecord record;
};

// Only for modifier plus usage pairs that keyRecordOfMatrixEntry must not write as a plain FC
// record; matrixEntryOfRecord undoes the three FC forms.
constexpr ShortcutRecord kShortcuts[] = {
    {1, 0x09, {0xA5, 0, 0, 0, 0}},
    {1, 0x1A, {0xFC, 0x04, 0x3D, 0, 0}},
    {1, 0x2D, {0xFC, 0x01, 0x56, 0, 0}},
    {1, 0x2E, {0xFC, 0x01, 0x57, 0, 0}},
    {8, 0x07, {0x9A, 0, 0, 0, 0}},
    {8, 0x0F, {0x9D, 0, 0, 0, 0}},
    {8, 0x15, {0x98, 0, 0, 0, 0}},
};

// Consumer usages (low byte) of the media records, in the order of the
// configuration's media numbers 46 to 53.
constexpr std::array<quint8, 8> kMediaUsages{0x83, 0xCD, 0xB7, 0xB6, 0xB5, 0xEA, 0xE9, 0xE2};

constexpr KeyRecord kEmptyRecord{0, 0, 0, 0, 0};

KeyRecord codeRecord(quint8 code)
{
    return KeyRecord{code, 0, 0, 0, 0};
}

QByteArray zeroReport()
{
    return QByteArray(kReportSize, '\0');
}

} // namespace

// The manager's stage value of a CPI value: type 2 on its own scale, the
// others in hundreds; 0 when the value has none.
int stageValueOfCpi(int mouseType, int cpi)
{
    // Type 2 returns the 1-based index on its scale, so 3000 gives 9 and 1100 gives 0.
    if (mouseType == 2) {
        constexpr std::array<int, 10> scale{250, 500, 750, 1000, 1250, 1500, 1750, 2000, 3000, 4000};
        for (size_t v = 0; v < scale.size(); ++v) {
            if (scale[v] == cpi)
                return int(v) + 1;
        }
        return 0;
    }
    // Other types: v = cpi / 100 - 1, so 1600 gives 15; only 200 to 6200 in hundreds give 1 to 61.
    for (int v = 1; v <= 61; ++v) {
        if ((v + 1) * 100 == cpi)
            return v;
    }
    return 0;
}

int cpiCode(int cpi)
{
    // Index cpi / 100 - 2, so 200 is index 0 and 6200 index 60, the table's last entry.
    if (cpi < 200 || cpi > 6200 || cpi % 100 != 0)
        return -1;
    return kCpiCodes[size_t(cpi / 100 - 2)];
}

int cpiOfCode(int code)
{
    // Reverse lookup; the first index holding the code wins, and an unknown code gives -1.
    for (size_t i = 0; i < kCpiCodes.size(); ++i) {
        if (kCpiCodes[i] == code)
            return int(i + 2) * 100;
    }
    return -1;
}

int rateCode(int hz)
{
    for (size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] == hz)
            return int(i);
    }
    return -1;
}

int rateOfCode(int code)
{
    return code >= 0 && code < int(kRates.size()) ? kRates[size_t(code)] : -1;
}

std::optional<quint8> colourSelectorOfMode(int mode)
{
    // Modes outside 0 to 9 give nullopt, which encodeBlock writes as selector 0.
    switch (mode) {
    case 1: case 4:
        return quint8(1);
    case 3: case 5: case 6: case 7:
        return quint8(0x7F);
    case 0: case 2: case 8: case 9:
        return quint8(0);
    default:
        return std::nullopt;
    }
}

int hidUsageOfVk(int vk)
{
    for (const auto &pair : usageTable()) {
        if (pair.second == vk)
            return pair.first;
    }
    return 0;
}

int vkOfHidUsage(int usage)
{
    for (const auto &pair : usageTable()) {
        if (pair.first == usage)
            return pair.second;
    }
    return 0;
}

int keyRecordOfSlot(int slot)
{
    // -1 when the slot is not one of the exchanged ones.
    const SlotInfo *info = slotInfo(slot);
    return info ? info->record : -1;
}

QList<int> exchangedSlots()
{
    QList<int> slotNumbers;
    for (const SlotInfo &info : kSlots)
        slotNumbers.append(info.slot);
    return slotNumbers;
}

std::optional<MatrixEntry> matrixEntryOfRecord(int slot, const KeyRecord &stored)
{
    KeyRecord record = stored;
    const SlotInfo *info = slotInfo(slot);
    // Only the first four record bytes decide emptiness; byte 4 is ignored.
    const bool empty = record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
    const bool oldLeftMark = slot == 0 && record[0] == 0xF4 && record[1] == 0x01
                             && record[2] == 0x02 && record[3] == 0x03;
    // An empty record, or the F4 01 02 03 mark on slot 0, stands for the slot's default code; slot
    // 7's default is 0, which matches no rule below and yields nullopt.
    if ((empty || oldLeftMark) && info)
        record = codeRecord(info->defaultCode);

    const quint8 code = record[0];
    for (const FixedCode &fixed : kFixedCodes) {
        if (fixed.code == code)
            return fixed.entry;
    }
    // FC records carry modifier in byte 1 and usage in byte 2; a modifier of 0 or above 15 is
    // rejected.
    if (code == 0xFC) {
        const quint8 modifier = record[1];
        const quint8 usage = record[2];
        if (modifier == 0 || modifier > 15)
            return std::nullopt;
        // These three undo the kShortcuts FC forms, so {0, 1, 0x2D} written as FC 01 56 decodes
        // back to {0, 1, 0x2D}.
        if (modifier == 1 && usage == 0x56)
            return MatrixEntry{0, 1, 0x2D, 0};
        if (modifier == 1 && usage == 0x57)
            return MatrixEntry{0, 1, 0x2E, 0};
        if (modifier == 4 && usage == 0x3D)
            return MatrixEntry{0, 1, 0x1A, 0};
        return MatrixEntry{0, modifier, usage, 0};
    }
    if (code >= 0x01 && code <= 0x8F)
        return MatrixEntry{0, 0, code, 0};
    // F0 to F3 all decode to a kind-9 macro entry with the id from byte 1; the repeat bytes are
    // not kept.
    if (code >= 0xF0 && code <= 0xF3)
        return MatrixEntry{9, 0, record[1], 0};
    return std::nullopt;
}

KeyRecord keyRecordOfMatrixEntry(const MatrixEntry &entry, int macroType, int repeatTimes)
{
    switch (entry.kind) {
    case 0: {
        const quint8 modifier = entry.b1;
        const quint8 usage = entry.b2;
        // No modifier: the usage itself becomes the record code.
        if (modifier == 0)
            return codeRecord(usage);
        if (modifier > 15)
            return kEmptyRecord;
        for (const ShortcutRecord &shortcut : kShortcuts) {
            if (shortcut.modifier == modifier && shortcut.usage == usage)
                return shortcut.record;
        }
        // Shortcuts without a record of their own go out as FC, modifier, usage.
        return KeyRecord{0xFC, modifier, usage, 0, 0};
    }
    case 1:
        switch (entry.b2) {
        case 0xF0: return codeRecord(0xB0);
        case 0xF1: return codeRecord(0xB1);
        case 0xF2: return codeRecord(0xB2);
        case 0xF3: return codeRecord(0xB4);
        case 0xF4: return codeRecord(0xB3);
        default: return kEmptyRecord;
        }
    // Media entries go back through the kind-3 rows of kFixedCodes, matched on the usage alone.
    case 3:
        for (const FixedCode &fixed : kFixedCodes) {
            if (fixed.entry.kind == 3 && fixed.entry.b2 == entry.b2)
                return codeRecord(fixed.code);
        }
        return kEmptyRecord;
    case 4:
    case 7:
        if (entry.b2 == 0)
            return codeRecord(0xBF);
        if (entry.b2 == 4)
            return KeyRecord{0xC2, 0x00, 0x04, 0x04, 0x00};
        // Kind 7 with b2 1, 2 or 3 has no record here and comes out empty.
        if (entry.kind == 4 && entry.b2 == 1)
            return codeRecord(0xB5);
        if (entry.kind == 4 && entry.b2 == 2)
            return codeRecord(0xB6);
        return kEmptyRecord;
    case 9: {
        const quint8 id = entry.b2;
        if (macroType == 4)
            return KeyRecord{0xF0, id, 0, 0, 0};
        if (macroType == 2)
            return KeyRecord{0xF1, id, 0, 0, 0};
        // Repeat count big-endian in bytes 2 and 3: 300 gives 0x01 0x2C.
        return KeyRecord{0xF3, id, quint8(repeatTimes >> 8), quint8(repeatTimes), 0};
    }
    case 10:
        if (entry.b1 == 0xF0 && entry.b2 == 0x18 && entry.b3 == 0x02)
            return KeyRecord{0xB9, 0x02, 0, 0, 0};
        return kEmptyRecord;
    default:
        return kEmptyRecord;
    }
}

QList<int> buttonList(int mouseType)
{
    // Eight buttons for every type; types 7 and 8 add 11 and 12.
    QList<int> buttons{1, 2, 3, 4, 5, 8, 9, 10};
    if (mouseType == 7 || mouseType == 8)
        buttons << 11 << 12;
    return buttons;
}

int slotOfButton(int button)
{
    for (const SlotInfo &info : kSlots) {
        if (info.button == button)
            return info.slot;
    }
    return -1;
}

MouseKeyRecord buttonEntryOfMatrix(int button, const MatrixEntry &entry)
{
    // The button at slot 3 (button 10) reports its own code as 17, any other button its own
    // number; `start` is the fallback for entries with no mapping.
    const quint8 ownCode = quint8(slotOfButton(button) == 3 ? 17 : button);
    const MouseKeyRecord start{1, ownCode, 0, 0, 0};
    auto function = [](quint8 code) { return MouseKeyRecord{1, code, 0, 0, 0}; };
    switch (entry.kind) {
    case 1:
        switch (entry.b2) {
        case 0xF0: return function(1);
        case 0xF1: return function(3);
        case 0xF2: return function(2);
        case 0xF3: return function(5);
        case 0xF4: return function(4);
        default: return start;
        }
    case 4:
        if (entry.b2 == 1)
            return function(8);
        if (entry.b2 == 2)
            return function(9);
        return start;
    case 0: {
        // A usage without a virtual key and without a modifier falls back to the button's own code
        // as a kind-2 entry.
        const int vk = vkOfHidUsage(entry.b2);
        if (vk == 0 && entry.b1 == 0)
            return MouseKeyRecord{2, ownCode, 0, 0, 0};
        return MouseKeyRecord{2, quint8(vk), entry.b1, 0, 0};
    }
    case 9:
        return MouseKeyRecord{4, 0, entry.b2, 0, 0};
    case 3:
        // Media numbers are 46 plus the usage's position in kMediaUsages, so usage 0x83 gives 46.
        for (size_t i = 0; i < kMediaUsages.size(); ++i) {
            if (kMediaUsages[i] == entry.b2)
                return MouseKeyRecord{3, quint8(46 + i), 0, 0, 0};
        }
        return start;
    case 7:
        // Checked in this order: {7, 0, 4, 5} before the all-zero entry, then b2 1 to 3.
        if (entry.b2 == 4 && entry.b3 == 5)
            return function(12);
        if (entry.b1 == 0 && entry.b2 == 0 && entry.b3 == 0)
            return MouseKeyRecord{6, 0, 0, 0, 0};
        if (entry.b2 == 1)
            return function(10);
        if (entry.b2 == 2)
            return function(11);
        if (entry.b2 == 3)
            return function(17);
        return start;
    case 10:
        if (entry.b1 == 0xF0 && entry.b2 == 0x18 && entry.b3 == 0x02)
            return function(32);
        return start;
    default:
        return start;
    }
}

std::optional<MatrixEntry> matrixEntryOfButton(const MouseKeyRecord &entry)
{
    // Inverse of buttonEntryOfMatrix for the kinds it produces; codes and kinds it does not know
    // give nullopt.
    switch (entry.kind) {
    case 1:
        switch (entry.code) {
        case 0: return MatrixEntry{7, 0, 0, 0};
        case 1: return MatrixEntry{1, 0, 0xF0, 0};
        case 2: return MatrixEntry{1, 0, 0xF2, 0};
        case 3: return MatrixEntry{1, 0, 0xF1, 0};
        case 4: return MatrixEntry{1, 0, 0xF4, 0};
        case 5: return MatrixEntry{1, 0, 0xF3, 0};
        case 8: return MatrixEntry{4, 0, 1, 0};
        case 9: return MatrixEntry{4, 0, 2, 0};
        case 10: return MatrixEntry{7, 0, 1, 0};
        case 11: return MatrixEntry{7, 0, 2, 0};
        case 17: return MatrixEntry{7, 0, 3, 0};
        case 12: return MatrixEntry{7, 0, 4, 5};
        case 32: return MatrixEntry{10, 0xF0, 0x18, 0x02};
        default: return std::nullopt;
        }
    case 2:
        return MatrixEntry{0, entry.p1, quint8(hidUsageOfVk(entry.code)), 0};
    case 3:
        if (entry.code >= 46 && entry.code <= 53) {
            const quint8 usage = kMediaUsages[size_t(entry.code - 46)];
            // Usage 0x83 gets b3 = 1, matching its kFixedCodes row so both directions agree.
            return MatrixEntry{3, 0, usage, quint8(usage == 0x83 ? 1 : 0)};
        }
        return std::nullopt;
    case 4:
        return MatrixEntry{9, 0, entry.p1, 0};
    case 6:
        return MatrixEntry{7, 0, 0, 0};
    default:
        return std::nullopt;
    }
}

QByteArray emptyBlock()
{
    // Each 64-byte half starts with report id, block command, 01, 01 and the half number 1 or 2 at
    // byte 4 or 68; the rest is zero.
    QByteArray block(kBlockSize, '\0');
    const char header[] = {char(kReportId), char(kBlockCommand), 0x01, 0x01};
    for (int half = 0; half < 2; ++half) {
        block.replace(half * kReportSize, 4, header, 4);
        block[half * kReportSize + 4] = char(half + 1);
    }
    return block;
}

KeyRecord keyRecordAt(const QByteArray &block, int k)
{
    // k must lie in 0 to kKeyRecordCount - 1 and the block must be full size; record k starts
    // kKeyRecordSize * k bytes after FirstKeyRecord.
    KeyRecord record{};
    for (int i = 0; i < kKeyRecordSize; ++i)
        record[size_t(i)] = quint8(block.at(BlockByte::FirstKeyRecord + kKeyRecordSize * k + i));
    return record;
}

void setKeyRecordAt(QByteArray &block, int k, const KeyRecord &record)
{
    for (int i = 0; i < kKeyRecordSize; ++i)
        block[BlockByte::FirstKeyRecord + kKeyRecordSize * k + i] = char(record[size_t(i)]);
}

QByteArray encodeBlock(const MouseCommonStruct &record)
{
    QByteArray block = emptyBlock();
    const int type = record.mouseType;

    // CPI: the enabled non-zero values fill the stages from 0 on.
    int stages = 0;
    // Disabled or zero stages are skipped and later ones move down, so stage codes sit three bytes
    // apart from FirstStageCode without gaps.
    for (int level = 0; level < kStageCount; ++level) {
        const int cpi = record.dpi.values[size_t(level)];
        if (!record.dpi.enabled[size_t(level)] || cpi == 0)
            continue;
        // The stage value is turned back into a CPI in hundreds: on type 2, 250 is stage value 1
        // and encodes as the 200 code; a value with no stage value gives cpiCode(100) = -1 and
        // byte 0.
        const int code = cpiCode((stageValueOfCpi(type, cpi) + 1) * 100);
        block[BlockByte::FirstStageCode + 3 * stages] = char(code < 0 ? 0 : code);
        ++stages;
    }
    // One bit per filled stage from bit 0: three stages give 0b111, none gives 0.
    block[BlockByte::StageMask] = char((1 << stages) - 1);

    // Rate codes above 3 are clamped to 3.
    block[BlockByte::ReportRate] = char(record.reportRate <= 3 ? record.reportRate : 3);

    const LightZoneStruct &logo = record.logoLight;
    block[BlockByte::LightMode] = char(logo.mode);
    block[BlockByte::BreathSpeed] = char(logo.speed);
    block[BlockByte::Brightness] = char(logo.brightness);
    block[BlockByte::ColourSelector] = char(colourSelectorOfMode(logo.mode).value_or(0));
    block[BlockByte::Red] = char(logo.red);
    block[BlockByte::Green] = char(logo.green);
    block[BlockByte::Blue] = char(logo.blue);

    std::array<MatrixEntry, kMatrixSlotCount> matrix{};
    // Stops at the first button whose entry has no matrix form; that button and the later ones
    // keep the default entry.
    for (int button : buttonList(type)) {
        const std::optional<MatrixEntry> entry
            = matrixEntryOfButton(record.buttons.keys[size_t(button - 1)]);
        if (!entry)
            break;
        matrix[size_t(slotOfButton(button))] = *entry;
    }
    // Every exchanged slot writes its record, including slots no button filled.
    for (const SlotInfo &info : kSlots)
        setKeyRecordAt(block, info.record, keyRecordOfMatrixEntry(matrix[size_t(info.slot)]));
    return block;
}

QList<int> Settings::enabledCpi() const
{
    QList<int> values;
    for (int stage = 0; stage < kStageCount; ++stage) {
        // Only stages whose mask bit is set are listed, in stage order.
        if (stageMask & (1 << stage))
            values.append(stageCpi[size_t(stage)]);
    }
    return values;
}

Settings decodeBlock(const QByteArray &block)
{
    Q_ASSERT(block.size() == kBlockSize);
    auto byte = [&block](int index) { return quint8(block.at(index)); };
    Settings settings;
    settings.byte7 = byte(BlockByte::Byte7);
    settings.stageMask = byte(BlockByte::StageMask);
    for (int stage = 0; stage < kStageCount; ++stage) {
        const quint8 code = byte(BlockByte::FirstStageCode + 3 * stage);
        settings.stageCodes[size_t(stage)] = code;
        // Masked-out stages read as CPI 0 even when a code is stored.
        settings.stageCpi[size_t(stage)] = settings.stageMask & (1 << stage) ? cpiOfCode(code) : 0;
    }
    settings.rateCodeByte = byte(BlockByte::ReportRate);
    settings.reportRateHz = rateOfCode(settings.rateCodeByte);
    settings.lightMode = byte(BlockByte::LightMode);
    settings.breathSpeed = byte(BlockByte::BreathSpeed);
    settings.brightness = byte(BlockByte::Brightness);
    settings.fireKey = byte(BlockByte::FireKey);
    settings.colourSelector = byte(BlockByte::ColourSelector);
    settings.red = byte(BlockByte::Red);
    settings.green = byte(BlockByte::Green);
    settings.blue = byte(BlockByte::Blue);
    for (int k = 0; k < kKeyRecordCount; ++k)
        settings.keyRecords[size_t(k)] = keyRecordAt(block, k);
    for (const SlotInfo &info : kSlots) {
        // A record with no matrix form leaves a default MatrixEntry in its slot.
        settings.matrix[size_t(info.slot)]
            = matrixEntryOfRecord(info.slot, settings.keyRecords[size_t(info.record)])
                  .value_or(MatrixEntry{});
    }
    return settings;
}

MouseKeyRecord decodeButton(const QByteArray &block, int button)
{
    const int slot = slotOfButton(button);
    // A button outside kSlots decodes as its own function code.
    if (slot < 0)
        return MouseKeyRecord{1, quint8(button), 0, 0, 0};
    const std::optional<MatrixEntry> entry
        = matrixEntryOfRecord(slot, keyRecordAt(block, keyRecordOfSlot(slot)));
    return buttonEntryOfMatrix(button, entry.value_or(MatrixEntry{}));
}

std::optional<QList<MacroStep>> decodeMacroStream(const QByteArray &stream)
{
    QList<MacroStep> steps;
    auto at = [&stream](int index) { return quint8(stream.at(index)); };
    // Signs are a separate byte: 0xF6 with sign 0xFF gives -10, with sign 0 gives 246.
    auto signedOf = [](quint8 low, quint8 sign) { return sign == 0xFF ? int(low) - 256 : int(low); };
    int pos = 0;
    while (pos < stream.size()) {
        MacroStep step;
        step.kind = at(pos);
        int size = 0;
        switch (step.kind) {
        case MacroStep::KeyRelease: case MacroStep::KeyPress:
        case MacroStep::ButtonRelease: case MacroStep::ButtonPress:
            size = 5;
            break;
        case MacroStep::Move:
            size = 8;
            break;
        default:
            return std::nullopt;
        }
        // Key and button steps take five bytes, moves eight; the byte three from the step's end
        // must be 1, and a truncated step fails the whole stream.
        if (pos + size > stream.size() || at(pos + size - 3) != 1)
            return std::nullopt;
        if (step.kind == MacroStep::Move) {
            const quint8 xSign = at(pos + 2);
            const quint8 ySign = at(pos + 4);
            // Any sign byte other than 0 or 0xFF rejects the stream.
            if ((xSign != 0 && xSign != 0xFF) || (ySign != 0 && ySign != 0xFF))
                return std::nullopt;
            step.dx = signedOf(at(pos + 1), xSign);
            step.dy = signedOf(at(pos + 3), ySign);
        } else {
            step.code = at(pos + 1);
        }
        // Delay is the step's last two bytes, big-endian; an empty stream decodes to an empty
        // list.
        step.delay = at(pos + size - 2) << 8 | at(pos + size - 1);
        steps.append(step);
        pos += size;
    }
    return steps;
}

QByteArray encodeMacroSteps(const QList<MacroStep> &steps)
{
    QByteArray stream;
    for (const MacroStep &step : steps) {
        stream.append(char(step.kind));
        if (step.kind == MacroStep::Move) {
            // dx and dy keep only their low byte, with 0xFF as sign when negative; values from
            // -256 to 255 round-trip through decodeMacroStream.
            stream.append(char(step.dx)).append(char(step.dx < 0 ? 0xFF : 0));
            stream.append(char(step.dy)).append(char(step.dy < 0 ? 0xFF : 0));
        } else {
            stream.append(char(step.code));
        }
        stream.append(char(1)).append(char(step.delay >> 8)).append(char(step.delay));
    }
    return stream;
}

QByteArray readRequest()
{
    QByteArray report = zeroReport();
    report[0] = char(kReportId);
    report[1] = char(kBlockCommand);
    report[2] = 0x01;
    report[3] = 0x01;
    return report;
}

QByteArray blockWriteReport(const QByteArray &block, int half)
{
    // The half's 64 bytes are copied with their header, so byte 4 keeps the block's part number;
    // any half other than 2 sends the first.
    QByteArray report = block.mid(half == 2 ? kReportSize : 0, kReportSize);
    report[3] = 0x02;
    return report;
}

QByteArray macroOpenReport(quint8 id)
{
    QByteArray report = zeroReport();
    report[0] = char(kReportId);
    report[1] = char(kMacroOpenCommand);
    report[2] = char(id);
    return report;
}

QByteArray macroLengthReport(quint8 id, int streamLength)
{
    // Length big-endian in bytes 3 and 4, the stream length plus kMacroLengthExtra.
    const int length = streamLength + kMacroLengthExtra;
    QByteArray report = zeroReport();
    report[0] = char(kReportId);
    report[1] = char(kMacroLengthCommand);
    report[2] = char(id);
    report[3] = char(length >> 8);
    report[4] = char(length);
    return report;
}

QList<QByteArray> macroDataReports(quint8 id, const QByteArray &stream)
{
    constexpr int firstPacketStream = kMacroPacketPayload - kMacroHeadSize; // 26
    const int length = stream.size();
    const int rest = qMax(0, length - firstPacketStream);
    // Packet 1 holds the head and up to 26 stream bytes, later packets up to 57: a 100-byte stream
    // needs 1 + (74 + 56) / 57 = 3 packets carrying 26, 57 and 17 bytes.
    const int count = 1 + (rest + kMacroPacketPayload - 1) / kMacroPacketPayload;

    QList<QByteArray> reports;
    int taken = 0;
    for (int index = 1; index <= count; ++index) {
        QByteArray report = zeroReport();
        report[0] = char(kReportId);
        report[1] = char(kMacroDataCommand);
        report[2] = char(id);
        report[4] = char(index);
        report[5] = char(count);
        if (index == 1) {
            const QByteArray part = stream.left(firstPacketStream);
            // The length byte of packet 1 counts head plus stream when it is the only packet; an
            // empty stream gives one packet of 31 bytes.
            report[6] = char(count == 1 ? length + kMacroHeadSize : kMacroPacketPayload);
            report[7] = 0x01;
            // The head starts at byte 7 with 01 and zeros, so the stream begins at 7 +
            // kMacroHeadSize.
            report.replace(7 + kMacroHeadSize, part.size(), part);
            taken = part.size();
        } else {
            const QByteArray part = stream.mid(taken, kMacroPacketPayload);
            report[6] = char(part.size());
            report.replace(7, part.size(), part);
            taken += part.size();
        }
        reports.append(report);
    }
    return reports;
}

void applyMoveRewrite(QByteArray &dataReport, int streamLength)
{
    // Scans from offset kMacroHeadSize for the bytes 06 FF FF 64, clears the two bytes after the
    // 06 in the first match only, and stops at the report's end.
    for (int p = kMacroHeadSize; p <= kMacroHeadSize - 1 + streamLength && p + 3 < dataReport.size();
         ++p) {
        if (quint8(dataReport.at(p)) == 0x06 && quint8(dataReport.at(p + 1)) == 0xFF
            && quint8(dataReport.at(p + 2)) == 0xFF && quint8(dataReport.at(p + 3)) == 0x64) {
            dataReport[p + 1] = 0;
            dataReport[p + 2] = 0;
            return;
        }
    }
}

} // namespace K516Test
