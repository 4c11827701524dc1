// The pictures of the shared-configuration centre, its dialogs and the local
// configuration list: the dialogs' close button, the search button, the
// paging arrows, the column-header strip, the row buttons (share, rename,
// delete) and the bottom bar's list toggle. Each comes in the looks its
// button shows (normal, hovered, pressed), at the size of that button.

#include "resourcegenerator.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace {

const QColor kSoft(0x68, 0xae, 0xb4);   // the centre's text colour
const QColor kHover(0x06, 0x8d, 0xa1);  // hovered buttons
const QColor kPress(0x02, 0xc3, 0xe0);  // pressed buttons
const QColor kDim(0x2d, 0x5d, 0x64);    // an arrow with nothing to go to
const QColor kCyan(0x40, 0xc5, 0xdd);   // an arrow that can be clicked
const QColor kAlarm(0xd9, 0x53, 0x4f);  // delete, pressed

// The dialogs' close button, 17 x 15: a cross.
QImage closeCross(const QColor &colour)
{
    return renderPicture(17, 15, [colour](QPainter &p) {
        p.setPen(roundPen(colour, 1.6));
        p.drawLine(QPointF(4, 2.5), QPointF(13, 11.5));
        p.drawLine(QPointF(13, 2.5), QPointF(4, 11.5));
    });
}

// The search button, 28 x 28 at the right end of the search field: a lens
// with its handle.
QImage searchLens(const QColor &colour)
{
    return renderPicture(28, 28, [colour](QPainter &p) {
        p.setPen(roundPen(colour, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12.5, 12.5), 5.5, 5.5);
        p.drawLine(QPointF(16.5, 16.5), QPointF(21, 21));
    });
}

// A paging arrow, 18 x 7: a chevron pointing left or right.
QImage pagingArrow(bool left, const QColor &colour)
{
    return renderPicture(18, 7, [left, colour](QPainter &p) {
        p.setPen(roundPen(colour, 1.4));
        const qreal tip = left ? 6.5 : 11.5;
        const qreal back = left ? 10.5 : 7.5;
        const QPointF chevron[] = {{back, 1}, {tip, 3.5}, {back, 6}};
        p.drawPolyline(chevron, 3);
    });
}

// The centre's column-header strip, 888 x 33: a faint band with a lit line
// along its foot. It is stretched over the strip's width, and the columns
// differ from tab to tab: the headers alone mark them, so no mark in the
// picture can stand between two cells of a row.
QImage headerStrip()
{
    return renderPicture(888, 33, [](QPainter &p) {
        QLinearGradient band(0, 0, 0, 33);
        band.setColorAt(0, QColor(0x14, 0x4e, 0x5b, 70));
        band.setColorAt(1, QColor(0x14, 0x4e, 0x5b, 150));
        p.fillRect(QRect(0, 0, 888, 33), band);
        p.setPen(QPen(QColor(0x40, 0xc5, 0xdd, 140), 1));
        p.drawLine(QPointF(0, 32.5), QPointF(888, 32.5));
    });
}

// A row's share button, 15 x 17: three linked dots.
QImage shareDots(const QColor &colour)
{
    return renderPicture(15, 17, [colour](QPainter &p) {
        const QPointF top(11, 3.5);
        const QPointF middle(4, 8.5);
        const QPointF bottom(11, 13.5);
        p.setPen(roundPen(colour, 1.2));
        p.drawLine(middle, top);
        p.drawLine(middle, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const QPointF &dot : {top, middle, bottom})
            p.drawEllipse(dot, 2.3, 2.3);
    });
}

