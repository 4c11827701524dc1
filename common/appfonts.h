#pragma once

// The program's fonts: the files of the data root's "/Font" folder, and the
// fallback of the font families the looks name (which a Linux desktop rarely
// has) to Noto Sans CJK SC, so Chinese texts always have a face. Both
// programs call installFontFallbacks() at start. Main thread only, after the
// application object exists.

#include <QFont>
#include <QString>
#include <QStringList>

// The family every named family falls back to.
inline constexpr const char *kFallbackFontFamily = "Noto Sans CJK SC";

// The families the looks and forms name, in every spelling they use.
QStringList namedFontFamilies();

// Makes every named family fall back to kFallbackFontFamily when the font
// database does not hold it. Safe to call more than once.
void installFontFallbacks();

// The data root + "/Font".
QString fontFolderPath();

// Adds every file of the font folder (hidden files included, links left
// out) to the application's font database; a missing folder adds nothing.
void loadApplicationFonts();

// Adds one font file and returns a font of its first family with normal
// weight; a default font, with an error line in the log, when the file
// cannot be used.
QFont addApplicationFontFile(const QString &path);

// "Source Han Sans CN" bold, and underlined.
QFont getBoldFont();
QFont getUnderlineFont();
