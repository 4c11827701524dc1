/*
 * Reads and writes single settings items of the mouse, each either in a profile's block through
 * profileAddress or at a fixed address through fixedAddress. Each checks the profile first, and
 * the && stops before any transfer when the check fails. Items that pack several values are
 * changed by reading the item, replacing one field or byte and writing the whole item back, so the
 * other values are kept. The stage and light values share one item that updateStageAndLight
 * rewrites for each of its four setters.
 */
#include "device/kr740/usbdriver740.h"

#include "vocabulary/logging.h"

#include <QDebug>

using namespace Kr740Map;

// The settings items: each reads or writes its item of a profile, or its
// fixed address in profile 1.

bool USBDriver740::SetReportRate(DWORD pollIntervalMs, int profile)
{
    // The interval is stored as a full little-endian DWORD item in the profile's block.
    return isProfile(profile) && writeDword(profileAddress(profile, kReportRate), pollIntervalMs);
}

bool USBDriver740::GetSilentHeight(DWORD &value, int profile)
{
    return isProfile(profile) && readDword(profileAddress(profile, kLiftOff), value);
}

bool USBDriver740::SetSilentHeight(DWORD value, int profile)
{
    return isProfile(profile) && writeDword(profileAddress(profile, kLiftOff), value);
}

bool USBDriver740::SetCpiList(quint8 *list, int length, int profile)
{
    if (!isProfile(profile) || !list)
        return false;
    // Only a full-length list takes part of its content from the level-count item. If that item
    // cannot be read, the list is written as given.
    if (length == kCpiListSize) {
        Item levelCount{};
        if (readItem(fixedAddress(kLevelCount), levelCount))
            Kr740Block::takeLevelByte(list, levelCount);
    }
    return WriteEEPROM(profileAddress(profile, kCpiList), length, list);
}

bool USBDriver740::GetDpiLedRateLightIntensity(quint8 &stage, quint8 &mode, quint8 &rate,
                                               quint8 &intensity, int profile)
{
    Item item{};
    if (!isProfile(profile) || !readItem(profileAddress(profile, kStageAndLight), item))
        return false;
    // One item holds all four values; decodeStageAndLight splits it.
    const Kr740Block::StageAndLight values = Kr740Block::decodeStageAndLight(item);
    stage = values.stage;
    mode = values.lightMode;
    rate = values.breathSpeed;
    intensity = values.brightness;
    return true;
}

bool USBDriver740::SetDpiLedRateLightIntensity(quint8 stage, quint8 mode, quint8 rate,
                                               quint8 intensity, int profile)
{
    // The profile is only checked here; the item is written at the fixed kStageAndLight address.
    return isProfile(profile)
           && writeItem(fixedAddress(kStageAndLight),
                        Kr740Block::encodeStageAndLight({stage, mode, rate, intensity}));
}

bool USBDriver740::updateStageAndLight(quint8 Kr740Block::StageAndLight::*field, quint8 value,
                                       int profile, const char *afterRead)
{
    Kr740Block::StageAndLight values;
    // All four values are read first so the write below can send the three unchanged ones back as
    // they were.
    const bool read = GetDpiLedRateLightIntensity(values.stage, values.lightMode,
                                                  values.breathSpeed, values.brightness, profile);
    if (afterRead)
        qCDebug(lcDevice) << afterRead;
    if (!read)
        return false;
    // Exactly one field changes: SetLightRate(3) keeps the stage, mode and brightness as read and
    // sets breathSpeed to 3.
    values.*field = value;
    return SetDpiLedRateLightIntensity(values.stage, values.lightMode, values.breathSpeed,
                                       values.brightness, profile);
}

bool USBDriver740::SetDpiStage(quint8 stage, int profile)
{
    return updateStageAndLight(&Kr740Block::StageAndLight::stage, stage, profile);
}

