// The pictures of the window frame that the main window and the restarter
// draw around their content: the background of the whole 1200 x 730 window,
// the top and bottom bands of the bars, the two side bands, the minimise and
// close buttons and the program icon.

#include "resourcegenerator.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <functional>

namespace {

const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kSoft(0x68, 0xae, 0xb4);


// The window's background: a dark panel with a glow under the title bar and
// a faint hexagon pattern.
QImage windowBackground()
{
    return renderPicture(1200, 730, [](QPainter &p) {
        p.fillRect(QRect(0, 0, 1200, 730), QColor(0x06, 0x13, 0x17));
        QRadialGradient glow(QPointF(600, 40), 700);
        glow.setColorAt(0, QColor(0x0f, 0x33, 0x3b));
        glow.setColorAt(1, QColor(0x06, 0x13, 0x17, 0));
        p.fillRect(QRect(0, 0, 1200, 730), glow);
        p.setPen(QPen(QColor(0x40, 0xc5, 0xdd, 14), 1));
        p.setBrush(Qt::NoBrush);
        const qreal radius = 22;
        const qreal dx = radius * 1.5;
        const qreal dy = radius * qSqrt(3.0);
        for (int column = 0; column * dx < 1200 + radius; ++column) {
            for (int row = -1; row * dy < 730 + radius; ++row) {
                const qreal y = row * dy + (column % 2 ? dy / 2 : 0);
                p.drawPolygon(hexagonShape(QPointF(column * dx, y), radius));
            }
        }
        p.setPen(QPen(QColor(0x0f, 0x32, 0x39), 2));
        p.drawRect(QRectF(1, 1, 1198, 728));
    });
}

// A horizontal band of a bar: a base line on the inner edge, lit corners and
// a dim fill.
QImage horizontalBand(int height, bool lineAtBottom)
{
    return renderPicture(1168, height, [&](QPainter &p) {
        QLinearGradient fill(0, lineAtBottom ? 0 : height, 0, lineAtBottom ? height : 0);
        fill.setColorAt(0, QColor(0x09, 0x20, 0x25, 90));
        fill.setColorAt(1, QColor(0x0c, 0x2a, 0x31, 200));
        p.fillRect(QRect(0, 0, 1168, height), fill);
        const int edge = lineAtBottom ? height - 1 : 0;
        p.fillRect(QRect(0, edge, 1168, 1), kLine);
        const int accent = lineAtBottom ? height - 2 : 0;
        p.fillRect(QRect(0, accent, 90, 2), kCyan);
        p.fillRect(QRect(1168 - 90, accent, 90, 2), kCyan);
        p.fillRect(QRect(0, 0, 1, height), kLine);
        p.fillRect(QRect(1167, 0, 1, height), kLine);
    });
}

// A side band: a line with short ticks at both ends, mirrored for the right.
QImage sideBand(bool left)
{
    return renderPicture(15, 661, [&](QPainter &p) {
        const int x = left ? 3 : 11;
        p.fillRect(QRect(x, 0, 1, 661), kLine);
        p.fillRect(QRect(x - (left ? 0 : 1), 0, 2, 60), kCyan);
        p.fillRect(QRect(x - (left ? 0 : 1), 601, 2, 60), kCyan);
        for (int y = 120; y < 560; y += 40)
            p.fillRect(QRect(left ? x + 2 : x - 4, y, 3, 1), QColor(0x1b, 0x66, 0x73));
    });
}

QColor buttonColour(int state)
{
    switch (state) {
    case 1:
        return QColor(0xc8, 0xf6, 0xfb);
    case 2:
        return QColor(0x00, 0xe8, 0xff);
    default:
        return kSoft;
    }
}

QImage minimiseButton(int state)
{
    return renderPicture(13, 11, [&](QPainter &p) {
        p.setPen(QPen(buttonColour(state), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, 6), QPointF(11.5, 6));
    });
}

QImage closeButton(int state)
{
    return renderPicture(13, 11, [&](QPainter &p) {
        p.setPen(QPen(buttonColour(state), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 0.8), QPointF(11, 10.2));
        p.drawLine(QPointF(11, 0.8), QPointF(2, 10.2));
    });
}

// The program icon: the hexagon tiles of the logo on a dark rounded square.
QImage programIcon()
{
    return renderPicture(128, 128, [](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 128);
        fill.setColorAt(0, QColor(0x0f, 0x33, 0x3b));
        fill.setColorAt(1, QColor(0x06, 0x13, 0x17));
        p.setPen(QPen(kCyan, 3));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
        p.setPen(QPen(kCyan, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x40, 0xc5, 0xdd, 70));
        p.drawPolygon(hexagonShape(QPointF(50, 52), 24));
        p.drawPolygon(hexagonShape(QPointF(86, 73), 24));
        p.setBrush(kCyan);
        p.drawPolygon(hexagonShape(QPointF(50, 94), 12));
    });
}

} // namespace

bool generateFramePictures(const QDir &output, QList<ResourceEntry> &entries)
{
    struct Picture
    {
        const char *name;
        QImage image;
    };
    const Picture pictures[] = {
        {"zhu_qudongbeijing.png", windowBackground()},
        {"zhu_shezhikuang_s.png", horizontalBand(48, true)},
        {"zhu_shezhikuang_x.png", horizontalBand(53, false)},
        {"zhu_shezhikuang_z.png", sideBand(true)},
        {"zhu_shezhikuang_y.png", sideBand(false)},
        {"zhu_suoxiao_normal.png", minimiseButton(0)},
        {"zhu_suoxiao_hover.png", minimiseButton(1)},
        {"zhu_suoxiao_press.png", minimiseButton(2)},
        {"zhu_guangbi_normal.png", closeButton(0)},
        {"zhu_guangbi_hover.png", closeButton(1)},
        {"zhu_guangbi_press.png", closeButton(2)},
        {"128-128.png", programIcon()},
    };
    bool ok = true;
    for (const Picture &picture : pictures) {
        ok = addBundlePicture(output, QStringLiteral("pictures/frame"),
                              QString::fromLatin1(picture.name), picture.image, entries)
             && ok;
    }
    return ok;
}
