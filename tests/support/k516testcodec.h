#pragma once

#include "config/records.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <array>
#include <optional>

// Test-side encoding and decoding of the K516 line's mouse data: the 128-byte
// settings block, the ten device key records inside it, the 64-byte key
// matrix view of them, the button entries of a configuration and the macro
// byte stream. Written from the line's protocol tables on its own, without
// the production driver's code, so that a fault in a production encoder
// cannot hide behind itself: tests compare what the driver sends with what
// this code says the mouse holds.
namespace K516Test {

// Every report on the mouse's vendor interface: 64 bytes, report id 0x04 in
// byte 0. The settings block travels as two of them (bytes 0-63, 64-127).
constexpr int kReportSize = 64;
constexpr int kBlockSize = 128;
constexpr quint8 kReportId = 0x04;

// Byte positions within the settings block.
namespace BlockByte {
enum : int {
    ReportId = 0,         // 0x04
    Marker = 1,           // 0xA0
    Operation = 3,        // 0x01 read, 0x02 write
    Part = 4,             // 0x01 in the first reply report
    Byte7 = 7,            // kept by the mouse, changed by CPI writes
    StageMask = 8,        // bit i: CPI stage i in use
    FirstStageCode = 10,  // CPI code of stage i at 10 + 3 * i
    ReportRate = 33,      // rate code 0 to 3
    LightMode = 37,
    BreathSpeed = 38,     // speed code 0 to 2
    Brightness = 39,      // 1 to 10
    FireKey = 40,         // 1 asks the host to repair the fire key; 2 repaired
    ColourSelector = 41,  // set from the light mode
    Red = 42,
    Green = 43,
    Blue = 44,
    SecondReportId = 64,  // 0x04
    SecondMarker = 65,    // 0xA0
    SecondOperation = 67, // 0x02 when the host writes
    SecondPart = 68,      // 0x02 in the second reply report
    FirstKeyRecord = 71,  // key record k at 71 + 5 * k
};
}

constexpr int kStageCount = 7;
constexpr int kKeyRecordCount = 10;
constexpr int kKeyRecordSize = 5;
constexpr int kMatrixSlotCount = 16;
constexpr int kMacroStreamLimit = 1024;

// Commands in byte 1 of the host's reports.
constexpr quint8 kBlockCommand = 0xA0;
constexpr quint8 kMacroOpenCommand = 0xAA;
constexpr quint8 kMacroLengthCommand = 0xA7;
constexpr quint8 kMacroDataCommand = 0xA8;
// Fixed parts of a macro transfer: the head in front of the first packet's
// stream bytes, the amount the length report adds to the stream length and
// the largest payload of one data packet.
constexpr int kMacroHeadSize = 31;
constexpr int kMacroLengthExtra = 36;
constexpr int kMacroPacketPayload = 57;

using KeyRecord = std::array<quint8, kKeyRecordSize>;

// One entry of the 16-slot key matrix: kind and three bytes.
struct MatrixEntry
{
    quint8 kind = 0;
    quint8 b1 = 0;
    quint8 b2 = 0;
    quint8 b3 = 0;

