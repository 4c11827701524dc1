/*
 * Draws the circular colour picker and turns left-button presses and drags into colours. ColorRing
 * supplies the ring sizes, the angle and hue conversions and the shade formula, and this widget
 * keeps the current colour, hue, marker angles and drag mode. A press chooses which ring a drag
 * follows and later moves use only the pointer's angle. Painting stacks a cached hue-ring image, a
 * shade ring rebuilt from the current hue, and the two markers. The cache is dropped on resize and
 * rebuilt on the next paint.
 */
#include "pages/colorpicker.h"

#include "vocabulary/logging.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// The colour the picker starts with.
const QColor kStartColor(186, 85, 211);

// Sixteenths of a degree around the ring, and the step of the edge shading.
constexpr int kFullCircle = 5760;
constexpr int kShadingStep = 20;
// A quarter turn in sixteenths of a degree; Qt arcs count from three o'clock, so this is the top
// of the ring.
constexpr int kQuarterCircle = 1440;

double distance(const QPointF &a, const QPoint &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The square of a circle around the centre, as the rings are drawn.
QRectF circleSquare(const QPoint &centre, double radius)
{
    // The extra pixel makes the square span both edge pixels of the drawn circle, e.g. radius 10
    // at (50,50) gives a 21-wide square from 40.
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1);
}

QPainterPath bandPath(const QPoint &centre, double inner, double outer)
{
    QPainterPath path;
    // With odd-even filling, the inner ellipse cuts a hole in the outer one, so filling the path
    // paints only the band between the radii.
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(circleSquare(centre, outer));
    path.addEllipse(circleSquare(centre, inner));
    return path;
}

} // namespace

ColorPicker::ColorPicker(QWidget *parent)
    : QWidget(parent)
{
    // m_color starts as an invalid QColor, so this call never returns early and always sets the
    // hue, marker angle and first emission.
    setColor(kStartColor);
}

QSize ColorPicker::sizeHint() const
{
    return QSize(100, 100);
}

QPoint ColorPicker::ringCentre() const
{
    return contentsRect().center();
}

ColorRing::Geometry ColorPicker::geometryOfRings() const
{
    const QRect contents = contentsRect();
    // The rings must fit the shorter side of the contents, e.g. 100 wide and 80 high gives side
    // 80.
    return ColorRing::geometryFor(std::min(contents.width(), contents.height()));
}

QPointF ColorPicker::hueMarker() const
{
    const ColorRing::Geometry rings = geometryOfRings();
    return ColorRing::markerPosition(m_hueAngle, rings.hueInner, rings.band, ringCentre());
}

QPointF ColorPicker::shadeMarker() const
{
    const ColorRing::Geometry rings = geometryOfRings();
    return ColorRing::markerPosition(m_shadeAngle, rings.shadeInner, rings.band, ringCentre());
}

void ColorPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cached ring is sized for the old contents; clearing it makes hueRingImage redraw at the
    // next paint.
    m_hueRing = QImage();
    update();
}

QColor ColorPicker::colorFromPointOnColorRing(const QPointF &point) const
{
    const ColorRing::Geometry rings = geometryOfRings();
    const double d = distance(point, ringCentre());
    // The same band test as a shade-ring press, except that a point exactly on the inner radius
    // counts as outside here.
    if (!(d > rings.shadeInner && d <= rings.shadeOuter)) {
        qCDebug(lcUi) << "colorFromPointOnColorRing()" << 993 << " not in color ring";
        return QColor();
    }
    return ColorRing::shadeColor(m_hue, m_shadeAngle, point, ringCentre());
}

void ColorPicker::setColor(const QColor &col)
{
    if (col == m_color)
        return;
    m_color = col;
    // hsvHue() is -1 for greys, so a grey colour keeps the previous hue and the rings still show a
    // hue.
    if (col.hsvHue() >= 0)
        m_hue = col.hsvHue();
    m_hueAngle = ColorRing::angleOfHue(m_hue);
    const QColor base = ColorRing::hsvColor(m_hue, 255, 255);
    qCDebug(lcUi).noquote() << QStringLiteral("hueColor rgb(%1,%2,%3)")
                                   .arg(base.red()).arg(base.green()).arg(base.blue());
    qCDebug(lcUi).noquote() << QStringLiteral("col rgb(%1,%2,%3)")
                                   .arg(col.red()).arg(col.green()).arg(col.blue());
    update();
    emit signal_colorChanged(m_color);
}

