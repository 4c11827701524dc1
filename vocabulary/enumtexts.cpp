/*
 * Turns enumeration numbers into the words stored in configuration files and back, and converts
 * between the small numeric codings of pages and model lines, all by linear lookup in constant
 * tables. Three templates serve every table: wordOf and numberOf search a number-word table in
 * either direction, and mapped searches a from-to pair table. Each returns the caller's fallback
 * when nothing matches. Codings that convert both ways are kept as two mirror tables, so an edit
 * to one needs the same edit to the other.
 */
#include "vocabulary/enumtexts.h"

#include "vocabulary/logging.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/modelpredicates.h"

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

// Returns the word of the first entry with that number; words are read as Latin-1.
template <size_t N>
QString wordOf(const NumberWord (&table)[N], int number, const char *fallback)
{
    for (const NumberWord &entry : table) {
        if (entry.number == number)
            return QLatin1String(entry.word);
    }
    return QLatin1String(fallback);
}

// Exact, case-sensitive comparison; the first match wins, so a duplicated word would hide the
// later entry.
template <size_t N>
int numberOf(const NumberWord (&table)[N], const QString &word, int fallback)
{
    for (const NumberWord &entry : table) {
        if (word == QLatin1String(entry.word))
            return entry.number;
    }
    return fallback;
}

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
    {CloseLight, "CloseLight"},           {ContinueLight, "ContinueLight"},
    {BreathMode, "BreathMode"},           {AmpBreath, "AmpBreath"},
    {LightCircle, "LightCircle"},         {ColorIntrigue, "ColorIntrigue"},
    {KR64LightMode_1, "KR64LightMode_1"}, {KR64LightMode_2, "KR64LightMode_2"},
    {KR64LightMode_3, "KR64LightMode_3"}, {KR64LightMode_4, "KR64LightMode_4"},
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
    {CloseOLEDScreen, "CloseOLEDScreen"},
    {ShowDPIValue, "ShowDPIValue"},
    {ShowUserAPM, "ShowUserAPM"},
    {ShowUserPicture, "ShowUserPicture"},
};

const NumberWord kReportRateWords[] = {
    {Hz125, "Hz125"}, {Hz250, "Hz250"}, {Hz500, "Hz500"}, {Hz1000, "Hz1000"},
};

// Hz1000 has no pair, so it and any unknown index fall back to a 1 ms interval. Interval 1, or any
// other unlisted interval, falls back to Hz1000.
const NumberPair kReportRateIntervals[] = {{Hz125, 8}, {Hz250, 4}, {Hz500, 2}};
const NumberPair kIntervalReportRates[] = {{8, Hz125}, {4, Hz250}, {2, Hz500}};
constexpr int kFastestPollInterval = 1;

// AmpBreath maps to 132 and LightCircle to 131, and the reverse table lists the same pairs
// swapped, so the two tables must be edited together.
const NumberPair kLightModeKR610Codes[] = {
    {CloseLight, 128}, {ContinueLight, 129}, {BreathMode, 130},
    {AmpBreath, 132},  {LightCircle, 131},   {ColorIntrigue, 133},
};
const NumberPair kKR610CodeLightModes[] = {
    {128, CloseLight}, {129, ContinueLight}, {130, BreathMode},
    {131, LightCircle}, {132, AmpBreath},    {133, ColorIntrigue},
};

// The lighting page lists steady light first and "off" fifth; entry codes
// 5 to 9 are the light modes of the same numbers.
const NumberPair kLightModeComboIndexes[] = {
    {CloseLight, 4}, {ContinueLight, 0}, {BreathMode, 1}, {AmpBreath, 2}, {LightCircle, 3},
};
const NumberPair kComboIndexLightModes[] = {
    {0, ContinueLight}, {1, BreathMode}, {2, AmpBreath}, {3, LightCircle}, {4, CloseLight},
};

// Codes that the lighting page's list and the light modes share unchanged.
bool isUnmappedLightCode(int value)
{
    // Depends on ColorIntrigue through KR64LightMode_4 being consecutive numbers in the
    // enumeration.
    return value >= ColorIntrigue && value <= KR64LightMode_4;
}

// Old files stored a macro under a slot index from 0 to 16.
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

// The KR420 list is the basic list plus DPIReduce and Custom2, and the KR610 list adds Custom1 and
// Custom3. The KR740 list inserts the right-side pair after BackKeyL.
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

