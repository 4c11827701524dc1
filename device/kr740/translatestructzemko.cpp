/*
 * Converts between a mouse's raw key records and CPI words and the program's button entries and
 * CPI values, and hands macros to Kr740Macro. Every key or CPI method of the base class asks the
 * virtual keyLayout() and cpiScale() hooks on each call. In the base both hooks return nothing, so
 * conversions leave their outputs untouched, key functions read as 0 and keyEnumToKeyRecord gives
 * the left-button record. The group classes at the end only override those hooks; _740C takes its
 * layout from _740 and overrides the scale alone.
 */
#include "device/kr740/translatestructzemko.h"

#include "config/keycodes.h"
#include "vocabulary/enumtexts.h"
#include "device/kr740/kr740macroblock.h"

#include <algorithm>

using Kr740Keys::KeyLayout;

TranslateStructZemko::TranslateStructZemko(QObject *parent) : QObject(parent) {}

TranslateStructZemko::~TranslateStructZemko() = default;

std::optional<KeyLayout> TranslateStructZemko::keyLayout() const
{
    return std::nullopt;
}

std::optional<Kr740Block::CpiScale> TranslateStructZemko::cpiScale() const
{
    return std::nullopt;
}

// --- CPI words ------------------------------------------------------------------

void TranslateStructZemko::translateDPIListFromMouse(const CpiWords &words, CpiValues &values) const
{
    // Without a scale nothing is written, so values keeps whatever the caller put in it.
    const std::optional<Kr740Block::CpiScale> scale = cpiScale();
    if (!scale)
        return;
    // Word i always lands in level i, so the level order of the device list is kept.
    for (size_t i = 0; i < words.size(); ++i)
        values[i] = quint16(Kr740Block::cpiFromWord(*scale, words[i]));
}

void TranslateStructZemko::translateDPIListToMouse(const CpiValues &values, CpiWords &words) const
{
    const std::optional<Kr740Block::CpiScale> scale = cpiScale();
    if (!scale)
        return;
    for (size_t i = 0; i < values.size(); ++i)
        words[i] = Kr740Block::cpiToWord(*scale, values[i]);
}

TranslateStructZemko::PackedCpi TranslateStructZemko::packEnabledLevels(
    const QList<DWORD> &values, const QList<BOOL> &enables) const
{
    CpiValues enabled{};
    PackedCpi packed;
    // The loop covers the shortest of the two lists and the fixed level array, so extra list
    // entries are ignored and indexing never runs past the array.
    const int levels = std::min({values.size(), enables.size(), int(enabled.size())});
    for (int i = 0; i < levels; ++i) {
        // Disabled levels are skipped, so enabled ones move to the front. Example: enables
        // {1,0,1,1,0} over values {a,b,c,d,e} give enabled {a,c,d} and count 3.
        if (enables.at(i))
            enabled[size_t(packed.count++)] = quint16(values.at(i));
    }
    CpiWords words{};
    // The whole array is converted, including the zero tail. Without a scale, words stays all zero
    // while count still holds the number of enabled levels.
    translateDPIListToMouse(enabled, words);
    // Only the first count words are copied; the rest of packed.words keeps its zero
    // initialisation.
    std::copy_n(words.begin(), packed.count, packed.words.begin());
    return packed;
}

// --- key records -------------------------------------------------------------------

int TranslateStructZemko::keyRecordToKeyEnum(const KeyRecord &record, int button) const
{
    const std::optional<KeyLayout> layout = keyLayout();
    // 0 is the "no function" answer that entryOfKeyRecord tests to move on to its other readings.
    return layout ? Kr740Keys::functionOfRecord(*layout, record, button) : 0;
}

Kr740Keys::KeyRecord TranslateStructZemko::keyEnumToKeyRecord(int function) const
{
    const std::optional<KeyLayout> layout = keyLayout();
    if (!layout)
        return Kr740Keys::mouseButtonRecord(Kr740Keys::LeftButton);
    return Kr740Keys::factoryRecordOfFunction(*layout, function);
}

MouseKeyRecord TranslateStructZemko::entryOfKeyRecord(const KeyRecord &record, int button) const
{
    // The mouse-function match is tried first, so a record that is a function on this button is
    // never read as a keyboard, media or macro key.
    if (const int function = keyRecordToKeyEnum(record, button))
        return makeMouseFunctionRecord(quint8(function));
    if (record == Kr740Keys::kNoFunction)
        return makeDisabledKeyRecord();
    // The keyboard reading turns the record's HID usage into a virtual-key code and keeps its
    // modifiers.
    if (const std::optional<Kr740Keys::KeyUsage> key = Kr740Keys::usageOfKeyRecord(record))
        return makeKeyboardKeyRecord(quint8(hidUsageToVKCode(key->usage)), key->modifiers);
    // Byte 0 of the record holds its type. Any type other than media or macro reads as a disabled
    // key.
    switch (record[0]) {
    case Kr740Keys::TypeMedia:
        return makeMediaKeyRecord(quint8(Kr740Keys::mediaKeyOfRecord(record)));
    case Kr740Keys::TypeMacro:
        // The macro entry carries the record's byte 2 as its code, with the other fields 0.
        return MouseKeyRecord{KeyKindNormalMacro, record[2], 0, 0, 0};
    default:
        return makeDisabledKeyRecord();
    }
}

