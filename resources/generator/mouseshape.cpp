#include "mouseshape.h"

#include "vocabulary/modelpredicates.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

namespace {

const QColor kShell(0x0e, 0x2b, 0x31);
const QColor kShellLight(0x17, 0x44, 0x4c);
const QColor kEdge(0x2b, 0x7d, 0x8a);
const QColor kSeam(0x05, 0x12, 0x15);
const QColor kLit(0x00, 0xe8, 0xff);
const QColor kDim(0x1f, 0x5f, 0x69);

// The outline and features of a family, in a unit box (x and y 0 to 1).
struct Shape
{
    double front;     // width at the front shoulders
    double waist;     // width at the waist
    double rear;      // width at the widest point of the palm rest
    double thumbRest; // extra width on the left for the thumb (right-handed models)
    int sideButtons;  // buttons on the left side
    bool screen;      // a small screen on the back
    double wheelY;    // centre of the wheel
    double logoY;     // centre of the logo
};

Shape shapeOf(int mouseType)
{
    const bool screen = isKR610KR740OrKR740Q(mouseType);
    if (mouseType == 7 || mouseType == 8) // the two oldest models: wide, flat
        return {0.80, 0.78, 1.00, 0.0, 2, screen, 0.17, 0.74};
    if (isK516Line(mouseType))
        return {0.74, 0.82, 0.98, 0.0, 2, screen, 0.16, 0.72};
    if (isKR610Line(mouseType))
        return {0.70, 0.80, 0.90, 0.10, isKR420Family(mouseType) ? 2 : 3, screen, 0.17, 0.76};
    if (isKR160Family(mouseType))
        return {0.72, 0.76, 0.92, 0.0, 2, screen, 0.18, 0.75};
    return {0.68, 0.74, 0.94, 0.04, 2, screen, 0.16, 0.78};
}

QPointF at(const QRectF &box, double x, double y)
{
    return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
}

QPainterPath outline(const QRectF &box, const Shape &s)
{
    const double right = 0.5 + s.rear / 2;
    const double left = 0.5 - s.rear / 2 - s.thumbRest;
    const double scale = 1.0 / (s.rear + s.thumbRest);
    auto p = [&](double x, double y) {
        // Squeezed so that the widest point (with the thumb rest) fills the box.
        return at(box, 0.5 + (x - 0.5 - (right + left - 1) / 2) * scale, y);
    };
    QPainterPath path;
    path.moveTo(p(0.5, 0.0));
    path.cubicTo(p(0.5 + s.front * 0.35, 0.0), p(0.5 + s.front / 2, 0.06), p(0.5 + s.front / 2, 0.20));
    path.cubicTo(p(0.5 + s.front / 2, 0.34), p(0.5 + s.waist / 2, 0.40), p(0.5 + s.waist / 2, 0.50));
    path.cubicTo(p(0.5 + s.waist / 2, 0.60), p(right, 0.66), p(right, 0.78));
    path.cubicTo(p(right, 0.93), p(0.5 + s.rear * 0.25, 1.0), p(0.5, 1.0));
    path.cubicTo(p(0.5 - s.rear * 0.25, 1.0), p(left, 0.93), p(left, 0.76));
    path.cubicTo(p(left, 0.62), p(0.5 - s.waist / 2 - s.thumbRest, 0.58),
                 p(0.5 - s.waist / 2, 0.48));
    path.cubicTo(p(0.5 - s.waist / 2, 0.40), p(0.5 - s.front / 2, 0.34), p(0.5 - s.front / 2, 0.20));
    path.cubicTo(p(0.5 - s.front / 2, 0.06), p(0.5 - s.front * 0.35, 0.0), p(0.5, 0.0));
    path.closeSubpath();
    return path;
}

// The horizontal position of the body's middle line in the box.
double middleX(const QRectF &box, const Shape &s)
{
    const double right = 0.5 + s.rear / 2;
    const double left = 0.5 - s.rear / 2 - s.thumbRest;
    const double scale = 1.0 / (s.rear + s.thumbRest);
    return box.left() + (0.5 - (right + left - 1) / 2 * scale) * box.width();
}

void drawGlow(QPainter &p, const QPointF &centre, double radius)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(0x00, 0xe8, 0xff, 150));
    glow.setColorAt(0.5, QColor(0x00, 0xe8, 0xff, 50));
    glow.setColorAt(1, QColor(0x00, 0xe8, 0xff, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

QPolygonF hexagon(const QPointF &centre, double radius)
{
    QPolygonF shape;
    for (int i = 0; i < 6; ++i) {
        const double angle = qDegreesToRadians(60.0 * i + 30.0);
        shape << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return shape;
}

} // namespace

QPointF wheelCentre(const QRectF &box, int mouseType)
{
    const Shape s = shapeOf(mouseType);
    return QPointF(middleX(box, s), box.top() + s.wheelY * box.height());
}

QPointF logoCentre(const QRectF &box, int mouseType)
{
    const Shape s = shapeOf(mouseType);
    return QPointF(middleX(box, s), box.top() + s.logoY * box.height());
}

void drawMouseTopView(QPainter &p, const QRectF &box, int mouseType, LitZone lit)
{
    const Shape s = shapeOf(mouseType);
    const QPainterPath body = outline(box, s);
    const double mid = middleX(box, s);
    const double unit = box.width();

    QLinearGradient shell(box.topLeft(), box.bottomRight());
    shell.setColorAt(0, kShellLight);
    shell.setColorAt(1, kShell);
    p.setPen(QPen(kEdge, qMax(1.0, unit / 120)));
    p.setBrush(shell);
    p.drawPath(body);

    // The two main buttons: a seam down the middle and one across.
    p.save();
    p.setClipPath(body);
    p.setPen(QPen(kSeam, qMax(1.0, unit / 90)));
    const double buttonsEnd = box.top() + 0.38 * box.height();
    p.drawLine(QPointF(mid, box.top()), QPointF(mid, buttonsEnd));
    QPainterPath across;
    across.moveTo(box.left(), buttonsEnd + 0.03 * box.height());
    across.quadTo(QPointF(mid, buttonsEnd - 0.03 * box.height()),
                  QPointF(box.right(), buttonsEnd + 0.03 * box.height()));
    p.setBrush(Qt::NoBrush);
    p.drawPath(across);
    p.restore();

    // Side buttons on the left edge.
    p.setPen(QPen(kEdge, qMax(1.0, unit / 160)));
    p.setBrush(kShellLight);
    // Along the left edge at the waist, just inside the outline.
    const double sideX = mid - s.waist / 2 / (s.rear + s.thumbRest) * unit + unit * 0.03;
    for (int i = 0; i < s.sideButtons; ++i) {
        const QRectF button(sideX, box.top() + (0.40 + 0.085 * i) * box.height(), unit * 0.06,
                            box.height() * 0.07);
        p.drawRoundedRect(button, unit * 0.02, unit * 0.02);
    }

    if (s.screen) {
        const QRectF screen(mid - unit * 0.16, box.top() + 0.50 * box.height(), unit * 0.32,
                            box.height() * 0.09);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(QColor(0x02, 0x0a, 0x0c));
        p.drawRoundedRect(screen, 3, 3);
        p.setPen(QPen(QColor(0x40, 0xc5, 0xdd, 150), 1));
        p.drawLine(screen.topLeft() + QPointF(6, screen.height() / 2),
                   screen.topRight() + QPointF(-6, screen.height() / 2));
    }

    // The wheel: a ribbed roller between the buttons.
    const QPointF wheel = wheelCentre(box, mouseType);
    const QRectF roller(wheel.x() - unit * 0.05, wheel.y() - box.height() * 0.07, unit * 0.10,
                        box.height() * 0.14);
    if (lit == LitZone::Wheel)
        drawGlow(p, wheel, unit * 0.22);
    p.setPen(QPen(lit == LitZone::Wheel ? kLit : kDim, qMax(1.0, unit / 110)));
    p.setBrush(lit == LitZone::Wheel ? QColor(0x0a, 0x5a, 0x66) : kSeam);
    p.drawRoundedRect(roller, unit * 0.04, unit * 0.04);
    for (int rib = 1; rib < 6; ++rib) {
        const double y = roller.top() + roller.height() * rib / 6;
        p.drawLine(QPointF(roller.left() + 2, y), QPointF(roller.right() - 2, y));
    }

    // The logo: a lit emblem on the palm rest.
    const QPointF logo = logoCentre(box, mouseType);
    const double logoRadius = unit * 0.09;
    if (lit == LitZone::Logo)
        drawGlow(p, logo, unit * 0.30);
    p.setPen(QPen(lit == LitZone::Logo ? kLit : kDim, qMax(1.0, unit / 100)));
    p.setBrush(lit == LitZone::Logo ? QColor(0x00, 0xe8, 0xff, 90) : Qt::NoBrush);
    p.drawPolygon(hexagon(logo, logoRadius));
    p.setBrush(lit == LitZone::Logo ? kLit : kDim);
    p.drawPolygon(hexagon(logo, logoRadius * 0.4));
}
