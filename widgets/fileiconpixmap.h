#pragma once

// The desktop's icon of a file as a picture, for the program icons of the
// shared-configuration centre. Main thread only (it asks the desktop's icon
// provider).

#include <QPixmap>
#include <QSize>
#include <QString>

// The icon of the file at path, rendered at size (normal mode, off state).
// When savePath is not empty the picture is also saved there, in the format
// its suffix names; a failed save is logged and the picture still returned.
// A path the desktop has no icon for (nothing there) gives a null picture and
// saves nothing.
QPixmap saveFileIconPixmap(const QString &path, const QString &savePath, QSize size);
