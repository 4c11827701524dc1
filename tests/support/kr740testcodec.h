#pragma once

#include "config/records.h"
#include "vocabulary/modeltable.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <array>

// Test-side encoding and decoding of the KR740 line's data (KR740, KR740C,
// KR740Q, KR160, KR160C, KR160Q): the report frames, the command bytes, the
// mouse's memory map, the 4-byte key records, the CPI words, the macro blocks
// and the screen pictures. Written from the line's protocol tables on its
// own, without the production driver's code, so that a fault in a production
// encoder cannot hide behind itself: tests compare what the driver sends with
// what this code says the mouse holds.
//
// Every multi-byte number on the wire and in the memory is little-endian.
namespace Kr740Test {

// --- Frames -----------------------------------------------------------------

// Every output and input report of the vendor interface: 32 bytes with the
// report id 0xBA in byte 0.
constexpr int kReportSize = 32;
constexpr quint8 kReportId = 0xBA;
// Byte 1 of a frame for the mouse: the route it takes.
constexpr quint8 kCableTarget = 0xFF;
constexpr quint8 kReceiverTarget = 0xA5;
// Byte 1 of the boot request that sends a mouse into its boot loader
// (BA A8 and 30 zero bytes, written on the cable interface).
constexpr quint8 kBootRequest = 0xA8;
// Command bytes after the target byte, at most.
constexpr int kMaxMouseCommandBytes = 30;
// Command bytes of a frame for the receiver itself (no target byte), at most.
constexpr int kMaxReceiverCommandBytes = 31;
// Data bytes of one memory read or write, at most.
constexpr int kMaxChunk = 24;

// The mouse's commands (first command byte).
namespace Command {
enum : quint8 {
    SetProfile = 0xA1,      // A1 p                      -> status
    GetProfile = 0xA2,      // A2 00                     -> status, profile
    FirmwareVersion = 0xA3, // A3 00                     -> status, v1 v2 v3 v4
    ReadMemory = 0xA4,      // A4 n a0 a1 a2 a3          -> status, 3 bytes, n data
    WriteMemory = 0xA5,     // A5 n a0 a1 a2 a3 d0..dn-1 -> status
    WordA9 = 0xA9,          // A9                        -> status, 16-bit word
    Battery = 0xAA,         // AA                        -> status, 32-bit reading
};
}

// The receiver's own commands (first command byte) and their second bytes.
namespace ReceiverCommand {
enum : quint8 {
    PairingMode = 0xA0, // A0 81: enter pairing mode
    Pairing = 0xA1,     // A1 8F a0 a1 a2 a3: pairing address; A1 81
    WorkMode = 0xA7,    // A7 -> status, work mode (0 = paired)
    Enter = 0x81,
    Address = 0x8F,
};
}

// Answer statuses (byte 0 of an input report's payload).
namespace Status {
enum : quint8 { Refused = 0, Done = 1, Busy = 2 };
}

// A 32-byte frame for the mouse: BA, target, the command bytes, zeros.
QByteArray mouseFrame(quint8 target, const QByteArray &commandBytes);
QByteArray cableFrame(const QByteArray &commandBytes);
QByteArray receiverRoutedFrame(const QByteArray &commandBytes);
// A 32-byte frame for the receiver itself: BA, the command bytes, zeros.
QByteArray receiverFrame(const QByteArray &commandBytes);
// The request of an input report as device/hid/hidparse.h sends it to the
// device: BA followed by 32 zero bytes.
QByteArray inputReportRequest();

// Command bytes of the memory commands: A4 n address and A5 n address data.
QByteArray readCommand(quint32 address, int length);
QByteArray writeCommand(quint32 address, const QByteArray &data);
// Command bytes of A1 8F with a pairing address.
QByteArray pairingAddressCommand(quint32 address);

quint16 readLe16(const QByteArray &bytes, int offset);
quint32 readLe32(const QByteArray &bytes, int offset);
void writeLe16(QByteArray &bytes, int offset, quint16 value);
void writeLe32(QByteArray &bytes, int offset, quint32 value);

// --- Models -----------------------------------------------------------------

// Which records and CPI scale a model uses.
enum class KeyOrder { Kr740, Kr160 };
enum class CpiScale { Fifty, Hundred }; // CPI / 50, or (CPI - 200) / 100

struct Model
{
    int mouseType;
    quint16 cableProductId;
    quint16 receiverProductId;
    int levelCount; // CPI levels the model offers (7 or 5)
    KeyOrder keyOrder;
    CpiScale cpiScale;
};

// The model of a mouse type of the line; null for any other type.
const Model *findModel(int mouseType);
// The same, asserting that the type belongs to the line.
const Model &model(int mouseType);
// The six types of the line, ascending.
QList<int> lineMouseTypes();

// --- Memory map -------------------------------------------------------------

// Size of the memory the double keeps: up to the end of picture slot 0.
constexpr quint32 kMemorySize = 0x23000;

// Item addresses in profile 0; profile p's copy lies p * kProfileStride higher.
namespace Address {
enum : quint32 {
    ProductId = 0x0004,       // the mouse's cable product id (read as 4 bytes)
    KeyTable = 0x200,         // eleven 4-byte key records
    SettingsBlock = 0x480,    // 68 bytes, 0x480 to 0x4C3
    ReportRate = 0x480,       // polling interval in ms (32-bit)
    LiftOff = 0x484,          // 32-bit
    CpiList = 0x488,          // seven CPI words, level byte, 0
    LevelCount = 0x494,       // byte 2: index of the highest enabled level
    StageAndLight = 0x498,    // stage, light mode, breathing speed, brightness
    ScreenAndRecoil = 0x49C,  // screen brightness, recoil point, recoil number, -
    PictureNumber = 0x4A0,    // 32-bit
    Unnamed4A4 = 0x4A4,       // 8 bytes
    ScreenMode = 0x4AC,       // -, content (1 CPI, 2 APM, 8 picture), off flag, -
    Unused4B0 = 0x4B0,
    Unnamed4B4 = 0x4B4,       // 32-bit
    ColourMatrix = 0x4B8,     // three entries: red, green, blue, 0
    ProfileStride = 0x400,
    MacroSlotSize = 0x1000,
    FirstPicture = 0x22000,
};
}
constexpr int kKeyRecordCount = 11;
constexpr int kKeyTableSize = 44;
constexpr int kSettingsBlockSize = 68;
constexpr int kMacroSlotCount = 11;
constexpr int kPictureSize = 384;
constexpr int kCpiLevelCount = 7;

// The address of an item of profile p (item given by its profile-0 address).
quint32 profileAddress(int profile, quint32 item);
// Macro slot s (0 to 10): (s + 1) * 0x1000, list-macro slot (s + 16) * 0x1000.
quint32 macroSlotAddress(int slot, bool listSlot);
// Picture slot n: (n + 0x22) * 0x1000.
quint32 pictureAddress(int picture);

// --- Key records --------------------------------------------------------------

using KeyRecord = std::array<quint8, 4>;

// Device key record i (0 to 10) serves this button (1 to 11) of a
// configuration, and back (-1 for a button without a record).
int buttonOfKeyRecord(int mouseType, int index);
int keyRecordOfButton(int mouseType, int button);

// The record of a mouse function number (1 LeftKey ... 33 SwitchMacroKey) on
// the model; 00 00 00 00 for a number without one.
KeyRecord functionRecord(int mouseType, int function);
// The record a configuration's button entry is written as (kind 1 mouse
// function, 2 key with modifier bits in p1, 3 media key, 4 macro, 5 macro
// list, 6 disabled). Any other kind gives the model's factory record of the
// button's own function.
KeyRecord keyRecordOfEntry(int mouseType, int button, const MouseKeyRecord &entry);
// The button entry a record reads as on that button (kind, code, modifier;
// keys carry the Windows virtual-key code, media keys the program's media
// codes 46 to 53, macros their slot number).
MouseKeyRecord entryOfKeyRecord(int mouseType, int button, const KeyRecord &record);

// HID keyboard usage of a Windows virtual-key code (0 when none), and the
// virtual-key code of a usage (the first code that maps to it; 0 when none).
int hidUsageOfVk(int vk);
int vkOfHidUsage(int usage);
// Device modifier bits from the program's (bits 0 and 1 exchanged); its own
// inverse.
quint8 swapModifierBits(quint8 modifiers);

// --- CPI words ----------------------------------------------------------------

// The word a CPI value is stored as on the model, and the CPI of a word.
quint16 cpiWord(int mouseType, int cpi);
int cpiOfWord(int mouseType, quint16 word);

// --- Profile blocks -------------------------------------------------------------

// The key table (44 bytes) holding the record's buttons 1 to 11.
QByteArray encodeKeyTable(const MouseCommonStruct &record);
// The settings block (68 bytes) holding the record's settings as the memory
// map lays them out: polling interval of the report-rate index (8, 4, 2, 1
// ms), lift-off 0xFFFFFFFF, the seven CPI words, the index of the highest
// enabled level (number - 1), stage (gear - 1), the logo light zone's mode,
// speed and brightness, screen brightness, recoil point and number, the
// screen's picture number, the bytes 00..07 at 0x4A4, the screen content
// (mode 0: content 0 and the off flag; mode 3: content 8; else the mode),
// 3 at 0x4B4, the logo colour as the first colour entry and 0x00FFFFFF as
// the other two. The record's mouse type chooses the CPI scale.
QByteArray encodeSettingsBlock(const MouseCommonStruct &record);
// The memory of a factory-fresh mouse of the type (kMemorySize bytes): its
// cable product id at 0x0004, both profiles holding factoryConfigRecord of
// the type, everything else zero (no macros, no picture).
QByteArray factoryMemory(int mouseType);

// The settings block as readable values.
struct Settings
{
    quint32 pollingIntervalMs = 0;
    int reportRateHz = -1;          // 125, 250, 500, 1000; -1 for another interval
    quint32 liftOff = 0;
    std::array<quint16, kCpiLevelCount> cpiWords{};
    std::array<int, kCpiLevelCount> cpi{}; // by the model's scale
    quint8 highestLevel = 0;        // byte 14 of the CPI list (0x496)
    quint8 cpiListByte15 = 0;
    quint8 stage = 0;               // current CPI stage from 0
    quint8 lightMode = 0;
    quint8 breathSpeed = 0;
    quint8 brightness = 0;
    quint8 screenBrightness = 0;
    quint8 recoilPoint = 0;
    quint8 recoilNumber = 0;
    quint8 screenAndRecoilByte3 = 0;
    quint32 pictureNumber = 0;
    QByteArray unnamed4A4;          // 8 bytes
    quint8 screenModeByte0 = 0;
    quint8 screenContent = 0;       // 1 CPI, 2 APM, 8 custom picture (3 also read)
    quint8 screenOff = 0;           // 1 when the screen is off
    quint32 unused4B0 = 0;
    quint32 unnamed4B4 = 0;
    std::array<quint32, 3> colourEntries{}; // red | green << 8 | blue << 16 | byte 3 << 24
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;

