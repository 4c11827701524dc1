#pragma once

// Drawing on the screen picture editor's canvas the way a user does, and
// reading the pixels of what it made.

#include "pages/drawborderwidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

// One brush stroke from `from` to `to` (the brush tool must be chosen).
inline void drawStroke(DrawBorderWidget *canvas, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // Sent as an event: a moved cursor makes no move events offscreen.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

inline bool isLit(const QImage &picture, int x, int y)
{
    return picture.pixelColor(x, y).lightness() > 128;
}
