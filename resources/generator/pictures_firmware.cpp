// The pictures of the firmware update dialog (the row's arrows, the tile
// backgrounds of the three looks, the title picture, the model tiles of the
// KR64 and K420 and those of the receiver-and-cable and KR610 lines, which
// the dialog offers for the boot devices of these lines) and the product
// logo of the support page.

#include "mouseshape.h"
#include "pictures_pages.h"

#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

namespace {

const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kMuted(0x1b, 0x66, 0x73);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kBright(0x00, 0xe8, 0xff);
const QColor kSoft(0x68, 0xae, 0xb4);

// The row's arrows, 17 x 28: a chevron, dim or lit.
QImage arrow(bool left, bool lit)
{
    return renderPicture(17, 28, [=](QPainter &p) {
        p.setPen(roundPen(lit ? kBright : kMuted, 3));
        const double tip = left ? 3 : 14;
        const double back = left ? 14 : 3;
        const QPointF chevron[] = {{back, 3}, {tip, 14}, {back, 25}};
        p.drawPolyline(chevron, 3);
    });
}

// A tile's background, 184 x 290: normal, hovered or chosen.
QImage tileBackground(int look)
{
    return renderPicture(184, 290, [look](QPainter &p) {
        const QColor edge = look == 2 ? kBright : (look == 1 ? kCyan : kLine);
        QLinearGradient fill(0, 0, 0, 290);
        fill.setColorAt(0, QColor(0x0c, 0x29, 0x2f, look == 0 ? 150 : 210));
        fill.setColorAt(1, QColor(0x06, 0x16, 0x1a, look == 0 ? 150 : 210));
        p.setPen(roundPen(edge, look == 2 ? 2 : 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(1, 1, 182, 288), 8, 8);
        if (look == 2) {
            QRadialGradient glow(QPointF(92, 262), 90);
            glow.setColorAt(0, QColor(0x00, 0xe8, 0xff, 70));
            glow.setColorAt(1, QColor(0x00, 0xe8, 0xff, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QPointF(92, 262), 90, 30);
        }
        p.setPen(roundPen(edge, 2));
        p.drawLine(QPointF(62, 2), QPointF(122, 2));
    });
}

// The dialog's title picture, 898 x 48: a chip with an upward arrow between
// two lit rules.
QImage titlePicture()
{
    return renderPicture(898, 48, [](QPainter &p) {
        QLinearGradient rule(0, 0, 898, 0);
        rule.setColorAt(0, QColor(0x40, 0xc5, 0xdd, 0));
        rule.setColorAt(0.5, kCyan);
        rule.setColorAt(1, QColor(0x40, 0xc5, 0xdd, 0));
        p.setPen(QPen(QBrush(rule), 1.5));
        p.drawLine(QPointF(40, 24), QPointF(420, 24));
        p.drawLine(QPointF(478, 24), QPointF(858, 24));
        const QRectF chip(431, 6, 36, 36);
        p.setPen(roundPen(kCyan, 2));
        p.setBrush(QColor(0x09, 0x20, 0x25));
        p.drawRoundedRect(chip.adjusted(4, 4, -4, -4), 3, 3);
        for (int i = 0; i < 3; ++i) {
            const double offset = 14 + i * 8;
            p.drawLine(QPointF(chip.left() + offset, chip.top()), QPointF(chip.left() + offset, chip.top() + 4));
            p.drawLine(QPointF(chip.left() + offset, chip.bottom() - 4), QPointF(chip.left() + offset, chip.bottom()));
            p.drawLine(QPointF(chip.left(), chip.top() + offset), QPointF(chip.left() + 4, chip.top() + offset));
            p.drawLine(QPointF(chip.right() - 4, chip.top() + offset), QPointF(chip.right(), chip.top() + offset));
        }
        p.setPen(roundPen(kBright, 2.5));
        p.drawLine(QPointF(449, 33), QPointF(449, 15));
        const QPointF head[] = {{443, 21}, {449, 15}, {455, 21}};
        p.drawPolyline(head, 3);
    });
}

// A model tile, 184 x 290: the mouse from above, logo lit, over a faint
// base. The tile's name label covers the top 38 pixels.
QImage modelTile(int mouseType)
{
    return renderPicture(184, 290, [mouseType](QPainter &p) {
        QRadialGradient base(QPointF(92, 250), 80);
        base.setColorAt(0, QColor(0x40, 0xc5, 0xdd, 60));
        base.setColorAt(1, QColor(0x40, 0xc5, 0xdd, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        p.drawEllipse(QPointF(92, 250), 80, 22);
        drawMouseTopView(p, QRectF(42, 40, 100, 200), mouseType, LitZone::Logo);
    });
}

// The product logo of the support page, 82 x 69: two interlocked hexagons
// over a lit base line.
QImage productLogo()
{
    return renderPicture(82, 69, [](QPainter &p) {
        auto hexagon = [](QPointF centre, double radius) {
            QPolygonF shape;
            for (int i = 0; i < 6; ++i) {
                const double angle = qDegreesToRadians(60.0 * i + 30.0);
                shape << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
            }
            return shape;
        };
        p.setPen(roundPen(kCyan, 2.5));
        p.setBrush(QColor(0x40, 0xc5, 0xdd, 50));
        p.drawPolygon(hexagon({30, 30}, 20));
        p.drawPolygon(hexagon({52, 30}, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(kBright);
        p.drawPolygon(hexagon({41, 30}, 7));
        p.setPen(roundPen(kSoft, 2));
        p.drawLine(QPointF(10, 62), QPointF(72, 62));
    });
}

} // namespace

bool generateFirmwarePictures(const QDir &output, QList<ResourceEntry> &entries)
{
    const QString folder = QStringLiteral("pictures/firmware");
    const struct
    {
        QString name;
        QImage image;
    } pictures[] = {
        {QStringLiteral("shengji_zuo_n.png"), arrow(true, false)},
        {QStringLiteral("shengji_zuo_y.png"), arrow(true, true)},
        {QStringLiteral("shengji_you_n.png"), arrow(false, false)},
        {QStringLiteral("shengji_you_y.png"), arrow(false, true)},
        {QStringLiteral("sj_background_nr.png"), tileBackground(0)},
        {QStringLiteral("sj_background_ov.png"), tileBackground(1)},
        {QStringLiteral("sj_background_pre.png"), tileBackground(2)},
        {QStringLiteral("sj_SimplifiedChinese.png"), titlePicture()},
        {QStringLiteral("sj_") + getMouseTypeFolderName(KR64) + QStringLiteral(".png"), modelTile(KR64)},
        {QStringLiteral("sj_") + getMouseTypeFolderName(K420) + QStringLiteral(".png"), modelTile(K420)},
        {QStringLiteral("tessel_logo.png"), productLogo()},
    };
    bool ok = true;
    for (const auto &picture : pictures)
        ok = addBundlePicture(output, folder, picture.name, picture.image, entries) && ok;
    // The tiles the dialog offers for a boot device: the models of the line
    // each boot device takes.
    for (quint16 bootDevice : {kBootLoaderProductId, kSecondBrandBootProductId}) {
        for (int type : mouseTypesOfLine(bootDeviceLine(bootDevice))) {
            const QString name = QStringLiteral("sj_") + getMouseTypeFolderName(type) + QStringLiteral(".png");
            ok = addBundlePicture(output, folder, name, modelTile(type), entries) && ok;
        }
    }
    return ok;
}
