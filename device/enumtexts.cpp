/*
 * Converts the numeric codes used for key kinds, light modes, media keys, mouse functions, OLED
 * modes and report rates to and from their words, and translates between numbering schemes such as
 * report-rate index and poll interval, light mode and KR610 code or lighting-page index, and macro
 * slots and mouse keys. Every lookup is a linear scan of a small constant table of pairs that
 * returns the first match, and each public function supplies its own value for input the table
 * lacks. The file also picks each model's list of assignable buttons and builds key records and
 * light zones.
 */
#include "device/enumtexts.h"

#include "config/mousetype.h"
#include "device/modelpredicates.h"

#include <QDebug>

#include <algorithm>

namespace {

struct NumberWord
{
    int number;
    const char *word;
};

struct NumberPair
{
    int from;
    int to;
};

// Returns the word of the first entry with this number, or the fallback when no entry has it.
template <size_t N>
QString wordOf(const NumberWord (&table)[N], int number, const char *fallback)
{
    for (const NumberWord &entry : table) {
        if (entry.number == number)
            return QLatin1String(entry.word);
    }
    return QLatin1String(fallback);
}

// The word must match an entry exactly, case included; the first match wins.
template <size_t N>
int numberOf(const NumberWord (&table)[N], const QString &word, int fallback)
{
    for (const NumberWord &entry : table) {
        if (word == QLatin1String(entry.word))
            return entry.number;
    }
    return fallback;
}

// Gives the first entry whose from equals value; a value not in the table yields fallback, which
// callers often set to the value itself so that it passes through unchanged.
template <size_t N>
int mapped(const NumberPair (&table)[N], int value, int fallback)
{
    for (const NumberPair &entry : table) {
        if (entry.from == value)
            return entry.to;
    }
    return fallback;
}

const NumberWord kKeyKindWords[] = {
    {KeyKindMouse, "MouseKey"},         {KeyKindButton, "ButtonKey"},
    {KeyKindMedia, "MediaKey"},         {KeyKindNormalMacro, "NormalMacroKey"},
    {KeyKindListMacro, "ListMacroKey"}, {KeyKindForbidden, "ForbiddenKey"},
};

const NumberWord kLightModeWords[] = {
    {0, "CloseLight"},      {1, "ContinueLight"},   {2, "BreathMode"},
    {3, "AmpBreath"},       {4, "LightCircle"},     {5, "ColorIntrigue"},
    {6, "KR64LightMode_1"}, {7, "KR64LightMode_2"}, {8, "KR64LightMode_3"},
    {9, "KR64LightMode_4"},
};

// Play/pause, stop, previous and next have words of their own so that an
// assignment of them survives a save and load.
const NumberWord kMediaKeyWords[] = {
    {MediaKeyPlayer, "MediaPlayer"},       {MediaKeyPlayPause, "MediaPlayPause"},
    {MediaKeyStop, "MediaStop"},           {MediaKeyPrevious, "MediaPrevious"},
    {MediaKeyNext, "MediaNext"},           {MediaKeyVolumeDown, "VolumeDown"},
    {MediaKeyVolumeUp, "VolumeUp"},        {MediaKeyMute, "Mute"},
};

const NumberWord kMouseKeyWords[] = {
    {DisableKey, "DisableKey"},         {LeftKey, "LeftKey"},
    {MidKey, "MidKey"},                 {RightKey, "RightKey"},
    {ForwardKeyL, "ForwardKeyL"},       {BackKeyL, "BackKeyL"},
    {ForwardKeyR, "ForwardKeyR"},       {BackKeyR, "BackKeyR"},
    {WheelForward, "WheelForward"},     {WheelBack, "WheelBack"},
    {DPIAdd, "DPIAdd"},                 {DPIReduce, "DPIReduce"},
    {DpiInstant, "DpiInstant"},         {Custom2, "Custom2"},
    {Custom1, "Custom1"},               {Custom3, "Custom3"},
    {DPILoop, "DPILoop"},               {PullDownMacro1, "PullDownMacro1"},
    {PullDownMacro2, "PullDownMacro2"}, {PullDownMacro3, "PullDownMacro3"},
    {PullDownMacro4, "PullDownMacro4"}, {FireKey, "FireKey"},
    {SwitchMacroKey, "SwitchMacroKey"},
};

const NumberWord kOledModeWords[] = {
    {0, "CloseOLEDScreen"}, {1, "ShowDPIValue"}, {2, "ShowUserAPM"}, {3, "ShowUserPicture"},
};

const NumberWord kReportRateWords[] = {
    {0, "Hz125"}, {1, "Hz250"}, {2, "Hz500"}, {3, "Hz1000"},
};

// Index 1 maps to 4 ms. Index 3 is not listed and falls back to 1 ms, and an interval of 1 ms is
// not listed in reverse and falls back to index 3, so the two tables together round-trip all four
// rates.
const NumberPair kReportRateIntervals[] = {{0, 8}, {1, 4}, {2, 2}};
const NumberPair kIntervalReportRates[] = {{8, 0}, {4, 1}, {2, 2}};

// Modes 3 and 4 map to 132 and 131, out of order, and the reverse table undoes that. An unlisted
// mode passes through unchanged, while an unlisted code becomes mode 0.
const NumberPair kLightModeKR610Codes[] = {
    {0, 128}, {1, 129}, {2, 130}, {3, 132}, {4, 131}, {5, 133},
};
const NumberPair kKR610CodeLightModes[] = {
    {128, 0}, {129, 1}, {130, 2}, {131, 4}, {132, 3}, {133, 5},
};

// The lighting page lists steady light first and "off" fifth; the KR64
// modes 5 to 9 keep their numbers.
const NumberPair kLightModeComboIndexes[] = {{0, 4}, {1, 0}, {2, 1}, {3, 2}, {4, 3}};
// Page index 4 is mode 0, and the other four indexes are one below their mode: index 2 is mode 3.
const NumberPair kComboIndexLightModes[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}};

