#include "common/keytranslation.h"

#include <array>

namespace {

// Scan codes of the extended keys (sent with an E0 prefix).
constexpr quint32 extended(quint32 code)
{
    return 0x100 + code;
}

// One physical key: its Linux input code, its virtual-key code, its set-1
// scan code and, for a keypad key that Num Lock switches, the code of the
// navigation key it is while Num Lock is off (0 for every other key).
struct PhysicalKey
{
    quint16 evdevCode;
    quint8 virtualKey;
    quint16 scanCode;
    quint8 numLockOffKey = 0;
};

// The keys of a PC keyboard with a Windows code, by Linux input code. The
// codes 1 to 88 are the set-1 make codes themselves.
constexpr PhysicalKey kPhysicalKeys[] = {
    {1, 0x1B, 0x01},             // Escape
    {2, 0x31, 0x02},             // 1
    {3, 0x32, 0x03},             // 2
    {4, 0x33, 0x04},             // 3
    {5, 0x34, 0x05},             // 4
    {6, 0x35, 0x06},             // 5
    {7, 0x36, 0x07},             // 6
    {8, 0x37, 0x08},             // 7
    {9, 0x38, 0x09},             // 8
    {10, 0x39, 0x0A},            // 9
    {11, 0x30, 0x0B},            // 0
    {12, 0xBD, 0x0C},            // -
    {13, 0xBB, 0x0D},            // =
    {14, 0x08, 0x0E},            // Backspace
    {15, 0x09, 0x0F},            // Tab
    {16, 'Q', 0x10},
    {17, 'W', 0x11},
    {18, 'E', 0x12},
    {19, 'R', 0x13},
    {20, 'T', 0x14},
    {21, 'Y', 0x15},
    {22, 'U', 0x16},
    {23, 'I', 0x17},
    {24, 'O', 0x18},
    {25, 'P', 0x19},
    {26, 0xDB, 0x1A},            // [
    {27, 0xDD, 0x1B},            // ]
    {28, 0x0D, 0x1C},            // Enter
    {29, 0x11, 0x1D},            // left Ctrl
    {30, 'A', 0x1E},
    {31, 'S', 0x1F},
    {32, 'D', 0x20},
    {33, 'F', 0x21},
    {34, 'G', 0x22},
    {35, 'H', 0x23},
    {36, 'J', 0x24},
    {37, 'K', 0x25},
    {38, 'L', 0x26},
    {39, 0xBA, 0x27},            // ;
    {40, 0xDE, 0x28},            // '
    {41, 0xC0, 0x29},            // `
    {42, 0x10, 0x2A},            // left Shift
    {43, 0xDC, 0x2B},            // backslash
    {44, 'Z', 0x2C},
    {45, 'X', 0x2D},
    {46, 'C', 0x2E},
    {47, 'V', 0x2F},
    {48, 'B', 0x30},
    {49, 'N', 0x31},
    {50, 'M', 0x32},
    {51, 0xBC, 0x33},            // ,
    {52, 0xBE, 0x34},            // .
    {53, 0xBF, 0x35},            // /
    {54, 0x10, 0x36},            // right Shift
    {55, 0x6A, 0x37},            // keypad *
    {56, 0x12, 0x38},            // left Alt
    {57, 0x20, 0x39},            // Space
    {58, 0x14, 0x3A},            // Caps Lock
    {59, 0x70, 0x3B},            // F1
    {60, 0x71, 0x3C},
    {61, 0x72, 0x3D},
    {62, 0x73, 0x3E},
    {63, 0x74, 0x3F},
    {64, 0x75, 0x40},
    {65, 0x76, 0x41},
    {66, 0x77, 0x42},
    {67, 0x78, 0x43},
    {68, 0x79, 0x44},            // F10
    {69, 0x90, extended(0x45)},  // Num Lock
    {70, 0x91, 0x46},            // Scroll Lock
    {71, 0x67, 0x47, 0x24},      // keypad 7 / Home
    {72, 0x68, 0x48, 0x26},      // keypad 8 / Up
    {73, 0x69, 0x49, 0x21},      // keypad 9 / Page Up
    {74, 0x6D, 0x4A},            // keypad -
    {75, 0x64, 0x4B, 0x25},      // keypad 4 / Left
    {76, 0x65, 0x4C, 0x0C},      // keypad 5 / Clear
    {77, 0x66, 0x4D, 0x27},      // keypad 6 / Right
    {78, 0x6B, 0x4E},            // keypad +
    {79, 0x61, 0x4F, 0x23},      // keypad 1 / End
    {80, 0x62, 0x50, 0x28},      // keypad 2 / Down
    {81, 0x63, 0x51, 0x22},      // keypad 3 / Page Down
    {82, 0x60, 0x52, 0x2D},      // keypad 0 / Insert
    {83, 0x6E, 0x53, 0x2E},      // keypad . / Delete
    {86, 0xE2, 0x56},            // the key beside left Shift on ISO boards
    {87, 0x7A, 0x57},            // F11
    {88, 0x7B, 0x58},            // F12
    {96, 0x0D, extended(0x1C)},  // keypad Enter
    {97, 0x11, extended(0x1D)},  // right Ctrl
    {98, 0x6F, extended(0x35)},  // keypad /
    {99, 0x2C, extended(0x37)},  // Print Screen
    {100, 0x12, extended(0x38)}, // right Alt
    {102, 0x24, extended(0x47)}, // Home
    {103, 0x26, extended(0x48)}, // Up
    {104, 0x21, extended(0x49)}, // Page Up
    {105, 0x25, extended(0x4B)}, // Left
    {106, 0x27, extended(0x4D)}, // Right
    {107, 0x23, extended(0x4F)}, // End
    {108, 0x28, extended(0x50)}, // Down
    {109, 0x22, extended(0x51)}, // Page Down
    {110, 0x2D, extended(0x52)}, // Insert
    {111, 0x2E, extended(0x53)}, // Delete
    {113, 0xAD, extended(0x20)}, // Mute
    {114, 0xAE, extended(0x2E)}, // Volume down
    {115, 0xAF, extended(0x30)}, // Volume up
    {119, 0x13, 0x45},           // Pause (E1 1D 45: reported without E0)
    {125, 0x5B, extended(0x5B)}, // left Windows key
    {126, 0x5C, extended(0x5C)}, // right Windows key
    {127, 0x5D, extended(0x5D)}, // Menu (application key)
    {140, 0xB7, extended(0x21)}, // Calculator
    {155, 0xB4, extended(0x6C)}, // Mail
    {156, 0xAB, extended(0x66)}, // Favourites
    {157, 0xB6, extended(0x6B)}, // My Computer
    {158, 0xA6, extended(0x6A)}, // Browser back
    {159, 0xA7, extended(0x69)}, // Browser forward
    {163, 0xB0, extended(0x19)}, // Next track
    {164, 0xB3, extended(0x22)}, // Play / pause
    {165, 0xB1, extended(0x10)}, // Previous track
    {166, 0xB2, extended(0x24)}, // Stop
    {172, 0xAC, extended(0x32)}, // Browser home
    {173, 0xA8, extended(0x67)}, // Browser refresh
    {128, 0xA9, extended(0x68)}, // Browser stop
    {217, 0xAA, extended(0x65)}, // Browser search
};

const PhysicalKey *findPhysicalKey(quint32 evdevCode)
{
    for (const PhysicalKey &key : kPhysicalKeys) {
        if (key.evdevCode == evdevCode)
            return &key;
    }
    return nullptr;
}

// Whether the Qt key of a keypad key says that Num Lock is on: the key gave
// its digit or decimal sign rather than a navigation key.
bool isKeypadCharacter(int qtKey)
{
    return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Period
           || qtKey == Qt::Key_Comma;
}

// Letters follow the layout, as Windows' layouts give them their codes.
bool isLatinLetter(int qtKey)
{
    return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
}

struct QtKeyCode
{
    int qtKey;
    quint8 virtualKey;
};

// Keys outside the letter, digit and function-key ranges, by Qt key.
constexpr QtKeyCode kNamedQtKeys[] = {
    {Qt::Key_Escape, 0x1B},       {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},      {Qt::Key_Backspace, 0x08},
    {Qt::Key_Return, 0x0D},       {Qt::Key_Enter, 0x0D},
    {Qt::Key_Insert, 0x2D},       {Qt::Key_Delete, 0x2E},
    {Qt::Key_Pause, 0x13},        {Qt::Key_Print, 0x2C},
    {Qt::Key_Clear, 0x0C},        {Qt::Key_Home, 0x24},
    {Qt::Key_End, 0x23},          {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},           {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},         {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},     {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},      {Qt::Key_Alt, 0x12},
    {Qt::Key_AltGr, 0x12},        {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},      {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},         {Qt::Key_CapsLock, 0x14},
    {Qt::Key_NumLock, 0x90},      {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Space, 0x20},        {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Equal, 0xBB},        {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Period, 0xBE},
    {Qt::Key_Slash, 0xBF},        {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},  {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_VolumeMute, 0xAD},   {Qt::Key_VolumeDown, 0xAE},
    {Qt::Key_VolumeUp, 0xAF},     {Qt::Key_MediaNext, 0xB0},
    {Qt::Key_MediaPrevious, 0xB1}, {Qt::Key_MediaStop, 0xB2},
    {Qt::Key_MediaPlay, 0xB3},    {Qt::Key_MediaTogglePlayPause, 0xB3},
};

// Keys of the keypad that differ from the main block, by Qt key.
constexpr QtKeyCode kKeypadQtKeys[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},  {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};

template<std::size_t Count>
quint32 lookUp(const QtKeyCode (&table)[Count], int qtKey)
{
    for (const QtKeyCode &entry : table) {
        if (entry.qtKey == qtKey)
            return entry.virtualKey;
    }
    return 0;
}

quint32 virtualKeyOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (isLatinLetter(qtKey))
        return quint32(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? quint32(0x60 + (qtKey - Qt::Key_0)) : quint32(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint32(0x70 + (qtKey - Qt::Key_F1));
    if (keypad) {
        if (const quint32 code = lookUp(kKeypadQtKeys, qtKey))
            return code;
    }
    return lookUp(kNamedQtKeys, qtKey);
}

} // namespace

WindowsKeyCode windowsKeyCode(int qtKey, quint32 xkbKeyCode, Qt::KeyboardModifiers modifiers)
{
    if (xkbKeyCode >= kXkbEvdevOffset) {
        if (const PhysicalKey *key = findPhysicalKey(xkbKeyCode - kXkbEvdevOffset)) {
            if (isLatinLetter(qtKey) && key->numLockOffKey == 0)
                return {quint32(qtKey), key->scanCode};
            const bool navigation = key->numLockOffKey != 0 && !isKeypadCharacter(qtKey);
            return {navigation ? key->numLockOffKey : key->virtualKey, key->scanCode};
        }
    }
    return {virtualKeyOfQtKey(qtKey, modifiers), 0};
}
