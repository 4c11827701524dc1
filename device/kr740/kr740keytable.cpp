/*
 * Maps the buttons of two layouts onto the device's key records, builds factory records and
 * recognises functions from records. Layout order arrays decide which record serves which button.
 * A fixed table covers functions that look the same everywhere, while side and wheel buttons need
 * the button to tell them apart. Button and pull-down keys also get their single-macro slots here.
 */
#include "device/kr740/kr740keytable.h"

#include "vocabulary/enumtexts.h"

#include <algorithm>

namespace Kr740Keys {

namespace {

// The button each device record serves, record 0 first.
constexpr std::array<int, Kr740Map::kKeyRecordCount> kKr740Buttons{1, 2, 3, 10, 11, 4, 5, 6, 7, 8, 9};
// On the KR160, record 0 serves button 4, record 1 button 11, and so on.
constexpr std::array<int, Kr740Map::kKeyRecordCount> kKr160Buttons{4, 11, 10, 6, 1, 7, 5, 2, 3, 8, 9};

const std::array<int, Kr740Map::kKeyRecordCount> &buttonsOf(KeyLayout layout)
{
    return layout == KeyLayout::Kr160 ? kKr160Buttons : kKr740Buttons;
}

// The KR160's right side buttons press keyboard keys (usages 0x1E and 0x20).
constexpr KeyRecord kKr160ForwardRight{TypeKey, 0x00, 0x1E, 0x00};
constexpr KeyRecord kKr160BackRight{TypeKey, 0x00, 0x20, 0x00};

// Functions whose record is the same on every button and every layout, in
// the order records are recognised.
struct FunctionRecord
{
    int function;
    KeyRecord record;
};
// Searched first in both directions. The fire record differs from the left-button record only in
// byte 3, so the two never match each other.
constexpr std::array<FunctionRecord, 8> kFixedRecords{{
    {LeftKey, mouseButtonRecord(LeftButton)},
    {MidKey, mouseButtonRecord(MiddleButton)},
    {RightKey, mouseButtonRecord(RightButton)},
    {DPIAdd, kCpiUp},
    {DPIReduce, kCpiDown},
    {SwitchMacroKey, kSwitchMacroKey},
    {DpiInstant, kDpiInstant},
    {FireKey, kFireKey},
}};

// Button 1 keeps its macro in single-macro slot 10, button n in slot n - 2.
constexpr int kButtonOneMacroSlot = 10;
constexpr int kButtonMacroSlotOffset = 2;

} // namespace

// Splits the raw table into records of kKeyRecordSize bytes in record order; keyTableBytes joins
// them back.
DeviceKeyTable keyTableOf(const KeyTableBytes &bytes)
{
    DeviceKeyTable table{};
    for (size_t i = 0; i < table.size(); ++i)
        std::copy_n(bytes.begin() + Kr740Map::kKeyRecordSize * i, Kr740Map::kKeyRecordSize,
                    table[i].begin());
    return table;
}

KeyTableBytes keyTableBytes(const DeviceKeyTable &table)
{
    KeyTableBytes bytes{};
    for (size_t i = 0; i < table.size(); ++i)
        std::copy(table[i].begin(), table[i].end(),
                  bytes.begin() + Kr740Map::kKeyRecordSize * i);
    return bytes;
}

// Indices outside the table give 0.
int buttonOfRecord(KeyLayout layout, int index)
{
    if (index < 0 || index >= Kr740Map::kKeyRecordCount)
        return 0;
    return buttonsOf(layout)[size_t(index)];
}

// The record index that serves button, or nothing when the layout has no such button.
std::optional<int> recordOfButton(KeyLayout layout, int button)
{
    const auto &buttons = buttonsOf(layout);
    const auto found = std::find(buttons.begin(), buttons.end(), button);
    if (found == buttons.end())
        return std::nullopt;
    return int(found - buttons.begin());
}

// Example: on the KR740, button 10 is record 3, at kKeyTable + 3 × kKeyRecordSize.
std::optional<DWORD> keyRecordAddress(KeyLayout layout, int button)
{
    const std::optional<int> index = recordOfButton(layout, button);
    if (!index)
        return std::nullopt;
    return Kr740Map::kKeyTable + DWORD(Kr740Map::kKeyRecordSize * *index);
}

// Fixed functions come first. Right-side buttons on the KR160 press keyboard keys, and any unknown
// function gives kNoFunction.
KeyRecord factoryRecordOfFunction(KeyLayout layout, int function)
{
    for (const FunctionRecord &fixed : kFixedRecords) {
        if (fixed.function == function)
            return fixed.record;
    }
    const bool kr160 = layout == KeyLayout::Kr160;
    switch (function) {
    case ForwardKeyL:
        return mouseButtonRecord(ForwardButton);
    case BackKeyL:
        return mouseButtonRecord(BackButton);
    case ForwardKeyR:
        return kr160 ? kKr160ForwardRight : mouseButtonRecord(ForwardButton);
    case BackKeyR:
        return kr160 ? kKr160BackRight : mouseButtonRecord(BackButton);
    case WheelForward:
    case WheelBack:
        return kWheelFactory;
    default:
        return kNoFunction;
    }
}

// The button resolves shared records. On the KR740, the forward mask on button ForwardKeyR reads
// as ForwardKeyR and elsewhere as ForwardKeyL. The wheel factory record is WheelForward only on
// that button. Key, media and macro records give 0.
int functionOfRecord(KeyLayout layout, const KeyRecord &record, int button)
{
    const bool kr160 = layout == KeyLayout::Kr160;
    for (const FunctionRecord &fixed : kFixedRecords) {
        if (fixed.record == record)
            return fixed.function;
    }
    if (record == mouseButtonRecord(ForwardButton))
        return !kr160 && button == ForwardKeyR ? ForwardKeyR : ForwardKeyL;
    if (record == mouseButtonRecord(BackButton))
        return !kr160 && button == BackKeyR ? BackKeyR : BackKeyL;
    if (record == kWheelFactory)
        return button == WheelForward ? WheelForward : WheelBack;
    if (kr160 && record == kKr160ForwardRight && button == ForwardKeyR)
        return ForwardKeyR;
    if (kr160 && record == kKr160BackRight && button == BackKeyR)
        return BackKeyR;
    return 0;
}

// Treats each button number as the function of the same number when building its factory record.
DeviceKeyTable factoryKeyTable(KeyLayout layout)
{
    DeviceKeyTable table{};
    for (int i = 0; i < Kr740Map::kKeyRecordCount; ++i)
        table[size_t(i)] = factoryRecordOfFunction(layout, buttonOfRecord(layout, i));
    return table;
}

// The left key maps to slot 10 and other button keys to key minus 2, so key 5 goes to slot 3.
// Pull-down macros count from slot 0 at PullDownMacro1.
std::optional<int> macroSlotOfKey(int key)
{
    if (key == LeftKey)
        return kButtonOneMacroSlot;
    if (key > LeftKey && key <= kLastButton)
        return key - kButtonMacroSlotOffset;
    if (key >= PullDownMacro1 && key <= PullDownMacro3)
        return key - PullDownMacro1;
    return std::nullopt;
}

} // namespace Kr740Keys
