/*
 * Decides whether a mouse still holds a stored configuration by comparing the record read from it
 * with the configuration file of its model. The file record is loaded, and the report rate, CPI
 * levels, light zones and recoil values are compared first. Only when all of these agree is the
 * key and screen block compared byte by byte. The block is taken after both key sets are passed
 * through the model's translator. The variants replace the light, recoil or screen-number rules
 * for their model lines, and createCompareFileAndMouseData picks one by mouse type.
 */
#include "device/configcomparison.h"

#include "vocabulary/logging.h"

#include "vocabulary/cpilevels.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "device/configloader.h"
#include "device/kr740/translatestructzemko.h"
#include "device/usbdrivermanger.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/settingmodes.h"

#include <QByteArray>
#include <QDebug>

#include <algorithm>

namespace {

// The KR64 and the K420 read back only the logo mode and colour.
bool readsOnlyLogoMode(int mouseType)
{
    return isKR64OrK420(mouseType);
}

bool sameColour(const LightZoneStruct &a, const LightZoneStruct &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Screen mode, brightness and number, then the fifteen key records.
QByteArray screenAndKeyBytes(const MouseCommonStruct &record)
{
    // The block is three screen bytes and then five bytes per key. Both records share one type, so
    // their blocks have equal length and the byte loop in compareWithConfiguration stays in range.
    QByteArray bytes;
    bytes.append(char(record.oled.mode));
    bytes.append(char(record.oled.brightness));
    bytes.append(char(record.oled.number));
    for (const MouseKeyRecord &key : record.buttons.keys) {
        for (quint8 byte : {key.kind, key.code, key.p1, key.p2, key.p3})
            bytes.append(char(byte));
    }
    return bytes;
}

// On the receiver-and-cable line two assignments can share one device record
// (forward on a right side button is that button's own record): buttons are
// compared in the form the mouse gives them back.
void keysAsTheMouseKeepsThem(MouseCommonStruct &file, int mouseType)
{
    // Without a translator for the type, the keys are compared as given.
    const std::unique_ptr<TranslateStructZemko> translator(
        USBDriverManger::createTranslatorByMouseType(mouseType));
    if (!translator)
        return;
    // The keys are written into a preset device profile and read back into a copy, and only the
    // buttons are kept. Two assignments that the mouse keeps in one record therefore come out
    // alike on both sides.
    DeviceProfile740 profile = translator->presetProfile();
    translator->translateProfileToMouse(file, profile, mouseType);
    MouseCommonStruct readBack = file;
    translator->translateProfileFromMouse(profile, readBack, mouseType);
    file.buttons = readBack.buttons;
}

int selectedConfigId()
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    // Without a controller the id is -1, which compareWithConfiguration takes as no configuration.
    return control ? control->getSelectConfigIdFromIni() : -1;
}

} // namespace

CompareFileAndMouseData::~CompareFileAndMouseData() = default;

bool CompareFileAndMouseData::isReportRateEquals(quint8 mouseIndex, quint8 fileIndex) const
{
    const bool equal = mouseIndex == fileIndex;
    qCDebug(lcDevice) << "isReportRateEquals" << (equal ? 0 : 2);
    return equal;
}

bool CompareFileAndMouseData::isMCDPIStructEquals(const MCDPIStruct &mouse, const MCDPIStruct &file,
                                                  int mouseType) const
{
    qCDebug(lcDevice) << "isMCDPIStructEquals";
    if (mouse.number != file.number)
        return false;
    // Capped at kLevelCount so the indexes stay inside the arrays. For example, file enabled
    // {1,0,1} with values {400,800,1600} against mouse values {400,1600,0} gives {400,1600} on
    // both sides, which is equal.
    const int levels = std::min(getMaxDPIGear(mouseType), MCDPIStruct::kLevelCount);
    QList<int> fileValues;
    QList<int> mouseValues;
    for (int i = 0; i < levels; ++i) {
        if (file.enabled[size_t(i)] == 1)
            fileValues << file.values[size_t(i)];
        // The mouse packs its levels in use first and clears the rest.
        if (mouse.values[size_t(i)] != 0)
            mouseValues << mouse.values[size_t(i)];
    }
    qCDebug(lcDevice) << "isMCDPIStructEquals file mouse" << fileValues << mouseValues;
    return isTwoDPIValueListEquals(fileValues, mouseValues);
}

bool CompareFileAndMouseData::isTwoDPIValueListEquals(const QList<int> &file,
                                                      const QList<int> &mouse)
{
    qCDebug(lcDevice) << "isTwoDPIValueListEquals" << file << mouse;
    if (file.size() != mouse.size())
        return false;
    for (int i = 0; i < file.size(); ++i) {
        // Only the low 16 bits of each value are compared.
        if (quint16(file.at(i)) != quint16(mouse.at(i)))
            return false;
    }
    return true;
}