// Modes 5 to 9 keep their own numbers on the lighting page.
bool isKR64LightMode(int value)
{
    return value >= 5 && value <= 9;
}

// An old KR610 macro index not listed here passes through unchanged.
const NumberPair kOldKR610MacroKeys[] = {
    {0, LeftKey},       {1, RightKey},        {2, MidKey},          {3, BackKeyL},
    {4, ForwardKeyL},   {5, WheelBack},       {6, WheelForward},    {7, DPIAdd},
    {8, DPIReduce},     {9, Custom2},         {10, Custom1},        {11, Custom3},
    {12, PullDownMacro1}, {13, PullDownMacro2}, {14, PullDownMacro3}, {15, PullDownMacro4},
    {16, DpiInstant},
};

// The reverse of the macro slots the KR740 line gives its buttons.
const NumberPair kKR740MacroSlotKeys[] = {
    {0, MidKey},       {1, RightKey},       {2, ForwardKeyL},    {3, BackKeyL},
    {4, ForwardKeyR},  {5, BackKeyR},       {6, WheelForward},   {7, WheelBack},
    {8, DPIAdd},       {9, DPIReduce},      {10, LeftKey},       {11, PullDownMacro1},
    {12, PullDownMacro2}, {13, PullDownMacro3},
};

// The assignable buttons of each model line, in the order the pages use.
const QList<int> kKeyListBasic{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL,
                               WheelForward, WheelBack, DPIAdd};
const QList<int> kKeyListKR420{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL,
                               WheelForward, WheelBack, DPIAdd, DPIReduce, Custom2};
const QList<int> kKeyListKR610{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL,
                               WheelForward, WheelBack, DPIAdd, DPIReduce, Custom2,
                               Custom1, Custom3};
const QList<int> kKeyListKR740{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL,
                               ForwardKeyR, BackKeyR, WheelForward, WheelBack, DPIAdd,
                               DPIReduce};

} // namespace

// Each word function returns its own default for unknown input: an unknown key kind gives "Error",
// and an unknown word gives KeyKindMouse.
QString keyTypeToString(int kind) { return wordOf(kKeyKindWords, kind, "Error"); }
int keyTypeFromString(const QString &word) { return numberOf(kKeyKindWords, word, KeyKindMouse); }

