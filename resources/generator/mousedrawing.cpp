/*
 * Draws the stylized mouse picture for a model. mouseGeometry turns a MouseShape and the drawing
 * options into paths: the body outline, one path per button number with an anchor point on it, the
 * wheel, an optional screen rectangle and a hexagon logo. drawMouse paints those paths in layers
 * (shadow, body, accents, buttons, wheel, screen, logo) and then draws leader lines from each
 * placement's marker to its button's anchor. mousePicture runs drawMouse on a transparent image of
 * the requested size.
 */
#include "mousedrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>

namespace {

const QColor kBodyTop(0x12, 0x33, 0x3a);
const QColor kBodyTail(0x07, 0x17, 0x1b);
const QColor kRim(0x2f, 0x96, 0xa6);
const QColor kSeam(0x03, 0x0c, 0x0e);
const QColor kPart(0x0c, 0x27, 0x2d);
const QColor kPartLine(0x1f, 0x6c, 0x78);
const QColor kLeader(0x2a, 0x88, 0x96, 210);
const QColor kLit(0x00, 0xd5, 0xf5);
const QColor kLitEdge(0xbf, 0xf8, 0xff);
const QColor kScreenGlass(0x02, 0x08, 0x0a);

// Buttons on the flanks of the body.
bool isSideButton(int button)
{
    // Side buttons come in two groups of four: 4–7 and 12–15.
    return (button >= 4 && button <= 7) || (button >= 12 && button <= 15);
}

// Where the flank crosses the height y: the leftmost or rightmost crossing.
qreal flankX(const QPolygonF &outline, qreal y, bool leftFlank)
{
    // If no edge crosses y, the result stays at ±1e9.
    qreal found = leftFlank ? 1e9 : -1e9;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline.at(i);
        const QPointF b = outline.at((i + 1) % outline.size());
        // An edge is skipped when both ends lie on the same side of y (the product is positive) or
        // when it is horizontal, which would divide by zero below. For example, the edge
        // (10,0)–(20,100) at y=50 interpolates to x=15.
        if ((a.y() - y) * (b.y() - y) > 0 || qFuzzyCompare(a.y(), b.y()))
            continue;
        const qreal x = a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
        found = leftFlank ? std::min(found, x) : std::max(found, x);
    }
    return found;
}

QPainterPath bodyOutline(const MouseShape &s, qreal cx, qreal top)
{
    const qreal L = s.length;
    const qreal w = s.halfWidth;
    const qreal fw = s.frontHalfWidth;
    // Only the left flank is widened by the thumb rest, so the outline is asymmetric.
    const qreal wl = w + s.thumbRest; // the left flank with the thumb rest
    // Starts at the top centre, runs clockwise down the right flank to the tail at top+L, then
    // back up the left flank. The front is fw wide down to 0.16L and the body reaches its widest
    // at 0.62L.
    QPainterPath path(QPointF(cx, top));
    path.cubicTo(QPointF(cx + 0.55 * fw, top), QPointF(cx + fw, top + 0.05 * L),
                 QPointF(cx + fw, top + 0.16 * L));
    path.cubicTo(QPointF(cx + fw, top + 0.30 * L), QPointF(cx + w, top + 0.42 * L),
                 QPointF(cx + w, top + 0.62 * L));
    path.cubicTo(QPointF(cx + w, top + 0.86 * L), QPointF(cx + 0.6 * w, top + L),
                 QPointF(cx, top + L));
    path.cubicTo(QPointF(cx - 0.6 * w, top + L), QPointF(cx - wl, top + 0.86 * L),
                 QPointF(cx - wl, top + 0.62 * L));
    path.cubicTo(QPointF(cx - wl, top + 0.42 * L), QPointF(cx - fw, top + 0.30 * L),
                 QPointF(cx - fw, top + 0.16 * L));
    path.cubicTo(QPointF(cx - fw, top + 0.05 * L), QPointF(cx - 0.55 * fw, top),
                 QPointF(cx, top));
    path.closeSubpath();
    return path;
}