// A row's rename button, 15 x 17: a pencil over a base line.
QImage pencil(const QColor &colour)
{
    return renderPicture(15, 17, [colour](QPainter &p) {
        QPainterPath body;
        body.moveTo(3, 12.5);
        body.lineTo(10.5, 3);
        body.lineTo(12.5, 4.8);
        body.lineTo(5, 14.3);
        body.lineTo(2.5, 15);
        body.closeSubpath();
        p.setPen(roundPen(colour, 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
        p.drawLine(QPointF(9.2, 4.6), QPointF(11.2, 6.4));
        p.drawLine(QPointF(8, 15.5), QPointF(13.5, 15.5));
    });
}

// A row's delete button, 15 x 17: a waste bin with its lid.
QImage bin(const QColor &colour)
{
    return renderPicture(15, 17, [colour](QPainter &p) {
        p.setPen(roundPen(colour, 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(2, 4.5), QPointF(13, 4.5));
        p.drawLine(QPointF(5.5, 4.5), QPointF(6, 2.5));
        p.drawLine(QPointF(6, 2.5), QPointF(9, 2.5));
        p.drawLine(QPointF(9, 2.5), QPointF(9.5, 4.5));
        QPainterPath can;
        can.moveTo(3.5, 6);
        can.lineTo(4.5, 15.5);
        can.lineTo(10.5, 15.5);
        can.lineTo(11.5, 6);
        p.drawPath(can);
        p.drawLine(QPointF(6.3, 8), QPointF(6.5, 13.5));
        p.drawLine(QPointF(8.7, 8), QPointF(8.5, 13.5));
    });
}

// The bottom bar's toggle of the local list, 11 x 12: a small panel of three
// lines with an arrow beside it; the open look is filled.
QImage listToggle(const QColor &colour, bool open)
{
    return renderPicture(11, 12, [colour, open](QPainter &p) {
        p.setPen(roundPen(colour, 1));
        p.setBrush(open ? QColor(colour.red(), colour.green(), colour.blue(), 90) : Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 10, 11));
        for (qreal y : {3.5, 6.0, 8.5})
            p.drawLine(QPointF(2.5, y), QPointF(8.5, y));
    });
}

struct Picture
{
    const char *name;
    QImage image;
};

// Pictures listed at the top of the bundle (":/<name>").
bool addRootPictures(const QDir &output, const std::initializer_list<Picture> &pictures,
                     QList<ResourceEntry> &entries)
{
    bool ok = true;
    for (const Picture &picture : pictures) {
        const QString alias = QString::fromLatin1(picture.name);
        const QString relative = QStringLiteral("pictures/sharecentre/") + alias;
        if (!writeImageFile(picture.image, output.filePath(relative), "PNG")) {
            ok = false;
            continue;
        }
        entries.append(ResourceEntry{QStringLiteral("/"), alias, relative});
    }
    return ok;
}

} // namespace

bool generateShareCentrePictures(const QDir &output, QList<ResourceEntry> &entries)
{
    bool ok = addRootPictures(output,
                              {
                                  {"close_normal.png", closeCross(kSoft)},
                                  {"close_hover.png", closeCross(kHover)},
                                  {"close_press.png", closeCross(kPress)},
                                  {"fangan_sousuo.png", searchLens(kSoft)},
                                  {"fangan_sousuo_hoven.png", searchLens(kHover)},
                                  {"fangan_sousuo_press.png", searchLens(kPress)},
                                  {"fangan_zuo.png", pagingArrow(true, kDim)},
                                  {"fangan_zuo_kedianji.png", pagingArrow(true, kCyan)},
                                  {"fangan_you.png", pagingArrow(false, kDim)},
                                  {"fangan_you_kedianji.png", pagingArrow(false, kCyan)},
                                  {"peizhi.png", headerStrip()},
                                  {"shared_normal.png", shareDots(kSoft)},
                                  {"shared_hoven.png", shareDots(kHover)},
                                  {"shared_press.png", shareDots(kPress)},
                                  {"rename.png", pencil(kSoft)},
                                  {"rename_pre.png", pencil(kPress)},
                                  {"delete_normal.png", bin(kSoft)},
                                  {"delete_hoven.png", bin(kHover)},
                                  {"delete_press.png", bin(kAlarm)},
                              },
                              entries);
    const Picture toggles[] = {
        {"zhu_zhinengmoshi_normal.png", listToggle(kSoft, false)},
        {"zhu_zhinengmoshi_hoven.png", listToggle(kPress, false)},
        {"zhu_zhinengmoshi_press.png", listToggle(kPress, true)},
    };
    for (const Picture &picture : toggles) {
        ok = addBundlePicture(output, QStringLiteral("pictures/sharecentre"),
                              QString::fromLatin1(picture.name), picture.image, entries)
             && ok;
    }
    return ok;
}
