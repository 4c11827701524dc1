#pragma once

// The pictures a style sheet names: the resource paths in its url(...).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QStringList urlsIn(const QString &styleSheet)
{
    QStringList urls;
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    auto matches = url.globalMatch(styleSheet);
    while (matches.hasNext())
        urls << matches.next().captured(1).trimmed();
    return urls;
}
