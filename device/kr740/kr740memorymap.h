#pragma once

#include "common/windowstypes.h"

#include <QtGlobal>

#include <array>

// The non-volatile memory of a receiver-and-cable mouse (KR740, KR740C,
// KR740Q, KR160, KR160C, KR160Q) as the program uses it. Addresses are byte
// addresses; multi-byte values are little-endian. The driver moves the bytes
// (USBDriver740), the translators give them their meaning.
namespace Kr740Map {

// Below this address every read and write must have a length that is a
// multiple of 4.
inline constexpr DWORD kAlignedRegionEnd = 0x1000;

// Two profiles, 0 and 1, one block of 0x400 bytes each. Items are given by
// their address in profile 0; profile p's copy lies p * 0x400 higher.
inline constexpr int kProfileCount = 2;
inline constexpr DWORD kProfileStride = 0x400;

inline constexpr DWORD kKeyTable = 0x200;
inline constexpr int kKeyRecordCount = 11;
inline constexpr int kKeyRecordSize = 4;
inline constexpr int kKeyTableSize = kKeyRecordCount * kKeyRecordSize; // 44

// The settings block: the items 0x480 to 0x4C3, moved whole by the profile
// transfers.
inline constexpr DWORD kSettingsBlock = 0x480;
inline constexpr int kSettingsBlockSize = 68;

inline constexpr DWORD kReportRate = 0x480;    // polling interval in ms, 32-bit
inline constexpr DWORD kLiftOff = 0x484;       // lift-off height, 32-bit
inline constexpr DWORD kCpiList = 0x488;       // seven CPI words, level byte, 0
inline constexpr int kCpiListSize = 16;
inline constexpr int kCpiLevelByte = 14;       // index of the highest enabled level
inline constexpr DWORD kLevelCount = 0x494;    // last four bytes of the CPI list
inline constexpr int kLevelCountByte = 2;
inline constexpr DWORD kStageAndLight = 0x498; // stage, light mode, speed, brightness
inline constexpr DWORD kScreenAndRecoil = 0x49C; // screen brightness, recoil point, recoil number
inline constexpr int kScreenBrightnessByte = 0;
inline constexpr int kRecoilPointByte = 1;
inline constexpr int kRecoilNumberByte = 2;
inline constexpr DWORD kPictureNumber = 0x4A0;
// Eight bytes that only the whole-block write sets.
inline constexpr DWORD kWholeBlockItem4A4 = 0x4A4;
inline constexpr int kWholeBlockItem4A4Size = 8;
inline constexpr DWORD kScreenMode = 0x4AC;    // byte 1 content, byte 2 off flag
inline constexpr int kScreenContentByte = 1;
inline constexpr int kScreenOffByte = 2;
// A word that only the whole-block write sets.
inline constexpr DWORD kWholeBlockItem4B4 = 0x4B4;
inline constexpr DWORD kColourMatrix = 0x4B8;  // three entries red, green, blue, 0
inline constexpr int kColourEntryCount = 3;

// The address of an item in a profile.
constexpr DWORD profileAddress(int profile, DWORD item)
{
    return DWORD(profile) * kProfileStride + item;
}

// Some single items are written at their address in profile 1, whatever
// profile the caller names.
constexpr DWORD fixedAddress(DWORD item)
{
    return profileAddress(1, item);
}

constexpr bool isProfile(int profile)
{
    return profile >= 0 && profile < kProfileCount;
}

// The mouse's own (cable) product id, low byte first; read as 4 bytes.
inline constexpr DWORD kMouseProductId = 0x0004;

// Macro slots: eleven of 4096 bytes for single macros, eleven for the
// macros of a macro list. A slot starts with the block's length word.
inline constexpr int kMacroSlotCount = 11;
inline constexpr int kMacroBlockSize = 0x1000;
inline constexpr int kFirstMacroSlotPage = 1;
inline constexpr int kFirstListSlotPage = 16;

constexpr bool isMacroSlot(int slot)
{
    return slot >= 0 && slot < kMacroSlotCount;
}

constexpr DWORD macroSlotAddress(int slot, bool listSlot)
{
    return DWORD(slot + (listSlot ? kFirstListSlotPage : kFirstMacroSlotPage)) * DWORD(kMacroBlockSize);
}

// Screen picture slots: a 64 x 48 one-bit picture of 384 bytes each. The
// program uses picture 0 only.
inline constexpr int kPictureSize = 384;
inline constexpr int kPictureSlotCount = 1;
inline constexpr int kFirstPicturePage = 0x22;

constexpr bool isPictureSlot(int slot)
{
    return slot >= 0 && slot < kPictureSlotCount;
}

constexpr DWORD pictureSlotAddress(int slot)
{
    return DWORD(slot + kFirstPicturePage) * DWORD(kMacroBlockSize);
}

} // namespace Kr740Map

// One profile of the mouse as the profile transfers move it.
struct DeviceProfile740
{
    qint32 currentProfile = 0;  // as the mouse answered it
    quint16 wordA9 = 0;         // value of command 0xA9, passed through
    quint32 batteryReading = 0; // raw value of command 0xAA
    std::array<quint8, Kr740Map::kKeyTableSize> keyTable{};
    std::array<quint8, Kr740Map::kSettingsBlockSize> settingsBlock{};
};
