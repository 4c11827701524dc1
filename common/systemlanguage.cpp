/*
 * Maps a QLocale to the translation word the program uses. Traditional-script Chinese is
 * recognised first and answers "TraditionalChinese"; otherwise the language alone picks one of ten
 * words. Any other language, simplified Chinese included, gives an empty string.
 */
#include "common/systemlanguage.h"

bool isTraditionalChineseLocale(const QLocale &locale)
{
    if (locale.language() != QLocale::Chinese)
        return false;
    // An explicit script wins over the country: a Chinese locale in Taiwan written in the
    // simplified script is not traditional.
    switch (locale.script()) {
    case QLocale::TraditionalChineseScript:
        return true;
    case QLocale::SimplifiedChineseScript:
        return false;
    default:
        break;
    }
    // Reached only when the script is neither Chinese script, e.g. a plain zh_TW without a script;
    // zh_CN then gives false.
    switch (locale.country()) {
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Macau:
        return true;
    default:
        return false;
    }
}

QString languageWordOf(const QLocale &locale)
{
    if (isTraditionalChineseLocale(locale))
        return QStringLiteral("TraditionalChinese");
    switch (locale.language()) {
    case QLocale::Dutch:
        return QStringLiteral("Dutch");
    case QLocale::English:
        return QStringLiteral("English");
    case QLocale::French:
        return QStringLiteral("French");
    case QLocale::German:
        return QStringLiteral("German");
    case QLocale::Italian:
        return QStringLiteral("Italian");
    case QLocale::Korean:
        return QStringLiteral("Korean");
    case QLocale::Portuguese:
        return QStringLiteral("Portuguese");
    case QLocale::Russian:
        return QStringLiteral("Russian");
    case QLocale::Spanish:
        return QStringLiteral("Spanish");
    case QLocale::Ukrainian:
        return QStringLiteral("Ukrainian");
    // Chinese that is not traditional lands here too, as the source language.
    default:
        return QString();
    }
}
