#pragma once

#include "common/windowstypes.h"
#include "vocabulary/keyfunctions.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <array>

// One button assignment as five bytes: kind, code, p1, p2, p3.
// Kind: 1 mouse function, 2 key with modifiers (p1 = modifier bits),
// 3 media key, 4 macro (p1 = macro parameter), 5 macro list, 6 disabled.
struct MouseKeyRecord
{
    quint8 kind = 0;
    quint8 code = 0;
    quint8 p1 = 0;
    quint8 p2 = 0;
    quint8 p3 = 0;

    friend bool operator==(const MouseKeyRecord &a, const MouseKeyRecord &b)
    {
        return a.kind == b.kind && a.code == b.code && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
    }
    friend bool operator!=(const MouseKeyRecord &a, const MouseKeyRecord &b) { return !(a == b); }
};

// The button table of a configuration: entry n - 1 belongs to button n
// (1 to 15). By default every button does its own mouse function.
struct MouseButtonParameterStruct
{
    static constexpr int kButtonCount = 15;
    std::array<MouseKeyRecord, kButtonCount> keys;

    MouseButtonParameterStruct()
    {
        for (int n = 1; n <= kButtonCount; ++n)
            keys[size_t(n - 1)] = MouseKeyRecord{KeyKindMouse, quint8(n), 0, 0, 0};
    }

    friend bool operator==(const MouseButtonParameterStruct &a, const MouseButtonParameterStruct &b)
    {
        return a.keys == b.keys;
    }
};

Q_DECLARE_METATYPE(MouseButtonParameterStruct)

// CPI levels of a configuration: the current level (counted from 1), the
// number of levels in use and, per level, its value and enable flag.
struct MCDPIStruct
{
    static constexpr int kLevelCount = 7;
    quint8 gear = 0;
    quint8 number = 0;
    std::array<quint16, kLevelCount> values{};
    std::array<quint8, kLevelCount> enabled{1, 1, 1, 1, 1, 1, 1};

    friend bool operator==(const MCDPIStruct &a, const MCDPIStruct &b)
    {
        return a.gear == b.gear && a.number == b.number && a.values == b.values
            && a.enabled == b.enabled;
    }
    friend bool operator!=(const MCDPIStruct &a, const MCDPIStruct &b) { return !(a == b); }
};

// One light zone (logo or wheel) as stored in a configuration. Note the
// order: brightness comes before speed here.
struct LightZoneStruct
{
    quint8 mode = 0;
    quint8 brightness = 1;
    quint8 speed = 1;
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;

    friend bool operator==(const LightZoneStruct &a, const LightZoneStruct &b)
    {
        return a.mode == b.mode && a.brightness == b.brightness && a.speed == b.speed
            && a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend bool operator!=(const LightZoneStruct &a, const LightZoneStruct &b) { return !(a == b); }
};

// The small screen: behaviour code (0 off, 1 CPI, 2 APM, 3 custom picture),
// brightness and picture number.
struct OLEDStruct
{
    quint8 mode = 7;
    quint8 brightness = 100;
    quint8 number = 7;

    friend bool operator==(const OLEDStruct &a, const OLEDStruct &b)
    {
        return a.mode == b.mode && a.brightness == b.brightness && a.number == b.number;
    }
    friend bool operator!=(const OLEDStruct &a, const OLEDStruct &b) { return !(a == b); }
};

// Recoil-control values; number also counts the macros of a list assignment.
struct YaQiangStruct
{
    quint8 point = 0;
    quint8 number = 0;

    friend bool operator==(const YaQiangStruct &a, const YaQiangStruct &b)
    {
        return a.point == b.point && a.number == b.number;
    }
    friend bool operator!=(const YaQiangStruct &a, const YaQiangStruct &b) { return !(a == b); }
};

// The whole configuration of one mouse in memory, copied by value. Every
// field starts with a defined value; loaders set the current level, the
// level count, the report rate and the mouse type.
struct MouseCommonStruct
{
    quint8 reportRate = 0; // index 0 to 3: 125, 250, 500, 1000 Hz
    MCDPIStruct dpi;
    LightZoneStruct logoLight;
    LightZoneStruct wheelLight;
    OLEDStruct oled;
    MouseButtonParameterStruct buttons;
    YaQiangStruct yaQiang;
    quint8 mouseType = 0;

