#pragma once

#include "vocabulary/keyfunctions.h"
#include "vocabulary/settingmodes.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The words that configuration files store for enumerations, the small
// numeric codings shared by the pages and the model lines, and the mouse-key
// functions each model offers. Words are compared exactly (case-sensitive).
// The numbers themselves are named in vocabulary/keyfunctions.h and
// vocabulary/settingmodes.h.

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
// The same words as the label of a usage event: any other index is "Hz125".
QString reportRateEventWord(int index);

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
