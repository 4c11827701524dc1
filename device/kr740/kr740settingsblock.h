#pragma once

#include "common/windowstypes.h"
#include "device/kr740/kr740memorymap.h"

#include <QtGlobal>

#include <array>

// The items of a receiver-and-cable mouse's settings block (Kr740Map) as
// pure encodings: each 4-byte item, the 16-byte CPI list, the colour matrix,
// the screen items and the whole 68-byte block. The driver moves these
// bytes; the translators and managers give the values their meaning (CPI
// scale, report-rate index, screen mode of the configuration). Every
// function here is free of I/O and may be called from any thread.
namespace Kr740Block {

using Item = std::array<quint8, 4>;
using SettingsBlock = std::array<quint8, Kr740Map::kSettingsBlockSize>;

inline constexpr int kCpiLevelCount = 7;
using CpiWords = std::array<quint16, kCpiLevelCount>;
using CpiList = std::array<quint8, Kr740Map::kCpiListSize>;
using ColourEntries = std::array<COLORREF, Kr740Map::kColourEntryCount>;

// The position of an item (given by its profile-0 address) inside the
// settings block.
constexpr int offsetInBlock(DWORD item)
{
    return int(item - Kr740Map::kSettingsBlock);
}

// --- stage-and-light item (0x498) ---------------------------------------------

enum StageAndLightByte : int {
    StageByte = 0,       // current CPI stage, counted from 0
    LightModeByte = 1,
    BreathSpeedByte = 2,
    BrightnessByte = 3,
};

struct StageAndLight
{
    quint8 stage = 0;
    quint8 lightMode = 0;
    quint8 breathSpeed = 0;
    quint8 brightness = 0;

    friend bool operator==(const StageAndLight &a, const StageAndLight &b)
    {
        return a.stage == b.stage && a.lightMode == b.lightMode
            && a.breathSpeed == b.breathSpeed && a.brightness == b.brightness;
    }
};

StageAndLight decodeStageAndLight(const Item &item);
Item encodeStageAndLight(const StageAndLight &values);

// --- CPI list (0x488, 16 bytes) -------------------------------------------------

// How a model keeps a CPI value in a word: CPI / 50 (KR740, KR740Q) or
// (CPI - 200) / 100 (KR740C and the KR160 family); signed, rounding toward
// zero. Back: signed word * 50, or (word + 2, kept to 16 bits) * 100.
enum class CpiScale { Fifty, Hundred };
quint16 cpiToWord(CpiScale scale, int cpi);
int cpiFromWord(CpiScale scale, quint16 word);

// Bytes 0 to 13 of a CPI list: seven 16-bit words, level 1 first.
CpiWords cpiWordsOf(const quint8 *list);
void writeCpiWords(quint8 *list, const CpiWords &words);
// A list of the words with the index of the highest enabled level in byte
// 14 and 0 in byte 15.
CpiList encodeCpiList(const CpiWords &words, quint8 highestLevel);
// What a list write does before it goes out: the level byte (byte 14) is
// taken from byte 2 of the mouse's level-count item, byte 15 becomes 0.
void takeLevelByte(quint8 *list, const Item &levelCountItem);

// --- screen items -----------------------------------------------------------------

// Screen modes of a configuration: 0 off, 1 CPI, 2 APM, 3 custom picture.
enum ScreenMode : int {
    ScreenModeOff = 0,
    ScreenModeCpi = 1,
    ScreenModeApm = 2,
    ScreenModePicture = 3,
};

// The screen content byte of a custom picture (the mode the mouse knows it
// by); the configuration calls it mode 3.
inline constexpr quint8 kContentCustomPicture = 8;
// Picture numbers: 8 shows the custom picture of picture slot 0, 7 none.
inline constexpr DWORD kPictureNumberNone = 7;
inline constexpr DWORD kPictureNumberCustom = 8;

// Bytes 1 and 2 of the screen-mode item (0x4AC).
struct ScreenItem
{
    quint8 content = 0; // 1 CPI, 2 APM, 8 custom picture; 0 when off
    quint8 off = 0;     // 1 when the screen is off

    friend bool operator==(const ScreenItem &a, const ScreenItem &b)
    {
        return a.content == b.content && a.off == b.off;
    }
};

// The item of a configuration's screen mode: mode 3 as content 8, mode 0
// with the off flag, any other mode as itself.
ScreenItem screenItemOfMode(int mode);
// The configuration's screen mode of an item: 0 when off, 3 for content 8,
// otherwise the content itself (so a stored 3 also reads as 3).
int screenModeOfItem(const ScreenItem &item);
// The picture number that goes with a screen mode: 8 with the custom
// picture, 7 otherwise.
DWORD pictureNumberOfMode(int mode);

// --- colour matrix (0x4B8) --------------------------------------------------------

// A colour as the matrix holds it: red, green, blue, 0 (low byte first).
COLORREF colourWord(quint8 red, quint8 green, quint8 blue);
// The matrix's other two entries whenever the program writes the colour.
inline constexpr COLORREF kSpareColourEntry = 0x00FFFFFF;
// The three entries with the colour first and the spare entries after it.
ColourEntries colourMatrixOf(COLORREF colour);
// The bytes of the first count (at most three) entries, each little-endian;
// the rest of the array is 0.
inline constexpr int kColourEntrySize = 4;
using ColourMatrixBytes = std::array<quint8, kColourEntrySize * Kr740Map::kColourEntryCount>;
ColourMatrixBytes colourMatrixBytes(const COLORREF *entries, int count);

// --- the whole settings block (0x480 to 0x4C3) -----------------------------------

// The items of the block as values. Bytes the program does not interpret
// (byte 15 of the CPI list, byte 3 of 0x49C, bytes 0 and 3 of 0x4AC and the
// item 0x4B0) are not part of it: encoding leaves them as the block holds
// them.
struct Settings
{
    DWORD pollIntervalMs = 0;
    DWORD liftOff = 0;
    CpiWords cpiWords{};
    quint8 highestLevel = 0; // number of enabled levels - 1
    StageAndLight stageAndLight;
    quint8 screenBrightness = 0;
    quint8 recoilPoint = 0;
    quint8 recoilNumber = 0;
    DWORD pictureNumber = 0;
    std::array<quint8, Kr740Map::kWholeBlockItem4A4Size> bytes4A4{};
    ScreenItem screen;
    DWORD word4B4 = 0;
    ColourEntries colours{};
};

Settings decodeSettings(const SettingsBlock &block);
void encodeSettings(const Settings &settings, SettingsBlock &block);

// What the whole-block write puts into the items that no single setting
// owns: the lift-off item, the 8 bytes at 0x4A4 and the word at 0x4B4.
inline constexpr DWORD kWholeBlockLiftOff = 0xFFFFFFFF;
inline constexpr std::array<quint8, Kr740Map::kWholeBlockItem4A4Size> kWholeBlockBytes4A4{0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr DWORD kWholeBlockWord4B4 = 3;

} // namespace Kr740Block