bool USBDriver740::SetLedMode(quint8 mode, int profile)
{
    return updateStageAndLight(
        &Kr740Block::StageAndLight::lightMode, mode, profile,
        "BOOL bResult = GetDpiLedRateLightIntensity(buf[0], buf[1], buf[2], buf[3], dwMode);");
}

bool USBDriver740::SetLightRate(quint8 rate, int profile)
{
    return updateStageAndLight(&Kr740Block::StageAndLight::breathSpeed, rate, profile);
}

bool USBDriver740::SetLightIntensity(quint8 intensity, int profile)
{
    return updateStageAndLight(&Kr740Block::StageAndLight::brightness, intensity, profile);
}

bool USBDriver740::GetSetting49C(DWORD &value, int profile)
{
    return isProfile(profile) && readDword(profileAddress(profile, kScreenAndRecoil), value);
}

bool USBDriver740::SetSetting49C(DWORD value, int profile)
{
    return isProfile(profile) && writeDword(profileAddress(profile, kScreenAndRecoil), value);
}

bool USBDriver740::SetOledLightIntensity(quint8 intensity, int profile)
{
    // Only the brightness byte of the profile's screen-and-recoil item changes; read and write use
    // the same address.
    return isProfile(profile)
           && updateItemByte(profileAddress(profile, kScreenAndRecoil),
                             profileAddress(profile, kScreenAndRecoil), kScreenBrightnessByte,
                             intensity);
}

bool USBDriver740::SetOledScreenParameter(quint8 content, quint8 offFlag, int profile)
{
    return isProfile(profile)
           && updateItem(fixedAddress(kScreenMode), fixedAddress(kScreenMode),
                         [&](Item &item) {
                             item[kScreenContentByte] = content;
                             item[kScreenOffByte] = offFlag;
                         });
}

bool USBDriver740::SetSetting49CByte1(quint8 value, int profile)
{
    return isProfile(profile)
           && updateItemByte(profileAddress(profile, kScreenAndRecoil),
                             profileAddress(profile, kScreenAndRecoil), kRecoilPointByte, value);
}

bool USBDriver740::SetLedColorMatrixAll(const COLORREF *entries, int count, int profile)
{
    qCDebug(lcDevice).noquote() << QString::asprintf("SetLedColorMatrixAll %x", fixedAddress(kColourMatrix));
    // Count must be 1 to kColourEntryCount.
    if (!isProfile(profile) || !entries || count < 1 || count > kColourEntryCount)
        return false;
    const Kr740Block::ColourMatrixBytes bytes = Kr740Block::colourMatrixBytes(entries, count);
    // The write covers kColourEntrySize bytes per entry from the fixed matrix address, so a short
    // count leaves the later entries on the mouse as they were.
    return WriteEEPROM(fixedAddress(kColourMatrix), Kr740Block::kColourEntrySize * count,
                       bytes.data());
}

bool USBDriver740::SetSetting894(quint8 highestLevel, int profile)
{
    Q_UNUSED(profile) // the item is written at its fixed address
    return updateItemByte(fixedAddress(kLevelCount), fixedAddress(kLevelCount), kLevelCountByte,
                          highestLevel);
}

bool USBDriver740::SetPictureNumber(DWORD pictureNumber, int profile)
{
    return isProfile(profile) && writeDword(fixedAddress(kPictureNumber), pictureNumber);
}

bool USBDriver740::SetSetting89C(quint8 recoilNumber, int profile)
{
    return isProfile(profile)
           && updateItemByte(fixedAddress(kScreenAndRecoil), fixedAddress(kScreenAndRecoil),
                             kRecoilNumberByte, recoilNumber);
}

bool USBDriver740::WritePicture(int slot, const QByteArray &picture)
{
    // Only a picture of exactly kPictureSize bytes for a valid slot is written.
    if (!isPictureSlot(slot) || picture.size() != kPictureSize)
        return false;
    return WriteEEPROM(pictureSlotAddress(slot), kPictureSize,
                       reinterpret_cast<const quint8 *>(picture.constData()));
}
