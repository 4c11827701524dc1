/*
 * Converts stored light-zone bytes to the packed form used between threads. Also builds five-byte
 * key records with a fixed kind and zeroed parameter bytes. Colour packing and unpacking go
 * through packColour and the colourRed, colourGreen and colourBlue accessors.
 */
#include "config/records.h"

#include "vocabulary/modelpredicates.h"

LightZoneParam decodeSixByteRecord(const LightZoneStruct &zone)
{
    // The two types order their fields differently (brightness before speed in the stored zone),
    // so fields are copied by name and not by position.
    LightZoneParam half;
    half.mode = zone.mode;
    half.speed = zone.speed;
    half.brightness = zone.brightness;
    half.color = zoneColour(zone);
    return half;
}

COLORREF zoneColour(const LightZoneStruct &zone)
{
    return packColour(zone.red, zone.green, zone.blue);
}

void setZoneColour(LightZoneStruct &zone, COLORREF colour)
{
    zone.red = colourRed(colour);
    zone.green = colourGreen(colour);
    zone.blue = colourBlue(colour);
}

MouseKeyRecord makeMouseFunctionRecord(quint8 function)
{
    return MouseKeyRecord{KeyKindMouse, function, 0, 0, 0};
}

MouseKeyRecord makeKeyboardKeyRecord(quint8 key, quint8 modifiers)
{
    return MouseKeyRecord{KeyKindButton, key, modifiers, 0, 0};
}

MouseKeyRecord makeMediaKeyRecord(quint8 code)
{
    return MouseKeyRecord{KeyKindMedia, code, 0, 0, 0};
}

MouseKeyRecord makeMacroListRecord(MouseKeyRecord record)
{
    record.kind = KeyKindListMacro;
    record.p3 = 0;
    return record;
}

MouseKeyRecord makeDisabledKeyRecord()
{
    return MouseKeyRecord{KeyKindForbidden, 0, 0, 0, 0};
}

MouseKeyRecord makeMouseKeyRecord(int function, int mouseType)
{
    // These models cycle through the CPI levels with the button that others
    // use to step the level up.
    if (function == DPIAdd && isK516LineOrKR830Family(mouseType))
        function = DPILoop;
    return makeMouseFunctionRecord(quint8(function));
}

LightZoneStruct makeLightZone(quint8 mode, quint8 brightness, quint8 speed,
                              quint8 red, quint8 green, quint8 blue)
{
    LightZoneStruct zone;
    zone.mode = mode;
    zone.brightness = brightness;
    zone.speed = speed;
    zone.red = red;
    zone.green = green;
    zone.blue = blue;
    return zone;
}