// A pill that hugs the flank between the heights y0 and y1.
QPainterPath flankPill(const QPolygonF &outline, qreal y0, qreal y1, bool leftFlank,
                       QPointF &anchor)
{
    QPainterPath centre;
    // Nine samples along the flank (i = 0..8), each moved 4 px inward from the outline.
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        const qreal y = y0 + (y1 - y0) * i / steps;
        const qreal x = flankX(outline, y, leftFlank) + (leftFlank ? 4 : -4);
        if (i == 0)
            centre.moveTo(x, y);
        else
            centre.lineTo(x, y);
    }
    const qreal middle = (y0 + y1) / 2;
    anchor = QPointF(flankX(outline, middle, leftFlank) + (leftFlank ? 4 : -4), middle);
    QPainterPathStroker stroker;
    stroker.setWidth(9);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre).simplified();
}

QPolygonF hexagon(QPointF centre, qreal radius)
{
    QPolygonF shape;
    for (int i = 0; i < 6; ++i) {
        // Vertices sit at 30° + 60°·k, which puts one vertex straight above the centre and one
        // straight below.
        const qreal angle = qDegreesToRadians(60.0 * i + 30.0);
        shape << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return shape;
}

void addSideButtons(MouseGeometry &g, const MouseShape &s, const MouseDrawingOptions &o,
                    qreal cx, qreal top)
{
    // The flank crossings are taken from the body's flattened polygon rather than from its curves.
    const QPolygonF outline = g.body.toFillPolygon();
    for (bool leftFlank : {true, false}) {
        QList<ButtonPlacement> side;
        for (const ButtonPlacement &p : o.placements) {
            // A side button goes to the flank on the same side of the centre as its marker.
            if (isSideButton(p.button) && (p.marker.x() < cx) == leftFlank)
                side << p;
        }
        // Pills are handed out top to bottom in the order of the markers' heights, so pill order
        // on a flank follows marker order.
        std::sort(side.begin(), side.end(), [](const ButtonPlacement &a, const ButtonPlacement &b) {
            return a.marker.y() < b.marker.y();
        });
        if (side.isEmpty())
            continue;
        // The side buttons share the band from 0.34L to 0.74L in equal slots. Each pill is 10 px
        // shorter than its slot, at most 62 px, and centred in the slot. For L=400 with two
        // buttons: slot = 160/2 = 80, pill = min(70, 62) = 62, so the pills span first+9..first+71
        // and first+89..first+151.
        const qreal first = top + 0.34 * s.length;
        const qreal last = top + 0.74 * s.length;
        const qreal slot = (last - first) / side.size();
        const qreal pill = std::min(slot - 10, 62.0);
        for (int i = 0; i < side.size(); ++i) {
            const qreal y0 = first + slot * i + (slot - pill) / 2;
            QPointF anchor;
            g.buttons.insert(side.at(i).button, flankPill(outline, y0, y0 + pill, leftFlank, anchor));
            g.anchors.insert(side.at(i).button, anchor);
        }
    }
}

void drawAccents(QPainter &p, const MouseShape &s, const MouseGeometry &g, qreal cx, qreal top)
{
    const qreal L = s.length;
    // save/restore keeps the body clip and the accent pens from reaching later drawing.
    p.save();
    p.setClipPath(g.body);
    p.setPen(QPen(QColor(0x2f, 0x96, 0xa6, 90), 1.4));
    // Bit 1 of accentStyle draws two curved stripes down the flanks. The left stripe's inset
    // includes the thumb rest so it follows the wider flank.
    if (s.accentStyle & 1) {
        for (int sign : {-1, 1}) {
            const qreal inset = sign < 0 ? s.halfWidth + s.thumbRest - 14 : s.halfWidth - 14;
            QPainterPath stripe(QPointF(cx + sign * (s.frontHalfWidth - 10), top + 0.46 * L));
            stripe.cubicTo(QPointF(cx + sign * inset, top + 0.58 * L),
                           QPointF(cx + sign * inset, top + 0.78 * L),
                           QPointF(cx + sign * 0.45 * s.halfWidth, top + 0.93 * L));
            p.drawPath(stripe);
        }
    }
    // Bit 2 draws two short slanted lines that start just below the button depth beside the centre
    // channel.
    if (s.accentStyle & 2) {
        p.setPen(QPen(QColor(0x40, 0xc5, 0xdd, 120), 2));
        for (int sign : {-1, 1}) {
            p.drawLine(QPointF(cx + sign * (s.channelWidth / 2 + 6), top + (s.buttonDepth + 0.04) * L),
                       QPointF(cx + sign * (s.frontHalfWidth + 6), top + (s.buttonDepth + 0.16) * L));
        }
    }
    p.restore();
}

void drawPart(QPainter &p, const QPainterPath &part, bool lit)
{
    if (lit) {
        p.setPen(QPen(kLitEdge, 1.6));
        QColor fill = kLit;
        fill.setAlpha(190);
        p.setBrush(fill);
    } else {
        p.setPen(QPen(kPartLine, 1.2));
        p.setBrush(kPart);
    }
    p.drawPath(part);
}

void drawLeader(QPainter &p, const ButtonPlacement &placement, QPointF anchor, qreal cx, bool lit)
{
    // marker is the top-left corner of the marker button, so the centre is half a marker size
    // further in.
    const QPointF centre(placement.marker.x() + kButtonMarkerSize / 2.0,
                         placement.marker.y() + kButtonMarkerSize / 2.0);
    const bool fromLeft = centre.x() < cx;
    // The horizontal run reaches x=198 (left) or x=402 (right), or 12 px before the anchor if that
    // lies further out. The last leg then turns to the anchor.
    const qreal elbow = fromLeft ? std::min(anchor.x() - 12, 198.0) : std::max(anchor.x() + 12, 402.0);
    // The line starts 7 px from the marker centre on the side facing the body.
    QPainterPath leader(QPointF(centre.x() + (fromLeft ? 7 : -7), centre.y()));
    leader.lineTo(elbow, centre.y());
    leader.lineTo(anchor);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(lit ? kLit : kLeader, lit ? 1.6 : 1.0));
    p.drawPath(leader);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? kLit : kLeader);
    p.drawEllipse(anchor, 2.4, 2.4);
    // The marker: a ring the size of the marker button.
    if (lit) {
        QColor glow = kLit;
        glow.setAlpha(70);
        p.setBrush(glow);
        p.drawEllipse(centre, 8.5, 8.5);
    }
    p.setPen(QPen(lit ? kLitEdge : kLeader, 1.6));
    p.setBrush(lit ? kLit : QColor(0x0a, 0x26, 0x2b));
    p.drawEllipse(centre, 5.2, 5.2);
}

} // namespace

