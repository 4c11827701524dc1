#pragma once

#include <QtGlobal>

// The words of a button assignment: the kind of a five-byte key record, the
// mouse-key functions, the media keys, the change types the pages send and
// the modifier bits. Numbers, not texts: the words stored in files are in
// vocabulary/enumtexts.h, the display names in vocabulary/keyfunctionnames.h.

// Kinds of a five-byte key record (byte 0).
enum KeyKind : quint8 {
    KeyKindMouse = 1,       // "MouseKey": a mouse function
    KeyKindButton = 2,      // "ButtonKey": a keyboard key with modifiers
    KeyKindMedia = 3,       // "MediaKey"
    KeyKindNormalMacro = 4, // "NormalMacroKey"
    KeyKindListMacro = 5,   // "ListMacroKey"
    KeyKindForbidden = 6,   // "ForbiddenKey": the button does nothing
};

// Mouse-key functions. 1 to 15 are also the button numbers of a button table
// (button n is entry n - 1).
enum KeyEnumList : int {
    DisableKey = 0,
    LeftKey = 1,
    MidKey = 2,
    RightKey = 3,
    ForwardKeyL = 4,
    BackKeyL = 5,
    ForwardKeyR = 6,
    BackKeyR = 7,
    WheelForward = 8,
    WheelBack = 9,
    DPIAdd = 10,
    DPIReduce = 11,
    DpiInstant = 12,
    Custom2 = 13,
    Custom1 = 14,
    Custom3 = 15,
    DPILoop = 17,
    PullDownMacro1 = 18,
    PullDownMacro2 = 19,
    PullDownMacro3 = 20,
    PullDownMacro4 = 21,
    FireKey = 32,
    SwitchMacroKey = 33,
};

// Media key codes (the code byte of a media key record, and the change type
// that asks for the key).
enum MediaKeyCode : int {
    MediaKeyPlayer = 46,
    MediaKeyPlayPause = 47,
    MediaKeyStop = 48,
    MediaKeyPrevious = 49,
    MediaKeyNext = 50,
    MediaKeyVolumeDown = 51,
    MediaKeyVolumeUp = 52,
    MediaKeyMute = 53,
};

// What a button assignment asks for (the change type of the assignment the
// button-assignment page sends). A mouse function is asked for by its own
// KeyEnumList number (1 to 5, 10, 11, 12, 15, 32, 33), a media key by its
// MediaKeyCode (46 to 53); the other change types are these.
enum ChangeType : int {
    ChangeTypeDisable = 0,
    ChangeTypeKeyCombination = 22, // a key with modifiers captured on the key page
    ChangeTypeShortcut = 23,       // a preset shortcut (a key with modifiers)
    ChangeTypeFactoryFunction = 25, // back to the button's own function
    ChangeTypeMediaKey = 27,       // a media key without a code of its own
    ChangeTypeModeSwitch = 15,     // the second-brand line's mode switch
};

// Modifier bits of a key assignment.
enum ModifierBit : int {
    ModifierCtrl = 1,
    ModifierShift = 2,
    ModifierAlt = 4,
    ModifierWin = 8,
    ModifierMask = 15,
};

// Codes of the basic-function list that are neither mouse functions nor
// media keys: the CPI entry and the preset shortcuts.
enum BasicFunctionCode : int {
    BasicFunctionCpi = 30,
    BasicFunctionCloseWindow = 34,
    BasicFunctionLockComputer = 35,
    BasicFunctionRun = 36,
    BasicFunctionShowDesktop = 37,
    BasicFunctionZoomIn = 38,
    BasicFunctionZoomOut = 39,
    BasicFunctionFind = 40,
    // The rows of the button dialog's basic-function list that act as a
    // mouse button, sniper, fire key and mode switch.
    BasicFunctionMouseLeft = 41,
    BasicFunctionMouseRight = 42,
    BasicFunctionMouseMiddle = 43,
    BasicFunctionMouseForward = 44,
    BasicFunctionMouseBack = 45,
    BasicFunctionSniper = 54,
    BasicFunctionFire = 55,
    BasicFunctionModeSwitch = 59,
};

// The codes a button assignment carries to make a button act as a mouse
// button (the key code of change types 1 to 5).
enum MouseFunctionCode : quint32 {
    MouseFunctionLeft = 0xF0,
    MouseFunctionRight = 0xF1,
    MouseFunctionMiddle = 0xF2,
    MouseFunctionForward = 0xF7,
    MouseFunctionBack = 0xF8,
};
