/*
 * Holds a fixed table of sixteen buttons, each with a key-table slot and a macro index, and
 * answers lookups between a button and those values. The four pull-down macro buttons have no key
 * slot, so keySlotOfButton gives -1 and isKeyTableButton false for them. A button or macro index
 * not in the table yields 0, and 0 is no row's macro index, so it reads as none both ways.
 */
#include "device/kr610/kr610buttons.h"

#include "vocabulary/enumtexts.h"

#include <algorithm>

namespace Kr610 {

namespace {

constexpr std::array<ButtonSlot, kButtonSlotCount> kButtonSlots = {{
    {LeftKey, 0, 140},
    {MidKey, 2, 148},
    {RightKey, 1, 144},
    {ForwardKeyL, 4, 156},
    {BackKeyL, 3, 152},
    {WheelForward, 14, 164},
    {WheelBack, 15, 160},
    {DPIAdd, 5, 168},
    {DPIReduce, 6, 172},
    {Custom2, 7, 176},
    {Custom1, 8, 180},
    {Custom3, 9, 184},
    {PullDownMacro1, -1, 208},
    {PullDownMacro2, -1, 212},
    {PullDownMacro3, -1, 216},
    {PullDownMacro4, -1, 220},
}};

// The twelve buttons with a key slot, in ascending slot order: Left 0 through Custom3 9, then
// WheelForward 14 and WheelBack 15; slots 10 to 13 are not used.
constexpr std::array<int, kKeyTableButtonCount> kKeyTableOrder = {
    LeftKey, RightKey, MidKey, BackKeyL, ForwardKeyL, DPIAdd,
    DPIReduce, Custom2, Custom1, Custom3, WheelForward, WheelBack,
};

const ButtonSlot *findButton(int button)
{
    const auto it = std::find_if(kButtonSlots.cbegin(), kButtonSlots.cend(),
                                 [button](const ButtonSlot &slot) { return slot.button == button; });
    return it == kButtonSlots.cend() ? nullptr : &*it;
}

} // namespace

const std::array<ButtonSlot, kButtonSlotCount> &buttonSlots()
{
    return kButtonSlots;
}

const std::array<int, kKeyTableButtonCount> &keyTableButtonsInSlotOrder()
{
    return kKeyTableOrder;
}

quint8 macroIndexOfButton(int button)
{
    const ButtonSlot *slot = findButton(button);
    return slot ? slot->macroIndex : 0;
}

int buttonOfMacroIndex(quint8 macroIndex)
{
    for (const ButtonSlot &slot : kButtonSlots) {
        if (slot.macroIndex == macroIndex)
            return slot.button;
    }
    return 0;
}

int keySlotOfButton(int button)
{
    const ButtonSlot *slot = findButton(button);
    return slot ? slot->keySlot : -1;
}

bool isKeyTableButton(int button)
{
    return keySlotOfButton(button) >= 0;
}

QList<int> listMacroButtons()
{
    return {PullDownMacro1, PullDownMacro2, PullDownMacro3, PullDownMacro4};
}

} // namespace Kr610
