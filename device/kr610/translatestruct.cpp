/*
 * Wraps the KR610 encodings in a QObject for the line's manager. Every method forwards to a free
 * function of the Kr610 namespace: the GunShoot structure functions for the record, CPI levels,
 * light zones and keys, and the macro codec for macros. The object holds no state and each method
 * is const. Methods that return bool write their output only when the conversion succeeds.
 */
#include "device/kr610/translatestruct.h"

#include "device/kr610/kr610macrocodec.h"

#include <QDebug>

using namespace Kr610;

TranslateStruct::TranslateStruct(QObject *parent) : QObject(parent) {}

void TranslateStruct::mouseCommonStructToGunShootStruct(GunShootStruct &gunShoot,
                                                        const MouseCommonStruct &record,
                                                        int mouseType) const
{
    recordToGunShoot(gunShoot, record, mouseType);
}

void TranslateStruct::gunShootStructToMouseCommonStruct(const GunShootStruct &gunShoot,
                                                        MouseCommonStruct &record,
                                                        int mouseType) const
{
    gunShootToRecord(gunShoot, record, mouseType);
}

void TranslateStruct::setDPIValueListInGunshootStruct(const CpiValues &values,
                                                      const CpiFlags &enabled,
                                                      GunShootStruct &gunShoot,
                                                      int mouseType) const
{
    // writeCpiLevels takes the whole level struct, so the values and flags are packed into one
    // before the call.
    MCDPIStruct dpi;
    dpi.values = values;
    dpi.enabled = enabled;
    writeCpiLevels(gunShoot, dpi, mouseType);
}

void TranslateStruct::setGunShootStructDPIValueListInMouseCommonStruct(
    const GunShootStruct &gunShoot, CpiValues &values, int mouseType) const
{
    // Only the values are handed back; the enabled flags read from the structure are dropped.
    MCDPIStruct dpi;
    readCpiLevels(gunShoot, dpi, mouseType);
    values = dpi.values;
}

int TranslateStruct::deviceCpiValue(int cpi, int mouseType) const
{
    // The arguments are swapped: the namespace function takes the type first and the CPI second.
    return Kr610::deviceCpiValue(mouseType, cpi);
}

void TranslateStruct::setLightModeInGunShootStruct(const LightZoneStruct &zone,
                                                   GunShootStruct &gunShoot, bool wheelZone) const
{
    // wheelZone chooses which byte layout the zone is written into.
    writeLightZone(gunShoot, zone, wheelZone ? wheelZoneLayout() : logoZoneLayout());
}

void TranslateStruct::setKeyParameterInGunShootStruct(const MouseButtonParameterStruct &buttons,
                                                      GunShootStruct &gunShoot) const
{
    qDebug() << "Enter" << "setKeyParameterInGunShootStruct";
    writeKeyTable(gunShoot, buttons);
}

void TranslateStruct::setGunShootKeysInMouseCommonStruct(MouseButtonParameterStruct &buttons,
                                                         const GunShootStruct &gunShoot) const
{
    readKeyTable(gunShoot, buttons);
}

bool TranslateStruct::buttonToKeyRecord(const MouseKeyRecord &entry, KeyRecord &record,
                                        int button) const
{
    // On failure the caller's record keeps its previous contents.
    const std::optional<KeyRecord> result = keyRecordOfEntry(entry, button);
    if (result)
        record = *result;
    return result.has_value();
}

bool TranslateStruct::keyRecordToButton(MouseKeyRecord &entry, const KeyRecord &record,
                                        int button) const
{
    // On failure the caller's entry keeps its previous contents.
    const std::optional<MouseKeyRecord> result = entryOfKeyRecord(record, button);
    if (result)
        entry = *result;
    return result.has_value();
}

KeyRecord TranslateStruct::puttChangeKeyValueIntoGunShootStruct(int virtualKey,
                                                                quint8 modifiers) const
{
    return keyboardKeyRecord(virtualKey, modifiers);
}

bool TranslateStruct::macroCommonStructToGunShootMacro(GunShootMacro &device,
                                                       const MacroCommonStruct &macro) const
{
    // On failure the caller's device macro keeps its previous contents.
    const std::optional<GunShootMacro> result = deviceMacroOf(macro);
    if (result)
        device = *result;
    return result.has_value();
}

QList<GunShootMacroItem> TranslateStruct::macroEventsToGunShootItems(
    const MacroCommonStruct &macro) const
{
    // A fitting macro always yields at least its end item, so an empty list can only mean the
    // events did not fit.
    return macroItemsOfEvents(macro).value_or(QList<GunShootMacroItem>());
}

bool TranslateStruct::turnMacroStructToMouseCommonStruct(const GunShootMacro &device,
                                                         MacroCommonStruct &macro) const
{
    // applyDeviceMacro leaves the macro untouched when it returns false.
    return applyDeviceMacro(device, macro);
}