MouseGeometry mouseGeometry(const MouseShape &s, const MouseDrawingOptions &o, qreal cx, qreal top)
{
    MouseGeometry g;
    const qreal L = s.length;
    g.body = bodyOutline(s, cx, top);

    // depth is where the main buttons end, buttonDepth·L below the top.
    const qreal depth = top + s.buttonDepth * L;
    const qreal half = s.channelWidth / 2;
    // The rectangles reach past the widest flank, thumb rest included, plus 20 px. Intersecting
    // them with the body therefore gives each main button the whole body width on its side of the
    // channel.
    const qreal reach = s.halfWidth + s.thumbRest + 20;
    QPainterPath leftArea;
    // The rectangles start 5 px above the top so the intersection keeps the body's top edge.
    leftArea.addRect(QRectF(cx - reach, top - 5, reach - half, depth - top + 5));
    QPainterPath rightArea;
    rightArea.addRect(QRectF(cx + half, top - 5, reach - half, depth - top + 5));
    g.buttons.insert(1, g.body.intersected(leftArea).simplified());
    g.buttons.insert(3, g.body.intersected(rightArea).simplified());
    g.anchors.insert(1, QPointF(cx - s.frontHalfWidth * 0.55, top + 0.19 * L));
    g.anchors.insert(3, QPointF(cx + s.frontHalfWidth * 0.55, top + 0.19 * L));

    const QRectF wheel(cx - 10, top + 0.085 * L, 20, 0.15 * L);
    g.wheel.addRoundedRect(wheel, 9, 9);
    QPainterPath upper;
    // The halves come from two rectangles 1 px outside the wheel's sides. The upper one ends 1 px
    // above the wheel's centre and the lower one starts 1 px below it, leaving a 2 px gap between
    // buttons 8 and 9. Button 2 is the whole wheel.
    upper.addRect(QRectF(wheel.left() - 1, wheel.top() - 1, wheel.width() + 2, wheel.height() / 2));
    QPainterPath lower;
    lower.addRect(QRectF(wheel.left() - 1, wheel.center().y() + 1, wheel.width() + 2, wheel.height() / 2));
    g.buttons.insert(2, g.wheel);
    g.buttons.insert(8, g.wheel.intersected(upper).simplified());
    g.buttons.insert(9, g.wheel.intersected(lower).simplified());
    g.anchors.insert(2, wheel.center());
    g.anchors.insert(8, QPointF(cx, wheel.top() + wheel.height() * 0.2));
    g.anchors.insert(9, QPointF(cx, wheel.bottom() - wheel.height() * 0.2));

    // The two CPI buttons are 10 px narrower than the channel and stack below the wheel, which
    // ends at 0.235L: one spans 0.265–0.31L, the other 0.32–0.365L.
    const qreal dpiWidth = s.channelWidth - 10;
    QPainterPath dpiUp;
    dpiUp.addRoundedRect(QRectF(cx - dpiWidth / 2, top + 0.265 * L, dpiWidth, 0.045 * L), 4, 4);
    QPainterPath dpiDown;
    dpiDown.addRoundedRect(QRectF(cx - dpiWidth / 2, top + 0.32 * L, dpiWidth, 0.045 * L), 4, 4);
    g.buttons.insert(10, dpiUp);
    g.buttons.insert(11, dpiDown);
    g.anchors.insert(10, dpiUp.boundingRect().center());
    g.anchors.insert(11, dpiDown.boundingRect().center());

    addSideButtons(g, s, o, cx, top);

    // The screen keeps the size given in the options and is centred on the middle line at 0.56L.
    if (!o.screen.isEmpty()) {
        g.screen = QRectF(QPointF(cx - o.screen.width() / 2, top + 0.56 * L - o.screen.height() / 2),
                          o.screen);
    }
    g.logo.addPolygon(hexagon(QPointF(cx, top + 0.84 * L), 13));
    g.logo.closeSubpath();
    return g;
}

