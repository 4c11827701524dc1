/*
 * Registers the program's font files and maps the named font families to a fallback face.
 * installFontFallbacks adds one substitution per named family. loadApplicationFonts walks the font
 * folder and passes each file to addApplicationFontFile. The bold and underline helpers build
 * fonts of the main family.
 */
#include "common/appfonts.h"

#include "common/dataroot.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace {

// Heads the named families and is the family of the bold and underline fonts.
const QString kMainFamily = QStringLiteral("Source Han Sans CN");

} // namespace

QStringList namedFontFamilies()
{
    return {
        kMainFamily,
        QStringLiteral("Source Han Sans CN Regular"),
        QStringLiteral("Source Han Sans CN Medium"),
        QStringLiteral("Source Han Sans CN Bold"),
        QStringLiteral("SourceHanSansCN-Regular"),
        QStringLiteral("SourceHanSansCN-Medium"),
        QStringLiteral("SourceHanSansCN-Bold"),
        QStringLiteral("PingFang SC"),
        QStringLiteral("PingFang SC Light"),
        QStringLiteral("PingFang SC Regular"),
        QStringLiteral("PingFang SC Medium"),
        QStringLiteral("微软雅黑"),
        QStringLiteral("Microsoft YaHei"),
    };
}

void installFontFallbacks()
{
    const QString fallback = QString::fromLatin1(kFallbackFontFamily);
    for (const QString &family : namedFontFamilies()) {
        // The substitute list is checked first, so repeated calls do not add the fallback to a
        // family a second time.
        if (!QFont::substitutes(family).contains(fallback))
            QFont::insertSubstitution(family, fallback);
    }
}

QString fontFolderPath()
{
    return getApplicationDirPath() + QStringLiteral("/Font");
}

void loadApplicationFonts()
{
    const QString folder = fontFolderPath();
    // Unsorted, so fonts are added in directory order; a missing folder gives an empty list and
    // nothing is added.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                     QDir::Unsorted);
    for (const QString &file : files)
        addApplicationFontFile(folder + QLatin1Char('/') + file);
}

QFont addApplicationFontFile(const QString &path)
{
    // Qt returns -1 when the file cannot be loaded as a font.
    const int id = QFontDatabase::addApplicationFont(path);
    if (id == -1) {
        qWarning() << "error : addApplicationFont" << path;
        return QFont();
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning() << "error : QFontDatabase::applicationFontFamilies" << path;
        qWarning() << "error : addApplicationFont" << path;
        return QFont();
    }
    // Only the file's first family names the returned font; any other families of the file stay
    // registered.
    QFont font(families.first());
    // The weight is set to normal even when the file holds a bold face.
    font.setWeight(QFont::Normal);
    qDebug() << "Add Font : " << font.toString();
    return font;
}

QFont getBoldFont()
{
    QFont font(kMainFamily);
    font.setWeight(QFont::Bold);
    return font;
}

QFont getUnderlineFont()
{
    QFont font(kMainFamily);
    font.setUnderline(true);
    return font;
}
