#include "pages/macrotree/kmacromenumovefolder.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>

QString macroTreeStyleSheet()
{
    static const QString sheet = [] {
        QFile file(QStringLiteral(":/qss/qss/KMacroTreeWidgetType.qss"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }();
    return sheet;
}

namespace {

// Menus open at once: the context menu and a chain of sub-menus.
constexpr int kMaxOpenMenus = 64;

void closeOpenMenus()
{
    for (int i = 0; i < kMaxOpenMenus; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

} // namespace

// --- KMacroMenuMoveFolder ---------------------------------------------------------

KMacroMenuMoveFolder::KMacroMenuMoveFolder(QWidget *parent) : QMenu(parent)
{
    setStyleSheet(macroTreeStyleSheet());
}

void KMacroMenuMoveFolder::setData(const KMacroActionMoveFolderData &data)
{
    m_data = data;
    setTitle(data.name);
}

void KMacroMenuMoveFolder::mouseReleaseEvent(QMouseEvent *event)
{
    QAction *action = actionAt(event->pos());
    if (action && !action->menu() && action->isEnabled()) {
        // Chosen here, once: the menu's own handling would trigger it only
        // after a press inside this menu, and never a second time now that
        // every menu of the chain is closed.
        closeOpenMenus();
        action->activate(QAction::Trigger);
        return;
    }
    if (!action && rect().contains(event->pos()))
        emit sigTriggered(m_data);
    QMenu::mouseReleaseEvent(event);
}

// --- KMacroActionMoveFolder -----------------------------------------------------------

KMacroActionMoveFolder::KMacroActionMoveFolder(QObject *parent) : QAction(parent)
{
    connect(this, &QAction::triggered, this, &KMacroActionMoveFolder::slotTriggered);
}

void KMacroActionMoveFolder::setData(const KMacroActionMoveFolderData &data)
{
    m_data = data;
    setText(data.name);
}

void KMacroActionMoveFolder::slotTriggered(bool)
{
    emit sigTriggered(m_data);
}
