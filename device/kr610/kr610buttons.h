#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

// The buttons of the KR610 line (mouse types 9, 10, 13, 14, 15) as the
// mouse knows them: for each button that can hold a macro, the device macro
// index its macro is stored under and, for the twelve buttons of the key
// table, the slot of its four-byte key record in the settings region. The
// translator and the manager both take their button walks from this one
// table. Buttons are numbered as the mouse-key functions (device/enumtexts.h);
// the four list-macro buttons PullDownMacro1 to 4 have a macro index but no
// key slot. Constant; any thread may read it.
namespace Kr610 {

struct ButtonSlot
{
    int button;        // KeyEnumList value
    int keySlot;       // key record slot 0 to 15; -1 for the list-macro buttons
    quint8 macroIndex; // device macro index
};

inline constexpr std::size_t kButtonSlotCount = 16;
inline constexpr std::size_t kKeyTableButtonCount = 12;
inline constexpr int kKeySlotCount = 16;

// Every button with a macro index, in ascending button number.
const std::array<ButtonSlot, kButtonSlotCount> &buttonSlots();

// The twelve buttons of the key table in slot order (slots 0 to 9, 14, 15;
// slots 10 to 13 belong to no button and are never written).
const std::array<int, kKeyTableButtonCount> &keyTableButtonsInSlotOrder();

// The device macro index of a button; 0 for a button without one.
quint8 macroIndexOfButton(int button);
// The button of a device macro index; 0 when no button has it.
int buttonOfMacroIndex(quint8 macroIndex);
// The key record slot of a button; -1 for a button outside the key table.
int keySlotOfButton(int button);
// Whether a button is one of the twelve of the key table.
bool isKeyTableButton(int button);
// The list-macro buttons PullDownMacro1 to 4, in order.
QList<int> listMacroButtons();

} // namespace Kr610
