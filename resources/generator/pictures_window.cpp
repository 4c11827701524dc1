// The pictures of the main window's own parts that no shared look names:
// the logo of the bottom bar.

#include "resourcegenerator.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace {

const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kBright(0x08, 0xd7, 0xf5);

// The bottom bar's logo, 32 x 28: two outlined tiles and a lit one beneath.
QImage bottomLogo()
{
    return renderPicture(32, 28, [](QPainter &p) {
        p.setPen(QPen(kCyan, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x40, 0xc5, 0xdd, 60));
        p.drawPolygon(hexagonShape(QPointF(10, 9), 7.5, 30));
        p.drawPolygon(hexagonShape(QPointF(23, 9), 7.5, 30));
        p.setBrush(kBright);
        p.drawPolygon(hexagonShape(QPointF(16.5, 20.5), 5.5, 30));
    });
}

} // namespace

bool generateWindowPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    return addBundlePicture(output, QStringLiteral("pictures/window"),
                            QStringLiteral("zhu_logo_bottom.png"), bottomLogo(), entries);
}
