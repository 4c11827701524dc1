#pragma once

// A tray for tests: keeps what the window set on it and lets a test click
// it (activate). Whether the desktop "has" a tray is chosen on construction.

#include "shell/systemtray.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>

class FakeTray : public SystemTray
{
    Q_OBJECT

public:
    FakeTray(bool available, QObject *parent)
        : SystemTray(parent), m_available(available)
    {
    }

    bool isAvailable() const override { return m_available; }
    void setIcon(const QIcon &icon) override { m_icon = icon; }
    void setToolTip(const QString &toolTip) override { m_toolTip = toolTip; }
    void setContextMenu(QMenu *menu) override { m_menu = menu; }
    void setVisible(bool visible) override { m_visible = visible && m_available; }

    QIcon icon() const { return m_icon; }
    QString toolTip() const { return m_toolTip; }
    QMenu *contextMenu() const { return m_menu; }
    bool isVisible() const { return m_visible; }

    // What the desktop reports when the user clicks the icon.
    void activate(QSystemTrayIcon::ActivationReason reason) { emit activated(reason); }

private:
    bool m_available;
    QIcon m_icon;
    QString m_toolTip;
    QPointer<QMenu> m_menu;
    bool m_visible = false;
};
