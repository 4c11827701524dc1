#pragma once

// Driving a CPI level row the way a user does: a tick, a drag on the
// slider that ends at a pointer position, a number typed into the spin box
// and committed by leaving the field. The slider drags serve every slider
// of the kit.

#include "pages/cpiform.h"
#include "widgets/myslider.h"
#include "widgets/uspinbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHoverEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

inline void clickTick(CPIForm *row)
{
    QTest::mouseClick(row->checkBox(), Qt::LeftButton, {}, row->checkBox()->rect().center());
}

// Presses the slider at fromX, moves to toX and releases there.
inline void dragSlider(MySlider *slider, int fromX, int toX)
{
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(fromX, y));
    // Sent as an event: a moved cursor makes no move events offscreen.
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), slider->mapToGlobal(QPoint(toX, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(toX, y));
}

inline void dragSlider(CPIForm *row, int fromX, int toX)
{
    dragSlider(row->slider(), fromX, toX);
}

// Types the number over the spin box's text and leaves the field.
inline void typeValue(CPIForm *row, int value)
{
    QLineEdit *edit = row->spinBox()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(value));
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QCoreApplication::sendEvent(edit, &leave);
}

// The slider's x at which a press lands on the value (the kit maps x
// linearly over the width, cutting fractions): the first x whose value is
// at least the value.
inline int sliderXFor(MySlider *slider, int value)
{
    const double span = slider->maximum() - slider->minimum();
    for (int x = 0; x <= slider->width(); ++x) {
        if (slider->minimum() + x * span / slider->width() >= value)
            return x;
    }
    return slider->width();
}

inline int sliderXFor(CPIForm *row, int value)
{
    return sliderXFor(row->slider(), value);
}
