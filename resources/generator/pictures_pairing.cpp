// The pictures of the pairing page: the frame of the page and the five step
// cards (plug the receiver in, switch the mouse off, press the pair button;
// switch the mouse on, press the three buttons together). Each card is
// 200 x 290; its caption is laid over the lower part (y 239 to 270), so the
// drawings stay above it.

#include "mouseshape.h"
#include "pictures_pages.h"

#include "vocabulary/mousetype.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace {

const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kBright(0x00, 0xe8, 0xff);
const QColor kSoft(0x68, 0xae, 0xb4);
const QColor kShell(0x12, 0x36, 0x3d);
const QColor kOff(0xd9, 0x53, 0x4f);
const QColor kOn(0x43, 0xd8, 0x6a);

// The card behind every step: a dim rounded panel with a lit top edge.
void drawCard(QPainter &p)
{
    QLinearGradient fill(0, 0, 0, 290);
    fill.setColorAt(0, QColor(0x0d, 0x2c, 0x33, 220));
    fill.setColorAt(1, QColor(0x07, 0x18, 0x1c, 220));
    p.setPen(roundPen(kLine, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 199, 289), 6, 6);
    p.setPen(roundPen(kCyan, 2));
    p.drawLine(QPointF(70, 1), QPointF(130, 1));
    p.setPen(roundPen(kLine, 1));
    p.drawLine(QPointF(24, 232), QPointF(176, 232));
}

void drawArrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &colour)
{
    p.setPen(roundPen(colour, 3));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    const QPolygonF head(QVector<QPointF>{to + d * 4, to - d * 9 + n * 7, to - d * 9 - n * 7});
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// Step 1: a laptop seen from the front with a port on its side and the
// receiver going into it.
QImage plugReceiver()
{
    return renderPicture(200, 290, [](QPainter &p) {
        drawCard(p);
        p.setPen(roundPen(kSoft, 2));
        p.setBrush(QColor(0x06, 0x16, 0x1a));
        p.drawRoundedRect(QRectF(30, 48, 110, 76), 4, 4); // screen
        p.setBrush(kShell);
        QPainterPath base;
        base.moveTo(20, 130);
        base.lineTo(150, 130);
        base.lineTo(160, 146);
        base.lineTo(10, 146);
        base.closeSubpath();
        p.drawPath(base);
        p.setPen(roundPen(kCyan, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(146, 134, 8, 6)); // the port
        // The receiver: a small plug with its body, on its way to the port.
        p.setPen(roundPen(kBright, 1.5));
        p.setBrush(QColor(0x0a, 0x5a, 0x66));
        p.drawRoundedRect(QRectF(168, 180, 18, 30), 3, 3);
        p.drawRect(QRectF(172, 170, 10, 10));
        drawArrow(p, QPointF(177, 164), QPointF(157, 146), kBright);
    });
}

// The underside of a mouse with its power switch on or off.
QImage powerSwitch(bool on)
{
    return renderPicture(200, 290, [on](QPainter &p) {
        drawCard(p);
        const QRectF body(52, 26, 96, 190);
        p.setPen(roundPen(kSoft, 2));
        p.setBrush(kShell);
        p.drawRoundedRect(body, 46, 46);
        p.setPen(roundPen(kLine, 1.5));
        p.setBrush(QColor(0x06, 0x16, 0x1a));
        p.drawEllipse(QPointF(100, 150), 9, 9); // the sensor
        for (double y : {40.0, 196.0}) // glide pads
            p.drawRoundedRect(QRectF(80, y, 40, 8), 4, 4);
        // The switch: a slot with its knob at the left (off) or right (on).
        const QRectF slot(76, 88, 48, 18);
        p.setPen(roundPen(kCyan, 1.5));
        p.setBrush(QColor(0x04, 0x10, 0x13));
        p.drawRoundedRect(slot, 9, 9);
        const QColor state = on ? kOn : kOff;
        p.setPen(Qt::NoPen);
        p.setBrush(state);
        p.drawEllipse(QPointF(on ? 115 : 85, 97), 7, 7);
        QRadialGradient glow(QPointF(on ? 115 : 85, 97), 22);
        glow.setColorAt(0, QColor(state.red(), state.green(), state.blue(), 90));
        glow.setColorAt(1, QColor(state.red(), state.green(), state.blue(), 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(on ? 115 : 85, 97), 22, 22);
        drawArrow(p, QPointF(on ? 70 : 130, 70), QPointF(on ? 104 : 96, 70), state);
    });
}

// Step 3: the pair button (its caption is laid over the button at 45, 114,
// 111 x 41) with a pointer pressing it.
QImage pressPairButton()
{
    return renderPicture(200, 290, [](QPainter &p) {
        drawCard(p);
        QRadialGradient glow(QPointF(100, 134), 80);
        glow.setColorAt(0, QColor(0x00, 0xa2, 0xba, 110));
        glow.setColorAt(1, QColor(0x00, 0xa2, 0xba, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(100, 134), 80, 80);
        p.setPen(roundPen(kBright, 1.5));
        p.setBrush(QColor(0x0a, 0x3a, 0x42));
        p.drawRoundedRect(QRectF(45, 114, 111, 41), 6, 6);
        // A pointer arrow coming from below right.
        const QPolygonF pointer(QVector<QPointF>{{128, 148}, {128, 184}, {137, 176}, {144, 192},
                                                 {150, 189}, {143, 173}, {155, 173}});
        p.setPen(roundPen(QColor(0x04, 0x10, 0x13), 1.5));
        p.setBrush(QColor(0xe4, 0xf2, 0xf3));
        p.drawPolygon(pointer);
    });
}

// Step 5: the mouse from above with its left, middle and right buttons
// pressed at once.
QImage pressThreeButtons()
{
    return renderPicture(200, 290, [](QPainter &p) {
        drawCard(p);
        const QRectF box(54, 40, 92, 176);
        drawMouseTopView(p, box, KR740, LitZone::Wheel);
        const QPointF wheel = wheelCentre(box, KR740);
        for (double dx : {-30.0, 0.0, 30.0}) {
            const QPointF target(wheel.x() + dx, wheel.y() + (dx == 0.0 ? -14 : 0));
            drawArrow(p, target + QPointF(dx * 0.5, -28), target + QPointF(0, -6), kBright);
        }
    });
}

// The frame of the page, 1097 x 513: a wide dim panel with lit corners.
QImage pageFrame()
{
    return renderPicture(1097, 513, [](QPainter &p) {
        QPainterPath shape;
        shape.moveTo(22, 0.5);
        shape.lineTo(1096.5, 0.5);
        shape.lineTo(1096.5, 491);
        shape.lineTo(1075, 512.5);
        shape.lineTo(0.5, 512.5);
        shape.lineTo(0.5, 22);
        shape.closeSubpath();
        QLinearGradient fill(0, 0, 0, 513);
        fill.setColorAt(0, QColor(0x0b, 0x26, 0x2c, 230));
        fill.setColorAt(1, QColor(0x06, 0x16, 0x1a, 230));
        p.setPen(roundPen(kLine, 1));
        p.setBrush(fill);
        p.drawPath(shape);
        p.setPen(roundPen(kCyan, 2));
        p.drawLine(QPointF(1, 22), QPointF(22, 1));
        p.drawLine(QPointF(22, 1), QPointF(140, 1));
        p.drawLine(QPointF(1075, 512), QPointF(1096, 491));
        p.drawLine(QPointF(957, 512), QPointF(1075, 512));
    });
}

} // namespace

bool generatePairingPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    const QString folder = QStringLiteral("pictures/pairing");
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {
        {"peiduibeijingkuang.png", pageFrame()},
        {"peidui_yi.png", plugReceiver()},
        {"peidui_er.png", powerSwitch(false)},
        {"peidui_san.png", pressPairButton()},
        {"peidui_si.png", powerSwitch(true)},
        {"peidui_wu.png", pressThreeButtons()},
    };
    bool ok = true;
    for (const auto &picture : pictures)
        ok = addBundlePicture(output, folder, QLatin1String(picture.name), picture.image, entries)
             && ok;
    return ok;
}