bool CompareFileAndMouseData::isLogoLightEquals(const MouseCommonStruct &mouse,
                                                const MouseCommonStruct &file,
                                                int mouseType) const
{
    if (readsOnlyLogoMode(mouseType))
        return mouse.logoLight.mode == file.logoLight.mode;
    // A model without a wheel zone reads none back: its stored wheel values
    // (the template has some) are no difference.
    const bool hasWheelZone = lightZoneCount(mouseType) > 1;
    return mouse.logoLight == file.logoLight
           && (!hasWheelZone || mouse.wheelLight == file.wheelLight);
}

bool CompareFileAndMouseData::isSecondLightPartEquals(const YaQiangStruct &mouse,
                                                      const YaQiangStruct &file) const
{
    return mouse == file;
}

quint8 CompareFileAndMouseData::isPictureEquals(quint8 mouseNumber, quint8, int) const
{
    // The mouse's number is copied into the file record, so in this base rule the screen number
    // never differs.
    return mouseNumber;
}

bool CompareFileAndMouseData::compare(MouseCommonStruct &mouse, int mouseType) const
{
    return compareWithConfiguration(mouse, mouseType, selectedConfigId());
}

bool CompareFileAndMouseData::compareWithConfiguration(MouseCommonStruct &mouse, int mouseType,
                                                       int configId) const
{
    if (configId < 0 || !MouseConfigControl::configIdExists(configId, mouseType)) {
        qCDebug(lcDevice) << "compare: no configuration" << configId << "of type" << mouseType;
        return false;
    }
    MouseCommonStruct file = loadMouseCommonStructByNumber(mouseType, configId);

    // The && stops at the first differing group, so the translator and byte comparison run only
    // when all four agree.
    bool equal = isReportRateEquals(mouse.reportRate, file.reportRate)
                 && isMCDPIStructEquals(mouse.dpi, file.dpi, mouseType)
                 && isLogoLightEquals(mouse, file, mouseType)
                 && isSecondLightPartEquals(mouse.yaQiang, file.yaQiang);
    if (equal) {
        file.oled.number = isPictureEquals(mouse.oled.number, file.oled.number, mouseType);
        // The copy leaves the caller's key records as read; file is local and may be changed.
        MouseCommonStruct mouseKeys = mouse;
        keysAsTheMouseKeepsThem(mouseKeys, mouseType);
        keysAsTheMouseKeepsThem(file, mouseType);
        const QByteArray mouseBytes = screenAndKeyBytes(mouseKeys);
        const QByteArray fileBytes = screenAndKeyBytes(file);
        // There is no early exit, so every differing byte is logged with its offset.
        for (int i = 0; i < mouseBytes.size(); ++i) {
            if (mouseBytes.at(i) != fileBytes.at(i)) {
                qCDebug(lcDevice) << "difference" << quint8(mouseBytes.at(i)) << quint8(fileBytes.at(i))
                         << i;
                equal = false;
            }
        }
    }

    if (equal) {
        // The file's values and flags replace the mouse's packed values.
        mouse.dpi.values = file.dpi.values;
        mouse.dpi.enabled = file.dpi.enabled;
    } else {
        // For example, number 7 with a limit of 5 gives gear 5.
        mouse.dpi.gear = quint8(std::min(int(mouse.dpi.number), getDPIStructLimit(mouseType)));
    }
    return equal;
}

bool CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode::isLogoLightEquals(
    const MouseCommonStruct &mouse, const MouseCommonStruct &file, int mouseType) const
{
    const LightZoneStruct &a = mouse.logoLight;
    const LightZoneStruct &b = file.logoLight;
    // Mode and colour count on every model; brightness counts only in steady light and speed only
    // in breathing.
    if (a.mode != b.mode || !sameColour(a, b))
        return false;
    if (readsOnlyLogoMode(mouseType))
        return true;
    if (a.mode == ContinueLight && a.brightness != b.brightness)
        return false;
    if (a.mode == BreathMode && a.speed != b.speed)
        return false;
    return true;
}

bool CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode::isSecondLightPartEquals(
    const YaQiangStruct &, const YaQiangStruct &) const
{
    return true;
}

quint8 CompareFileAndMouseData_ContainsPictureNumber::isPictureEquals(quint8, quint8 fileNumber,
                                                                      int) const
{
    // The file's number is kept, so a screen number other than the mouse's shows up as a byte
    // difference.
    return fileNumber;
}

std::unique_ptr<CompareFileAndMouseData> createCompareFileAndMouseData(int mouseType)
{
    // The K516 line is tested first; types of neither line get the base comparer.
    if (isK516Line(mouseType))
        return std::make_unique<CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode>();
    if (isKR740OrKR740Q(mouseType))
        return std::make_unique<CompareFileAndMouseData_ContainsPictureNumber>();
    return std::make_unique<CompareFileAndMouseData>();
}
