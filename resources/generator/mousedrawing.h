#pragma once

// The mouse seen from above, drawn from a handful of shape numbers, so that
// every model of a family comes from one drawing: its body, the two main
// buttons, the wheel, the CPI buttons behind it, the side buttons where the
// model has them, an optional screen window and the logo. The same geometry
// serves the button pictures of the main settings page (markers, leader
// lines, one button lit) and can serve other pages (light zones in colour).

#include "common/mousebuttonlayout.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QPainter;

// The outline and parts of one family, in pixels of the picture.
struct MouseShape
{
    qreal length = 410;      // nose to tail
    qreal halfWidth = 96;    // half the widest point, behind the buttons
    qreal frontHalfWidth = 72; // half the width where the buttons start to round
    qreal thumbRest = 0;     // extra width on the left flank (0: symmetric)
    qreal buttonDepth = 0.40; // share of the length the main buttons cover
    qreal channelWidth = 30; // the gap between the main buttons
    int accentStyle = 0;     // 0 plain, 1 side stripes, 2 angled blades, 3 both
};

// What one picture shows.
struct MouseDrawingOptions
{
    // The buttons the model has, with their markers (the page's placements).
    QList<ButtonPlacement> placements;
    // Draw a marker ring and a leader line for every placement.
    bool markers = true;
    // The lit button; 0 for none.
    int highlighted = 0;
    // Screen window size on the body; empty for a model without a screen.
    QSizeF screen;
    // Colours of the two light zones (wheel and logo); invalid: unlit.
    QColor wheelLight;
    QColor logoLight;
};

// The parts of the drawing in picture coordinates.
struct MouseGeometry
{
    QPainterPath body;
    QPainterPath wheel;
    QPainterPath logo;
    QRectF screen;                     // empty when none
    QMap<int, QPainterPath> buttons;   // by button number
    QMap<int, QPointF> anchors;        // where a leader line ends, by number
};

// The picture size of the main settings page's mouse picture.
inline constexpr int kMousePictureWidth = 600;
inline constexpr int kMousePictureHeight = 525;

// The geometry of the shape with the mouse's nose at top, centred on
// centreX. Side buttons (4 to 7 and 12 to 15) sit on the flank of their
// marker's side, top to bottom in the order of their markers.
MouseGeometry mouseGeometry(const MouseShape &shape, const MouseDrawingOptions &options,
                            qreal centreX = kMousePictureWidth / 2.0, qreal top = 52);

// Draws the mouse (and markers and leaders when asked) with the painter.
void drawMouse(QPainter &painter, const MouseShape &shape, const MouseDrawingOptions &options);

// The whole picture, transparent around the mouse.
QImage mousePicture(const MouseShape &shape, const MouseDrawingOptions &options,
                    QSize size = QSize(kMousePictureWidth, kMousePictureHeight));
