#include "config/records.h"

LightZoneParam decodeSixByteRecord(const LightZoneStruct &zone)
{
    LightZoneParam half;
    half.mode = zone.mode;
    half.speed = zone.speed;
    half.brightness = zone.brightness;
    half.color = COLORREF(zone.red) | COLORREF(zone.green) << 8 | COLORREF(zone.blue) << 16;
    return half;
}

void registerConfigMetaTypes()
{
    qRegisterMetaType<MouseButtonParameterStruct>("MouseButtonParameterStruct");
    qRegisterMetaType<LightColorParam>("LightColorParam");
}