void drawMouse(QPainter &p, const MouseShape &s, const MouseDrawingOptions &o)
{
    // The mouse is centred on kMousePictureWidth, not on the image size passed to mousePicture;
    // the top margin is 52 px.
    const qreal cx = kMousePictureWidth / 2.0;
    const qreal top = 52;
    const MouseGeometry g = mouseGeometry(s, o, cx, top);
    p.setRenderHint(QPainter::Antialiasing);

    // Shadow, body and its sheen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is the body offset by (5, 8) in translucent black.
    p.drawPath(g.body.translated(5, 8));
    QLinearGradient fill(0, top, 0, top + s.length);
    fill.setColorAt(0, kBodyTop);
    fill.setColorAt(1, kBodyTail);
    p.setBrush(fill);
    p.setPen(QPen(kRim, 1.8));
    p.drawPath(g.body);
    QRadialGradient sheen(QPointF(cx - 20, top + 0.5 * s.length), s.halfWidth * 1.1);
    sheen.setColorAt(0, QColor(0x40, 0xc5, 0xdd, 28));
    sheen.setColorAt(1, QColor(0x40, 0xc5, 0xdd, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPath(g.body);
    drawAccents(p, s, g, cx, top);

    QList<int> present;
    for (const ButtonPlacement &placement : o.placements)
        present << placement.button;

    // Main buttons and the seam between them.
    for (int button : {1, 3})
        drawPart(p, g.buttons.value(button), o.highlighted == button);
    p.setPen(QPen(kSeam, 3));
    // The seam runs down the centre from just below the top to the end of the main buttons.
    p.drawLine(QPointF(cx, top + 0.005 * s.length), QPointF(cx, top + s.buttonDepth * s.length));

    // Wheel with its light zone, and the halves when they are lit.
    QColor wheelFill = o.wheelLight.isValid() ? o.wheelLight : QColor(0x1a, 0x4a, 0x53);
    p.setPen(QPen(kPartLine, 1.2));
    p.setBrush(wheelFill);
    p.drawPath(g.wheel);
    p.setPen(QPen(QColor(0x05, 0x14, 0x17, 160), 1));
    const QRectF wheelBox = g.wheel.boundingRect();
    // Ridges are drawn every 5 px across the wheel, 4 px in from its sides.
    for (qreal y = wheelBox.top() + 5; y < wheelBox.bottom() - 3; y += 5)
        p.drawLine(QPointF(wheelBox.left() + 4, y), QPointF(wheelBox.right() - 4, y));
    // The wheel and its halves get an outline only when highlighted; otherwise the wheel drawn
    // above stands for them.
    for (int button : {2, 8, 9}) {
        if (o.highlighted == button)
            drawPart(p, g.buttons.value(button), true);
    }

    for (auto it = g.buttons.constBegin(); it != g.buttons.constEnd(); ++it) {
        const int button = it.key();
        // Buttons already drawn above are skipped here.
        if (button == 1 || button == 3 || button == 2 || button == 8 || button == 9)
            continue;
        // CPI and side buttons only where the model has them.
        if (!present.contains(button))
            continue;
        drawPart(p, it.value(), o.highlighted == button);
    }

    if (!g.screen.isEmpty()) {
        p.setPen(QPen(kPartLine, 1.4));
        p.setBrush(kScreenGlass);
        p.drawRoundedRect(g.screen.adjusted(-4, -4, 4, 4), 4, 4);
        p.setPen(QPen(QColor(0x40, 0xc5, 0xdd, 150), 1));
        p.setBrush(Qt::NoBrush);
        // Inside the glass, inset by 6 px, three line segments run from the bottom-left corner to
        // the top-right corner.
        const QRectF inner = g.screen.adjusted(6, 6, -6, -6);
        p.drawLine(inner.bottomLeft(), QPointF(inner.left() + inner.width() * 0.3, inner.top() + inner.height() * 0.4));
        p.drawLine(QPointF(inner.left() + inner.width() * 0.3, inner.top() + inner.height() * 0.4),
                   QPointF(inner.left() + inner.width() * 0.55, inner.bottom() - inner.height() * 0.25));
        p.drawLine(QPointF(inner.left() + inner.width() * 0.55, inner.bottom() - inner.height() * 0.25),
                   inner.topRight());
    }

    QColor logoFill = o.logoLight.isValid() ? o.logoLight : QColor(0x14, 0x4e, 0x5b);
    p.setPen(QPen(kRim, 1.4));
    p.setBrush(logoFill);
    p.drawPath(g.logo);

    if (!o.markers)
        return;
    // Leaders are drawn in two passes so the highlighted one is painted last, on top of the rest.
    for (const ButtonPlacement &placement : o.placements) {
        if (placement.button != o.highlighted)
            drawLeader(p, placement, g.anchors.value(placement.button), cx, false);
    }
    for (const ButtonPlacement &placement : o.placements) {
        if (placement.button == o.highlighted)
            drawLeader(p, placement, g.anchors.value(placement.button), cx, true);
    }
}

QImage mousePicture(const MouseShape &shape, const MouseDrawingOptions &options, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so only the painted mouse shows. Ending the painter
    // finishes drawing before the image is returned.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawMouse(painter, shape, options);
    painter.end();
    return image;
}
