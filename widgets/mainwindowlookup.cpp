/*
 * Finds the application's main window among the top-level widgets and centres a widget on it or on
 * a given widget.
 */
#include "widgets/mainwindowlookup.h"

#include <QApplication>
#include <QMainWindow>

QMainWindow *getTopLevelMainWindow()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *window = qobject_cast<QMainWindow *>(widget))
            return window;
    }
    return nullptr;
}

QWidget *moveToMainWindowCenter(QWidget *widget, QWidget *centreOn)
{
    QWidget *target = centreOn ? centreOn : getTopLevelMainWindow();
    if (!widget || !target)
        return nullptr;
    // The target's rectangle in screen coordinates, then in the coordinates
    // the widget is placed in.
    QRect area(target->mapToGlobal(QPoint(0, 0)), target->size());
    // A child is placed in its parent's coordinates, so the screen rectangle is mapped into them;
    // a window keeps screen coordinates.
    if (!widget->isWindow() && widget->parentWidget())
        area.moveTopLeft(widget->parentWidget()->mapFromGlobal(area.topLeft()));
    QRect own = widget->rect();
    own.moveCenter(area.center());
    widget->move(own.topLeft());
    return target;
}