    friend bool operator==(const MatrixEntry &a, const MatrixEntry &b)
    {
        return a.kind == b.kind && a.b1 == b.b1 && a.b2 == b.b2 && a.b3 == b.b3;
    }
    friend bool operator!=(const MatrixEntry &a, const MatrixEntry &b) { return !(a == b); }
};

// --- Small value tables -----------------------------------------------------

// CPI value (multiple of 100, 200 to 6200) to the mouse's CPI code; -1 when
// the value has none.
int cpiCode(int cpi);
// CPI value of a code (the lowest value with that code); -1 when none.
int cpiOfCode(int code);
// The stage value the mouse keeps for a CPI value: on the K516C (type 2)
// the place 1 to 10 on its scale 250, 500, 750, 1000, 1250, 1500, 1750,
// 2000, 3000, 4000; on the others the CPI in hundreds minus one (1 to 61).
// 0 when the value has none. Its code byte is cpiCode((value + 1) * 100).
int stageValueOfCpi(int mouseType, int cpi);
// Report rate in Hz (125, 250, 500, 1000) to its code 0 to 3 and back; -1
// when there is none.
int rateCode(int hz);
int rateOfCode(int code);
// Light mode to the colour-selector byte; nullopt for modes that leave it.
std::optional<quint8> colourSelectorOfMode(int mode);

// HID keyboard usage <-> Windows virtual-key code (0 when none; the reverse
// lookup of 0x0D gives 0x28).
int hidUsageOfVk(int vk);
int vkOfHidUsage(int usage);

// --- Key records and the key matrix ----------------------------------------

// The device key record behind a matrix slot (0-7, 14, 15), -1 for the slots
// that are not exchanged (8 to 13).
int keyRecordOfSlot(int slot);
// The ten exchanged slots in matrix order: 0 to 7, 14, 15.
QList<int> exchangedSlots();

// The matrix entry a device key record reads as in a slot (empty records and,
// in slot 0, F4 01 02 03 read as the slot's default code). nullopt when the
// record's function code has no meaning (the slot reads as zero).
std::optional<MatrixEntry> matrixEntryOfRecord(int slot, const KeyRecord &record);
// The device key record a matrix entry is written as. A macro entry (kind 9)
// without a known record is written by macro type: 4 -> F0 id, 2 -> F1 id,
// other -> F3 id repeat-high repeat-low.
KeyRecord keyRecordOfMatrixEntry(const MatrixEntry &entry, int macroType = 0,
                                 int repeatTimes = 1);

// --- Button entries of a configuration ------------------------------------

// The buttons exchanged with the mouse, ascending: 1, 2, 3, 4, 5, 8, 9, 10,
// and 11, 12 for types 7 and 8.
QList<int> buttonList(int mouseType);
// The matrix slot of a button (1->0, 3->1, 2->2, 10->3, 5->4, 4->5, 11->6,
// 12->7, 8->14, 9->15); -1 for other buttons.
int slotOfButton(int button);
// The button entry a matrix entry in the button's slot reads as.
MouseKeyRecord buttonEntryOfMatrix(int button, const MatrixEntry &entry);
// The matrix entry a button entry is written as; nullopt when it has none.
std::optional<MatrixEntry> matrixEntryOfButton(const MouseKeyRecord &entry);

// --- The settings block -----------------------------------------------------

// A new block with the reply headers (04 A0 01 01 01 and 04 A0 01 01 02) and
// everything else zero.
QByteArray emptyBlock();
// The block a mouse of the record's type holds with the record's settings:
// enabled CPI stages, report rate, logo light (mode, speed code, brightness,
// colour) and the buttons of the type's button list (a button without a
// matrix entry leaves itself and the later buttons as empty records). The
// record's mouse type chooses the CPI scale and the button list.
QByteArray encodeBlock(const MouseCommonStruct &record);

KeyRecord keyRecordAt(const QByteArray &block, int k);
void setKeyRecordAt(QByteArray &block, int k, const KeyRecord &record);

// The settings of a block as readable values.
struct Settings
{
    quint8 byte7 = 0;
    quint8 stageMask = 0;
    std::array<quint8, kStageCount> stageCodes{};
    // CPI of every stage in use (bit set), by the code table; 0 for a stage
    // not in use, -1 for a code the table does not know.
    std::array<int, kStageCount> stageCpi{};
    quint8 rateCodeByte = 0;
    int reportRateHz = -1; // -1 for an unknown code
    quint8 lightMode = 0;
    quint8 breathSpeed = 0;
    quint8 brightness = 0;
    quint8 fireKey = 0;
    quint8 colourSelector = 0;
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    std::array<KeyRecord, kKeyRecordCount> keyRecords{};
    // The key matrix as the records read (zero entries for slots 8 to 13
    // and for records without meaning).
    std::array<MatrixEntry, kMatrixSlotCount> matrix{};

    // red | green << 8 | blue << 16
    quint32 colour() const { return quint32(red) | quint32(green) << 8 | quint32(blue) << 16; }
    // CPI values of the stages in use, in stage order.
    QList<int> enabledCpi() const;
};
Settings decodeBlock(const QByteArray &block);

// The button entry the mouse's records give a button (slot reading of the
// key matrix, then the button table); the entry {1, button} for buttons
// without a slot.
MouseKeyRecord decodeButton(const QByteArray &block, int button);

// --- Macro stream -------------------------------------------------------------

// One step of a macro byte stream.
struct MacroStep
{
    enum Kind { KeyRelease = 2, KeyPress = 3, ButtonRelease = 4, ButtonPress = 5, Move = 6 };
    int kind = 0;
    int code = 0;  // key usage or button number 1 to 3
    int dx = 0;    // moves only
    int dy = 0;
    int delay = 0; // milliseconds

    friend bool operator==(const MacroStep &a, const MacroStep &b)
    {
        return a.kind == b.kind && a.code == b.code && a.dx == b.dx && a.dy == b.dy
            && a.delay == b.delay;
    }
};
// The steps of a stream; nullopt when it does not split into whole steps.
std::optional<QList<MacroStep>> decodeMacroStream(const QByteArray &stream);
// The stream bytes of steps (the inverse of decodeMacroStream).
QByteArray encodeMacroSteps(const QList<MacroStep> &steps);

// --- Host reports -------------------------------------------------------------

// 04 A0 01 01 and zeros.
QByteArray readRequest();
// The two write reports of a block (operation bytes set to 0x02).
QByteArray blockWriteReport(const QByteArray &block, int half);
// Macro transfer reports for a stream: open, length and data packets
// 1 to N, exactly as laid out on the wire (no further rewriting).
QByteArray macroOpenReport(quint8 id);
QByteArray macroLengthReport(quint8 id, int streamLength);
QList<QByteArray> macroDataReports(quint8 id, const QByteArray &stream);
// The line's host also rewrites each data packet before sending it: the
// first position p from 31 to 30 + streamLength whose four bytes p..p+3 lie
// in the report and read 06 FF FF 64 gets bytes p+1 and p+2 set to 0.
void applyMoveRewrite(QByteArray &dataReport, int streamLength);

} // namespace K516Test
