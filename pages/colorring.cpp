/*
 * Pure helpers for the colour picker's two rings. They size the rings from a side length and
 * convert between screen points, angles and hues. They also compute the shade-ring colour by
 * quadrant and pick a marker pen.
 */
#include "pages/colorring.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ColorRing {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kQuarter = M_PI / 2.0;

int channel(double value)
{
    return std::clamp(int(value), 0, 255);
}

} // namespace

Geometry geometryFor(int side)
{
    Geometry g;
    // For side 100: hueOuter 45.70, shadeOuter 29.30, band 9, inner radii 36.70 and 20.30, marker
    // pen 1.
    g.hueOuter = side * 58.5 / 128.0;
    g.shadeOuter = side * 37.5 / 128.0;
    g.band = int(side * 3.0 / 32.0);
    g.hueInner = g.hueOuter - g.band;
    g.shadeInner = g.shadeOuter - g.band;
    g.markerPen = int(std::floor(g.hueOuter / 40.0));
    return g;
}

double angleOfPoint(const QPointF &point, const QPoint &centre)
{
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    // A point on the centre has no direction; d would be zero in the division below.
    if (d == 0.0 || std::isnan(d))
        return 0.0;
    // acos gives 0..π from the x offset alone; the y sign picks the half. A point straight right
    // with dy = 0 gives 2π, not 0.
    double angle = std::acos(dx / d);
    // Screen y grows downwards: a point at or below the centre lies on the
    // lower half of the circle.
    if (dy >= 0)
        angle = kTwoPi - angle;
    return angle;
}

QPointF markerPosition(double angle, double innerRadius, int band, const QPoint &centre)
{
    const double m = band * 0.5 + innerRadius;
    // Screen y grows downwards, so the sine is subtracted to place positive angles above the
    // centre.
    return QPointF(centre.x() + m * std::cos(angle), centre.y() - m * std::sin(angle));
}

int hueFromAngle(double angle)
{
    double fromTop = angle - kQuarter;
    if (fromTop < 0)
        fromTop += kTwoPi;
    // The top (π/2) gives 360 and the right (0, or 2π) gives 90. Truncation makes the result 1 to
    // 360.
    return 360 - int(fromTop * 360.0 / kTwoPi);
}

double angleOfHue(int hue)
{
    // Hue 90 gives exactly 2π, which is not reduced and marks the right side.
    double angle = (360 - hue) * kTwoPi / 360.0 + kQuarter;
    if (angle > kTwoPi)
        angle -= kTwoPi;
    return angle;
}

QColor hsvColor(int hue, int saturation, int value)
{
    // Wraps negative hues too, e.g. −30 becomes 330.
    return QColor::fromHsv(((hue % 360) + 360) % 360, saturation, value, 255);
}

QColor shadeColor(int hue, double shadeAngle, const QPointF &point, const QPoint &centre)
{
    const QColor base = hsvColor(hue, 255, 255);
    const int rgb[3] = {base.red(), base.green(), base.blue()};
    const bool left = point.x() <= centre.x();
    const bool below = point.y() > centre.y();
    int out[3];
    for (int i = 0; i < 3; ++i) {
        const double ch = rgb[i];
        double t;
        double value;
        // Quarter by quarter: t runs 0 to 1 within the quarter, and clamping covers angles outside
        // it. Example: red at 3π/4 in the upper left gives t = 0.5 and (127,0,0).
        if (left && !below) {
            t = (shadeAngle - kQuarter) / kQuarter;
            value = ch * t;
        } else if (left) {
            t = (shadeAngle - M_PI) / kQuarter;
            value = ch + (255 - ch) * t;
        } else if (!below) {
            t = shadeAngle / kQuarter;
            value = ch - ch * t;
        } else {
            t = (shadeAngle - 3 * kQuarter) / kQuarter;
            value = 255 - (255 - ch) * t;
        }
        out[i] = channel(value);
    }
    return QColor(out[0], out[1], out[2], 255);
}

bool needsDarkMarker(const QColor &color)
{
    // Weighted brightness over 128 (scaled by 100): white and yellow get a dark pen, pure red and
    // blue a white one.
    return 30 * color.red() + 59 * color.green() + 11 * color.blue() > 12800;
}

} // namespace ColorRing
