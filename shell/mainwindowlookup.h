#pragma once

class QMainWindow;

// The first of the application's top-level widgets that is a QMainWindow;
// nullptr when there is none. Used as the parent of dialogs and to centre
// tips. Main thread only.
QMainWindow *getTopLevelMainWindow();
