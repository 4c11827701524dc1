// The pictures of the personal centre: the page's frame with its two panels
// (cloud backup on the right, the account on the left), and the two title
// icons, a cloud with an arrow and a head-and-shoulders figure, 24 x 24.

#include "pictures_pages.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kSoft(0x68, 0xae, 0xb4);

// 1110 x 512: two dim panels side by side, each with a lit top edge.
QImage pageFrame()
{
    return renderPicture(1110, 512, [](QPainter &p) {
        for (const QRectF &panel : {QRectF(0.5, 0.5, 529, 511), QRectF(580.5, 0.5, 529, 511)}) {
            QLinearGradient fill(0, 0, 0, 512);
            fill.setColorAt(0, QColor(0x0d, 0x2c, 0x33, 200));
            fill.setColorAt(1, QColor(0x07, 0x18, 0x1c, 200));
            p.setPen(roundPen(kLine, 1));
            p.setBrush(fill);
            p.drawRoundedRect(panel, 6, 6);
            p.setPen(roundPen(kCyan, 2));
            p.drawLine(QPointF(panel.left() + 40, 1), QPointF(panel.left() + 160, 1));
        }
    });
}

QImage cloudIcon()
{
    return renderPicture(24, 24, [](QPainter &p) {
        QPainterPath cloud;
        cloud.addEllipse(QRectF(2, 9, 9, 9));
        cloud.addEllipse(QRectF(6, 4, 11, 11));
        cloud.addEllipse(QRectF(13, 8, 9, 10));
        cloud.addRect(QRectF(6.5, 12, 11, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(kSoft);
        p.drawPath(cloud.simplified());
        p.setPen(roundPen(QColor(0x06, 0x16, 0x1a), 2));
        p.drawLine(QPointF(12, 17), QPointF(12, 10));
        p.drawLine(QPointF(9, 12.5), QPointF(12, 9.5));
        p.drawLine(QPointF(15, 12.5), QPointF(12, 9.5));
    });
}

QImage userIcon()
{
    return renderPicture(24, 24, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kSoft);
        p.drawEllipse(QRectF(7.5, 2.5, 9, 9));
        QPainterPath shoulders;
        shoulders.moveTo(3, 22);
        shoulders.cubicTo(3, 13, 21, 13, 21, 22);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
    });
}

} // namespace

bool generateCloudSyncPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    const QString folder = QStringLiteral("pictures/cloudsync");
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {
        {"yun_beijingkuang.png", pageFrame()},
        {"yun_tubiao.png", cloudIcon()},
        {"geren_tubiao.png", userIcon()},
    };
    bool ok = true;
    for (const auto &picture : pictures)
        ok = addBundlePicture(output, folder, QLatin1String(picture.name), picture.image, entries)
             && ok;
    return ok;
}
