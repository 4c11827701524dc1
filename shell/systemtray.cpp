/*
 * Wraps QSystemTrayIcon behind SystemTray. The constructor makes the icon only when the desktop
 * has a tray, and every setter does nothing without it, so isAvailable() tells whether one was
 * made. The icon's activated signal is passed on as the tray's own.
 */
#include "shell/systemtray.h"

#include <QIcon>
#include <QMenu>

namespace {

class DesktopTray : public SystemTray
{
public:
    explicit DesktopTray(QObject *parent)
        : SystemTray(parent)
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        // Parented to the tray, so the icon is deleted with it.
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, &SystemTray::activated);
    }

    bool isAvailable() const override { return m_icon != nullptr; }
    void setIcon(const QIcon &icon) override
    {
        if (m_icon)
            m_icon->setIcon(icon);
    }
    void setToolTip(const QString &toolTip) override
    {
        if (m_icon)
            m_icon->setToolTip(toolTip);
    }
    void setContextMenu(QMenu *menu) override
    {
        if (m_icon)
            m_icon->setContextMenu(menu);
    }
    void setVisible(bool visible) override
    {
        if (m_icon)
            m_icon->setVisible(visible);
    }

private:
    QSystemTrayIcon *m_icon = nullptr;
};

} // namespace

SystemTray *createDesktopTray(QObject *parent)
{
    return new DesktopTray(parent);
}