    friend bool operator==(const MouseCommonStruct &a, const MouseCommonStruct &b)
    {
        return a.reportRate == b.reportRate && a.dpi == b.dpi && a.logoLight == b.logoLight
            && a.wheelLight == b.wheelLight && a.oled == b.oled && a.buttons == b.buttons
            && a.yaQiang == b.yaQiang && a.mouseType == b.mouseType;
    }
    friend bool operator!=(const MouseCommonStruct &a, const MouseCommonStruct &b) { return !(a == b); }
};

// One event of a macro. The defaults are those a reader gives a member that
// a stored event lacks.
struct MacroItem
{
    int valueType = -1;  // 3 key or mouse button, 6 relative cursor move
    int mouseValue = -1;
    int keyValue = -1;   // Windows virtual-key code
    int timeLapse = 1;   // delay after the event, milliseconds
    int x = -1;
    int y = -1;
    int state = -1;      // 1 pressed, 0 released
    QString text;

    friend bool operator==(const MacroItem &a, const MacroItem &b)
    {
        return a.valueType == b.valueType && a.mouseValue == b.mouseValue
            && a.keyValue == b.keyValue && a.timeLapse == b.timeLapse && a.x == b.x
            && a.y == b.y && a.state == b.state && a.text == b.text;
    }
    friend bool operator!=(const MacroItem &a, const MacroItem &b) { return !(a == b); }
};

// One macro with its playback settings.
struct MacroCommonStruct
{
    int ignoreDelayTime = 0; // 2 when delays are ignored on playback
    int repeatTimes = 1;
    int macroType = 0;       // 0 repeat, 2 toggle, 4 while held
    QString name;
    QString path;            // the macro file it was taken from
    QList<MacroItem> events;

    friend bool operator==(const MacroCommonStruct &a, const MacroCommonStruct &b)
    {
        return a.ignoreDelayTime == b.ignoreDelayTime && a.repeatTimes == b.repeatTimes
            && a.macroType == b.macroType && a.name == b.name && a.path == b.path
            && a.events == b.events;
    }
    friend bool operator!=(const MacroCommonStruct &a, const MacroCommonStruct &b) { return !(a == b); }
};

// The configuration record a device manager holds: the configuration and the
// macros assigned to buttons, keyed by the button's key number.
struct MouseConfigRecord : MouseCommonStruct
{
    QMap<int, MacroCommonStruct> macroMap;

    // Puts every field back to its default (default CPI, light, screen,
    // button and recoil values; no macros).
    void initMouseConfigRecord() { *this = MouseConfigRecord(); }

    friend bool operator==(const MouseConfigRecord &a, const MouseConfigRecord &b)
    {
        return static_cast<const MouseCommonStruct &>(a) == static_cast<const MouseCommonStruct &>(b)
            && a.macroMap == b.macroMap;
    }
    friend bool operator!=(const MouseConfigRecord &a, const MouseConfigRecord &b) { return !(a == b); }
};

#pragma pack(push, 1)

// Light settings of one zone as they travel between threads.
struct LightZoneParam
{
    quint8 mode = 0;
    quint8 speed = 0;
    quint8 brightness = 0;
    COLORREF color = 0; // red | green << 8 | blue << 16, top byte 0
};

// Light settings of both zones, packed without gaps: the wheel zone in
// bytes 0 to 6, the logo zone in bytes 7 to 13.
struct LightColorParam
{
    LightZoneParam wheel;
    LightZoneParam logo;
};

#pragma pack(pop)

static_assert(sizeof(LightZoneParam) == 7, "LightZoneParam must be packed");
static_assert(sizeof(LightColorParam) == 14, "LightColorParam must be packed");

inline bool operator==(const LightZoneParam &a, const LightZoneParam &b)
{
    return a.mode == b.mode && a.speed == b.speed && a.brightness == b.brightness
        && a.color == b.color;
}
inline bool operator!=(const LightZoneParam &a, const LightZoneParam &b) { return !(a == b); }
inline bool operator==(const LightColorParam &a, const LightColorParam &b)
{
    return a.wheel == b.wheel && a.logo == b.logo;
}
inline bool operator!=(const LightColorParam &a, const LightColorParam &b) { return !(a == b); }

// Turns a stored light zone into its half of LightColorParam: mode, speed,
// brightness and the colour as one 32-bit value.
LightZoneParam decodeSixByteRecord(const LightZoneStruct &zone);

// The colour of a light zone as one 32-bit value, and the zone's three
// colour bytes set from one.
COLORREF zoneColour(const LightZoneStruct &zone);
void setZoneColour(LightZoneStruct &zone, COLORREF colour);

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

Q_DECLARE_METATYPE(LightColorParam)