    // The first colour entry as red | green << 8 | blue << 16.
    quint32 colour() const { return quint32(red) | quint32(green) << 8 | quint32(blue) << 16; }
    // Levels in use: highest level index + 1.
    int levelCount() const { return highestLevel + 1; }
};
Settings decodeSettingsBlock(const QByteArray &block, int mouseType);

KeyRecord keyRecordAt(const QByteArray &keyTable, int index);
void setKeyRecordAt(QByteArray &keyTable, int index, const KeyRecord &record);
// A record as the 32-bit little-endian word it forms (03 00 01 00 -> 0x00010003).
quint32 keyRecordWord(const KeyRecord &record);

// --- Macro blocks -------------------------------------------------------------

// One event of a macro block.
struct MacroEvent
{
    enum Kind { Key, Move };
    Kind kind = Key;
    bool pressed = true; // keys
    int usage = 0;       // keys: HID keyboard usage
    int delay = 0;       // milliseconds after the event
    int dx = 0;          // moves: X and Y as the program holds them
    int dy = 0;

    friend bool operator==(const MacroEvent &a, const MacroEvent &b)
    {
        return a.kind == b.kind && a.pressed == b.pressed && a.usage == b.usage
            && a.delay == b.delay && a.dx == b.dx && a.dy == b.dy;
    }
    friend bool operator!=(const MacroEvent &a, const MacroEvent &b) { return !(a == b); }
};

// A macro slot's content as readable values.
struct MacroBlock
{
    int length = 0;        // the length word (bytes, itself included)
    quint16 repeatWord = 0; // 0xFFFE toggle, 0xFFFF while held, else repeat count
    QList<MacroEvent> events;
    // Whether the slot holds a macro (length 1 to 4096) whose entries are
    // whole (length = 4 + 3 * entries) and whose moves are complete.
    bool valid = false;
};
// Decodes a block (the slot's bytes from its first byte on; at least the
// length word's bytes are looked at).
MacroBlock decodeMacroBlock(const QByteArray &slot);
// The bytes of a block: length word, repeat word and the entries (key: delay
// * 2 + 1 for a release, usage; move: delay * 2, F7, then the 12-bit X and
// -Y packed in three bytes).
QByteArray encodeMacroBlock(quint16 repeatWord, const QList<MacroEvent> &events);

// --- Pictures -----------------------------------------------------------------

// A 64 x 48 screen picture of 384 bytes: byte page * 64 + x holds the pixels
// (x, 8 * page + bit) in its bits (bit 0 the top row of the page).
bool picturePixel(const QByteArray &picture, int x, int y);
void setPicturePixel(QByteArray &picture, int x, int y, bool on);

// --- Boot loader ----------------------------------------------------------------

// The boot loader a mouse of the line starts for a firmware update. It is an
// unnumbered HID device: every packet and every acknowledgement is 65 bytes
// on the bus, byte 0 the report id 0, bytes 1..64 the payload. 32-bit fields
// are little-endian.
//
//   packet:          bytes 1..4 command, 5..8 packet number, 9..64 body
//     sync   A4      body: the packet number again
//     start  A0      body: start address, image size, the first 48 bytes
//     data   00      body: the next (up to) 56 image bytes
//     resend FF      body: that of the data packet it replaces
//     finish AB      no body; not acknowledged
//   acknowledgement: bytes 1..2 the checksum of the packet's bytes 1..64
//                    (their sum, kept to 16 bits), 5..8 its number + 1
namespace Boot {

constexpr quint16 kProductId = kBootLoaderProductId;
constexpr int kReportSize = 65;
constexpr int kBodySize = 56;
constexpr int kStartImageBytes = 48;
constexpr int kDataImageBytes = 56;
constexpr quint32 kMaxImageSize = 0x20000;

namespace Command {
enum : quint32 { Data = 0x00, Start = 0xA0, Sync = 0xA4, Finish = 0xAB, Resend = 0xFF };
}

// One packet as it arrived.
struct Packet
{
    QByteArray report;   // the 65 bytes as written
    quint32 command = 0;
    quint32 number = 0;
    QByteArray body;     // bytes 9..64
    quint16 checksum = 0;

    // Fields of a start packet's body.
    quint32 startAddress() const { return readLe32(body, 0); }
    quint32 imageSize() const { return readLe32(body, 4); }
    QByteArray startImage() const { return body.mid(8); }
};

// The checksum of a report's bytes 1..64.
quint16 checksum(const QByteArray &report);
// A 65-byte report from its fields (the body is padded with zeros).
QByteArray encodePacket(quint32 command, quint32 number, const QByteArray &body = QByteArray());
// The fields of a 65-byte report (call only with 65 bytes).
Packet decodePacket(const QByteArray &report);
// The bodies of sync and start packets.
QByteArray syncBody(quint32 number);
QByteArray startBody(quint32 address, quint32 size, const QByteArray &firstBytes);
// A 65-byte acknowledgement.
QByteArray acknowledgement(quint16 checksum, quint32 number);

} // namespace Boot

} // namespace Kr740Test
