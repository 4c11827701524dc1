#pragma once

// The picture the screen picture editor makes, at the screen's own
// resolution: the background, a loaded picture stretched over it, the
// free-hand strokes and one line of text. The canvas widget shows it
// enlarged by its zoom and saves it as it is. Pure; any thread.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

struct CanvasContent
{
    QSize pictureSize;            // the screen's size in pixels
    double zoom = 6.0;            // widget pixels per picture pixel
    bool blackBackground = true;  // else white, with black strokes and text
    QImage image;                 // drawn stretched under the strokes; null: none
    QList<QList<QPoint>> strokes; // in widget (enlarged) coordinates
    QString text;                 // empty: none
    int textPixelSize = 150;      // in widget pixels
    QPoint textBoxPosition;       // top-left of the text's box, widget pixels
};

// The picture size of a canvas: its widget size divided by the zoom,
// truncated.
QSize canvasPictureSize(const QSize &widgetSize, double zoom);

// A widget point on the picture: divided by the zoom, halves rounded up.
QPoint toPicturePoint(const QPoint &widgetPoint, double zoom);

// The editor's picture: filled with the background, the image stretched
// over the whole of it, each stroke as one-pixel lines between its points,
// then the text in the bold face at textPixelSize / zoom (truncated),
// centred in the box at textBoxPosition / zoom of the picture's size.
QImage renderCanvasPicture(const CanvasContent &content);