// An unknown light mode reads as steady light, in both directions.
QString lightModeToString(int mode) { return wordOf(kLightModeWords, mode, "ContinueLight"); }
int lightModeFromString(const QString &word) { return numberOf(kLightModeWords, word, 1); }

QString mediaKeyToString(int code) { return wordOf(kMediaKeyWords, code, "MeidaError"); }
int mediaKeyFromString(const QString &word) { return numberOf(kMediaKeyWords, word, MediaKeyPlayer); }

QString mouseKeyToString(int function) { return wordOf(kMouseKeyWords, function, "DisableKey"); }

int mouseKeyFromString(const QString &word, int defaultValue)
{
    return numberOf(kMouseKeyWords, word, defaultValue);
}

// Unknown OLED modes and words fall back to showing the DPI value, mode 1.
QString oledModeToString(int mode) { return wordOf(kOledModeWords, mode, "ShowDPIValue"); }
int oledModeFromString(const QString &word) { return numberOf(kOledModeWords, word, 1); }

// Unknown report rates and words fall back to 1000 Hz, index 3.
QString reportRateToString(int index) { return wordOf(kReportRateWords, index, "Hz1000"); }
int reportRateFromString(const QString &word) { return numberOf(kReportRateWords, word, 3); }

int mouseTypeFromString(const QString &folderName)
{
    // Checks every type from kFirstMouseType to kLastMouseType; a folder name that matches none
    // gives MouseTypeNone.
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        if (folderName == getMouseTypeFolderName(type))
            return type;
    }
    return MouseTypeNone;
}

int reportRateToPollInterval(int index) { return mapped(kReportRateIntervals, index, 1); }
int pollIntervalToReportRate(int milliseconds) { return mapped(kIntervalReportRates, milliseconds, 3); }

int lightModeToKR610Code(int mode) { return mapped(kLightModeKR610Codes, mode, mode); }
int lightModeFromKR610Code(int code) { return mapped(kKR610CodeLightModes, code, 0); }

int lightModeToComboIndex(int mode)
{
    // A mode that is neither listed nor 5 to 9 lands on index 0, steady light.
    return mapped(kLightModeComboIndexes, mode, isKR64LightMode(mode) ? mode : 0);
}

int comboIndexToLightMode(int index)
{
    // An index that is neither listed nor 5 to 9 becomes mode 1, steady light.
    return mapped(kComboIndexLightModes, index, isKR64LightMode(index) ? index : 1);
}

int oldKR610MacroIndexToMouseKey(int index) { return mapped(kOldKR610MacroKeys, index, index); }
int kr740MacroSlotToMouseKey(int slot) { return mapped(kKR740MacroSlotKeys, slot, slot); }

QList<int> getKeyEnumListByMouseType(int mouseType)
{
    // The checks run in this order, so the first family test a type passes chooses its list; a
    // type that passes none gets the basic list.
    if (isKR420Family(mouseType))
        return kKeyListKR420;
    if (isKR610(mouseType))
        return kKeyListKR610;
    if (isKR740Family(mouseType) || isKR160Family(mouseType))
        return kKeyListKR740;
    return kKeyListBasic;
}

QList<int> getIntersectionKeyEnumList(const QList<int> &a, const QList<int> &b)
{
    QList<int> shared;
    // Keeps a's order and any repeats in a, dropping functions b does not contain.
    std::copy_if(a.cbegin(), a.cend(), std::back_inserter(shared),
                 [&b](int function) { return b.contains(function); });
    // Logs the two inputs and the result on every call.
    qDebug() << "getIntersectionKeyEnumList" << a << b << shared;
    return shared;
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
    // The function bytes of the record are kept; only the kind changes and p3 is cleared.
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

LightZoneStruct factoryWheelZone(int mouseType)
{
    // The wheel's factory zone uses mode 4, which the word table calls LightCircle, with blue full
    // on; KR830 models start at brightness 4, all others at 9.
    const quint8 lightCircle = 4;
    const quint8 brightness = isKR830Family(mouseType) ? 4 : 9;
    return makeLightZone(lightCircle, brightness, 5, 0, 0, 255);
}
