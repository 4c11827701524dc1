#pragma once

class QMainWindow;
class QWidget;

// The first of the application's top-level widgets that is a QMainWindow;
// nullptr when there is none. Used as the parent of dialogs and to centre
// tips. Main thread only.
QMainWindow *getTopLevelMainWindow();

// Moves the widget so that the centre of its own rectangle lies on the
// centre of centreOn, or of the application's main window when centreOn is
// null. Works for a window (placed in screen coordinates) and for a child
// widget (placed in its parent's coordinates). Returns the widget it centred
// on, so a caller can keep it for the next time; nullptr, with the widget
// left where it is, when there is none. Main thread only.
QWidget *moveToMainWindowCenter(QWidget *widget, QWidget *centreOn = nullptr);
