/*
 * Encodes and decodes the 68-byte settings block and its parts, reading and writing each
 * multi-byte value little-endian at a fixed offset. The offsets come from subtracting 0x480 from
 * each item's profile-0 address, so decodeSettings and encodeSettings touch the same bytes item by
 * item. encodeSettings writes only the fields that Settings holds, working on a block the caller
 * already has, so the uninterpreted bytes keep their values. The item helpers (stage and light,
 * CPI words and list, screen item, colour matrix) can be used alone, and some of them are reused
 * by the whole-block functions.
 */
#include "device/kr740/kr740settingsblock.h"

#include <QtEndian>

#include <algorithm>

using namespace Kr740Map;

namespace Kr740Block {

namespace {

// Positions of the items inside the settings block.
constexpr int kReportRateAt = offsetInBlock(kReportRate);
// The offsets from 0x480 are: report rate 0, lift-off 4, CPI list 8, stage and light 24, screen
// and recoil 28, picture number 32, the eight bytes 36, screen mode 44, the word 52 and the
// colours 56 to 67.
constexpr int kLiftOffAt = offsetInBlock(kLiftOff);
constexpr int kCpiListAt = offsetInBlock(kCpiList);
constexpr int kStageAndLightAt = offsetInBlock(kStageAndLight);
constexpr int kScreenAndRecoilAt = offsetInBlock(kScreenAndRecoil);
constexpr int kPictureNumberAt = offsetInBlock(kPictureNumber);
constexpr int kBytes4A4At = offsetInBlock(kWholeBlockItem4A4);
constexpr int kScreenModeAt = offsetInBlock(kScreenMode);
constexpr int kWord4B4At = offsetInBlock(kWholeBlockItem4B4);
constexpr int kColourMatrixAt = offsetInBlock(kColourMatrix);

constexpr int kCpiWordSize = 2;
constexpr int kFiftyStep = 50;
constexpr int kHundredStep = 100;
constexpr int kHundredBase = 200; // the CPI of word 0 on the hundred scale
// Byte 15 of the CPI list follows the level byte; encodeCpiList and takeLevelByte set it to 0.
constexpr int kCpiLevelPadByte = kCpiLevelByte + 1;

// Callers pass offsets from the table above, and each of those leaves 4 bytes inside the block.
DWORD dwordAt(const SettingsBlock &block, int offset)
{
    return qFromLittleEndian<quint32>(block.data() + offset);
}

void putDword(SettingsBlock &block, int offset, DWORD value)
{
    qToLittleEndian<quint32>(value, block.data() + offset);
}

// Copies the four bytes at offset into an Item, for helpers that take an item as a whole.
Item itemAt(const SettingsBlock &block, int offset)
{
    Item item{};
    std::copy_n(block.begin() + offset, item.size(), item.begin());
    return item;
}

void putItem(SettingsBlock &block, int offset, const Item &item)
{
    std::copy(item.begin(), item.end(), block.begin() + offset);
}

} // namespace

// --- stage-and-light item -------------------------------------------------------

StageAndLight decodeStageAndLight(const Item &item)
{
    return {item[StageByte], item[LightModeByte], item[BreathSpeedByte], item[BrightnessByte]};
}

Item encodeStageAndLight(const StageAndLight &values)
{
    Item item{};
    item[StageByte] = values.stage;
    item[LightModeByte] = values.lightMode;
    item[BreathSpeedByte] = values.breathSpeed;
    item[BrightnessByte] = values.brightness;
    return item;
}

// --- CPI list ---------------------------------------------------------------------

quint16 cpiToWord(CpiScale scale, int cpi)
{
    // Division truncates toward zero before the value is kept to 16 bits. For example, 1600 gives
    // 32 on the fifty scale and (1600 - 200) / 100 = 14 on the hundred scale. On the hundred
    // scale, 100 gives -1, which is stored as 0xFFFF.
    if (scale == CpiScale::Fifty)
        return quint16(qint16(cpi / kFiftyStep));
    return quint16(qint16((cpi - kHundredBase) / kHundredStep));
}

int cpiFromWord(CpiScale scale, quint16 word)
{
    if (scale == CpiScale::Fifty)
        return int(qint16(word)) * kFiftyStep;
    // The base is added in 16 bits, so negative words wrap back: 0xFFFF + 2 gives 1, hence 100
    // CPI, and 14 gives 1600.
    return int(quint16(word + kHundredBase / kHundredStep)) * kHundredStep;
}

CpiWords cpiWordsOf(const quint8 *list)
{
    CpiWords words{};
    // The words sit 2 bytes apart from the start of the list, so list must hold at least 14 bytes.
    for (int i = 0; i < kCpiLevelCount; ++i)
        words[size_t(i)] = qFromLittleEndian<quint16>(list + kCpiWordSize * i);
    return words;
}

void writeCpiWords(quint8 *list, const CpiWords &words)
{
    for (int i = 0; i < kCpiLevelCount; ++i)
        qToLittleEndian<quint16>(words[size_t(i)], list + kCpiWordSize * i);
}

CpiList encodeCpiList(const CpiWords &words, quint8 highestLevel)
{
    CpiList list{};
    writeCpiWords(list.data(), words);
    list[kCpiLevelByte] = highestLevel;
    list[kCpiLevelPadByte] = 0;
    return list;
}

// Only byte 2 of the level-count item is used; the words in bytes 0 to 13 are left as they are.
void takeLevelByte(quint8 *list, const Item &levelCountItem)
{
    list[kCpiLevelByte] = levelCountItem[kLevelCountByte];
    list[kCpiLevelPadByte] = 0;
}

// --- screen items -------------------------------------------------------------------

ScreenItem screenItemOfMode(int mode)
{
    // Off is content 0 with the off flag set; a custom picture goes out as content 8 rather than
    // 3.
    if (mode == ScreenModeOff)
        return {quint8(ScreenModeOff), 1};
    if (mode == ScreenModePicture)
        return {kContentCustomPicture, 0};
    return {quint8(mode), 0};
}

int screenModeOfItem(const ScreenItem &item)
{
    // The off flag wins over any content byte, and only a flag value of 1 counts as off.
    if (item.off == 1)
        return ScreenModeOff;
    if (item.content == kContentCustomPicture)
        return ScreenModePicture;
    return item.content;
}

DWORD pictureNumberOfMode(int mode)
{
    return mode == ScreenModePicture ? kPictureNumberCustom : kPictureNumberNone;
}

// --- colour matrix ----------------------------------------------------------------------

COLORREF colourWord(quint8 red, quint8 green, quint8 blue)
{
    // Red lands in the low byte. For example, 0x12, 0x34, 0x56 give 0x00563412, which the
    // little-endian writers store as 12 34 56 00.
    return COLORREF(red) | COLORREF(green) << 8 | COLORREF(blue) << 16;
}

ColourEntries colourMatrixOf(COLORREF colour)
{
    return {colour, kSpareColourEntry, kSpareColourEntry};
}

ColourMatrixBytes colourMatrixBytes(const COLORREF *entries, int count)
{
    ColourMatrixBytes bytes{};
    // count is clamped, so a negative count writes nothing and a count above three writes three;
    // entries must hold at least that many values.
    const int used = std::clamp(count, 0, kColourEntryCount);
    for (int i = 0; i < used; ++i)
        qToLittleEndian<quint32>(entries[i], bytes.data() + kColourEntrySize * i);
    return bytes;
}

// --- whole block ---------------------------------------------------------------------------

Settings decodeSettings(const SettingsBlock &block)
{
    Settings s;
    s.pollIntervalMs = dwordAt(block, kReportRateAt);
    s.liftOff = dwordAt(block, kLiftOffAt);
    s.cpiWords = cpiWordsOf(block.data() + kCpiListAt);
    // The highest level comes from byte 14 of the CPI list; byte 15 is not read.
    s.highestLevel = block[size_t(kCpiListAt + kCpiLevelByte)];
    s.stageAndLight = decodeStageAndLight(itemAt(block, kStageAndLightAt));
    s.screenBrightness = block[size_t(kScreenAndRecoilAt + kScreenBrightnessByte)];
    s.recoilPoint = block[size_t(kScreenAndRecoilAt + kRecoilPointByte)];
    s.recoilNumber = block[size_t(kScreenAndRecoilAt + kRecoilNumberByte)];
    s.pictureNumber = dwordAt(block, kPictureNumberAt);
    std::copy_n(block.begin() + kBytes4A4At, s.bytes4A4.size(), s.bytes4A4.begin());
    s.screen.content = block[size_t(kScreenModeAt + kScreenContentByte)];
    s.screen.off = block[size_t(kScreenModeAt + kScreenOffByte)];
    s.word4B4 = dwordAt(block, kWord4B4At);
    // The three colour words lie 4 bytes apart, starting at offset 56.
    for (int i = 0; i < kColourEntryCount; ++i)
        s.colours[size_t(i)] = dwordAt(block, kColourMatrixAt + kColourEntrySize * i);
    return s;
}

void encodeSettings(const Settings &s, SettingsBlock &block)
{
    // Writes each field at the offset decodeSettings reads it from, so decoding and then encoding
    // leaves the block unchanged byte for byte. The bytes that Settings leaves out keep whatever
    // the block held.
    putDword(block, kReportRateAt, s.pollIntervalMs);
    putDword(block, kLiftOffAt, s.liftOff);
    writeCpiWords(block.data() + kCpiListAt, s.cpiWords);
    block[size_t(kCpiListAt + kCpiLevelByte)] = s.highestLevel;
    putItem(block, kStageAndLightAt, encodeStageAndLight(s.stageAndLight));
    block[size_t(kScreenAndRecoilAt + kScreenBrightnessByte)] = s.screenBrightness;
    block[size_t(kScreenAndRecoilAt + kRecoilPointByte)] = s.recoilPoint;
    block[size_t(kScreenAndRecoilAt + kRecoilNumberByte)] = s.recoilNumber;
    putDword(block, kPictureNumberAt, s.pictureNumber);
    std::copy(s.bytes4A4.begin(), s.bytes4A4.end(), block.begin() + kBytes4A4At);
    block[size_t(kScreenModeAt + kScreenContentByte)] = s.screen.content;
    block[size_t(kScreenModeAt + kScreenOffByte)] = s.screen.off;
    putDword(block, kWord4B4At, s.word4B4);
    for (int i = 0; i < kColourEntryCount; ++i)
        putDword(block, kColourMatrixAt + kColourEntrySize * i, s.colours[size_t(i)]);
}

} // namespace Kr740Block
