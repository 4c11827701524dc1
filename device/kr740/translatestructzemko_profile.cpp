// The whole-profile conversions of the receiver-and-cable translators.

#include "device/kr740/translatestructzemko.h"

#include "vocabulary/cpilevels.h"
#include "vocabulary/enumtexts.h"

#include <algorithm>

namespace {

// Copies the first levels values in level order; modelLevels keeps levels within the array.
QList<DWORD> modelLevelValues(const MCDPIStruct &dpi, int levels)
{
    QList<DWORD> values;
    for (int i = 0; i < levels; ++i)
        values << dpi.values[size_t(i)];
    return values;
}

// Any nonzero enabled byte becomes BOOL 1.
QList<BOOL> modelLevelEnables(const MCDPIStruct &dpi, int levels)
{
    QList<BOOL> enables;
    for (int i = 0; i < levels; ++i)
        enables << BOOL(dpi.enabled[size_t(i)] != 0);
    return enables;
}

// Levels of the model a record speaks of (7 or 5), never more than a list
// holds.
int modelLevels(int mouseType)
{
    // The clamp keeps at least one level even when getMaxDPIGear returns 0 or less, and never more
    // than the CPI array holds.
    return std::clamp(getMaxDPIGear(mouseType), 1, Kr740Block::kCpiLevelCount);
}

} // namespace

// The profile starts default-constructed, and only its key table is replaced by the bytes of the
// factory table. Without a group that table is all zero.
DeviceProfile740 TranslateStructZemko::presetProfile() const
{
    DeviceProfile740 profile;
    profile.keyTable = Kr740Keys::keyTableBytes(factoryKeyTable());
    return profile;
}

void TranslateStructZemko::translateProfileToMouse(const MouseCommonStruct &record,
                                                   DeviceProfile740 &profile, int mouseType) const
{
    const int levels = modelLevels(mouseType);
    PackedCpi cpi = packEnabledLevels(modelLevelValues(record.dpi, levels),
                                      modelLevelEnables(record.dpi, levels));
    // Example: with every level disabled, count is 0. Repacking the first value as the only
    // enabled level gives count 1, so highestLevel and the stage clamp below never go negative.
    if (cpi.count == 0) {
        // A mouse needs one level: the first one stands alone.
        cpi = packEnabledLevels({record.dpi.values[0]}, {BOOL(1)});
    }

    // The existing settings block is decoded first, so every field not assigned below keeps its
    // preset bytes when the block is encoded again.
    Kr740Block::Settings s = Kr740Block::decodeSettings(profile.settingsBlock);
    s.pollIntervalMs = DWORD(reportRateToPollInterval(record.reportRate));
    s.liftOff = Kr740Block::kWholeBlockLiftOff;
    s.cpiWords = cpi.words;
    // highestLevel is the zero-based index of the last packed level: 3 enabled levels give 2.
    s.highestLevel = quint8(cpi.count - 1);
    // The current stage stays among the enabled levels.
    s.stageAndLight.stage = quint8(std::clamp(int(record.dpi.gear) - 1, 0, cpi.count - 1));
    s.stageAndLight.lightMode = record.logoLight.mode;
    s.stageAndLight.breathSpeed = record.logoLight.speed;
    s.stageAndLight.brightness = record.logoLight.brightness;
    s.screenBrightness = record.oled.brightness;
    s.recoilPoint = record.yaQiang.point;
    s.recoilNumber = record.yaQiang.number;
    // The picture number and the screen item are both derived from the same OLED mode.
    s.pictureNumber = Kr740Block::pictureNumberOfMode(record.oled.mode);
    s.bytes4A4 = Kr740Block::kWholeBlockBytes4A4;
    s.screen = Kr740Block::screenItemOfMode(record.oled.mode);
    s.word4B4 = Kr740Block::kWholeBlockWord4B4;
    // The logo's red, green and blue make one colour word, which is then spread into the colour
    // matrix.
    s.colours = Kr740Block::colourMatrixOf(Kr740Block::colourWord(
        record.logoLight.red, record.logoLight.green, record.logoLight.blue));
    Kr740Block::encodeSettings(s, profile.settingsBlock);

    // The key table is decoded from the profile's current bytes, so each record serves as the
    // preset that translateKeyTableToMouse keeps for entries of an unknown kind.
    DeviceKeyTable keys = Kr740Keys::keyTableOf(profile.keyTable);
    translateKeyTableToMouse(record.buttons.keys, keys);
    profile.keyTable = Kr740Keys::keyTableBytes(keys);
}

void TranslateStructZemko::translateProfileFromMouse(const DeviceProfile740 &profile,
                                                     MouseCommonStruct &record, int mouseType) const
{
    const Kr740Block::Settings s = Kr740Block::decodeSettings(profile.settingsBlock);
    record.reportRate = quint8(pollIntervalToReportRate(int(s.pollIntervalMs)));

    // Stage 0 becomes gear 1.
    record.dpi.gear = quint8(s.stageAndLight.stage + 1);
    // Example: highestLevel 6 on a 5-level model gives count 5; highestLevel 2 gives 3.
    const int count = std::min(s.highestLevel + 1, modelLevels(mouseType));
    record.dpi.number = quint8(count);
    // The record's current values are the starting point. Without a scale,
    // translateDPIListFromMouse writes nothing and the old values below count stay.
    CpiValues values = record.dpi.values;
    translateDPIListFromMouse(s.cpiWords, values);
    // Words past the enabled levels are not CPI values (the mouse keeps 0
    // there, which the hundred scale would read as 200).
    std::fill(values.begin() + count, values.end(), quint16(0));
    record.dpi.values = values;

    record.oled.brightness = s.screenBrightness;
    record.oled.mode = quint8(Kr740Block::screenModeOfItem(s.screen));
    record.oled.number = quint8(s.pictureNumber);

    // The wheel light is always cleared; only the logo light is read from the block.
    record.wheelLight = makeLightZone(0, 0, 0, 0, 0, 0);
    // Only the first matrix entry is read. Its low, second and third bytes become the three colour
    // arguments in the same order colourWord was given red, green and blue on the way out.
    const COLORREF colour = s.colours[0];
    record.logoLight = makeLightZone(s.stageAndLight.lightMode, s.stageAndLight.brightness,
                                     s.stageAndLight.breathSpeed, quint8(colour),
                                     quint8(colour >> 8), quint8(colour >> 16));

    // Fills the entries of buttons 1 to 11; buttons 12 to 15 keep their values.
    translateKeyTableFromMouse(Kr740Keys::keyTableOf(profile.keyTable), record.buttons.keys);
    record.yaQiang.number = s.recoilNumber;
    record.yaQiang.point = s.recoilPoint;
    // Button 1 with a list of macros reads as the left button; the recoil
    // number says that it holds a list.
    constexpr int kListMacroMinimum = 2;
    MouseKeyRecord &buttonOne = record.buttons.keys[0];
    // Example: with recoil number 3 and button 1 reading as the left button, the entry becomes a
    // list macro. With recoil number 1 it stays the left button.
    if (record.yaQiang.number >= kListMacroMinimum && buttonOne.kind == KeyKindMouse
        && buttonOne.code == LeftKey)
        buttonOne = makeMacroListRecord(buttonOne);
    // The record is stamped with the model it was read for.
    record.mouseType = quint8(mouseType);
}
