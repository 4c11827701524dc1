#pragma once

// The main window's icon in the desktop's notification area. Where the
// desktop has one (QSystemTrayIcon::isSystemTrayAvailable), the icon keeps
// the program reachable while its window is hidden; where it has none, the
// window cannot be hidden (it could not be brought back), so closing it ends
// the program. Tests put in a fake (tests/support/faketray.h) through the
// main window's services. Main thread only.

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

class QIcon;
class QMenu;

class SystemTray : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the desktop shows tray icons at all.
    virtual bool isAvailable() const = 0;
    // Icon, tool tip and context menu (not owned) of the icon.
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &toolTip) = 0;
    virtual void setContextMenu(QMenu *menu) = 0;
    virtual void setVisible(bool visible) = 0;

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
};

// Makes the tray of the main window (parent owns it).
using SystemTrayFactory = std::function<SystemTray *(QObject *parent)>;

// The desktop's tray: a QSystemTrayIcon when the desktop has a tray; without
// one nothing is shown and isAvailable() is false.
SystemTray *createDesktopTray(QObject *parent);
