/*
 * Writes the generated resource set: a factory-default JSON template for each mouse type, the
 * picture files, and the .qrc list that rcc compiles. Each generator writes files under the output
 * folder and appends a ResourceEntry (prefix, alias, file path relative to the output) to one
 * shared list. writeResourceList then rejects duplicate names, pins each file's modification time
 * and groups the entries by prefix into the XML. Pictures are painted onto transparent
 * premultiplied ARGB images and saved through QSaveFile; generators keep going after a failed file
 * and report false at the end.
 */
#include "resourcegenerator.h"

#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"

#include <QColor>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QtMath>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

bool generateTemplates(const QDir &output, QList<ResourceEntry> &entries)
{
    bool ok = true;
    // The range is inclusive at both ends, so kLastMouseType gets its own template.
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        const QString alias = QStringLiteral("%1/%2")
                                  .arg(getMouseTypeFolderName(type), configFileName(0));
        const QString relative = QStringLiteral("templates/") + alias;
        // A fresh object, so nothing of an earlier build survives in the file.
        QJsonObject file;
        JsonHandle::putConfigRecord(file, factoryConfigRecord(type), type);
        // A failed write skips the entry, so the list never names a missing file, while the other
        // mouse types are still tried.
        if (!JsonHandle::writeJsonFile(file, output.filePath(relative))) {
            ok = false;
            continue;
        }
        entries.append(ResourceEntry{QStringLiteral("/templates"), alias, relative});
    }
    return ok;
}

bool writeImageFile(const QImage &image, const QString &path, const char *format)
{
    // mkpath creates any missing parent folders and also succeeds when they already exist.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // The && chain stops early: a failed open or save never reaches commit, and an uncommitted
    // QSaveFile leaves the earlier file in place.
    return file.open(QIODevice::WriteOnly) && image.save(&file, format) && file.commit();
}

namespace {

// rcc stores each file's modification time in the bundle. One fixed time
// makes the compiled bundle the same in every build, so ccache can share it
// between clones and build folders.
bool setFixedModificationTime(const QString &path)
{
    static const QDateTime kFixedTime = QDateTime::fromSecsSinceEpoch(1577836800, Qt::UTC);
    QFile file(path);
    // setFileTime needs an open file; ReadWrite opens it without truncating, so the contents stay
    // as written.
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(kFixedTime, QFileDevice::FileModificationTime);
}

} // namespace

