/*
 * Turns the editor's content, given in widget coordinates, into the picture at screen resolution.
 * Sizes and points are divided by the zoom, then the background, the stretched image, the strokes
 * and the text are painted in that order, each over the last.
 */
#include "pages/canvaspicture.h"

#include "common/appfonts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QSize canvasPictureSize(const QSize &widgetSize, double zoom)
{
    // A zero or negative zoom gives a null size. Example: 1205 x 600 at zoom 6 gives 200 x 100,
    // with the fractions dropped.
    if (zoom <= 0)
        return QSize();
    return QSize(int(widgetSize.width() / zoom), int(widgetSize.height() / zoom));
}

QPoint toPicturePoint(const QPoint &widgetPoint, double zoom)
{
    // Adding 0.5 before floor rounds halves up, also for negative values. At zoom 6, x = 9 gives
    // 1.5, which becomes 2; x = -3 gives -0.5, which becomes 0.
    return QPoint(int(std::floor(widgetPoint.x() / zoom + 0.5)),
                  int(std::floor(widgetPoint.y() / zoom + 0.5)));
}

QImage renderCanvasPicture(const CanvasContent &content)
{
    QImage picture(content.pictureSize, QImage::Format_RGB32);
    // An empty picture size gives a null image, which is returned unpainted.
    if (picture.isNull())
        return picture;
    const QColor background = content.blackBackground ? Qt::black : Qt::white;
    const QColor ink = content.blackBackground ? Qt::white : Qt::black;
    picture.fill(background);

    QPainter painter(&picture);
    if (!content.image.isNull())
        painter.drawImage(QRect(QPoint(0, 0), content.pictureSize), content.image);

    painter.setPen(QPen(ink, 1));
    for (const QList<QPoint> &stroke : content.strokes) {
        // Starting at 1 draws one line for each pair of neighbouring points, so a stroke of one
        // point draws nothing.
        for (int i = 1; i < stroke.size(); ++i) {
            painter.drawLine(toPicturePoint(stroke.at(i - 1), content.zoom),
                             toPicturePoint(stroke.at(i), content.zoom));
        }
    }

    if (!content.text.isEmpty() && content.zoom > 0) {
        QFont font = getBoldFont();
        // At the defaults this is 150 / 6 = 25 pixels; a size that would fall to 0 is held at 1.
        font.setPixelSize(std::max(1, int(content.textPixelSize / content.zoom)));
        // The screen has one bit per pixel: no grey edges.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        const QPoint origin(int(content.textBoxPosition.x() / content.zoom),
                            int(content.textBoxPosition.y() / content.zoom));
        // The box is as large as the picture and starts at the origin, so the text is centred in
        // that box, not in the picture, unless the origin is 0, 0.
        painter.drawText(QRect(origin, content.pictureSize), Qt::AlignCenter, content.text);
    }
    painter.end();
    return picture;
}
