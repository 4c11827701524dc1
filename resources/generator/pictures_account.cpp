// The pictures of the account dialog: its frame (428 x 432, a title band of
// 54 pixels over the page area) and the close and back buttons, each normal
// and lit under the pointer.

#include "pictures_pages.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace {

const QColor kEdge(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kSoft(0x68, 0xae, 0xb4);
const QColor kLit(0xff, 0xff, 0xff);

// Half-pixel offsets put the 1-pixel edge on pixel centres, so it renders sharp. The title band
// covers rows 1 to 53, and the top accent runs from 174 to 254, centred on the width of 428.
QImage dialogFrame()
{
    return renderPicture(428, 432, [](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 432);
        fill.setColorAt(0, QColor(0x0b, 0x27, 0x2d, 245));
        fill.setColorAt(1, QColor(0x07, 0x19, 0x1d, 245));
        p.setPen(roundPen(kEdge, 1));
        p.setBrush(fill);
        p.drawRect(QRectF(0.5, 0.5, 427, 431));
        // The title band and its lit top edge.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0d, 0x30, 0x37, 200));
        p.drawRect(QRectF(1, 1, 426, 53));
        p.setPen(roundPen(QColor(0x68, 0xae, 0xb4, 40), 1));
        p.drawLine(QPointF(1, 53.5), QPointF(427, 53.5));
        p.setPen(roundPen(kCyan, 2));
        p.drawLine(QPointF(174, 1), QPointF(254, 1));
        // Corner marks.
        p.setPen(roundPen(kCyan, 1.5));
        // Each corner gets two 10-pixel ticks pointing inward. Comparing with 200 splits both
        // axes, since the frame is 428 by 432; for example, (427, 1) gives dx −10 and dy +10.
        for (const QPointF &corner : {QPointF(1, 1), QPointF(427, 1), QPointF(1, 431), QPointF(427, 431)}) {
            const qreal dx = corner.x() < 200 ? 10 : -10;
            const qreal dy = corner.y() < 200 ? 10 : -10;
            p.drawLine(corner, corner + QPointF(dx, 0));
            p.drawLine(corner, corner + QPointF(0, dy));
        }
    });
}

// A 16 x 16 cross whose strokes stop 2 pixels short of each edge, so the round caps stay inside.
QImage closeButton(const QColor &colour)
{
    return renderPicture(16, 16, [colour](QPainter &p) {
        p.setPen(roundPen(colour, 2));
        p.drawLine(QPointF(2, 2), QPointF(14, 14));
        p.drawLine(QPointF(14, 2), QPointF(2, 14));
    });
}

// A 20 x 20 left arrow whose head meets at (5, 10), with the shaft running right to x 17.
QImage backButton(const QColor &colour)
{
    return renderPicture(20, 20, [colour](QPainter &p) {
        p.setPen(roundPen(colour, 2));
        p.drawLine(QPointF(12, 3), QPointF(5, 10));
        p.drawLine(QPointF(5, 10), QPointF(12, 17));
        p.drawLine(QPointF(5, 10), QPointF(17, 10));
    });
}

} // namespace

bool generateAccountPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    const QString folder = QStringLiteral("pictures/account");
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {
        {"denglu_kuang.png", dialogFrame()},
        {"denglu_guanbi_normal.png", closeButton(kSoft)},
        {"denglu_guanbi_hover.png", closeButton(kLit)},
        {"denglu_fanhui_normal.png", backButton(kSoft)},
        {"denglu_fanhui_hover.png", backButton(kLit)},
    };
    bool ok = true;
    // Putting the call before && ok means every picture is still written after a failure, and the
    // result is false if any one fails.
    for (const auto &picture : pictures)
        ok = addBundlePicture(output, folder, QLatin1String(picture.name), picture.image, entries)
             && ok;
    return ok;
}
