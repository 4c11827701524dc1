/*
 * Renders widgets into PNG files in a screenshots folder next to the build's bin folder. The
 * application font is first switched to the fallback font family, so the pictures show text as it
 * looks in that font.
 */
#include "screenshots.h"

#include "common/appfonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPixmap>
#include <QWidget>

void useCjkFont()
{
    installFontFallbacks();
    // The application font only reaches widgets built after this call, which is why it must come
    // before any widget exists.
    QApplication::setFont(QFont(QString::fromLatin1(kFallbackFontFamily), 9));
}

QString screenshotFolder()
{
    // Test programs lie in build/bin.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../screenshots"));
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    if (!QDir().mkpath(screenshotFolder())) {
        qWarning() << "cannot make the screenshot folder" << screenshotFolder();
        return false;
    }
    // Polishing first applies the style and style sheet, so the grab shows the widget styled even
    // if it was never shown.
    widget->ensurePolished();
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!widget->grab().save(path, "PNG")) {
        qWarning() << "cannot write the screenshot" << path;
        return false;
    }
    return true;
}
