/*
 * Registers the button display-state types and their list with Qt's meta-type system, by name, for
 * queued signals that carry them.
 */
#include "config/mousekeystate.h"

void registerMouseKeyStateMetaTypes()
{
    qRegisterMetaType<MouseKeyStringState>("MouseKeyStringState");
    qRegisterMetaType<MouseKeyStateAndString>("MouseKeyStateAndString");
    qRegisterMetaType<QList<MouseKeyStateAndString>>("QList<MouseKeyStateAndString>");
}
