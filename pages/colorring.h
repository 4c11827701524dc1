#pragma once

// The geometry and colours of the colour picker's two rings, as plain
// functions: the outer ring chooses the hue, the inner ring the shade of
// that hue (black at the top, the pure hue at the left and right, white at
// the bottom). Angles are in radians and run counter-clockwise on screen from
// 0 at the right; hues run clockwise from 0 at the top.

#include <QColor>
#include <QPoint>
#include <QPointF>

namespace ColorRing {

// Radii, band width and marker pen of the rings for a contents square of the
// given side.
struct Geometry
{
    double hueOuter = 0;
    double hueInner = 0;
    double shadeOuter = 0;
    double shadeInner = 0;
    int band = 0;
    int markerPen = 0;
};

Geometry geometryFor(int side);

// The angle of a point around the centre; 0 for the centre itself.
double angleOfPoint(const QPointF &point, const QPoint &centre);

// The centre of a marker at the angle on the ring whose inner radius is
// given: half a band outside that radius.
QPointF markerPosition(double angle, double innerRadius, int band, const QPoint &centre);

// The hue at an angle of the hue ring: 1 to 360, where 360 (the top)
// stands for 0.
int hueFromAngle(double angle);
// The angle of the hue marker for a hue (0 to 360).
double angleOfHue(int hue);

// HSV colour with the hue taken modulo 360, so that 360 is red (QColor
// accepts 0 to 359 only).
QColor hsvColor(int hue, int saturation, int value);

// The colour of the shade ring at the shade angle, for a point on the side
// of the centre that the angle names (its quadrant decides the formula).
// Channels are clamped to 0..255.
QColor shadeColor(int hue, double shadeAngle, const QPointF &point, const QPoint &centre);

// Whether a marker drawn over the colour needs a dark pen.
bool needsDarkMarker(const QColor &color);

} // namespace ColorRing
