#pragma once

#include "config/records.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The words that configuration files store for enumerations, the small
// numeric codings shared by the pages and the model lines, the builders of
// five-byte key records and the mouse-key functions each model offers.
// Words are compared exactly (case-sensitive).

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

// Media key codes (the code byte of a media key record).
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

// Key kind: unknown numbers are written "Error", unknown words read as 1.
QString keyTypeToString(int kind);
int keyTypeFromString(const QString &word);

// Light mode 0 to 9: unknown numbers are written "ContinueLight", unknown
// words read as 1.
QString lightModeToString(int mode);
int lightModeFromString(const QString &word);

// Media key: unknown codes are written "MeidaError", unknown words read as 46.
QString mediaKeyToString(int code);
int mediaKeyFromString(const QString &word);

// Mouse-key function: unknown numbers are written "DisableKey"; an unknown
// word reads as the caller's default.
QString mouseKeyToString(int function);
int mouseKeyFromString(const QString &word, int defaultValue);

// Screen mode 0 off, 1 CPI, 2 APM, 3 custom picture: unknown numbers are
// written "ShowDPIValue", unknown words read as 1.
QString oledModeToString(int mode);
int oledModeFromString(const QString &word);

// Report-rate index 0 to 3 (125, 250, 500, 1000 Hz): any other index is
// written "Hz1000", any unknown word reads as 3.
QString reportRateToString(int index);
int reportRateFromString(const QString &word);

// Mouse type of a model folder name ("k516c" -> 2 ... "kr740q" -> 19); a
// word that names no model reads as 0 (no model).
int mouseTypeFromString(const QString &folderName);

// Report-rate index <-> polling interval in milliseconds (8, 4, 2, 1).
int reportRateToPollInterval(int index);
int pollIntervalToReportRate(int milliseconds);

// Light mode <-> the light code of the KR610 line (0x80 to 0x85).
int lightModeToKR610Code(int mode);
int lightModeFromKR610Code(int code);

// Light mode <-> index in the lighting page's mode list.
int lightModeToComboIndex(int mode);
int comboIndexToLightMode(int index);

// Old configuration files: the mouse-key function a macro was stored under.
int oldKR610MacroIndexToMouseKey(int index);
int kr740MacroSlotToMouseKey(int slot);

// The mouse-key functions a model offers, in display order.
QList<int> getKeyEnumListByMouseType(int mouseType);
// The elements of a, in a's order, that also occur in b.
QList<int> getIntersectionKeyEnumList(const QList<int> &a, const QList<int> &b);

// Five-byte key records.
MouseKeyRecord makeMouseFunctionRecord(quint8 function);            // {1, f, 0, 0, 0}
MouseKeyRecord makeKeyboardKeyRecord(quint8 key, quint8 modifiers); // {2, key, mod, 0, 0}
MouseKeyRecord makeMediaKeyRecord(quint8 code);                     // {3, code, 0, 0, 0}
// Turns a record into a macro list: kind 5 and the last byte 0; the code
// bytes keep their value.
MouseKeyRecord makeMacroListRecord(MouseKeyRecord record);
MouseKeyRecord makeDisabledKeyRecord(); // {6, 0, 0, 0, 0}

// The factory assignment of button `function` on a model: its own mouse
// function, except that DPIAdd is DPILoop on the K516 line and the KR830
// family.
MouseKeyRecord makeMouseKeyRecord(int function, int mouseType);

// A light zone from its six bytes (mode, brightness, speed, red, green, blue).
LightZoneStruct makeLightZone(quint8 mode, quint8 brightness, quint8 speed,
                              quint8 red, quint8 green, quint8 blue);
// The factory wheel zone of a model: blue light circle, speed 5, brightness
// 4 on the KR830 family and 9 on every other type.
LightZoneStruct factoryWheelZone(int mouseType);
