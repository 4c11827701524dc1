// The pictures of the macro tree: the folder icon and the default folder's
// own icon, the share button in its two looks and the tree's branch arrows.

#include "resourcegenerator.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

namespace {

const QColor kCyan(0x01, 0xc3, 0xe1);
const QColor kDim(0x1b, 0x66, 0x73);
const QColor kBright(0x8e, 0xf3, 0xff);

// A folder seen from the front, 16 x 15: a tab on the back sheet, the front
// sheet a little lower. The default folder carries a small star.
QImage folderIcon(bool isDefault)
{
    return renderPicture(16, 15, [isDefault](QPainter &p) {
        QPainterPath back;
        back.moveTo(0.5, 2.5);
        back.lineTo(5.5, 2.5);
        back.lineTo(7, 4.5);
        back.lineTo(15.5, 4.5);
        back.lineTo(15.5, 13.5);
        back.lineTo(0.5, 13.5);
        back.closeSubpath();
        p.setPen(QPen(kCyan, 1));
        p.setBrush(QColor(0x0d, 0x3a, 0x41));
        p.drawPath(back);
        p.setBrush(isDefault ? QColor(0x01, 0x8d, 0xa3) : QColor(0x12, 0x55, 0x61));
        p.drawRect(QRectF(0.5, 6.5, 15, 7));
        if (isDefault) {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const qreal radius = i % 2 ? 1.4 : 3.2;
                const qreal angle = -M_PI / 2 + i * M_PI / 5;
                star << QPointF(8 + radius * qCos(angle), 10 + radius * qSin(angle));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(kBright);
            p.drawPolygon(star);
        }
    });
}

// The share button, 12 x 15: three linked dots (a share sign) over a short
// base line.
QImage shareButton(const QColor &colour)
{
    return renderPicture(12, 15, [colour](QPainter &p) {
        const QPointF top(9, 3);
        const QPointF middle(3, 7.5);
        const QPointF bottom(9, 12);
        p.setPen(QPen(colour, 1.2));
        p.drawLine(middle, top);
        p.drawLine(middle, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const QPointF &dot : {top, middle, bottom})
            p.drawEllipse(dot, 2.2, 2.2);
    });
}

// A branch arrow of the tree, 8 x 8: pointing right (closed) or down (open).
QImage branchArrow(bool open)
{
    return renderPicture(8, 8, [open](QPainter &p) {
        QPolygonF arrow;
        if (open)
            arrow << QPointF(0.5, 2) << QPointF(7.5, 2) << QPointF(4, 6.5);
        else
            arrow << QPointF(2, 0.5) << QPointF(6.5, 4) << QPointF(2, 7.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kCyan);
        p.drawPolygon(arrow);
    });
}

} // namespace

bool generateMacroTreePictures(const QDir &output, QList<ResourceEntry> &entries)
{
    struct Picture
    {
        const char *name;
        QImage image;
    };
    const Picture pictures[] = {
        {"aa.png", folderIcon(false)},
        {"ab.png", folderIcon(true)},
        // The row shows the first while the pointer is away, the second on hover.
        {"zhu_zhinengmoshi_fengxiang_hoven.png", shareButton(kDim)},
        {"zhu_zhinengmoshi_fengxiang_normal.png", shareButton(kCyan)},
        {"macro_branch_closed.png", branchArrow(false)},
        {"macro_branch_open.png", branchArrow(true)},
    };
    bool ok = true;
    for (const Picture &picture : pictures) {
        ok = addBundlePicture(output, QStringLiteral("pictures/macrotree"),
                              QString::fromLatin1(picture.name), picture.image, entries)
             && ok;
    }
    return ok;
}
