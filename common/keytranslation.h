#pragma once

// Keyboard events as Windows reports them. Button assignments and macros
// store a key as its Windows virtual-key code (and the recorder keeps the
// set-1 scan code beside it); on Linux a key event carries the Qt key and the
// xkb key code of the physical key instead. This helper turns the second
// into the first. Pure; any thread.
//
// The xkb key code is what QKeyEvent::nativeScanCode() gives on X11 and on
// Wayland alike: the Linux input (evdev) code + 8. The physical key decides,
// as on Windows:
// - Shift, Ctrl and Alt are 16, 17 and 18 on either side; the Windows keys
//   91 (left) and 92 (right);
// - a key gives the code of its place on a US board whatever the modifiers,
//   so Shift+1 stays 0x31 and Shift+- stays 0xBD; only a key that types a
//   Latin letter gives that letter's code (0x41 to 0x5A), as Windows'
//   layouts do (the A of a French board sits where a US board has its Q);
// - the keypad's digits and decimal point give the keypad codes (0x60 to
//   0x69, 0x6E) while Num Lock is on, and the codes of the navigation keys
//   printed below them while it is off (the Qt key tells which: a digit or
//   a navigation key);
// - media keys give 173 to 179;
// - a key Windows has no code for gives 0.
// The scan code is the set-1 make code; an extended key (an E0 prefix) is
// 0x100 + code, so right Ctrl is 285 and right Alt 312.
//
// Events without an xkb key code (made up by a program: code 0), and keys
// the table of PC keys does not hold, fall back on the Qt key alone: letters, digits, function keys, the named keys and the
// punctuation of an unshifted US layout get their virtual-key code (keypad
// codes when the keypad modifier is set), the scan code stays 0.

#include <QtGlobal>
#include <qnamespace.h>

// What the Linux input layer adds to its key codes to make xkb key codes.
inline constexpr quint32 kXkbEvdevOffset = 8;

struct WindowsKeyCode
{
    quint32 virtualKey = 0; // 0 where Windows has no code for the key
    quint32 scanCode = 0;   // set-1, 0x100 + code for extended keys; 0 unknown

    bool operator==(const WindowsKeyCode &other) const
    {
        return virtualKey == other.virtualKey && scanCode == other.scanCode;
    }
};

// The Windows codes of a key event: qtKey is QKeyEvent::key(), xkbKeyCode is
// QKeyEvent::nativeScanCode() (0 when unknown) and modifiers is
// QKeyEvent::modifiers().
WindowsKeyCode windowsKeyCode(int qtKey, quint32 xkbKeyCode, Qt::KeyboardModifiers modifiers);

// The virtual-key codes of the four modifier kinds a key event reports.
inline constexpr quint32 kVirtualKeyShift = 0x10;
inline constexpr quint32 kVirtualKeyControl = 0x11;
inline constexpr quint32 kVirtualKeyAlt = 0x12;
inline constexpr quint32 kVirtualKeyLeftWindows = 0x5B;
inline constexpr quint32 kVirtualKeyRightWindows = 0x5C;
