#pragma once

#include <QString>

// Display texts of button assignments: basic functions, modifier sets,
// physical buttons per model and the disabled button. Translated texts use
// the translation context "QObject"; "CPI+", "DPI" and the like are shown as
// they stand.

// Name of a basic function or change type; empty for any other code.
QString getBasicFunctionName(int code);
// The same text as getBasicFunctionName.
QString getBasicFunctionString(int code);

// Basic-function code of a preset Windows shortcut (modifier bits 1 Ctrl,
// 2 Shift, 4 Alt, 8 Win, and a virtual-key code); -1 for any other pair.
int getShortcutFunctionCode(int modifierBits, int virtualKey);

// The translated text of a disabled button.
QString getDisableKeyString();

// Text of a modifier set ("CTRL + SHIFT" ...); empty for 0 and above 15.
QString getModifyKeyString(unsigned modifierBits);
// The same text as getModifyKeyString.
QString getModifyKeyName(unsigned modifierBits);

// Name of a physical button (KeyEnumList value 1..17) on the given model;
// empty for buttons outside 1..17 and for 16.
QString getPhysicalButtonName(int mouseType, int button);
