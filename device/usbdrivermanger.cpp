/*
 * Gives the manager base class its shared helpers and a default body for every device operation.
 * createTranslatorByMouseType picks a TranslateStructZemko subclass from the model table's
 * translator column; the old-file converters build their translator through it. Almost every
 * operation here does nothing and reports success: true, or 1 for the integer getters.
 * Out-parameters are left untouched, so a model line's manager overrides only what its device
 * supports. WriteRecordToMouse differs: it forwards to WriteAllToMouse.
 */
#include "device/usbdrivermanger.h"

#include "config/factorydefaults.h"
#include "device/kr740/translatestructzemko.h"
#include "vocabulary/modeltable.h"

#include <algorithm>

USBDriverManger::USBDriverManger(QObject *parent) : QObject(parent) {}

USBDriverManger::~USBDriverManger() = default;

// Returns null for an unknown type and for rows with translator None, which are the K516 and KR610
// lines. The caller owns the new translator.
TranslateStructZemko *USBDriverManger::createTranslatorByMouseType(int mouseType)
{
    const ModelInfo *model = findModelByType(mouseType);
    if (!model)
        return nullptr;
    switch (model->translator) {
    case TranslatorClass::Zemko740:
        return new TranslateStructZemko_740;
    case TranslatorClass::Zemko160:
        return new TranslateStructZemko_160;
    case TranslatorClass::Zemko740C:
        return new TranslateStructZemko_740C;
    case TranslatorClass::None:
        break;
    }
    return nullptr;
}

QString USBDriverManger::wideBufferToString(const char16_t *buffer, int lengthInBytes)
{
    if (!buffer || lengthInBytes <= 0)
        return QString();
    // An odd byte count drops the last byte, e.g. 7 bytes give 3 code units.
    const int units = lengthInBytes / int(sizeof(char16_t));
    // The text ends at the first NUL, or after all units when there is none, e.g. u"ab\0cd" with
    // 10 bytes yields "ab".
    const char16_t *end = std::find(buffer, buffer + units, u'\0');
    // Built from the code units as they are: no byte-order mark handling.
    return QString(reinterpret_cast<const QChar *>(buffer), int(end - buffer));
}

void USBDriverManger::fillDefaultButtonTable(KeyTable16 &table)
{
    // The whole table is replaced by secondBrandFactoryKeyTable's, whatever the model.
    table = secondBrandFactoryKeyTable();
}

void USBDriverManger::CloseDevice() {}

bool USBDriverManger::SetCurrentProfile(int)
{
    return true;
}

bool USBDriverManger::GetCurrentProfile(int &)
{
    return true;
}

bool USBDriverManger::GetReportRate(int &, int)
{
    return true;
}

bool USBDriverManger::SetReportRate(int, int)
{
    return true;
}

bool USBDriverManger::GetSilentHeight(int &, int)
{
    return true;
}

bool USBDriverManger::SetSilentHeight(int, int)
{
    return true;
}

// The lists are left as the caller passed them, so a caller that reads them after true must have
// filled them beforehand.
bool USBDriverManger::GetCPIStageMatrix(QList<DWORD> &, QList<BOOL> &)
{
    return true;
}

bool USBDriverManger::SetCPIListValue(const QList<DWORD> &, const QList<BOOL> &, int)
{
    return true;
}

bool USBDriverManger::GetWorkByte(quint8 &, int)
{
    return true;
}

bool USBDriverManger::SetWorkByte(quint8, int)
{
    return true;
}

bool USBDriverManger::WriteLightSettings(const LightColorParam &, int)
{
    return true;
}

bool USBDriverManger::GetLightParameter(LightColorParam &, int)
{
    return true;
}

bool USBDriverManger::SetMouseColor(bool, COLORREF, int)
{
    return true;
}

bool USBDriverManger::SetMouseLightMode(bool, int, int)
{
    return true;
}

bool USBDriverManger::SetMouseContinueLightDegree(bool, int, int)
{
    return true;
}

bool USBDriverManger::SetMouseBreathSpeed(bool, int, int)
{
    return true;
}

bool USBDriverManger::ChangeButtonToKey(int, int, int, int, int)
{
    return true;
}

bool USBDriverManger::WriteSingleMacro(int, const QString &)
{
    return true;
}

bool USBDriverManger::WriteListMacro(const QStringList &)
{
    return true;
}

bool USBDriverManger::SetChangeButtonToMacro(int, int, int)
{
    return true;
}

bool USBDriverManger::writeImageToMouse(int, const QString &, int, int)
{
    return true;
}

bool USBDriverManger::readImageFromMouse(int, const QString &, int)
{
    return true;
}

bool USBDriverManger::SetExtraSettings(const QList<DWORD> &)
{
    return true;
}

bool USBDriverManger::GetExtraSettings(QList<DWORD> &, int)
{
    return true;
}

bool USBDriverManger::GetMousePid(int &)
{
    return true;
}

bool USBDriverManger::SetOLEDScreenParameter(int)
{
    return true;
}

bool USBDriverManger::SetOLEDScreenLightIntensity(int)
{
    return true;
}

void USBDriverManger::SetConnectionText(const QString &) {}

bool USBDriverManger::CompareFileAndMouse()
{
    return true;
}

bool USBDriverManger::ReadAllFromMouse()
{
    return true;
}

bool USBDriverManger::WriteAllToMouse()
{
    return true;
}

bool USBDriverManger::GetFwVersion(DWORD &)
{
    return true;
}

bool USBDriverManger::SetConfigureNumber(int)
{
    return true;
}

bool USBDriverManger::LoadConfigFileByNumber(int)
{
    return true;
}

void USBDriverManger::SaveConfigFileByConfigureNumber(int) {}

// Whatever WriteAllToMouse does, or reports, applies here as well.
bool USBDriverManger::WriteRecordToMouse()
{
    return WriteAllToMouse();
}

bool USBDriverManger::GetBatteryPower(int &)
{
    return true;
}

void USBDriverManger::TurnOldTxtFileToNewJsonFile() {}

void USBDriverManger::SaveToOldTxtFile() {}

void USBDriverManger::RemoveOldTxtFile() {}

// The three integer getters below return 1 without any device call.
int USBDriverManger::getOLEDScreenLightIntensity()
{
    return 1;
}

int USBDriverManger::GetOLEDScreenParameter()
{
    return 1;
}

int USBDriverManger::GetFailureCount()
{
    return 1;
}
