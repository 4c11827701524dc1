/*
 * Finds the application's first top-level QMainWindow, for callers without a window pointer.
 */
#include "shell/mainwindowlookup.h"

#include <QApplication>
#include <QMainWindow>

QMainWindow *getTopLevelMainWindow()
{
    const auto widgets = QApplication::topLevelWidgets();
    // Returns the first match in topLevelWidgets order, or null when none exists.
    for (QWidget *widget : widgets) {
        if (auto *window = qobject_cast<QMainWindow *>(widget))
            return window;
    }
    return nullptr;
}
