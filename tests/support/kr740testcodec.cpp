/*
 * Builds and parses, independently of the driver, the byte layouts a KR740-line mouse uses:
 * 32-byte report frames, memory read and write commands, 4-byte key records, CPI words, the
 * 68-byte settings block, macro blocks, screen pictures and boot-loader packets. The private model
 * table sets each type's key order and CPI scale. buttonsOf, functionOfRecord, functionRecord,
 * cpiWord and cpiOfWord consult it, so the same configuration encodes differently per model.
 * encodeKeyTable and encodeSettingsBlock turn a configuration record into profile blocks;
 * factoryMemory places them into a zeroed memory image for both profiles. Each decoder inverts its
 * encoder, so a test can compare driver output with the expected device memory.
 */
#include "kr740testcodec.h"

#include "config/factorydefaults.h"
#include "testvalues.h"
#include "vocabulary/mousetype.h"

#include <QtGlobal>

#include <utility>

namespace Kr740Test {

namespace {

// --- Frames ---------------------------------------------------------------

QByteArray frameWithPrefix(const QByteArray &prefix, const QByteArray &commandBytes, int limit)
{
    // The limit is only checked in debug builds; Q_UNUSED keeps release builds, where Q_ASSERT
    // expands to nothing, free of an unused-parameter warning.
    Q_ASSERT(commandBytes.size() <= limit);
    Q_UNUSED(limit)
    QByteArray frame(kReportSize, '\0');
    // replace with equal lengths overwrites the leading zeros in place, so the frame stays 32
    // bytes as long as prefix and command fit.
    frame.replace(0, prefix.size(), prefix);
    frame.replace(prefix.size(), commandBytes.size(), commandBytes);
    // Trims anything past 32 bytes, such as when a 2-byte prefix meets more than 30 command bytes
    // in a release build.
    return frame.left(kReportSize);
}

// --- Models ---------------------------------------------------------------

// The product ids are the model table's (they exist once in the program);
// everything else is written from the protocol tables.
Model modelOf(int mouseType, int levelCount, KeyOrder keyOrder, CpiScale cpiScale)
{
    return {mouseType, cableProductIdOf(mouseType), receiverProductIdOf(mouseType), levelCount,
            keyOrder, cpiScale};
}

// Order matters: model() falls back to the first entry for a type not listed here.
const Model kModels[] = {
    modelOf(KR740, 7, KeyOrder::Kr740, CpiScale::Fifty),
    modelOf(KR160, 5, KeyOrder::Kr160, CpiScale::Hundred),
    modelOf(KR160C, 5, KeyOrder::Kr160, CpiScale::Hundred),
    modelOf(KR160Q, 5, KeyOrder::Kr160, CpiScale::Hundred),
    modelOf(KR740C, 5, KeyOrder::Kr740, CpiScale::Hundred),
    modelOf(KR740Q, 5, KeyOrder::Kr740, CpiScale::Fifty),
};

// Button served by device key record i.
const int kKr740Buttons[kKeyRecordCount] = {1, 2, 3, 10, 11, 4, 5, 6, 7, 8, 9};
// Entry i is the configuration button (1 to 11) that device record i serves, so on KR160-order
// models record 0 holds button 4's assignment.
const int kKr160Buttons[kKeyRecordCount] = {4, 11, 10, 6, 1, 7, 5, 2, 3, 8, 9};

const int *buttonsOf(int mouseType)
{
    return model(mouseType).keyOrder == KeyOrder::Kr740 ? kKr740Buttons : kKr160Buttons;
}

KeyRecord recordOf(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    return KeyRecord{b0, b1, b2, b3};
}

// Mouse function numbers.
enum Function : int {
    // Values 1 to 11 equal the button numbers, so functionRecord(mouseType, button) gives a
    // button's own function.
    LeftKey = 1, MidKey = 2, RightKey = 3, ForwardKeyL = 4, BackKeyL = 5, ForwardKeyR = 6,
    BackKeyR = 7, WheelForward = 8, WheelBack = 9, DPIAdd = 10, DPIReduce = 11,
    DpiInstant = 12, FireKey = 32, SwitchMacroKey = 33,
};

// The function a record stands for on a button; 0 when none.
int functionOfRecord(int mouseType, int button, const KeyRecord &r)
{
    const bool kr160 = model(mouseType).keyOrder == KeyOrder::Kr160;
    const quint32 word = keyRecordWord(r);
    switch (word) {
    case 0x00010003: return LeftKey;
    case 0x00040003: return MidKey;
    case 0x00020003: return RightKey;
    case 0x00050008: return DPIAdd;
    case 0x00060008: return DPIReduce;
    // Both forward functions share one record on KR740-order models, so the button decides: on
    // button 6 it reads as ForwardKeyR, elsewhere as ForwardKeyL; this keeps functionRecord's
    // output round-tripping.
    case 0x00100003: return !kr160 && button == ForwardKeyR ? ForwardKeyR : ForwardKeyL;
    case 0x00080003: return !kr160 && button == BackKeyR ? BackKeyR : BackKeyL;
    // Both wheel functions share the all-ones record; any button other than 8 reads it as
    // WheelBack.
    case 0xFFFFFFFF: return button == WheelForward ? WheelForward : WheelBack;
    case 0x00030009: return SwitchMacroKey;
    case 0x00010009: return DpiInstant;
    case 0x01010003: return FireKey;
    // These KR160-order records count as functions only on their own button; elsewhere 0 is
    // returned and entryOfKeyRecord reads them, by their type byte 00, as plain key entries.
    case 0x001E0000: return kr160 && button == ForwardKeyR ? ForwardKeyR : 0;
    case 0x00200000: return kr160 && button == BackKeyR ? BackKeyR : 0;
    default: return 0;
    }
}

// Media keys: the program's code and the consumer usage's two bytes.
struct MediaKey
{
    quint8 code;
    quint8 high;
    quint8 low;
};
// entryOfKeyRecord matches only on the low byte; the low bytes here are distinct, so that lookup
// is unambiguous.
const MediaKey kMediaKeys[] = {
    {46, 0x01, 0x83}, {47, 0x00, 0xCD}, {48, 0x00, 0xB7}, {49, 0x00, 0xB6},
    {50, 0x00, 0xB5}, {51, 0x00, 0xEA}, {52, 0x00, 0xE9}, {53, 0x00, 0xE2},
};

// {HID usage, virtual-key code}, searched in order.
const std::pair<quint8, quint8> kUsageOfVk[] = {
    {0x29, 0x1B},
    {0x3A, 0x70}, {0x3B, 0x71}, {0x3C, 0x72}, {0x3D, 0x73}, {0x3E, 0x74}, {0x3F, 0x75},
    {0x40, 0x76}, {0x41, 0x77}, {0x42, 0x78}, {0x43, 0x79}, {0x44, 0x7A}, {0x45, 0x7B},
    {0x04, 0x41}, {0x05, 0x42}, {0x06, 0x43}, {0x07, 0x44}, {0x08, 0x45}, {0x09, 0x46},
    {0x0A, 0x47}, {0x0B, 0x48}, {0x0C, 0x49}, {0x0D, 0x4A}, {0x0E, 0x4B}, {0x0F, 0x4C},
    {0x10, 0x4D}, {0x11, 0x4E}, {0x12, 0x4F}, {0x13, 0x50}, {0x14, 0x51}, {0x15, 0x52},
    {0x16, 0x53}, {0x17, 0x54}, {0x18, 0x55}, {0x19, 0x56}, {0x1A, 0x57}, {0x1B, 0x58},
    {0x1C, 0x59}, {0x1D, 0x5A},
    {0x1E, 0x31}, {0x1F, 0x32}, {0x20, 0x33}, {0x21, 0x34}, {0x22, 0x35}, {0x23, 0x36},
    {0x24, 0x37}, {0x25, 0x38}, {0x26, 0x39}, {0x27, 0x30},
    {0x2B, 0x09}, {0x39, 0x14}, {0x28, 0x0D}, {0x2A, 0x08}, {0x2C, 0x20},
    {0x2F, 0xDB}, {0x30, 0xDD}, {0x31, 0xDC}, {0x33, 0xBA}, {0x34, 0xDE}, {0x36, 0xBC},
    {0x37, 0xBE}, {0x38, 0xBF}, {0x35, 0xC0}, {0x2E, 0xBB}, {0x2D, 0xBD},
    {0x46, 0x2C}, {0x47, 0x91}, {0x48, 0x13},
    {0x49, 0x2D}, {0x4A, 0x24}, {0x4B, 0x21}, {0x4C, 0x2E}, {0x4D, 0x23}, {0x4E, 0x22},
    {0x52, 0x26}, {0x51, 0x28}, {0x50, 0x25}, {0x4F, 0x27},
    {0x59, 0x61}, {0x5A, 0x62}, {0x5B, 0x63}, {0x5C, 0x64}, {0x5D, 0x65}, {0x5E, 0x66},
    {0x5F, 0x67}, {0x60, 0x68}, {0x61, 0x69}, {0x62, 0x60},
    {0x57, 0x6B}, {0x56, 0x6D}, {0x55, 0x6A}, {0x54, 0x6F}, {0x53, 0x90}, {0x63, 0x6E},
    {0xE0, 0xA2}, {0xE1, 0xA0}, {0xE2, 0xA4}, {0xE3, 0x5B},
    {0xE4, 0xA3}, {0xE5, 0xA1}, {0xE6, 0xA5}, {0xE7, 0x5C},
    {0x65, 0x5D},
    {0xF0, 0x01}, {0xF1, 0x02}, {0xF2, 0x04},
};

// Settings block offsets.
namespace Offset {
enum : int {
    // Byte offsets inside the settings block, which starts at Address::SettingsBlock (0x480):
    // Picture 32 is 0x4A0, Colours 56 is 0x4B8, HighestLevel 22 is CPI-list byte 14 at 0x496.
    Interval = 0, LiftOff = 4, CpiWords = 8, HighestLevel = 22, Byte15 = 23, Stage = 24,
    LightMode = 25, BreathSpeed = 26, Brightness = 27, ScreenBrightness = 28, RecoilPoint = 29,
    RecoilNumber = 30, Byte49C3 = 31, Picture = 32, Unnamed4A4 = 36, ScreenMode0 = 44,
    ScreenContent = 45, ScreenOff = 46, Unused4B0 = 48, Unnamed4B4 = 52, Colours = 56,
};
}

// A macro entry whose third byte is this marks a move; the next 3-byte entry then holds the packed
// coordinates instead of a key.
constexpr quint8 kMoveMarker = 0xF7;

int twelveBit(int value)
{
    // Keeps a two's-complement value's low 12 bits, e.g. -1 becomes 0xFFF; decodeMacroBlock maps
    // values above 2047 back by subtracting 4096.
    return value & 0xFFF;
}

} // namespace

// --- Frames -------------------------------------------------------------------

QByteArray mouseFrame(quint8 target, const QByteArray &commandBytes)
{
    QByteArray prefix;
    prefix.append(char(kReportId)).append(char(target));
    return frameWithPrefix(prefix, commandBytes, kMaxMouseCommandBytes);
}

QByteArray cableFrame(const QByteArray &commandBytes)
{
    return mouseFrame(kCableTarget, commandBytes);
}

QByteArray receiverRoutedFrame(const QByteArray &commandBytes)
{
    return mouseFrame(kReceiverTarget, commandBytes);
}

QByteArray receiverFrame(const QByteArray &commandBytes)
{
    // No target byte here, so the receiver gets one more command byte than a mouse frame: 31.
    return frameWithPrefix(QByteArray(1, char(kReportId)), commandBytes, kMaxReceiverCommandBytes);
}

QByteArray inputReportRequest()
{
    // One byte longer than a frame: the report id plus 32 zero bytes.
    QByteArray request(kReportSize + 1, '\0');
    request[0] = char(kReportId);
    return request;
}

QByteArray readCommand(quint32 address, int length)
{
    // Layout: command, length, 4-byte little-endian address; readCommand(0x480, 24) gives A4 18 80
    // 04 00 00.
    QByteArray bytes(6, '\0');
    bytes[0] = char(Command::ReadMemory);
    bytes[1] = char(length);
    writeLe32(bytes, 2, address);
    return bytes;
}

QByteArray writeCommand(quint32 address, const QByteArray &data)
{
    QByteArray bytes(6, '\0');
    bytes[0] = char(Command::WriteMemory);
    // With the 6 header bytes, a kMaxChunk (24) payload fills exactly the 30 command bytes of a
    // mouse frame.
    bytes[1] = char(data.size());
    writeLe32(bytes, 2, address);
    return bytes + data;
}

QByteArray pairingAddressCommand(quint32 address)
{
    QByteArray bytes(6, '\0');
    bytes[0] = char(ReceiverCommand::Pairing);
    bytes[1] = char(ReceiverCommand::Address);
    writeLe32(bytes, 2, address);
    return bytes;
}

quint16 readLe16(const QByteArray &bytes, int offset)
{
    // Byte at offset is the low byte: 80 04 reads as 0x0480.
    return quint16(quint8(bytes.at(offset)) | quint8(bytes.at(offset + 1)) << 8);
}

quint32 readLe32(const QByteArray &bytes, int offset)
{
    return quint32(readLe16(bytes, offset)) | quint32(readLe16(bytes, offset + 2)) << 16;
}

void writeLe16(QByteArray &bytes, int offset, quint16 value)
{
    // Writes into existing bytes; each caller here sizes the array first.
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void writeLe32(QByteArray &bytes, int offset, quint32 value)
{
    writeLe16(bytes, offset, quint16(value & 0xFFFF));
    writeLe16(bytes, offset + 2, quint16(value >> 16));
}

// --- Models -------------------------------------------------------------------

const Model *findModel(int mouseType)
{
    for (const Model &m : kModels) {
        if (m.mouseType == mouseType)
            return &m;
    }
    return nullptr;
}

const Model &model(int mouseType)
{
    const Model *found = findModel(mouseType);
    Q_ASSERT_X(found, "Kr740Test::model", "not a mouse type of the KR740 line");
    // In release builds an unknown type is treated as the first model rather than failing.
    return found ? *found : kModels[0];
}

QList<int> lineMouseTypes()
{
    // A literal list, kept apart from the model table.
    return {11, 12, 16, 17, 18, 19};
}

// --- Memory map ---------------------------------------------------------------

quint32 profileAddress(int profile, quint32 item)
{
    // Profile 1's key table: 0x200 + 1 * 0x400 = 0x600.
    return item + quint32(profile) * Address::ProfileStride;
}

quint32 macroSlotAddress(int slot, bool listSlot)
{
    // Ordinary slot 0 lies at 0x1000, list slot 0 at 16 * 0x1000 = 0x10000.
    return quint32(slot + (listSlot ? 16 : 1)) * Address::MacroSlotSize;
}

quint32 pictureAddress(int picture)
{
    // Picture 0 lies at 0x22 * 0x1000 = 0x22000, so kMemorySize (0x23000) ends right after its
    // 4096-byte slot.
    return quint32(picture + 0x22) * Address::MacroSlotSize;
}

// --- Key records --------------------------------------------------------------

int buttonOfKeyRecord(int mouseType, int index)
{
    if (index < 0 || index >= kKeyRecordCount)
        return -1;
    return buttonsOf(mouseType)[index];
}

int keyRecordOfButton(int mouseType, int button)
{
    // Linear search over the model's order table; -1 when no record serves the button.
    const int *buttons = buttonsOf(mouseType);
    for (int i = 0; i < kKeyRecordCount; ++i) {
        if (buttons[i] == button)
            return i;
    }
    return -1;
}

KeyRecord functionRecord(int mouseType, int function)
{
    const bool kr160 = model(mouseType).keyOrder == KeyOrder::Kr160;
    switch (function) {
    case LeftKey: return recordOf(0x03, 0, 0x01, 0);
    case MidKey: return recordOf(0x03, 0, 0x04, 0);
    case RightKey: return recordOf(0x03, 0, 0x02, 0);
    case ForwardKeyL: return recordOf(0x03, 0, 0x10, 0);
    case BackKeyL: return recordOf(0x03, 0, 0x08, 0);
    // Only the right-side forward and back functions differ by key order; KR740-order models reuse
    // the left-side records.
    case ForwardKeyR: return kr160 ? recordOf(0x00, 0, 0x1E, 0) : recordOf(0x03, 0, 0x10, 0);
    case BackKeyR: return kr160 ? recordOf(0x00, 0, 0x20, 0) : recordOf(0x03, 0, 0x08, 0);
    case WheelForward:
    case WheelBack: return recordOf(0xFF, 0xFF, 0xFF, 0xFF);
    case DPIAdd: return recordOf(0x08, 0, 0x05, 0);
    case DPIReduce: return recordOf(0x08, 0, 0x06, 0);
    case DpiInstant: return recordOf(0x09, 0, 0x01, 0);
    case FireKey: return recordOf(0x03, 0, 0x01, 0x01);
    case SwitchMacroKey: return recordOf(0x09, 0, 0x03, 0);
    // Unknown functions give the zero record, which entryOfKeyRecord reads back as disabled.
    default: return recordOf(0, 0, 0, 0);
    }
}

KeyRecord keyRecordOfEntry(int mouseType, int button, const MouseKeyRecord &entry)
{
    switch (entry.kind) {
    case 1:
        return functionRecord(mouseType, entry.code);
    case 2: {
        // A virtual-key code missing from the table yields usage 0.
        const quint8 usage = quint8(hidUsageOfVk(entry.code));
        // Without modifiers the record is type 00 with the usage in byte 2; with them, type 02
        // holds device modifier bits in byte 2 and the usage in byte 3.
        if (entry.p1 == 0)
            return recordOf(0x00, 0, usage, 0);
        return recordOf(0x02, 0, swapModifierBits(entry.p1), usage);
    }
    case 3:
        // A media code missing from the table gives the zero record.
        for (const MediaKey &media : kMediaKeys) {
            if (media.code == entry.code)
                return recordOf(0x04, 0, media.high, media.low);
        }
        return recordOf(0, 0, 0, 0);
    case 4: {
        // Macro slot from the button: button 1 uses slot 10, buttons 2 to 11 slots 0 to 9 (button
        // 5 uses slot 3), anything else slot 0.
        const int slot = button == 1 ? 10 : (button >= 2 && button <= 11 ? button - 2 : 0);
        return recordOf(0x05, 0, quint8(slot), 0);
    }
    case 5:
        return functionRecord(mouseType, LeftKey);
    case 6:
        // Type 07 falls to the default of entryOfKeyRecord's byte-0 switch, so it reads back as
        // kind 6.
        return recordOf(0x07, 0, 0, 0);
    default:
        // Unknown kinds take the button's own function record, since function numbers 1 to 11
        // equal button numbers.
        return functionRecord(mouseType, button);
    }
}

MouseKeyRecord entryOfKeyRecord(int mouseType, int button, const KeyRecord &record)
{
    // Function words are tried first, so a record matching one never reads as a key, media or
    // macro entry.
    if (const int function = functionOfRecord(mouseType, button, record))
        return MouseKeyRecord{1, quint8(function), 0, 0, 0};
    // All-zero records, like unknown media codes or functions, read as disabled.
    if (keyRecordWord(record) == 0)
        return MouseKeyRecord{6, 0, 0, 0, 0};
    switch (record[0]) {
    case 0x00:
        return MouseKeyRecord{2, quint8(vkOfHidUsage(record[2])), 0, 0, 0};
    case 0x02:
        // Modifier bits are swapped back to the program's order; swapModifierBits is its own
        // inverse.
        return MouseKeyRecord{2, quint8(vkOfHidUsage(record[3])), swapModifierBits(record[2]), 0, 0};
    case 0x04: {
        quint8 code = 0;
        // A low byte missing from the table leaves code 0.
        for (const MediaKey &media : kMediaKeys) {
            if (media.low == record[3])
                code = media.code;
        }
        return MouseKeyRecord{3, code, 0, 0, 0};
    }
    case 0x05:
        return MouseKeyRecord{4, record[2], 0, 0, 0};
    default:
        // Types 07 and any unlisted type read as disabled.
        return MouseKeyRecord{6, 0, 0, 0, 0};
    }
}

int hidUsageOfVk(int vk)
{
    // Returns the first pair in table order whose virtual-key code matches.
    for (const auto &pair : kUsageOfVk) {
        if (pair.second == vk)
            return pair.first;
    }
    return 0;
}

int vkOfHidUsage(int usage)
{
    // Returns the first pair in table order whose usage matches, so a usage listed twice always
    // maps to its earlier code.
    for (const auto &pair : kUsageOfVk) {
        if (pair.first == usage)
            return pair.second;
    }
    return 0;
}

quint8 swapModifierBits(quint8 modifiers)
{
    // Bits 0 and 1 trade places and the rest stay: 0x01 becomes 0x02, 0x05 becomes 0x06.
    return quint8((modifiers & ~0x03) | (modifiers & 0x01) << 1 | (modifiers & 0x02) >> 1);
}

// --- CPI words ----------------------------------------------------------------

quint16 cpiWord(int mouseType, int cpi)
{
    // Fifty scale: 1600 CPI gives 32; Hundred scale: (1600 - 200) / 100 = 14. Integer division
    // drops remainders, and the qint16 cast stores negatives in two's complement: 100 CPI on the
    // Hundred scale becomes 0xFFFF.
    if (model(mouseType).cpiScale == CpiScale::Fifty)
        return quint16(qint16(cpi / 50));
    return quint16(qint16((cpi - 200) / 100));
}

int cpiOfWord(int mouseType, quint16 word)
{
    if (model(mouseType).cpiScale == CpiScale::Fifty)
        return int(qint16(word)) * 50;
    // The addition wraps at 16 bits, so word 0xFFFF gives (0xFFFF + 2) & 0xFFFF = 1, i.e. 100 CPI,
    // inverting cpiWord's negative case.
    return int(quint16(word + 2)) * 100;
}

// --- Profile blocks -------------------------------------------------------------

QByteArray encodeKeyTable(const MouseCommonStruct &record)
{
    QByteArray table(kKeyTableSize, '\0');
    for (int i = 0; i < kKeyRecordCount; ++i) {
        // Buttons from the order tables are always 1 to 11, so button - 1 indexes keys 0 to 10.
        const int button = buttonOfKeyRecord(record.mouseType, i);
        setKeyRecordAt(table, i, keyRecordOfEntry(record.mouseType, button,
                                                  record.buttons.keys[size_t(button - 1)]));
    }
    return table;
}

QByteArray encodeSettingsBlock(const MouseCommonStruct &record)
{
    // Report-rate index 0 to 3 maps to 8, 4, 2, 1 ms; any other index gives 1 ms.
    static const quint32 kIntervals[] = {8, 4, 2, 1};
    QByteArray block(kSettingsBlockSize, '\0');
    writeLe32(block, Offset::Interval, record.reportRate < 4 ? kIntervals[record.reportRate] : 1);
    writeLe32(block, Offset::LiftOff, 0xFFFFFFFF);
    for (int i = 0; i < kCpiLevelCount; ++i)
        writeLe16(block, Offset::CpiWords + 2 * i, cpiWord(record.mouseType, record.dpi.values[size_t(i)]));
    // qMax stops a count of 0 from becoming 0xFF: number 5 stores 4, number 0 stores 0. Gear is
    // handled the same way below.
    block[Offset::HighestLevel] = char(qMax(1, int(record.dpi.number)) - 1);
    block[Offset::Stage] = char(qMax(1, int(record.dpi.gear)) - 1);
    block[Offset::LightMode] = char(record.logoLight.mode);
    block[Offset::BreathSpeed] = char(record.logoLight.speed);
    block[Offset::Brightness] = char(record.logoLight.brightness);
    block[Offset::ScreenBrightness] = char(record.oled.brightness);
    block[Offset::RecoilPoint] = char(record.yaQiang.point);
    block[Offset::RecoilNumber] = char(record.yaQiang.number);
    writeLe32(block, Offset::Picture, record.oled.number);
    for (int i = 0; i < 8; ++i)
        block[Offset::Unnamed4A4 + i] = char(i);
    const quint8 mode = record.oled.mode;
    // Mode 2 gives content 2 and off flag 0; mode 0 gives content 0 with off flag 1; mode 3 gives
    // content 8. Bytes never written, such as Byte15 and ScreenMode0, stay zero.
    block[Offset::ScreenContent] = char(mode == 0 ? 0 : (mode == 3 ? 8 : mode));
    block[Offset::ScreenOff] = char(mode == 0 ? 1 : 0);
    writeLe32(block, Offset::Unnamed4B4, 3);
    // The first colour entry's byte 3 stays zero from the block's initialisation.
    block[Offset::Colours] = char(record.logoLight.red);
    block[Offset::Colours + 1] = char(record.logoLight.green);
    block[Offset::Colours + 2] = char(record.logoLight.blue);
    writeLe32(block, Offset::Colours + 4, 0x00FFFFFF);
    writeLe32(block, Offset::Colours + 8, 0x00FFFFFF);
    return block;
}

QByteArray factoryMemory(int mouseType)
{
    QByteArray memory(int(kMemorySize), '\0');
    // Only 16 bits are written; the upper two of the 4 bytes read at 0x0004 stay zero.
    writeLe16(memory, Address::ProductId, model(mouseType).cableProductId);
    const MouseCommonStruct record = factoryConfigRecord(mouseType);
    const QByteArray keys = encodeKeyTable(record);
    const QByteArray settings = encodeSettingsBlock(record);
    // Profiles 0 and 1 get identical blocks; profile 1's settings start at 0x480 + 0x400 = 0x880.
    for (int profile = 0; profile < 2; ++profile) {
        memory.replace(int(profileAddress(profile, Address::KeyTable)), keys.size(), keys);
        memory.replace(int(profileAddress(profile, Address::SettingsBlock)), settings.size(), settings);
    }
    return memory;
}

Settings decodeSettingsBlock(const QByteArray &block, int mouseType)
{
    Q_ASSERT(block.size() >= kSettingsBlockSize);
    Settings s;
    s.pollingIntervalMs = readLe32(block, Offset::Interval);
    // Any interval other than 1, 2, 4 or 8 ms gives -1.
    switch (s.pollingIntervalMs) {
    case 1: s.reportRateHz = 1000; break;
    case 2: s.reportRateHz = 500; break;
    case 4: s.reportRateHz = 250; break;
    case 8: s.reportRateHz = 125; break;
    default: s.reportRateHz = -1; break;
    }
    s.liftOff = readLe32(block, Offset::LiftOff);
    for (int i = 0; i < kCpiLevelCount; ++i) {
        s.cpiWords[size_t(i)] = readLe16(block, Offset::CpiWords + 2 * i);
        s.cpi[size_t(i)] = cpiOfWord(mouseType, s.cpiWords[size_t(i)]);
    }
    auto byteAt = [&block](int offset) { return quint8(block.at(offset)); };
    s.highestLevel = byteAt(Offset::HighestLevel);
    s.cpiListByte15 = byteAt(Offset::Byte15);
    s.stage = byteAt(Offset::Stage);
    s.lightMode = byteAt(Offset::LightMode);
    s.breathSpeed = byteAt(Offset::BreathSpeed);
    s.brightness = byteAt(Offset::Brightness);
    s.screenBrightness = byteAt(Offset::ScreenBrightness);
    s.recoilPoint = byteAt(Offset::RecoilPoint);
    s.recoilNumber = byteAt(Offset::RecoilNumber);
    s.screenAndRecoilByte3 = byteAt(Offset::Byte49C3);
    s.pictureNumber = readLe32(block, Offset::Picture);
    s.unnamed4A4 = block.mid(Offset::Unnamed4A4, 8);
    s.screenModeByte0 = byteAt(Offset::ScreenMode0);
    s.screenContent = byteAt(Offset::ScreenContent);
    s.screenOff = byteAt(Offset::ScreenOff);
    s.unused4B0 = readLe32(block, Offset::Unused4B0);
    s.unnamed4B4 = readLe32(block, Offset::Unnamed4B4);
    // The three colour words are read whole; red, green and blue are then read again as the first
    // entry's bytes.
    for (int i = 0; i < 3; ++i)
        s.colourEntries[size_t(i)] = readLe32(block, Offset::Colours + 4 * i);
    s.red = byteAt(Offset::Colours);
    s.green = byteAt(Offset::Colours + 1);
    s.blue = byteAt(Offset::Colours + 2);
    return s;
}

KeyRecord keyRecordAt(const QByteArray &keyTable, int index)
{
    // Record i occupies bytes 4 * i to 4 * i + 3 of the table.
    const int at = 4 * index;
    return recordOf(quint8(keyTable.at(at)), quint8(keyTable.at(at + 1)),
                    quint8(keyTable.at(at + 2)), quint8(keyTable.at(at + 3)));
}

void setKeyRecordAt(QByteArray &keyTable, int index, const KeyRecord &record)
{
    for (int b = 0; b < 4; ++b)
        keyTable[4 * index + b] = char(record[size_t(b)]);
}

quint32 keyRecordWord(const KeyRecord &record)
{
    // Byte 0 becomes the low byte, matching the case words in functionOfRecord.
    return quint32(record[0]) | quint32(record[1]) << 8 | quint32(record[2]) << 16
        | quint32(record[3]) << 24;
}

// --- Macro blocks -------------------------------------------------------------

MacroBlock decodeMacroBlock(const QByteArray &slot)
{
    MacroBlock block;
    // An unreadable length, or one outside 4 to 4096 or longer than the given bytes, returns the
    // default block: no events, valid false.
    if (slot.size() < 2)
        return block;
    block.length = readLe16(slot, 0);
    if (block.length < 4 || block.length > int(Address::MacroSlotSize) || slot.size() < block.length)
        return block;
    block.repeatWord = readLe16(slot, 2);
    // Length 10 gives (10 - 4) / 3 = 2 whole entries; leftover bytes are ignored by the division
    // but make the block invalid.
    block.valid = (block.length - 4) % 3 == 0;
    const int entries = (block.length - 4) / 3;
    for (int i = 0; i < entries; ++i) {
        const int at = 4 + 3 * i;
        const quint16 t = readLe16(slot, at);
        const quint8 c = quint8(slot.at(at + 2));
        MacroEvent event;
        // The time word's low bit is a key's release flag, so the delay is half the word.
        event.delay = t / 2;
        if (c == kMoveMarker) {
            // A move needs a following coordinate entry; a marker in the last entry invalidates
            // the block and stops decoding.
            if (i + 1 >= entries) {
                block.valid = false;
                break;
            }
            ++i;
            const int b0 = quint8(slot.at(at + 3));
            const int b1 = quint8(slot.at(at + 4));
            const int b2 = quint8(slot.at(at + 5));
            // Byte 0's high nibble holds X's top 4 bits and its low nibble -Y's; dx -1, dy 2 pack
            // as FF FF FE and decode back through 4095 and 4094 to -1 and 2.
            int x = 256 * (b0 >> 4) + b1;
            int negY = 256 * (b0 & 0x0F) + b2;
            if (x > 2047)
                x -= 4096;
            if (negY > 2047)
                negY -= 4096;
            event.kind = MacroEvent::Move;
            event.dx = x;
            event.dy = -negY;
        } else {
            event.kind = MacroEvent::Key;
            // An even time word is a press, odd a release.
            event.pressed = t % 2 == 0;
            event.usage = c;
        }
        block.events.append(event);
    }
    return block;
}

QByteArray encodeMacroBlock(quint16 repeatWord, const QList<MacroEvent> &events)
{
    // The 4 header bytes are placeholders, filled once the length is known.
    QByteArray block(4, '\0');
    for (const MacroEvent &event : events) {
        QByteArray entry(3, '\0');
        if (event.kind == MacroEvent::Key) {
            writeLe16(entry, 0, quint16(event.delay * 2 + (event.pressed ? 0 : 1)));
            entry[2] = char(event.usage);
            block += entry;
            continue;
        }
        // A move takes two entries, marker plus coordinates, so decodeMacroBlock counts it as two.
        writeLe16(entry, 0, quint16(event.delay * 2));
        entry[2] = char(kMoveMarker);
        const int x = twelveBit(event.dx);
        const int negY = twelveBit(-event.dy);
        QByteArray move(3, '\0');
        move[0] = char((x >> 8) << 4 | (negY >> 8));
        move[1] = char(x & 0xFF);
        move[2] = char(negY & 0xFF);
        block += entry + move;
    }
    // The length counts the header: one key and one move give 4 + 3 + 6 = 13 bytes.
    writeLe16(block, 0, quint16(block.size()));
    writeLe16(block, 2, repeatWord);
    return block;
}

// --- Pictures -----------------------------------------------------------------

bool picturePixel(const QByteArray &picture, int x, int y)
{
    // Page y / 8 selects a 64-byte row; pixel (5, 10) is byte 69, bit 2.
    const int index = (y / 8) * 64 + x;
    return (quint8(picture.at(index)) >> (y % 8)) & 1;
}

void setPicturePixel(QByteArray &picture, int x, int y, bool on)
{
    const int index = (y / 8) * 64 + x;
    const quint8 bit = quint8(1 << (y % 8));
    const quint8 value = quint8(picture.at(index));
    picture[index] = char(on ? value | bit : value & ~bit);
}

// --- Boot loader ----------------------------------------------------------------

namespace Boot {

quint16 checksum(const QByteArray &report)
{
    // Even and odd payload positions summed apart, then added: the same low
    // 16 bits as the plain sum.
    quint32 even = 0;
    quint32 odd = 0;
    // Starts at 1 to skip the report id and stops at the shorter of 65 bytes or the given report.
    for (int i = 1; i < kReportSize && i < report.size(); ++i)
        (i % 2 ? odd : even) += quint8(report.at(i));
    return quint16((even & 0xFFFF) + (odd & 0xFFFF));
}

QByteArray encodePacket(quint32 command, quint32 number, const QByteArray &body)
{
    // The body runs from byte 9 to 64, so 56 bytes at most; byte 0, the report id, stays 0.
    Q_ASSERT(body.size() <= kBodySize);
    QByteArray report(kReportSize, '\0');
    writeLe32(report, 1, command);
    writeLe32(report, 5, number);
    for (int i = 0; i < body.size(); ++i)
        report[9 + i] = body.at(i);
    return report;
}

Packet decodePacket(const QByteArray &report)
{
    Q_ASSERT(report.size() == kReportSize);
    Packet packet;
    packet.report = report;
    packet.command = readLe32(report, 1);
    packet.number = readLe32(report, 5);
    packet.body = report.mid(9);
    // The checksum of the bytes as received, for building the matching acknowledgement.
    packet.checksum = checksum(report);
    return packet;
}

QByteArray syncBody(quint32 number)
{
    QByteArray body(kBodySize, '\0');
    writeLe32(body, 0, number);
    return body;
}

QByteArray startBody(quint32 address, quint32 size, const QByteArray &firstBytes)
{
    QByteArray body(kBodySize, '\0');
    writeLe32(body, 0, address);
    writeLe32(body, 4, size);
    // 8 bytes of address and size leave 48 body bytes for the image start.
    const int count = qMin(kStartImageBytes, int(firstBytes.size()));
    for (int i = 0; i < count; ++i)
        body[8 + i] = firstBytes.at(i);
    return body;
}

QByteArray acknowledgement(quint16 sum, quint32 number)
{
    QByteArray report(kReportSize, '\0');
    // The number is written as given, so the packet number + 1 the protocol expects is the
    // caller's to pass; bytes 3 and 4 stay zero.
    writeLe16(report, 1, sum);
    writeLe32(report, 5, number);
    return report;
}

} // namespace Boot

} // namespace Kr740Test
