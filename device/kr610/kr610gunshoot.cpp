/*
 * Converts between the configuration record and the 234-byte KR610 settings region, with one
 * helper pair per part: CPI levels, the two light zones, the screen and the key table.
 * recordToGunShoot and gunShootToRecord join these pairs. CPI values pass through code tables for
 * the KR420 and KR830 and through value / 50 for every other type. Key records are matched against
 * a fixed function table before their type byte is looked at, so reading prefers a known function
 * over a generic key, media or macro record. Writers touch only their named bytes, so the region
 * should start out as the bytes the mouse gave.
 */
#include "device/kr610/kr610gunshoot.h"

#include "vocabulary/cpilevels.h"
#include "config/keycodes.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/enumtexts.h"
#include "device/kr610/kr610buttons.h"
#include "device/mediausages.h"

#include <QDebug>

#include <algorithm>

namespace Kr610 {

namespace {

// --- CPI code tables of the KR830 and the KR420 ------------------------------

struct CpiCodes
{
    quint16 cpi;
    quint8 kr830;
    quint8 kr420; // 0: the KR420 has no code for the value
};

// Rows rise by 100 CPI, and cpiCode relies on this order to stop at the first row above the value.
// The KR420's only zero, at 4200, makes 4200 fall back to the 4100 code, 92.
constexpr CpiCodes kCpiCodes[] = {
    {200, 4, 4},      {300, 6, 6},      {400, 9, 9},      {500, 11, 11},    {600, 14, 13},
    {700, 16, 15},    {800, 18, 18},    {900, 21, 20},    {1000, 23, 22},   {1100, 25, 24},
    {1200, 27, 27},   {1300, 29, 29},   {1400, 32, 31},   {1500, 34, 33},   {1600, 36, 36},
    {1700, 39, 38},   {1800, 41, 40},   {1900, 43, 43},   {2000, 46, 45},   {2100, 48, 47},
    {2200, 50, 49},   {2300, 52, 52},   {2400, 55, 54},   {2500, 57, 56},   {2600, 59, 58},
    {2700, 62, 61},   {2800, 64, 63},   {2900, 66, 65},   {3000, 69, 67},   {3100, 72, 70},
    {3200, 74, 72},   {3300, 77, 74},   {3400, 78, 77},   {3500, 81, 79},   {3600, 84, 81},
    {3700, 85, 83},   {3800, 88, 86},   {3900, 91, 88},   {4000, 93, 90},   {4100, 95, 92},
    {4200, 98, 0},    {4300, 100, 97},  {4400, 102, 99},  {4500, 105, 102}, {4600, 107, 104},
    {4700, 109, 106}, {4800, 112, 108}, {4900, 114, 111}, {5000, 116, 113}, {5100, 119, 115},
    {5200, 121, 117}, {5300, 123, 120}, {5400, 126, 122}, {5500, 128, 124}, {5600, 130, 127},
    {5700, 133, 129}, {5800, 135, 131}, {5900, 137, 133}, {6000, 140, 135}, {6100, 142, 138},
    {6200, 145, 140},
};

// The code column of a type with a code table; null for the other types.
using CodeColumn = quint8 CpiCodes::*;
// A member pointer that picks the code column; nullptr sends callers to the value / 50 encoding.
CodeColumn codeColumnOf(int mouseType)
{
    if (mouseType == KR420)
        return &CpiCodes::kr420;
    if (mouseType == KR830)
        return &CpiCodes::kr830;
    return nullptr;
}

constexpr int kCpiPerCodeStep = 50;

// --- Light zones ---------------------------------------------------------------

constexpr LightZoneLayout kLogoZone{
    GZone1Mode, GZone1Brightness, GZone1Fixed, 0x0A, GZone1Colour, GZone1Pattern,
    {0x00, 0x09, 0x00, 0x00, 0x08, 0x05, 0x08, 0x09, 0x09, 0x05, 0x08, 0x01, 0x09, 0x09, 0x09, 0x09}};
constexpr LightZoneLayout kWheelZone{
    GZone2Mode, GZone2Brightness, GZone2Fixed, 0x00, GZone2Colour, GZone2Pattern,
    {0x00, 0x09, 0x00, 0x00, 0x08, 0x05, 0x03, 0x01, 0x08, 0x09, 0x08, 0x01, 0x09, 0x1E, 0x09, 0x1E}};

// --- Screen codes ----------------------------------------------------------------

enum ScreenMode : int { ScreenOff = 0, ScreenCpi = 1, ScreenApm = 2, ScreenPicture = 3 };
enum ScreenCode : quint8 { CodeOff = 0, CodeCpi = 1, CodeApm = 4, CodePicture = 7 };

// --- Key records ---------------------------------------------------------------------

enum RecordType : quint8 {
    TypeKey = 0x00,
    TypeMedia = 0x03,
    TypeMacro = 0x09,
};

// The all-zero record would otherwise read as a keyboard record of type 0, so entryOfKeyRecord
// tests for it before the type switch.
constexpr KeyRecord kDisabled{0x00, 0x00, 0x00, 0x00};
// Differs from the Custom2 function record, 11 00 00 00, only in its second byte, which keeps the
// two apart on reading.
constexpr KeyRecord kListMacro{0x11, 0x01, 0x00, 0x00};

struct FunctionRecord
{
    int function;
    KeyRecord record;
};

// Searched in order in both directions. A record found here wins over its type byte, so 00 00 21
// 00 reads as Custom1 rather than as a keyboard key.
constexpr FunctionRecord kFunctionRecords[] = {
    {LeftKey, {0x01, 0x00, 0xF0, 0x00}},
    {MidKey, {0x01, 0x00, 0xF2, 0x00}},
    {RightKey, {0x01, 0x00, 0xF1, 0x00}},
    {ForwardKeyL, {0x01, 0x00, 0xF4, 0x00}},
    {BackKeyL, {0x01, 0x00, 0xF3, 0x00}},
    {WheelForward, {0x04, 0x00, 0x01, 0x00}},
    {WheelBack, {0x04, 0x00, 0x02, 0x00}},
    {DPIAdd, {0x07, 0x00, 0x01, 0x00}},
    {DPIReduce, {0x07, 0x00, 0x02, 0x00}},
    {DpiInstant, {0x07, 0x00, 0x04, 0x0A}},
    {Custom2, {0x11, 0x00, 0x00, 0x00}},
    {Custom1, {0x00, 0x00, 0x21, 0x00}},
    {Custom3, {0x08, 0x00, 0x03, 0x00}},
    {DPILoop, {0x07, 0x00, 0x03, 0x00}},
    {FireKey, {0x0A, 0xF0, 0x10, 0x02}},
    {SwitchMacroKey, {0x10, 0x00, 0x03, 0x00}},
};

// The consumer usage is stored high byte first, then low byte. A code without a usage is written
// as its own value twice.
KeyRecord mediaRecordOf(int code)
{
    if (const std::optional<quint16> usage = consumerUsageOfMediaKey(code))
        return {TypeMedia, quint8(*usage >> 8), quint8(*usage & 0xFF), 0x00};
    return {TypeMedia, quint8(code), quint8(code), 0x00};
}

int mediaCodeOf(const KeyRecord &record)
{
    // Rebuilds the usage from bytes 1 and 2; a usage with no media key reads as volume down.
    const int code = mediaKeyOfConsumerUsage(quint16(record[1] << 8 | record[2]));
    return code != 0 ? code : int(MediaKeyVolumeDown);
}

// Builds a button entry with only kind, code and first parameter set; the two remaining fields are
// zero.
MouseKeyRecord entry(quint8 kind, quint8 code, quint8 p1 = 0)
{
    return MouseKeyRecord{kind, code, p1, 0, 0};
}

MouseKeyRecord &buttonEntry(MouseButtonParameterStruct &buttons, int button)
{
    // Buttons are numbered from 1, so button n lives at keys[n - 1].
    return buttons.keys[size_t(button - 1)];
}

} // namespace

const LightZoneLayout &logoZoneLayout()
{
    return kLogoZone;
}

const LightZoneLayout &wheelZoneLayout()
{
    return kWheelZone;
}

// --- CPI ---------------------------------------------------------------------------

quint16 cpiCode(int mouseType, int cpi)
{
    // Zero (a disabled level) and negative values both give code 0.
    if (cpi <= 0)
        return 0;
    const CodeColumn column = codeColumnOf(mouseType);
    if (!column)
        return quint16(cpi / kCpiPerCodeStep);
    quint8 code = 0;
    // Keeps the last nonzero code of any row not above cpi. For the KR420 at 4250, the rows 4100
    // (code 92) and 4200 (code 0) both pass, so the result is 92. Below 200 no row passes and the
    // code stays 0.
    for (const CpiCodes &row : kCpiCodes) {
        if (row.cpi > cpi)
            break;
        if (row.*column != 0)
            code = row.*column;
    }
    return code;
}

int cpiOfCode(int mouseType, quint16 code)
{
    const CodeColumn column = codeColumnOf(mouseType);
    // Types without a table invert value / 50: code 32 gives 1600, and the remainder dropped by
    // cpiCode is lost.
    if (!column)
        return quint16(code * kCpiPerCodeStep);
    if (code == 0)
        return 0;
    // Each column's codes strictly rise apart from the KR420's 0, so at most one row matches a
    // nonzero code.
    for (const CpiCodes &row : kCpiCodes) {
        if (row.*column == code)
            return row.cpi;
    }
    return 0;
}

int deviceCpiValue(int mouseType, int cpi)
{
    // A round trip through the code. 1630 on a value / 50 type becomes 1600, and 4250 on the KR420
    // becomes 4100.
    return cpiOfCode(mouseType, cpiCode(mouseType, cpi));
}

void writeCpiLevels(GunShootStruct &gunShoot, const MCDPIStruct &dpi, int mouseType)
{
    for (int level = 0; level < kCpiLevels; ++level) {
        // A disabled level writes code 0, whatever value it has stored.
        const int value = dpi.enabled[size_t(level)] ? dpi.values[size_t(level)] : 0;
        const quint16 code = cpiCode(mouseType, value);
        const quint8 low = quint8(code & 0xFF);
        const quint8 high = quint8(code >> 8);
        gunShoot[size_t(GCpiXLow + level)] = low;
        // X and Y receive the same code, but reading looks only at X.
        gunShoot[size_t(GCpiYLow + level)] = low;
        gunShoot[size_t(GCpiXHigh + level)] = high;
        gunShoot[size_t(GCpiYHigh + level)] = high;
        qDebug().noquote() << QString::asprintf("setDPIValueListInGunshootStruct %x %x %x", value,
                                                low, high);
    }
}

void readCpiLevels(const GunShootStruct &gunShoot, MCDPIStruct &dpi, int mouseType)
{
    for (int level = 0; level < kCpiLevels; ++level) {
        const quint8 low = gunShoot[size_t(GCpiXLow + level)];
        const quint8 high = gunShoot[size_t(GCpiXHigh + level)];
        // Table codes never go above 145, so table types read the low byte alone. Other types join
        // high and low bytes into a 16-bit code.
        const int value = cpiOfCode(mouseType, codeColumnOf(mouseType) ? low : quint16(high << 8 | low));
        dpi.values[size_t(level)] = quint16(value);
        qDebug().noquote() << QString::asprintf(
            "setGunShootStructDPIValueListInMouseCommonStruct %x %x %x", value, low, high);
    }
}

// --- Light and screen ---------------------------------------------------------------

void writeLightZone(GunShootStruct &gunShoot, const LightZoneStruct &zone,
                    const LightZoneLayout &layout)
{
    gunShoot[size_t(layout.mode)] = quint8(lightModeToKR610Code(zone.mode));
    gunShoot[size_t(layout.brightness)] = zone.brightness;
    // The fixed byte comes from the layout, not from the record: 0x0A for the logo zone and 0x00
    // for the wheel zone.
    gunShoot[size_t(layout.fixed)] = layout.fixedValue;
    gunShoot[size_t(layout.colour)] = zone.red;
    gunShoot[size_t(layout.colour + 1)] = zone.green;
    gunShoot[size_t(layout.colour + 2)] = zone.blue;
    // The pattern is copied before the speed byte is set. The speed sits inside the pattern at
    // pattern + 3, so setting it first would let the pattern's 0 there overwrite it.
    std::copy(layout.patternBytes.cbegin(), layout.patternBytes.cend(),
              gunShoot.begin() + layout.pattern);
    gunShoot[size_t(layout.pattern + kPatternSpeedOffset)] = zone.speed;
}

void readLightZone(const GunShootStruct &gunShoot, LightZoneStruct &zone,
                   const LightZoneLayout &layout)
{
    // Fixed and pattern bytes are not read back; only mode, brightness, speed and colour reach the
    // record.
    zone.mode = quint8(lightModeFromKR610Code(gunShoot[size_t(layout.mode)]));
    zone.brightness = gunShoot[size_t(layout.brightness)];
    zone.speed = gunShoot[size_t(layout.pattern + kPatternSpeedOffset)];
    zone.red = gunShoot[size_t(layout.colour)];
    zone.green = gunShoot[size_t(layout.colour + 1)];
    zone.blue = gunShoot[size_t(layout.colour + 2)];
}

quint8 screenModeCode(int mode)
{
    switch (mode) {
    case ScreenOff:
        return CodeOff;
    case ScreenApm:
        return CodeApm;
    case ScreenPicture:
        return CodePicture;
    default:
        return CodeCpi;
    }
}

int screenModeOfCode(quint8 code)
{
    switch (code) {
    case CodeOff:
        return ScreenOff;
    case CodeApm:
        return ScreenApm;
    case CodePicture:
        return ScreenPicture;
    default:
        return ScreenCpi;
    }
}

// --- Key records ---------------------------------------------------------------------

KeyRecord functionRecord(int function)
{
    for (const FunctionRecord &known : kFunctionRecords) {
        if (known.function == function)
            return known.record;
    }
    return kFunctionRecords[0].record;
}

KeyRecord keyboardKeyRecord(int virtualKey, quint8 modifiers)
{
    // The modifiers go into byte 1 as given, and the key's virtual code becomes a HID usage in
    // byte 2.
    return {TypeKey, modifiers, quint8(vkToHidUsage(virtualKey)), 0x00};
}

std::optional<KeyRecord> keyRecordOfEntry(const MouseKeyRecord &entry, int button)
{
    switch (entry.kind) {
    case KeyKindMouse:
        return functionRecord(entry.code);
    case KeyKindButton:
        return keyboardKeyRecord(entry.code, entry.p1);
    case KeyKindMedia:
        return mediaRecordOf(entry.code);
    case KeyKindNormalMacro:
        // The entry's macro number goes to byte 1. Byte 3 carries the button's device macro index,
        // which is 0 for a button without one.
        return KeyRecord{TypeMacro, entry.code, 0x00, macroIndexOfButton(button)};
    case KeyKindListMacro:
        return kListMacro;
    case KeyKindForbidden:
        return kDisabled;
    // Other kinds return nothing, which leaves the slot's earlier record in place.
    default:
        return std::nullopt;
    }
}

std::optional<MouseKeyRecord> entryOfKeyRecord(const KeyRecord &record, int button)
{
    for (const FunctionRecord &known : kFunctionRecords) {
        // Tried in this order: function records first, then the disabled and list-macro records,
        // then the type byte.
        if (known.record == record)
            return entry(KeyKindMouse, quint8(known.function));
    }
    if (record == kDisabled)
        return entry(KeyKindForbidden, 0);
    if (record == kListMacro)
        return entry(KeyKindListMacro, 0);
    switch (record[0]) {
    case TypeKey:
        return entry(KeyKindButton, quint8(hidUsageToVKCode(record[2])), record[1]);
    case TypeMedia:
        return entry(KeyKindMedia, quint8(mediaCodeOf(record)));
    case TypeMacro:
        // The button number is kept as the entry's first parameter; byte 3, the macro index, is
        // not read.
        return entry(KeyKindNormalMacro, record[1], quint8(button));
    default:
        return std::nullopt;
    }
}

KeyRecord keyRecordAt(const GunShootStruct &gunShoot, int slot)
{
    KeyRecord record;
    // Slot s starts at 90 + 4s, so slot 14 covers bytes 146 to 149. Callers keep slot within 0 to
    // 15 so the copy stays inside the region.
    std::copy_n(gunShoot.cbegin() + GKeyTable + kKeyRecordLength * slot, kKeyRecordLength,
                record.begin());
    return record;
}

void setKeyRecordAt(GunShootStruct &gunShoot, int slot, const KeyRecord &record)
{
    std::copy(record.cbegin(), record.cend(), gunShoot.begin() + GKeyTable + kKeyRecordLength * slot);
}

void writeKeyTable(GunShootStruct &gunShoot, const MouseButtonParameterStruct &buttons)
{
    // Walks only the twelve key-table buttons, so slots 10 to 13 keep the bytes the mouse gave.
    for (int button : keyTableButtonsInSlotOrder()) {
        const MouseKeyRecord &source = buttons.keys[size_t(button - 1)];
        if (const std::optional<KeyRecord> record = keyRecordOfEntry(source, button))
            setKeyRecordAt(gunShoot, keySlotOfButton(button), *record);
    }
}

void readKeyTable(const GunShootStruct &gunShoot, MouseButtonParameterStruct &buttons)
{
    for (int button : keyTableButtonsInSlotOrder()) {
        const KeyRecord record = keyRecordAt(gunShoot, keySlotOfButton(button));
        if (const std::optional<MouseKeyRecord> read = entryOfKeyRecord(record, button))
            buttonEntry(buttons, button) = *read;
    }
}

// --- The whole record ------------------------------------------------------------------

void recordToGunShoot(GunShootStruct &gunShoot, const MouseCommonStruct &record, int mouseType)
{
    gunShoot[GReportRate] = record.reportRate;
    // The record counts levels from 1 and the region from 0, so gear 3 is stored as 2.
    gunShoot[GCurrentLevel] = quint8(record.dpi.gear - 1);
    gunShoot[GLevelCount] = record.dpi.number;
    writeCpiLevels(gunShoot, record.dpi, mouseType);
    writeLightZone(gunShoot, record.logoLight, kLogoZone);
    writeLightZone(gunShoot, record.wheelLight, kWheelZone);
    gunShoot[GScreenBrightness] = record.oled.brightness;
    gunShoot[GScreenMode] = screenModeCode(record.oled.mode);
    writeKeyTable(gunShoot, record.buttons);
}

void gunShootToRecord(const GunShootStruct &gunShoot, MouseCommonStruct &record, int mouseType)
{
    record.reportRate = gunShoot[GReportRate];
    record.dpi.gear = quint8(gunShoot[GCurrentLevel] + 1);
    // The level count comes from the model rather than from byte 6, so the count held in the
    // region is ignored on reading.
    record.dpi.number = quint8(getMaxDPIGear(mouseType));
    readCpiLevels(gunShoot, record.dpi, mouseType);
    readLightZone(gunShoot, record.logoLight, kLogoZone);
    readLightZone(gunShoot, record.wheelLight, kWheelZone);
    readKeyTable(gunShoot, record.buttons);
    record.oled.mode = quint8(screenModeOfCode(gunShoot[GScreenMode]));
    record.oled.brightness = gunShoot[GScreenBrightness];
}

} // namespace Kr610
