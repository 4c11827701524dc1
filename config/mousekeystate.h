#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// How a button's present assignment is shown on the button picture.
enum MouseKeyStringState : int {
    MouseKeyStateDefault = 0,     // the button's own function on this model
    MouseKeyStateFunction = 1,    // mouse or media function, or a preset shortcut
    MouseKeyStateCombination = 2, // a key with modifiers
    MouseKeyStateMacro = 3,       // a single macro
    MouseKeyStateMacroList = 4,   // a list of macros
    MouseKeyStateDisabled = 5,    // the button does nothing
};

// One button's display state with its text.
struct MouseKeyStateAndString
{
    int state = MouseKeyStateDefault;
    QString text;

    friend bool operator==(const MouseKeyStateAndString &a, const MouseKeyStateAndString &b)
    {
        return a.state == b.state && a.text == b.text;
    }
    friend bool operator!=(const MouseKeyStateAndString &a, const MouseKeyStateAndString &b)
    {
        return !(a == b);
    }
};

Q_DECLARE_METATYPE(MouseKeyStringState)
Q_DECLARE_METATYPE(MouseKeyStateAndString)

