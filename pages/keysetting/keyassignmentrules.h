#pragma once

// The rules of the button assignment dialog, free of widgets: the records a
// choice sends, the rows of the basic-function list, the macro tick limit,
// the key page's capture and the words of its usage events. Pure; any thread.

#include <QString>
#include <QVector>

// One new button function as the device facade receives it.
struct ButtonAssignment
{
    int button = 0;
    quint32 changeKey = 0;       // virtual-key, mouse-function or consumer-usage code
    quint32 modifierBits = 0;    // ModifierBit values; a media key's usage high byte
    int changeType = 0;          // ChangeType, a KeyEnumList or a MediaKeyCode value

    bool operator==(const ButtonAssignment &other) const
    {
        return button == other.button && changeKey == other.changeKey
               && modifierBits == other.modifierBits && changeType == other.changeType;
    }
};

// One row of the basic-function list.
struct BasicFunctionRow
{
    int code = 0;              // the function code the list item carries
    const char *text = nullptr; // untranslated, context "KeySettingDialog"
    quint32 changeKey = 0;
    quint32 modifierBits = 0;
    int changeType = 0;
};

// The rows offered for a button of a mouse type, in list order: the wheel
// (buttons 8 and 9) has no sniper row, the second-brand line ends with the
// mode switch.
QVector<BasicFunctionRow> basicFunctionRows(int button, int mouseType);
// The row of a function code, of any button; nullptr for a code without one.
const BasicFunctionRow *basicFunctionRow(int code);

// How many macro files may be ticked for a button: 3 on the left button of
// the receiver-and-cable line, 4 on the left button of the second-brand
// line, else 1.
int macroTickLimit(int button, int mouseType);

// Whether the button is one of the wheel's two directions.
bool isWheelButton(int button);

// The key page's capture: a press of Shift, Ctrl, Alt or the left Windows
// key toggles that modifier's box and keeps the key captured before; any
// other key becomes the captured key.
class KeyCapture
{
public:
    enum class Modifier { None, Ctrl, Shift, Alt, Win };

    // The modifier a virtual-key code toggles; None for every other code.
    static Modifier modifierOf(quint32 virtualKey);

    // Takes one key press; the modifier to toggle, or None when the key was
    // captured.
    Modifier press(quint32 virtualKey);

    quint32 capturedKey() const { return m_key; }

private:
    quint32 m_key = 0;
};

// The modifier bits of the four boxes.
quint32 modifierBitsOf(bool ctrl, bool shift, bool alt, bool win);

// The label of a key-combination operation event: the modifier words, "+"
// when both modifiers and a key are present, and the key's name.
QString combinationEventLabel(quint32 modifierBits, quint32 virtualKey);

// The records of the dialog's fixed choices.
ButtonAssignment disableAssignment(int button);
ButtonAssignment combinationAssignment(int button, quint32 key, quint32 modifierBits);
ButtonAssignment factoryAssignment(int button, quint32 key, quint32 modifierBits);
ButtonAssignment basicFunctionAssignment(int button, const BasicFunctionRow &row);