// An unknown kind is written as Error, which is not in the table and reads back as KeyKindMouse,
// so after a save and load it becomes a mouse key.
QString keyTypeToString(int kind) { return wordOf(kKeyKindWords, kind, "Error"); }
int keyTypeFromString(const QString &word) { return numberOf(kKeyKindWords, word, KeyKindMouse); }

QString lightModeToString(int mode) { return wordOf(kLightModeWords, mode, "ContinueLight"); }
int lightModeFromString(const QString &word) { return numberOf(kLightModeWords, word, ContinueLight); }

// The fallback word is not in the table, so it reads back as MediaKeyPlayer.
QString mediaKeyToString(int code) { return wordOf(kMediaKeyWords, code, "MeidaError"); }
int mediaKeyFromString(const QString &word) { return numberOf(kMediaKeyWords, word, MediaKeyPlayer); }

QString mouseKeyToString(int function) { return wordOf(kMouseKeyWords, function, "DisableKey"); }

int mouseKeyFromString(const QString &word, int defaultValue)
{
    return numberOf(kMouseKeyWords, word, defaultValue);
}

QString oledModeToString(int mode) { return wordOf(kOledModeWords, mode, "ShowDPIValue"); }
int oledModeFromString(const QString &word) { return numberOf(kOledModeWords, word, ShowDPIValue); }

// Unknown indexes are written as Hz1000, which reads back as Hz1000, so they settle on 1000 Hz.
QString reportRateToString(int index) { return wordOf(kReportRateWords, index, "Hz1000"); }
int reportRateFromString(const QString &word) { return numberOf(kReportRateWords, word, Hz1000); }
// Uses the same table with a different fallback, so an unknown index is labelled 125 Hz in events
// while it is saved as 1000 Hz.
QString reportRateEventWord(int index) { return wordOf(kReportRateWords, index, "Hz125"); }

int mouseTypeFromString(const QString &folderName)
{
    // Compares the name exactly with the folder name of every type from kFirstMouseType to
    // kLastMouseType; the first equal name wins.
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        if (folderName == getMouseTypeFolderName(type))
            return type;
    }
    return MouseTypeNone;
}

int reportRateToPollInterval(int index)
{
    return mapped(kReportRateIntervals, index, kFastestPollInterval);
}

int pollIntervalToReportRate(int milliseconds)
{
    return mapped(kIntervalReportRates, milliseconds, Hz1000);
}

// An unlisted mode, such as a KR64 mode, is sent as its own number; an unlisted code read back
// becomes CloseLight.
int lightModeToKR610Code(int mode) { return mapped(kLightModeKR610Codes, mode, mode); }
int lightModeFromKR610Code(int code) { return mapped(kKR610CodeLightModes, code, CloseLight); }

int lightModeToComboIndex(int mode)
{
    // Modes in the table map to list positions 0 to 4, the range ColorIntrigue to KR64LightMode_4
    // passes unchanged, and anything else selects entry 0.
    return mapped(kLightModeComboIndexes, mode, isUnmappedLightCode(mode) ? mode : 0);
}

int comboIndexToLightMode(int index)
{
    // Index 7 stays 7 through the shared range, while index -1 becomes ContinueLight.
    return mapped(kComboIndexLightModes, index,
                  isUnmappedLightCode(index) ? index : int(ContinueLight));
}

// Both fall back to the input, so an index without an entry is taken as a function number already.
int oldKR610MacroIndexToMouseKey(int index) { return mapped(kOldKR610MacroKeys, index, index); }
int kr740MacroSlotToMouseKey(int slot) { return mapped(kKR740MacroSlotKeys, slot, slot); }

QList<int> getKeyEnumListByMouseType(int mouseType)
{
    // The checks run in this order, so a type that several predicates accept gets the first
    // matching list. The KR160 family shares the KR740 list, and every other type gets the basic
    // list.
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
    // Keeps a's order and any duplicates in a; each element costs a linear search of b.
    QList<int> shared;
    std::copy_if(a.cbegin(), a.cend(), std::back_inserter(shared),
                 [&b](int function) { return b.contains(function); });
    qCDebug(lcConfig) << "getIntersectionKeyEnumList" << a << b << shared;
    return shared;
}
