// The fixed-name pictures of the shared looks (style sheets, widget kit,
// title and bottom bars, dialogs), drawn with QPainter in the program's
// colours: dark teal panels with cyan lines. Sizes are the sizes of the
// widgets that show them, so a border-image shows them unscaled.

#include "resourcegenerator.h"

#include <QColor>
#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

#include <functional>

namespace {

const QColor kPanel(0x09, 0x20, 0x25);
const QColor kDeep(0x0a, 0x30, 0x36);
const QColor kMuted(0x1b, 0x66, 0x73);
const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kBright(0x00, 0xe8, 0xff);
const QColor kSoft(0x68, 0xae, 0xb4);
const QColor kAlarm(0xd9, 0x53, 0x4f);

using Draw = std::function<void(QPainter &)>;


// The tick box and radio indicator: a rounded square, filled and ticked when
// chosen.
QImage indicator(const QColor &border, const QColor &fill, bool ticked)
{
    return renderPicture(16, 15, [&](QPainter &p) {
        p.setPen(roundPen(border, 1.2));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 12), 2, 2);
        if (ticked) {
            p.setPen(roundPen(kPanel, 1.8));
            const QPointF tick[] = {{4.5, 7.8}, {7, 10.2}, {11.5, 5}};
            p.drawPolyline(tick, 3);
        }
    });
}

// The spin box's arrow buttons: a triangle on a small panel.
QImage arrowButton(bool up, const QColor &background, const QColor &arrow)
{
    return renderPicture(15, 10, [&](QPainter &p) {
        p.fillRect(QRect(0, 0, 15, 10), background);
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        const QPolygonF triangle = up ? QPolygonF({{4, 7}, {11, 7}, {7.5, 3}})
                                      : QPolygonF({{4, 3}, {11, 3}, {7.5, 7}});
        p.drawPolygon(triangle);
    });
}

// The combo box's drop-down: a chevron on the box's colour, a dark seam on
// the left.
QImage dropDown(const QColor &background, const QColor &chevron)
{
    return renderPicture(28, 28, [&](QPainter &p) {
        p.fillRect(QRect(0, 0, 28, 28), background);
        p.setPen(roundPen(chevron, 2));
        const QPointF points[] = {{9, 11.5}, {14, 16.5}, {19, 11.5}};
        p.drawPolyline(points, 3);
    });
}

// A navigation tab's background: a bottom line, a glow when hovered, a lit
// bar when it is the current tab.
QImage navigationTab(int state)
{
    return renderPicture(126, 33, [&](QPainter &p) {
        if (state > 0) {
            QLinearGradient glow(0, 0, 0, 33);
            glow.setColorAt(0, QColor(0x14, 0x35, 0x3a, state == 2 ? 230 : 150));
            glow.setColorAt(1, QColor(0x09, 0x20, 0x25, 40));
            p.fillRect(QRect(0, 0, 126, 33), glow);
        }
        p.fillRect(QRect(0, 32, 126, 1), state == 0 ? kLine : QColor(0x18, 0x68, 0x79));
        if (state == 2) {
            p.fillRect(QRect(10, 30, 106, 3), kCyan);
            p.fillRect(QRect(0, 6, 2, 21), kCyan);
        }
    });
}

// The connection pictures of the title bar, 13 x 24.
QImage wiredIcon()
{
    return renderPicture(13, 24, [](QPainter &p) {
        p.setPen(roundPen(kCyan, 1.4));
        p.drawLine(QPointF(4.5, 3), QPointF(4.5, 8));
        p.drawLine(QPointF(8.5, 3), QPointF(8.5, 8));
        p.setBrush(kCyan);
        p.drawRoundedRect(QRectF(2.5, 8, 8, 8), 1.5, 1.5);
        p.drawLine(QPointF(6.5, 16), QPointF(6.5, 23));
    });
}

QImage wirelessIcon()
{
    return renderPicture(13, 24, [](QPainter &p) {
        const QPointF centre(6.5, 17);
        p.setPen(Qt::NoPen);
        p.setBrush(kCyan);
        p.drawEllipse(centre, 1.6, 1.6);
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(kCyan, 1.4));
        for (qreal radius : {3.8, 6.0}) {
            const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
            p.drawArc(box, 45 * 16, 90 * 16);
        }
    });
}

// The loading turn: twelve dots in a ring that fade around it, so each
// quarter step of the overlay shows a visibly different picture.
QImage loadingTurn()
{
    return renderPicture(34, 34, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const qreal angle = qDegreesToRadians(i * 30.0 - 90.0);
            QColor dot = kBright;
            dot.setAlphaF(0.25 + 0.75 * i / 11.0);
            p.setBrush(dot);
            const qreal size = 1.8 + 1.4 * i / 11.0;
            p.drawEllipse(QPointF(17 + 13 * qCos(angle), 17 + 13 * qSin(angle)), size, size);
        }
    });
}