bool ColorPicker::takeHueAt(const QPointF &point)
{
    // The marker follows the exact pointer angle, while the hue is rounded from it. Hue 360
    // compares as 0 with the colour's own hue.
    m_hueAngle = ColorRing::angleOfPoint(point, ringCentre());
    m_hue = ColorRing::hueFromAngle(m_hueAngle);
    const bool changed = (m_hue % 360) != m_color.hsvHue();
    if (changed)
        m_color = ColorRing::hsvColor(m_hue, m_color.hsvSaturation(), m_color.value());
    return changed;
}

bool ColorPicker::takeShadeAt(const QPointF &point)
{
    m_shadeAngle = ColorRing::angleOfPoint(point, ringCentre());
    // The colour is read at the marker, which lies mid-band on the shade ring at the new angle.
    // This keeps the point's quadrant matching the angle that shadeColor expects.
    const QColor shade = colorFromPointOnColorRing(shadeMarker());
    if (!shade.isValid() || shade == m_color)
        return false;
    m_color = shade;
    return true;
}

void ColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->localPos();
    const ColorRing::Geometry rings = geometryOfRings();
    const double d = distance(point, ringCentre());
    // The hue ring is tested first. Points between the rings, in the centre or outside match
    // neither branch and leave the drag mode unchanged.
    if (d <= rings.hueOuter && d > rings.hueInner) {
        m_dragMode = HueDrag;
        const bool changed = takeHueAt(point);
        emit signal_colorChanged(m_color);
        if (changed)
            emit signal_colorChanged(m_color);
    } else if (d <= rings.shadeOuter && d >= rings.shadeInner) {
        m_dragMode = ShadeDrag;
        if (takeShadeAt(point))
            emit signal_colorChanged(m_color);
    }
    update();
}

void ColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without the left button, such as hovering, change nothing.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Only the angle counts: the pointer may leave the ring during a drag.
    const QPointF point = event->localPos();
    if (m_dragMode == HueDrag) {
        if (takeHueAt(point))
            emit signal_colorChanged(m_color);
    } else if (m_dragMode == ShadeDrag) {
        if (takeShadeAt(point))
            emit signal_colorChanged(m_color);
    }
    update();
}

void ColorPicker::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_dragMode = NoDrag;
}

// --- Painting ---------------------------------------------------------------------

