#pragma once

#include "config/oldformats.h"
#include "config/records.h"
#include "device/kr610/kr610gunshoot.h"

#include <QList>
#include <QObject>

#include <array>

// The translator of the KR610 line: turns the configuration record into the
// GunShoot structure of the mouse's profile and back, and macros into their
// device form and back (device/kr610/kr610gunshoot.h and kr610macrocodec.h
// hold the encodings; the button and macro-index table is
// device/kr610/kr610buttons.h). No input or output apart from debug lines.
// Held by the line's manager and used on the device worker thread.
class TranslateStruct : public QObject
{
    Q_OBJECT

public:
    using CpiValues = std::array<quint16, MCDPIStruct::kLevelCount>;
    using CpiFlags = std::array<quint8, MCDPIStruct::kLevelCount>;

    explicit TranslateStruct(QObject *parent = nullptr);

    // --- record <-> GunShoot structure ---------------------------------------
    void mouseCommonStructToGunShootStruct(Kr610::GunShootStruct &gunShoot,
                                           const MouseCommonStruct &record, int mouseType) const;
    void gunShootStructToMouseCommonStruct(const Kr610::GunShootStruct &gunShoot,
                                           MouseCommonStruct &record, int mouseType) const;

    void setDPIValueListInGunshootStruct(const CpiValues &values, const CpiFlags &enabled,
                                         Kr610::GunShootStruct &gunShoot, int mouseType) const;
    void setGunShootStructDPIValueListInMouseCommonStruct(const Kr610::GunShootStruct &gunShoot,
                                                          CpiValues &values, int mouseType) const;
    // The CPI value the mouse runs for a value (4200 on the KR420 is 4100).
    int deviceCpiValue(int cpi, int mouseType) const;

    // Zone 1 (logo) or zone 2 (wheel) of the structure.
    void setLightModeInGunShootStruct(const LightZoneStruct &zone, Kr610::GunShootStruct &gunShoot,
                                      bool wheelZone) const;

    void setKeyParameterInGunShootStruct(const MouseButtonParameterStruct &buttons,
                                         Kr610::GunShootStruct &gunShoot) const;
    void setGunShootKeysInMouseCommonStruct(MouseButtonParameterStruct &buttons,
                                            const Kr610::GunShootStruct &gunShoot) const;
    // One button's entry and its key record; false when the kind has no
    // record (or the record no entry) and the target is left as it was.
    bool buttonToKeyRecord(const MouseKeyRecord &entry, Kr610::KeyRecord &record, int button) const;
    bool keyRecordToButton(MouseKeyRecord &entry, const Kr610::KeyRecord &record, int button) const;
    // 00, modifier bits, HID usage of the key, 00.
    Kr610::KeyRecord puttChangeKeyValueIntoGunShootStruct(int virtualKey, quint8 modifiers) const;

    // --- macros --------------------------------------------------------------
    // False, and the device macro unchanged, when the macro does not fit the
    // device form (see device/kr610/kr610macrocodec.h).
    bool macroCommonStructToGunShootMacro(GunShootMacro &device, const MacroCommonStruct &macro) const;
    // The items of the events, the end item included; empty when they do not
    // fit.
    QList<GunShootMacroItem> macroEventsToGunShootItems(const MacroCommonStruct &macro) const;
    // False, and the macro unchanged, for a device macro without items.
    bool turnMacroStructToMouseCommonStruct(const GunShootMacro &device,
                                            MacroCommonStruct &macro) const;
};