// The macro mark on the mouse picture: an "M" in a rounded square.
QImage macroMark(bool pressed)
{
    return renderPicture(16, 16, [&](QPainter &p) {
        const QColor accent(0x00, 0xd5, 0xf5);
        p.setPen(roundPen(accent, 1.2));
        p.setBrush(pressed ? accent : QColor(0x0a, 0x30, 0x36));
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setPen(roundPen(pressed ? kPanel : accent, 1.5));
        const QPointF m[] = {{4.5, 11.5}, {4.5, 4.5}, {8, 8.5}, {11.5, 4.5}, {11.5, 11.5}};
        p.drawPolyline(m, 5);
    });
}

// The battery of the title bar, 38 x 12: a case with up to five bars, or a
// cross for a reading that failed.
QImage battery(int bars, bool fault)
{
    return renderPicture(38, 12, [&](QPainter &p) {
        const QColor frame(0x10, 0x75, 0x8b);
        p.setPen(roundPen(frame, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, 33, 11), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        p.drawRect(QRectF(34.5, 3.5, 2.5, 5));
        if (fault) {
            p.setPen(roundPen(kAlarm, 1.6));
            p.drawLine(QPointF(13.5, 3), QPointF(20.5, 9));
            p.drawLine(QPointF(20.5, 3), QPointF(13.5, 9));
            return;
        }
        p.setBrush(bars <= 1 ? kAlarm : kCyan);
        for (int i = 0; i < bars; ++i)
            p.drawRect(QRectF(2.5 + i * 6.2, 2.5, 5, 7));
    });
}

// The frame under a page of the button dialog (428 x 8): a line with a notch
// that points at the part of the page that holds the chosen function.
QImage pageFrame(qreal notchCentre)
{
    return renderPicture(428, 8, [&](QPainter &p) {
        p.fillRect(QRectF(0, 7, 428, 1), kSoft);
        p.setPen(Qt::NoPen);
        p.setBrush(kSoft);
        p.drawPolygon(QPolygonF({{notchCentre - 5, 7.5}, {notchCentre + 5, 7.5}, {notchCentre, 2}}));
    });
}

// A tool button of the picture editor, 42 x 42.
void penGlyph(QPainter &p)
{
    p.drawPolygon(QPolygonF({{13, 29}, {26, 16}, {29, 19}, {16, 32}, {12, 33}}));
    p.drawLine(QPointF(24, 18), QPointF(27, 21));
}

void textGlyph(QPainter &p)
{
    p.drawLine(QPointF(13, 12), QPointF(29, 12));
    p.drawLine(QPointF(21, 12), QPointF(21, 30));
    p.drawLine(QPointF(17, 30), QPointF(25, 30));
}

// The logo of the title bar, 74 x 22: three tiles of a hexagon pattern and
// a line that runs out of them.
QImage topLogo()
{
    return renderPicture(74, 22, [](QPainter &p) {
        auto hexagon = [](QPointF centre, qreal radius) {
            QPolygonF shape;
            for (int i = 0; i < 6; ++i) {
                const qreal angle = qDegreesToRadians(60.0 * i + 30.0);
                shape << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
            }
            return shape;
        };
        p.setPen(roundPen(kCyan, 1.4));
        p.setBrush(QColor(0x40, 0xc5, 0xdd, 60));
        p.drawPolygon(hexagon({9, 11}, 7));
        p.drawPolygon(hexagon({21.1, 11}, 7));
        p.setBrush(kCyan);
        p.drawPolygon(hexagon({15.05, 1.5 + 9.5 * 1.0}, 3));
        p.setPen(roundPen(kSoft, 1.4));
        p.drawLine(QPointF(31, 11), QPointF(72, 11));
        p.drawLine(QPointF(31, 6), QPointF(56, 6));
        p.drawLine(QPointF(31, 16), QPointF(64, 16));
    });
}

// The ring behind the colour picker of the lighting page, 130 x 130.
QImage colourWheelRing()
{
    return renderPicture(130, 130, [](QPainter &p) {
        const QPointF centre(65, 65);
        QConicalGradient sweep(centre, 90);
        sweep.setColorAt(0, QColor(0x40, 0xc5, 0xdd, 200));
        sweep.setColorAt(0.5, QColor(0x14, 0x4e, 0x5b, 200));
        sweep.setColorAt(1, QColor(0x40, 0xc5, 0xdd, 200));
        p.setPen(QPen(QBrush(sweep), 3));
        p.setBrush(kPanel);
        p.drawEllipse(centre, 62, 62);
        p.setPen(roundPen(kLine, 1));
        for (int i = 0; i < 36; ++i) {
            const qreal angle = qDegreesToRadians(i * 10.0);
            const QPointF direction(qCos(angle), qSin(angle));
            p.drawLine(centre + direction * 55, centre + direction * (i % 3 == 0 ? 49 : 52));
        }
    });
}

struct Picture
{
    const char *name;
    QImage image;
};

QList<Picture> shellPictures()
{
    const QColor muted(0x1f, 0x4a, 0x52);
    return {
        {"zhu_cpi_xuanzhe_normal.png", indicator(kMuted, kDeep, false)},
        {"zhu_cpi_xuanzhe_press.png", indicator(QColor(0x01, 0xc3, 0xe1), QColor(0x01, 0xc3, 0xe1), true)},
        {"zhu_cpi_xuanzhe_hoven.png", indicator(kCyan, QColor(0x0d, 0x3a, 0x41), false)},
        {"zhu_oled_yy.png", renderPicture(9, 9, [](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kCyan);
             p.drawEllipse(QRectF(0.5, 0.5, 8, 8));
             p.setBrush(QColor(0xe8, 0xfb, 0xff));
             p.drawEllipse(QPointF(4.5, 4.5), 1.6, 1.6);
         })},
        {"led_btn_nr.png", dropDown(QColor(0x14, 0x32, 0x3a), kCyan)},
        {"led_btn_hover.png", dropDown(QColor(0x11, 0x23, 0x27), QColor(0x2a, 0x87, 0x96))},
        {"led_btn_ov.png", dropDown(QColor(0x0a, 0x10, 0x11), kBright)},
        {"cpi_up_nr.png", arrowButton(true, QColor(0x0d, 0x3a, 0x41), kCyan)},
        {"cpi_up_hover.png", arrowButton(true, QColor(0x12, 0x46, 0x4f), QColor(0x6f, 0xe0, 0xf0))},
        {"cpi_up_ov.png", arrowButton(true, QColor(0x0e, 0x55, 0x61), kBright)},
        {"cpi_up_no.png", arrowButton(true, QColor(0x0b, 0x21, 0x26), muted)},
        {"cpi_lower_nr.png", arrowButton(false, QColor(0x0d, 0x3a, 0x41), kCyan)},
        {"cpi_lower_hover.png", arrowButton(false, QColor(0x12, 0x46, 0x4f), QColor(0x6f, 0xe0, 0xf0))},
        {"cpi_lower_ov.png", arrowButton(false, QColor(0x0e, 0x55, 0x61), kBright)},
        {"cpi_lower_no.png", arrowButton(false, QColor(0x0b, 0x21, 0x26), muted)},
        {"zhu_anniu_normal.png", navigationTab(0)},
        {"zhu_anniu_hover.png", navigationTab(1)},
        {"zhu_anniu_press.png", navigationTab(2)},
        {"zhu_wired.png", wiredIcon()},
        {"zhu_wifi.png", wirelessIcon()},
        {"load.png", loadingTurn()},
        {"hong_normal.png", macroMark(false)},
        {"hong_press.png", macroMark(true)},
        {"zhu_dianchizhengc_w.png", battery(5, false)},
        {"zhu_dianchizhengc_f.png", battery(4, false)},
        {"zhu_dianchizhengc_s.png", battery(3, false)},
        {"zhu_dianchizhengc_t.png", battery(2, false)},
        {"zhu_dianchizhengc.png", battery(1, false)},
        {"zhu_dianchiyichang.png", battery(0, true)},
        // The notch points at the label of the page's state: a function
        // (right), a key combination (left), a macro (the whole row).
        {"peizhi_c.png", pageFrame(308)},
        {"peizhi_a.png", pageFrame(93)},
        {"peizhi_b.png", pageFrame(214)},
        {"zhu_oled_bi_normal.png", editorToolButton(false, penGlyph)},
        {"zhu_oled_bi_press.png", editorToolButton(true, penGlyph)},
        {"zhu_oled_bianji_normal.png", editorToolButton(false, textGlyph)},
        {"zhu_oled_bianji_press.png", editorToolButton(true, textGlyph)},
        {"logotop.png", topLogo()},
        {"deng_yansewaiquan.png", colourWheelRing()},
    };
}

} // namespace

QImage editorToolButton(bool pressed, const std::function<void(QPainter &)> &glyph)
{
    return renderPicture(42, 42, [&](QPainter &p) {
        p.setPen(roundPen(pressed ? kCyan : kLine, 1));
        p.setBrush(pressed ? QColor(0x0e, 0x55, 0x61) : QColor(0x0d, 0x2f, 0x35));
        p.drawRoundedRect(QRectF(0.5, 0.5, 41, 41), 4, 4);
        p.setPen(roundPen(pressed ? kBright : kSoft, 2));
        p.setBrush(Qt::NoBrush);
        glyph(p);
    });
}

bool generateShellPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    bool ok = true;
    for (const Picture &picture : shellPictures()) {
        ok = addBundlePicture(output, QStringLiteral("pictures/shell"),
                              QString::fromLatin1(picture.name), picture.image, entries)
             && ok;
    }
    return ok;
}