const QImage &ColorPicker::hueRingImage()
{
    const QRect contents = contentsRect();
    const qreal ratio = devicePixelRatioF();
    // The image is reused only when it matches both the contents size and the screen's pixel
    // ratio, so moving to a screen with another ratio also rebuilds it.
    if (!m_hueRing.isNull() && m_hueRing.devicePixelRatio() == ratio
        && m_hueRing.size() == contents.size() * ratio)
        return m_hueRing;
    const ColorRing::Geometry rings = geometryOfRings();
    // The image holds device pixels; setting the ratio lets drawImage place it in widget
    // coordinates at its logical size.
    m_hueRing = QImage(contents.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_hueRing.setDevicePixelRatio(ratio);
    m_hueRing.fill(Qt::transparent);
    QPainter p(&m_hueRing);
    p.setRenderHint(QPainter::Antialiasing);
    // Shifts drawing so widget coordinates, such as ringCentre, land on the image whose origin is
    // the contents' top-left.
    p.translate(-contents.topLeft());
    const QPoint centre = ringCentre();

    // Qt's conical gradient starts at 90° (the top) and runs counter-clockwise. Stop t gets hue
    // 360−360t, e.g. the left at t = 0.25 is hue 270, so hues grow clockwise as hueFromAngle
    // expects.
    QConicalGradient hues(centre, 90);
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        hues.setColorAt(t, ColorRing::hsvColor(int(360 - 360 * t), 255, 255));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    p.drawPath(bandPath(centre, rings.hueInner, rings.hueOuter));

    // Edge shading: short arcs along both edges of the hue ring, lighter
    // towards one side of the ring and darker towards the other.
    p.setBrush(Qt::NoBrush);
    // For contents 100 wide the pen is 0.25 pixels.
    const qreal penWidth = contents.width() / 400.0;
    const QRectF inner = circleSquare(centre, rings.hueInner);
    const QRectF outer = circleSquare(centre, rings.hueOuter);
    // 5760 / 20 gives 288 arcs of 1.25°, plus one more starting at i = 5760.
    for (int i = 0; i <= kFullCircle; i += kShadingStep) {
        const int h = int(360.0 * i / kFullCircle);
        // c follows a cosine of the position, peaking at 255 when i = 1800 (112.5° clockwise from
        // the top) and falling to 0 opposite it.
        const int c = int(255 * (0.5 * std::cos(2 * M_PI * (i - 1800) / kFullCircle) + 0.5));
        // Subtracting i walks clockwise from the top, so each arc sits where the hue ring shows
        // hue h.
        const int start = kQuarterCircle - i;
        // The inner edge uses 255 − c and the outer edge c, so each edge is shaded opposite to the
        // other. At c = 255 the inner arc has saturation 128 and value 255, and the outer arc 255
        // and 192.
        p.setPen(QPen(ColorRing::hsvColor(h, 128 + (255 - c) / 2, 255 - (255 - c) / 4), penWidth));
        p.drawArc(inner, start, kShadingStep);
        p.setPen(QPen(ColorRing::hsvColor(h, 128 + c / 2, 255 - c / 4), penWidth));
        p.drawArc(outer, start, kShadingStep);
    }
    return m_hueRing;
}

void ColorPicker::drawShadeRing(QPainter &painter) const
{
    const ColorRing::Geometry rings = geometryOfRings();
    const QPoint centre = ringCentre();
    const QColor base = ColorRing::hsvColor(m_hue, 255, 255);
    const QRectF square = circleSquare(centre, rings.shadeOuter);
    // The stops must match shadeColor's quadrants, counter-clockwise from the top: black to pure
    // hue at the left, white at the bottom, pure hue at the right and back to black.
    QConicalGradient shades(square.center(), 90);
    const int rgb[3] = {base.red(), base.green(), base.blue()};
    auto shade = [&rgb](auto channelOf) {
        return QColor(int(channelOf(rgb[0])), int(channelOf(rgb[1])), int(channelOf(rgb[2])));
    };
    // k/40 spreads eleven stops over each quarter of the gradient, with factor f running from 0 to
    // 1 within it.
    for (int k = 0; k <= 10; ++k) {
        const double f = k / 10.0;
        const double t = k / 40.0;
        shades.setColorAt(t, shade([f](double ch) { return ch * f; }));
        shades.setColorAt(0.25 + t, shade([f](double ch) { return ch + (255 - ch) * f; }));
        shades.setColorAt(0.5 + t, shade([f](double ch) { return 255 - (255 - ch) * f; }));
        shades.setColorAt(0.75 + t, shade([f](double ch) { return ch - ch * f; }));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(shades);
    painter.drawPath(bandPath(centre, rings.shadeInner, rings.shadeOuter));
}

void ColorPicker::drawMarkers(QPainter &painter) const
{
    const ColorRing::Geometry rings = geometryOfRings();
    // Integer halving: a band of 9 gives markers of radius 4.
    const int radius = rings.band / 2;
    const QColor base = ColorRing::hsvColor(m_hue, 255, 255);
    painter.setBrush(Qt::NoBrush);
    const struct
    {
        QPointF centre;
        QColor under;
    } markers[] = {{hueMarker(), base}, {shadeMarker(), m_color}};
    for (const auto &marker : markers) {
        // Each marker's pen is chosen against the colour beneath it: the pure hue for the hue
        // marker and the current colour for the shade marker.
        painter.setPen(QPen(ColorRing::needsDarkMarker(marker.under) ? Qt::black : Qt::white,
                            rings.markerPen));
        painter.drawEllipse(marker.centre, radius, radius);
    }
}

void ColorPicker::paintEvent(QPaintEvent *event)
{
    const QRect contents = contentsRect();
    const QImage &ring = hueRingImage();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping is limited to the part of the repaint region inside the contents.
    if (event->rect().intersects(contents))
        painter.setClipRegion(event->region().intersected(contents));
    // Transparent: what lies behind the picker shows between the rings.
    painter.fillRect(contents, Qt::transparent);
    // The cached hue ring goes first, and the shade ring and markers are drawn over it.
    painter.drawImage(contents.topLeft(), ring);
    drawShadeRing(painter);
    drawMarkers(painter);
}
