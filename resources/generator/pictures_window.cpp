// The pictures of the main window's own parts that no shared look names:
// the logo of the bottom bar.

#include "resourcegenerator.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

namespace {

const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kBright(0x08, 0xd7, 0xf5);

QPolygonF pointyHexagon(QPointF centre, qreal radius)
{
    QPolygonF shape;
    for (int i = 0; i < 6; ++i) {
        const qreal angle = qDegreesToRadians(60.0 * i + 30.0);
        shape << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return shape;
}

// The bottom bar's logo, 32 x 28: two outlined tiles and a lit one beneath.
QImage bottomLogo()
{
    return renderPicture(32, 28, [](QPainter &p) {
        p.setPen(QPen(kCyan, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x40, 0xc5, 0xdd, 60));
        p.drawPolygon(pointyHexagon(QPointF(10, 9), 7.5));
        p.drawPolygon(pointyHexagon(QPointF(23, 9), 7.5));
        p.setBrush(kBright);
        p.drawPolygon(pointyHexagon(QPointF(16.5, 20.5), 5.5));
    });
}

} // namespace

bool generateWindowPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    return addBundlePicture(output, QStringLiteral("pictures/window"),
                            QStringLiteral("zhu_logo_bottom.png"), bottomLogo(), entries);
}
