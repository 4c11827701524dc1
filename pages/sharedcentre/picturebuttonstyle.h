#pragma once

// The look of a button drawn only by its pictures (normal, hover, pressed),
// as the centre's rows, search and paging buttons use it.

#include <QString>

inline QString pictureButtonStyle(const char *normal, const char *hover, const char *pressed)
{
    return QStringLiteral("QPushButton{border:none;border-image:url(%1);}"
                          "QPushButton:hover{border-image:url(%2);}"
                          "QPushButton:pressed{border-image:url(%3);}")
        .arg(QLatin1String(normal), QLatin1String(hover), QLatin1String(pressed));
}