bool writeResourceList(const QString &qrcPath, const QList<ResourceEntry> &entries)
{
    const QDir qrcFolder = QFileInfo(qrcPath).absoluteDir();
    // QMap keeps prefixes sorted, so the qresource groups come out in the same order every build;
    // within a group the entries keep their append order.
    QMap<QString, QList<ResourceEntry>> byPrefix;
    QSet<QString> names;
    for (const ResourceEntry &entry : entries) {
        // Two sources drawing one name would leave it to chance which
        // picture the bundle keeps.
        const QString name = entry.prefix + QLatin1Char('/') + entry.alias;
        // A duplicate fails the whole list before any XML is written, e.g. two pictures both
        // ending in "/pictures/pictures/x.png".
        if (names.contains(name)) {
            qCritical().noquote() << "tessel_resourcegen: two entries named" << name;
            return false;
        }
        names.insert(name);
        // entry.file is resolved against the .qrc's folder, so the list must be written where the
        // relative paths start; a missing file fails here.
        if (!setFixedModificationTime(qrcFolder.filePath(entry.file)))
            return false;
        byPrefix[entry.prefix].append(entry);
    }

    QSaveFile file(qrcPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("RCC"));
    for (auto group = byPrefix.cbegin(); group != byPrefix.cend(); ++group) {
        xml.writeStartElement(QStringLiteral("qresource"));
        xml.writeAttribute(QStringLiteral("prefix"), group.key());
        for (const ResourceEntry &entry : group.value()) {
            xml.writeStartElement(QStringLiteral("file"));
            xml.writeAttribute(QStringLiteral("alias"), entry.alias);
            xml.writeCharacters(entry.file);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // hasError also covers write errors on the device; only then does commit replace the old .qrc.
    return !xml.hasError() && file.commit();
}

// --- Pictures -----------------------------------------------------------------

namespace {

// Draws a glyph in white on a painter that maps a 100 x 100 box.
using GlyphPainter = void (*)(QPainter &painter);

// A filled round badge with a white glyph, antialiased, on a transparent
// square of the given size.
QImage drawBadge(int size, const QColor &fill, GlyphPainter glyph)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyphs draw in a 100 x 100 box; for size 60 the factor is 0.6, so the 96-wide disc
    // becomes 57.6 px and the 10-wide pen 6 px.
    painter.scale(size / 100.0, size / 100.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(2, 2, 96, 96));
    QPen pen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    glyph(painter);
    painter.end();
    return image;
}

void drawCheckMark(QPainter &painter)
{
    painter.setBrush(Qt::NoBrush);
    const QPointF points[] = {{28, 52}, {44, 67}, {73, 35}};
    painter.drawPolyline(points, 3);
}

void drawCross(QPainter &painter)
{
    painter.drawLine(QPointF(33, 33), QPointF(67, 67));
    painter.drawLine(QPointF(67, 33), QPointF(33, 67));
}

void drawInfoMark(QPainter &painter)
{
    painter.drawLine(QPointF(50, 45), QPointF(50, 72));
    // With the pen off the dot is filled by the white brush alone, so its radius stays 6.5 instead
    // of growing by half the pen width.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(50, 29), 6.5, 6.5);
}

} // namespace

// Like drawBadge but unscaled: the callback draws in pixel coordinates of a transparent,
// antialiased image.
QImage renderPicture(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image;
}

bool addBundlePicture(const QDir &output, const QString &folder, const QString &name,
                      const QImage &image, QList<ResourceEntry> &entries)
{
    const QString relative = folder + QLatin1Char('/') + name;
    if (!writeImageFile(image, output.filePath(relative), "PNG"))
        return false;
    // The folder only decides where the file lands on disk; the alias ignores it, so one name in
    // two folders collides and writeResourceList rejects it.
    entries.append(ResourceEntry{QStringLiteral("/pictures"), QStringLiteral("pictures/") + name,
                                 relative});
    return true;
}

bool generateTipsPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    struct Logo
    {
        const char *alias;
        QColor fill;
        GlyphPainter glyph;
    };
    const Logo logos[] = {
        {"logo_success.png", QColor(0x3f, 0xa8, 0x8e), drawCheckMark},
        {"logo_fail.png", QColor(0xd9, 0x53, 0x4f), drawCross},
        {"2.png", QColor(0x3c, 0x8d, 0xc5), drawInfoMark},
    };
    constexpr int kSize = 60; // twice the logo's place, for dense screens
    bool ok = true;
    for (const Logo &logo : logos) {
        const QString alias = QString::fromLatin1(logo.alias);
        const QString relative = QStringLiteral("pictures/tips/") + alias;
        if (!writeImageFile(drawBadge(kSize, logo.fill, logo.glyph), output.filePath(relative), "PNG")) {
            ok = false;
            continue;
        }
        // Tips logos sit under the root prefix, so they load as ":/<alias>" rather than under
        // ":/pictures".
        entries.append(ResourceEntry{QStringLiteral("/"), alias, relative});
    }
    return ok;
}

QPen roundPen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPolygonF hexagonShape(QPointF centre, qreal radius, qreal firstCornerDegrees)
{
    QPolygonF shape;
    for (int i = 0; i < 6; ++i) {
        // Qt's y axis points down, so with firstCornerDegrees 30 one corner points straight down
        // and one straight up, leaving flat sides at the left and right.
        const qreal angle = qDegreesToRadians(60.0 * i + firstCornerDegrees);
        shape << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return shape;
}
