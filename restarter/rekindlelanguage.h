#pragma once

// The restarter's own texts: the words of its imitation title bar, taken by
// position from "translate.json" in the language of the system locale.
// File format: a JSON array whose element i is the array of texts of
// language index i (rekindleLanguageIndex), each a JSON string; position
// 212 is the word for "log in", 213 the word for "register".

#include "config/jsonhandle.h"

#include <QJsonArray>
#include <QLocale>
#include <QString>

namespace Rekindle {

inline constexpr int kLogInTextPosition = 212;
inline constexpr int kRegisterTextPosition = 213;

// The texts of the chosen language; empty until loadTranslation filled it.
extern QJsonArray g_translateArray;

// The language index of a locale: 0 Chinese, 2 Korean, 3 Chinese in the
// traditional script, 4 German, 6 Italian, 7 Spanish, 8 Dutch, 9
// Portuguese, 10 Russian, 11 Ukrainian, 1 every other language (English
// and French included). No locale selects 5.
int languageIndexOf(const QLocale &locale);

// The data root + "/Language/translate.json".
QString getTranslateJsonPath();

// Logs "loadSysLanguage" with the system locale's language and loads the
// texts of its index.
void loadSysLanguage();
// Fills g_translateArray with the texts of a language index.
void loadTranslation(int index);

// The text at a position of the loaded language; empty where the array has
// none or the entry is no string.
QString languageText(int position);
// The login button's text: text 212 + "/" + text 213.
QString loginButtonText();

class JsonHandle : public ::JsonHandle
{
public:
    // Reads the file (JsonHandle::readFile) and sets target to the array of
    // language index; an element that is missing or no array gives an empty
    // array. A file that is missing or no JSON logs "NoArray" and leaves
    // target as it was; a top-level object leaves it too, silently.
    static void getLanguageArray(const QString &path, QJsonArray &target, int index);
};

} // namespace Rekindle