Kr740Keys::KeyRecord TranslateStructZemko::keyRecordOfEntry(const MouseKeyRecord &entry, int button,
                                                              const KeyRecord &preset) const
{
    // The inverse of entryOfKeyRecord, chosen by entry kind. Keyboard entries turn the virtual-key
    // code back into a HID usage and use p1 as the modifiers.
    switch (entry.kind) {
    case KeyKindMouse:
        return keyEnumToKeyRecord(entry.code);
    case KeyKindButton:
        return Kr740Keys::keyRecordOfUsage(quint8(vkToHidUsage(entry.code)), entry.p1);
    case KeyKindMedia:
        return Kr740Keys::mediaRecord(entry.code);
    case KeyKindNormalMacro:
        // The macro slot comes from the button, not from the entry's code. A button without a slot
        // gets a record for slot 0.
        return Kr740Keys::macroRecord(quint8(Kr740Keys::macroSlotOfKey(button).value_or(0)));
    case KeyKindListMacro:
        // A list macro is stored as the left-button record. translateProfileFromMouse tells it
        // apart again by the recoil number.
        return Kr740Keys::mouseButtonRecord(Kr740Keys::LeftButton);
    case KeyKindForbidden:
        return Kr740Keys::kDisabled;
    default:
        return preset;
    }
}

void TranslateStructZemko::translateKeyTableFromMouse(const DeviceKeyTable &records,
                                                      KeyEntries &entries) const
{
    const std::optional<KeyLayout> layout = keyLayout();
    if (!layout)
        return;
    // i runs in device order. buttonOfRecord gives the 1-based button number, hence the button - 1
    // index into entries.
    for (int i = 0; i < int(records.size()); ++i) {
        const int button = Kr740Keys::buttonOfRecord(*layout, i);
        entries[size_t(button - 1)] = entryOfKeyRecord(records[size_t(i)], button);
    }
}

void TranslateStructZemko::translateKeyTableToMouse(const KeyEntries &entries,
                                                    DeviceKeyTable &records) const
{
    const std::optional<KeyLayout> layout = keyLayout();
    if (!layout)
        return;
    for (int i = 0; i < int(records.size()); ++i) {
        const int button = Kr740Keys::buttonOfRecord(*layout, i);
        // The record already at position i is passed as the preset, so an entry of an unknown kind
        // leaves the caller's preset (usually the factory record) in place.
        records[size_t(i)] = keyRecordOfEntry(entries[size_t(button - 1)], button, records[size_t(i)]);
    }
}

Kr740Keys::DeviceKeyTable TranslateStructZemko::factoryKeyTable() const
{
    const std::optional<KeyLayout> layout = keyLayout();
    // Without a layout the table is value-initialised, which is all zero.
    return layout ? Kr740Keys::factoryKeyTable(*layout) : DeviceKeyTable{};
}

std::optional<DWORD> TranslateStructZemko::keyRecordAddress(int button) const
{
    const std::optional<KeyLayout> layout = keyLayout();
    if (!layout)
        return std::nullopt;
    return Kr740Keys::keyRecordAddress(*layout, button);
}

// --- macros ---------------------------------------------------------------------------

std::optional<QByteArray> TranslateStructZemko::macroToDevice(const MacroCommonStruct &macro) const
{
    // Does not use the hooks, so the result is the same in every group.
    return Kr740Macro::encodeMacroBlock(macro);
}

void TranslateStructZemko::macroFromDevice(const QByteArray &block, MacroCommonStruct &macro) const
{
    Kr740Macro::decodeMacroBlock(block, macro);
}

// --- the groups ----------------------------------------------------------------------------

TranslateStructZemko_740::TranslateStructZemko_740(QObject *parent) : TranslateStructZemko(parent) {}

std::optional<KeyLayout> TranslateStructZemko_740::keyLayout() const
{
    return KeyLayout::Kr740;
}

std::optional<Kr740Block::CpiScale> TranslateStructZemko_740::cpiScale() const
{
    return Kr740Block::CpiScale::Fifty;
}

TranslateStructZemko_160::TranslateStructZemko_160(QObject *parent) : TranslateStructZemko(parent) {}

std::optional<KeyLayout> TranslateStructZemko_160::keyLayout() const
{
    return KeyLayout::Kr160;
}

std::optional<Kr740Block::CpiScale> TranslateStructZemko_160::cpiScale() const
{
    return Kr740Block::CpiScale::Hundred;
}

TranslateStructZemko_740C::TranslateStructZemko_740C(QObject *parent)
    : TranslateStructZemko_740(parent)
{
}

// Only the scale is overridden; the KR740 layout comes from TranslateStructZemko_740::keyLayout.
std::optional<Kr740Block::CpiScale> TranslateStructZemko_740C::cpiScale() const
{
    return Kr740Block::CpiScale::Hundred;
}
