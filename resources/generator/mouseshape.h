#pragma once

// One parametrised drawing of a mouse seen from above, front at the top,
// for the per-model pictures of the lighting page and the firmware dialog's
// model tiles. The model families differ in outline, side buttons and
// screen; either light zone (the wheel, the logo on the palm rest) can be
// drawn lit.

#include <QPainter>
#include <QPointF>
#include <QRectF>

enum class LitZone { None, Wheel, Logo };

// Draws the mouse of the type into the box (its outline fills the box).
void drawMouseTopView(QPainter &painter, const QRectF &box, int mouseType, LitZone lit);

// Where the wheel and the logo lie when the mouse of the type is drawn
// into the box (for leader lines to them).
QPointF wheelCentre(const QRectF &box, int mouseType);
QPointF logoCentre(const QRectF &box, int mouseType);
