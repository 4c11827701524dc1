#pragma once

#include "config/oldformats.h"
#include "config/records.h"
#include "device/zemkousbdriver.h"

#include <QtGlobal>

#include <array>
#include <optional>

// The GunShoot structure: the 234-byte settings region of a KR610-line
// profile (profile bytes 242 to 475; offset g here is profile offset 242 + g)
// and its conversion to and from the configuration record. Only the bytes
// named below are ever written; every other byte keeps what the mouse gave.
// Light zone 1 is the record's logo zone, light zone 2 its wheel zone. The
// functions are pure; the mouse type chooses the CPI encoding.
namespace Kr610 {

using GunShootStruct = OldProfile234;
using KeyRecord = DeviceKeyRecord4;

enum GunShootByte : int {
    GReportRate = 0,
    GCurrentLevel = 5,     // 0-based
    GLevelCount = 6,
    GScreenMode = 11,
    GScreenBrightness = 12,
    GZone1Mode = 14,
    GZone1Brightness = 15,
    GZone1Fixed = 16,
    GZone2Mode = 17,
    GZone2Brightness = 18,
    GZone2Fixed = 19,
    GZone1Colour = 20,     // red, green, blue
    GZone1Pattern = 23,    // 16 bytes, the breathing speed at 26
    GZone2Colour = 39,
    GZone2Pattern = 42,    // 16 bytes, the breathing speed at 45
    GCpiXLow = 58,         // level i (1 to 7) at 57 + i
    GCpiXHigh = 66,        // level i at 65 + i
    GCpiYLow = 74,
    GCpiYHigh = 82,
    GKeyTable = 90,        // sixteen 4-byte key records, slot s at 90 + 4s
};

inline constexpr int kCpiLevels = 7;
inline constexpr int kLightPatternLength = 16;
inline constexpr int kPatternSpeedOffset = 3;
inline constexpr int kKeyRecordLength = 4;

// Where a light zone lies in the structure, with its fixed bytes.
struct LightZoneLayout
{
    int mode;
    int brightness;
    int fixed;
    quint8 fixedValue;
    int colour;
    int pattern;
    std::array<quint8, kLightPatternLength> patternBytes; // speed byte left 0
};
const LightZoneLayout &logoZoneLayout();
const LightZoneLayout &wheelZoneLayout();

// --- CPI ------------------------------------------------------------------------

// The device code of a CPI value (0 for 0). KR420 and KR830 (types 9 and
// 13) use their code tables for 200 to 6200; a value without a code takes
// the code of the next lower value the mouse has (4200 on the KR420 is
// written as 4100), and 0 when there is none. Every other type writes
// value / 50.
quint16 cpiCode(int mouseType, int cpi);
// The CPI value of a device code; 0 for a code the type's table lacks.
int cpiOfCode(int mouseType, quint16 code);
// The CPI value the mouse runs when it is given this value.
int deviceCpiValue(int mouseType, int cpi);

// Levels 1 to 7: the code of each enabled level's value, 0 for a disabled
// level, low byte to X and Y low, high byte to X and Y high.
void writeCpiLevels(GunShootStruct &gunShoot, const MCDPIStruct &dpi, int mouseType);
// The seven values from the X codes; the enable flags stay as they are.
void readCpiLevels(const GunShootStruct &gunShoot, MCDPIStruct &dpi, int mouseType);

// --- Light and screen -------------------------------------------------------------

void writeLightZone(GunShootStruct &gunShoot, const LightZoneStruct &zone,
                    const LightZoneLayout &layout);
void readLightZone(const GunShootStruct &gunShoot, LightZoneStruct &zone,
                   const LightZoneLayout &layout);

// Screen mode 0 off, 1 CPI, 2 APM, 3 picture <-> codes 0, 1, 4, 7; any other
// mode is written as 1, any other code reads as 1.
quint8 screenModeCode(int mode);
int screenModeOfCode(quint8 code);

// --- Key records -------------------------------------------------------------------

// The record of a mouse-key function; every function without a record of its
// own is the left button (01 00 F0 00).
KeyRecord functionRecord(int function);
// 00, modifier bits, HID usage of the key, 00.
KeyRecord keyboardKeyRecord(int virtualKey, quint8 modifiers);
// The record of a button entry in the key slot of the button; nothing for a
// kind without a record (the slot keeps its record).
std::optional<KeyRecord> keyRecordOfEntry(const MouseKeyRecord &entry, int button);
// The button entry of a key record in the button's slot; nothing for a
// record that means nothing (the entry stays as it is).
std::optional<MouseKeyRecord> entryOfKeyRecord(const KeyRecord &record, int button);

KeyRecord keyRecordAt(const GunShootStruct &gunShoot, int slot);
void setKeyRecordAt(GunShootStruct &gunShoot, int slot, const KeyRecord &record);

// The entries of the twelve key-table buttons into their slots, and back.
void writeKeyTable(GunShootStruct &gunShoot, const MouseButtonParameterStruct &buttons);
void readKeyTable(const GunShootStruct &gunShoot, MouseButtonParameterStruct &buttons);

// --- The whole record ----------------------------------------------------------------

// Report rate, current level and level count, CPI levels, both light zones,
// screen and the key table.
void recordToGunShoot(GunShootStruct &gunShoot, const MouseCommonStruct &record, int mouseType);
// The same back; the level count is the model's, not the structure's.
void gunShootToRecord(const GunShootStruct &gunShoot, MouseCommonStruct &record, int mouseType);

} // namespace Kr610
