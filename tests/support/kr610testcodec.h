#pragma once

#include "config/records.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// Test-side encoding and decoding of the KR610 line's mouse data: the
// feature reports, the 1024-byte profile image with its seal and model
// check, the 234-byte settings region, the four-byte key records, macro
// blocks and the screen-picture block. Written from the line's protocol
// tables on its own, without the production code, so that a fault in a
// production encoder cannot hide behind itself.
namespace Kr610Test {

constexpr int kCommandReportSize = 6;
constexpr int kDataReportSize = 1032;
constexpr int kBlockSize = 1024;
constexpr int kBlockStart = 8; // data block of a reply or a write report
constexpr quint8 kDataReportId = 6;
constexpr quint8 kDefaultCommandReportId = 0x05;

// Positions in the profile image.
namespace Image {
enum : int {
    ProfileNumber = 0,
    ModelFirst = 1,
    ModelLast = 241,
    RegionStart = 242,
    RegionEnd = 475,
    AdjustSign = 476,
    AdjustValue = 477,
    Zero = 478,
    SumLow = 479,
    SumHigh = 480,
    EchoFirst = 481,
    EchoLast = 503,
};
}
constexpr int kRegionSize = Image::RegionEnd - Image::RegionStart + 1; // 234
constexpr int kHostProfileSize = Image::RegionEnd + 1;                 // 476

// Positions in the settings region (profile offset 242 + g).
namespace Region {
enum : int {
    Rate = 0,
    Level = 5,
    Count = 6,
    Screen = 11,
    ScreenLight = 12,
    LogoMode = 14,
    LogoLight = 15,
    LogoFixed = 16,
    WheelMode = 17,
    WheelLight = 18,
    WheelFixed = 19,
    LogoRgb = 20,
    LogoPattern = 23,
    WheelRgb = 39,
    WheelPattern = 42,
    XLow = 58,
    XHigh = 66,
    YLow = 74,
    YHigh = 82,
    Keys = 90,
};
}
constexpr int kPatternSize = 16;

using KeyRecord = std::array<quint8, 4>;

// --- Reports ----------------------------------------------------------------

// The bytes after the report id of a request the host sent.
enum class Request {
    Status,       // 82
    ReadProfile,  // 83 00
    ReadMacro,    // 84 i 00
    ReadPicture,  // 85 80
    WriteProfile, // data channel 03 00 00 02 ...
    WriteMacro,   // data channel 04 i 00 04 ...
    WritePicture, // data channel 05 80 00 04 ...
    Unknown,
};
QString requestName(Request request);

// A reply report: 06, command, argument bytes, block from byte 8.
QByteArray replyReport(quint8 command, const QByteArray &arguments, const QByteArray &block);

// --- Profile image --------------------------------------------------------------

// Bytes 242 to 475 summed, bytes at even positions three times.
int checksum(const QByteArray &image);
// Adjustment, zero byte and checksum into 476 to 480.
void seal(QByteArray &image, quint8 sign, quint8 value);
// Whether an image carries a seal made with this adjustment.
bool isSealed(const QByteArray &image, quint8 sign, quint8 value);

// The two bytes the model check forms for an image (weights taken in turn
// from byte 1), as a 16-bit value, high byte first: the value an
// installation must set for the image to pass.
quint16 modelCheckValue(const QByteArray &image, quint8 sign, quint8 value, int mouseType,
                        const QList<int> &weights);
// Writes system/settings.ini with a [ProfileCheck] section (weights and
// values by key) and makes the program read it again; with no weights the
// section is left out.
void installProfileCheck(const QList<int> &weights, const QMap<QString, quint16> &expected);

// --- CPI ------------------------------------------------------------------------

// The code of a CPI value on a type (KR420 and KR830 from their tables,
// -1 for a value without a code; the others value / 50).
int cpiCode(int mouseType, int cpi);
// The CPI value of a code; 0 when the table lacks it.
int cpiOfCode(int mouseType, int code);

// --- Key records ----------------------------------------------------------------

// The key slot of a button (-1 for none) and the macro index (0 for none).
int keySlot(int button);
int macroIndex(int button);
// The record the mouse holds for a button entry; nullopt for kinds without.
std::optional<KeyRecord> recordOfEntry(const MouseKeyRecord &entry, int button);
// The entry a record in the button's slot reads as; nullopt for none.
std::optional<MouseKeyRecord> entryOfRecord(const KeyRecord &record, int button);

// --- Settings region ----------------------------------------------------------------

struct Zone
{
    int modeCode = 0;
    int brightness = 0;
    int fixed = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int speed = 0;
    QByteArray pattern; // the 16 pattern bytes as held
};

struct Settings
{
    int rate = 0;
    int levelIndex = 0; // 0-based
    int levelCount = 0;
    int screenCode = 0;
    int screenBrightness = 0;
    Zone logo;
    Zone wheel;
    std::array<int, 7> xCodes{};
    std::array<int, 7> yCodes{};
    std::array<KeyRecord, 16> keys{};

    // CPI of every level from its X code.
    QList<int> cpi(int mouseType) const;
    // The entry of a button as its slot reads.
    std::optional<MouseKeyRecord> button(int button) const;
};
Settings decodeRegion(const QByteArray &region);

// Writes the record's settings into a region (234 bytes; bytes the record
// does not name are kept): what a mouse of the record's type holds.
void encodeRecord(QByteArray &region, const MouseCommonStruct &record);

// The fixed pattern bytes of a zone (speed byte 0).
QByteArray logoPattern();
QByteArray wheelPattern();
// The device code of a light mode and a screen mode.
int lightCode(int mode);
int screenCode(int mode);

// --- Macros -------------------------------------------------------------------------

struct MacroStep
{
    enum Kind { Release, Press, Move, Stray };
    int kind = Release;
    int usage = 0;
    int dx = 0;
    int dy = 0;
    int delay = 0;

    friend bool operator==(const MacroStep &a, const MacroStep &b)
    {
        return a.kind == b.kind && a.usage == b.usage && a.dx == b.dx && a.dy == b.dy
            && a.delay == b.delay;
    }
};
QString stepText(const MacroStep &step);

struct MacroBlock
{
    int repeat = 0;
    QList<MacroStep> steps;
    bool ended = false; // an end pair followed the steps
};
// The steps of a 1024-byte macro block.
MacroBlock decodeMacroBlock(const QByteArray &block);
// A block with the repeat count and raw item pairs (first, second) as given.
QByteArray macroBlockOfPairs(int repeat, const QList<QPair<int, int>> &pairs);

// --- Screen picture -------------------------------------------------------------------

constexpr int kScreenWidth = 128;
constexpr int kScreenHeight = 32;
// Whether the pixel is lit in the 512-byte screen bytes (or the first copy
// of a block).
bool pixelOn(const QByteArray &bytes, int x, int y);

} // namespace Kr610Test
