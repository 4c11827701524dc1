#pragma once

#include "common/windowstypes.h"
#include "config/records.h"
#include "device/kr740/kr740keytable.h"
#include "device/kr740/kr740memorymap.h"
#include "device/kr740/kr740settingsblock.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <array>
#include <optional>

// Translators of the receiver-and-cable line: they turn a mouse's device
// profile (key table and settings block), its CPI words and its macro
// blocks into the program's configuration record, key records and macros,
// and back. One class per model group:
//
//   TranslateStructZemko_740   KR740, KR740Q   KR740 key layout, CPI / 50
//   TranslateStructZemko_160   KR160 family    KR160 key layout, (CPI - 200) / 100
//   TranslateStructZemko_740C  KR740C          KR740 key layout, (CPI - 200) / 100
//
// The base class answers every operation as a translator without a group
// (conversions do nothing, no key function, the left-button record); the
// groups differ only in their key layout and CPI scale, which the base's
// operations take from the two hooks below. Translators keep no state: every
// operation is a pure conversion, callable from the thread that owns the
// object (the device worker thread). The manager that makes a translator
// owns it.
class TranslateStructZemko : public QObject
{
    Q_OBJECT

public:
    using CpiWords = Kr740Block::CpiWords;
    using CpiValues = std::array<quint16, Kr740Block::kCpiLevelCount>;
    using KeyRecord = Kr740Keys::KeyRecord;
    using DeviceKeyTable = Kr740Keys::DeviceKeyTable;
    using KeyEntries = std::array<MouseKeyRecord, MouseButtonParameterStruct::kButtonCount>;

    explicit TranslateStructZemko(QObject *parent = nullptr);
    ~TranslateStructZemko() override;

    // --- CPI words ----------------------------------------------------------
    // All seven words are converted, enabled or not.
    virtual void translateDPIListFromMouse(const CpiWords &words, CpiValues &values) const;
    virtual void translateDPIListToMouse(const CpiValues &values, CpiWords &words) const;

    // The enabled values among the given levels (at most seven), in level
    // order, as device words; the words after them are 0. A mouse keeps its
    // enabled levels packed this way, whichever levels of the page they are.
    struct PackedCpi
    {
        CpiWords words{};
        int count = 0; // enabled levels
    };
    PackedCpi packEnabledLevels(const QList<DWORD> &values, const QList<BOOL> &enables) const;

    // --- key records -------------------------------------------------------------
    // Entries of the buttons 1 to 11 from the eleven device records; the
    // entries of buttons 12 to 15 stay.
    virtual void translateKeyTableFromMouse(const DeviceKeyTable &records, KeyEntries &entries) const;
    // Device records of the buttons 1 to 11. The caller presets the table
    // (with factoryKeyTable()); an entry of an unknown kind keeps its record.
    virtual void translateKeyTableToMouse(const KeyEntries &entries, DeviceKeyTable &records) const;
    // The mouse function a record stands for on a button (1 to 11); 0 when
    // none.
    virtual int keyRecordToKeyEnum(const KeyRecord &record, int button) const;
    // The factory record of a mouse function; 00 00 00 00 when it has none.
    virtual KeyRecord keyEnumToKeyRecord(int function) const;

    // One button's entry from its device record, and the record of an entry
    // (preset: what an entry of an unknown kind keeps).
    MouseKeyRecord entryOfKeyRecord(const KeyRecord &record, int button) const;
    KeyRecord keyRecordOfEntry(const MouseKeyRecord &entry, int button, const KeyRecord &preset) const;

    // The group's key table with every button on its factory function, in
    // device order; all zero without a group.
    DeviceKeyTable factoryKeyTable() const;
    // The address (profile 0) of a button's key record in the group's
    // layout; nothing for a button outside 1 to 11 or without a group.
    std::optional<DWORD> keyRecordAddress(int button) const;

    // --- whole profile -------------------------------------------------------------
    // A device profile ready for translateProfileToMouse: the factory key
    // table, every other byte 0.
    DeviceProfile740 presetProfile() const;
    // Writes the record into the profile's key table and settings block. The
    // CPI list holds the enabled levels of the model packed first (the
    // first level alone when none is enabled); the screen is written as the
    // single screen setters write it. Bytes the program does not interpret
    // keep their preset.
    void translateProfileToMouse(const MouseCommonStruct &record, DeviceProfile740 &profile,
                                 int mouseType) const;
    // Reads the record from a device profile. Levels at or past the mouse's
    // number of enabled levels read as 0; the record's enable flags, its
    // buttons 12 to 15 and its macro data stay.
    void translateProfileFromMouse(const DeviceProfile740 &profile, MouseCommonStruct &record,
                                   int mouseType) const;

    // --- macros ----------------------------------------------------------------------
    // The same for every group (Kr740Macro): the 4096-byte block of a
    // macro, or nothing when it does not fit; and a macro from a block.
    std::optional<QByteArray> macroToDevice(const MacroCommonStruct &macro) const;
    void macroFromDevice(const QByteArray &block, MacroCommonStruct &macro) const;

protected:
    // The group's key layout and CPI scale; nothing in the base.
    virtual std::optional<Kr740Keys::KeyLayout> keyLayout() const;
    virtual std::optional<Kr740Block::CpiScale> cpiScale() const;
};

class TranslateStructZemko_740 : public TranslateStructZemko
{
    Q_OBJECT

public:
    explicit TranslateStructZemko_740(QObject *parent = nullptr);

protected:
    std::optional<Kr740Keys::KeyLayout> keyLayout() const override;
    std::optional<Kr740Block::CpiScale> cpiScale() const override;
};

class TranslateStructZemko_160 : public TranslateStructZemko
{
    Q_OBJECT

public:
    explicit TranslateStructZemko_160(QObject *parent = nullptr);

protected:
    std::optional<Kr740Keys::KeyLayout> keyLayout() const override;
    std::optional<Kr740Block::CpiScale> cpiScale() const override;
};

// The KR740 key layout with the KR160 family's CPI words.
class TranslateStructZemko_740C : public TranslateStructZemko_740
{
    Q_OBJECT

public:
    explicit TranslateStructZemko_740C(QObject *parent = nullptr);

protected:
    std::optional<Kr740Block::CpiScale> cpiScale() const override;
};
