#pragma once

// The entries of the macro tree's "移动至" menu: a folder without
// sub-folders is a KMacroActionMoveFolder, a folder with sub-folders a
// KMacroMenuMoveFolder listing them. Both report the chosen folder with
// sigTriggered. Main thread only.

#include "pages/macrotree/kmacrotreewidgettypes.h"

#include <QAction>
#include <QMenu>

class KMacroMenuMoveFolder : public QMenu
{
    Q_OBJECT

public:
    explicit KMacroMenuMoveFolder(QWidget *parent = nullptr);

    const KMacroActionMoveFolderData &data() const { return m_data; }
    // Stores the target and shows its name as the menu's title.
    void setData(const KMacroActionMoveFolderData &data);

signals:
    // The menu's own folder was chosen: the mouse was released inside the
    // menu but on none of its entries.
    void sigTriggered(KMacroActionMoveFolderData data);

protected:
    // Releasing on an entry chooses it once, also when the press began
    // outside this menu; releasing off every entry chooses this folder.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KMacroActionMoveFolderData m_data;
};

class KMacroActionMoveFolder : public QAction
{
    Q_OBJECT

public:
    explicit KMacroActionMoveFolder(QObject *parent = nullptr);

    const KMacroActionMoveFolderData &data() const { return m_data; }
    // Stores the target and shows its name as the entry's text.
    void setData(const KMacroActionMoveFolderData &data);

signals:
    void sigTriggered(KMacroActionMoveFolderData data);

public slots:
    void slotTriggered(bool checked);

private:
    KMacroActionMoveFolderData m_data;
};

// The style sheet of the macro tree, its chooser and both menus.
QString macroTreeStyleSheet();
