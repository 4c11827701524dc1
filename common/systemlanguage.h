#pragma once

// The language of the system locale as both programs read it. The main
// program picks the word that names its translation file; the restarter
// picks the position of its texts in "translate.json". Both treat Chinese
// in the traditional script (Taiwan, Hong Kong, Macao) as a language of its
// own, "TraditionalChinese"; every other Chinese locale is the source
// language itself.

#include <QLocale>
#include <QString>

// Chinese written in the traditional script: the locale's script, or, where
// the locale names none, its country (Taiwan, Hong Kong, Macao).
bool isTraditionalChineseLocale(const QLocale &locale);

// The word of the locale's language in the main program's language table
// ("German", "TraditionalChinese", ...); empty for the source language and
// every language the table does not hold.
QString languageWordOf(const QLocale &locale);
