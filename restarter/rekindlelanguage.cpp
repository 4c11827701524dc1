/*
 * Picks the restarter's language from the system locale and loads that language's texts from the
 * translation file into one shared array, which the text lookups then read by position.
 * loadSysLanguage or loadTranslation must run before languageText or loginButtonText; until then
 * both give empty strings.
 */
#include "restarter/rekindlelanguage.h"

#include "common/systemlanguage.h"
#include "config/paths.h"
#include "vocabulary/logging.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace Rekindle {

QJsonArray g_translateArray;

int languageIndexOf(const QLocale &locale)
{
    // Checked before the switch because a traditional-script Chinese locale still reports
    // QLocale::Chinese and would otherwise fall to index 0.
    if (isTraditionalChineseLocale(locale))
        return 3;
    switch (locale.language()) {
    case QLocale::Chinese:
        return 0;
    case QLocale::Korean:
        return 2;
    case QLocale::German:
        return 4;
    case QLocale::Italian:
        return 6;
    case QLocale::Spanish:
        return 7;
    case QLocale::Dutch:
        return 8;
    case QLocale::Portuguese:
        return 9;
    case QLocale::Russian:
        return 10;
    case QLocale::Ukrainian:
        return 11;
    default:
        return 1;
    }
}

QString getTranslateJsonPath()
{
    return getTranslateJsonFilePath();
}

void loadSysLanguage()
{
    const QLocale locale = QLocale::system();
    qCDebug(lcUi) << "loadSysLanguage" << locale.language();
    loadTranslation(languageIndexOf(locale));
}

void loadTranslation(int index)
{
    // A fresh handle for each load; a failed read or parse keeps whatever texts were loaded
    // before.
    JsonHandle handle;
    handle.getLanguageArray(getTranslateJsonPath(), g_translateArray, index);
}

QString languageText(int position)
{
    // With the generated file loaded (214 entries), position 213 gives the register word, while
    // position 300 gives an empty string.
    return g_translateArray.at(position).toString();
}

QString loginButtonText()
{
    // With the generated translation file this is "登录/注册" in every language.
    return languageText(kLogInTextPosition) + QLatin1Char('/') + languageText(kRegisterTextPosition);
}

void JsonHandle::getLanguageArray(const QString &path, QJsonArray &target, int index)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readFile(path), &error);
    if (document.isNull() || error.error != QJsonParseError::NoError) {
        qCDebug(lcUi) << "NoArray";
        return;
    }
    // An index past the end of the outer array yields an empty array, so every later lookup
    // returns an empty string.
    if (document.isArray())
        target = document.array().at(index).toArray();
}

} // namespace Rekindle
