#pragma once

// Shows the macro folder on disk (ConfigFiles/MacroFiles) in a
// KMacroTreeWidget and carries the file operations of its context menu.
//
// After every change on disk the tree is built again from the folders and
// files (reloadWidgetView); rows that show the same as before (a folder of
// the same path, a macro file unchanged on disk) keep their items and row
// widgets, the others are made anew, so the tree looks as if built from
// nothing. The
// default folder "默认文件夹" is created when missing and is always the first
// row; folders show their sub-folders first, then their macro files, each
// group oldest modification first; a file's row shows its "Name" (a file
// without one gets no row). Expanded folders are remembered across builds.
//
// The context menu (a right-click) offers 新建宏, 新建文件夹, 重命名, 删除 and
// "移动至"; each operation changes the disk (config/macrofolder.h) and then
// rebuilds the tree. A refused or failed rename or move shows the tip
// "重命名失败". When an operation deletes, moves or renames the macro file the
// user clicked last (or a folder above it), sigItemClicked tells the editor
// where it went ("" when it is gone).
//
// Main thread only. The controller does not own the tree; the tree owns its
// items and row widgets. The macro page keeps one controller per page; the
// macro chooser of the button dialog uses KMacroTreeWidgetWithoutShareControl.

#include "pages/macrotree/kmacrotreewidgettypes.h"

#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class KMacroTreeWidget;
class KMacroTreeWidgetItem;
struct MacroTreePlan;
struct MacroTreeRow;
class QAction;
class QTreeWidgetItem;

class KMacroTreeWidgetControl : public QObject
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetControl(QObject *parent = nullptr);
    ~KMacroTreeWidgetControl() override;

    // Attaches the tree, sets it up (one column, custom context menu, click,
    // expand and collapse handlers, the context menu when the kind has one)
    // and, with reload, builds it from the macro root.
    void setTreeWidget(KMacroTreeWidget *tree, bool reload);
    KMacroTreeWidget *treeWidget() const;

    // The folder the current tree shows.
    QString rootPath() const { return m_rootPath; }
    // The macro file the user clicked last ("" when none, or when it went).
    QString selectedFile() const { return m_selectedFile; }
    // The folders the user expanded, in the order of expansion.
    QStringList expandedFolders() const { return m_expandedList; }
    // The tree item and the row widget of a path of the current build. A
    // row gets its widget when it is first shown (its folder is open) or
    // asked for here.
    QTreeWidgetItem *itemOf(const QString &path) const { return m_itemTable.value(path); }
    KMacroTreeWidgetItem *rowOf(const QString &path);
    // The path of a tree item of the current build ("" for none).
    QString pathOf(const QTreeWidgetItem *item) const;
    // The context menu and its "移动至" menu; null before the first
    // right-click.
    QMenu *contextMenu() const { return m_contextMenu; }
    QMenu *moveMenu() const { return m_moveMenu.get(); }

signals:
    // The macro file the user clicked; "" for a folder, and for a clicked
    // file that was deleted (or whose folder was). After a move or rename of
    // it or a folder above it: its new path.
    void sigItemClicked(QString fullPath);

public slots:
    // Rebuilds the tree from root (the macro root when empty) and selects
    // select when it has a row.
    void reloadWidgetView(const QString &rootPath = QString(), const QString &selectFile = QString());
    // A new macro: "" in the root, an existing folder there; anything else
    // does nothing.
    void slotAddMacro(const QString &rootDirPath);

protected slots:
    void onSelectItem(QTreeWidgetItem *item, int column);

    // The kind of file rows: File (3).
    virtual KMacroTreeWidgetItemType getKMacroTreeWidgetItemType();
    // Connects the tree's context-menu request to onRightClicked.
    virtual void connectRightButtonMenu();
    // Called for every click on a file row; does nothing here.
    virtual void setItemBeChecked(KMacroTreeWidget *tree, QTreeWidgetItem *item, int column);

    // The context menu at pos (viewport coordinates).
    void onRightClicked(const QPoint &pos);
    void onMoveMenutriggered(KMacroActionMoveFolderData data);
    void onShareMacro(KMacroTreeWidgetItemData data);
    void onRename(KMacroTreeWidgetItemData data);
    void onDelete(const QString &fullPath);
    void onMkdir(const QString &fullPath);
    void onAddMacro(const QString &fullPath);

private:
    void setUpTree();
    // The item's row widget, made and put into the item when it has none.
    KMacroTreeWidgetItem *rowFor(QTreeWidgetItem *item);
    // Row widgets for the children of parent, and further down in open
    // folders.
    void makeShownRows(QTreeWidgetItem *parent);
    // The tree from nothing.
    void rebuild(const MacroTreePlan &plan);
    // How many rows of the plan the tree does not show as they are, plus
    // how many of its rows the plan has not.
    int rowsChanged(const MacroTreePlan &plan) const;
    // The tree brought into line with the plan, keeping the items whose
    // rows are unchanged (and their row widgets).
    void refillInPlace(const MacroTreePlan &plan);
    void refillChildren(QTreeWidgetItem *parent, const QString &parentPath, const MacroTreePlan &plan);
    // A new item for the row, with items for everything below it.
    QTreeWidgetItem *newSubtree(const MacroTreeRow &row, const MacroTreePlan &plan);
    void dropChild(QTreeWidgetItem *parent, int index);
    // Takes the item and those below it out of the path table.
    void forgetItems(QTreeWidgetItem *item);
    // Blocks the signals of the row widgets of the item and those below it.
    void silenceRows(QTreeWidgetItem *item);
    // The key of the row the item shows; "" when its row widget is no longer
    // as made, so that it is made anew.
    QString keyOf(const QTreeWidgetItem *item) const;
    // The row kind of a path of the current build; 0 for none.
    int kindOf(const QString &path) const;
    void scrollToPath(const QString &path);
    void editRow(const QString &path);
    // A new macro or folder in folder, then the rebuild and its title edit.
    void addMacroIn(const QString &folder);
    void addFolderIn(const QString &folder);
    // The selected file after its path, or a folder above it, changed.
    void followSelection(const QString &from, const QString &to);

    // Context menu.
    void createContextMenu();
    void fillMoveMenu(QMenu *menu, const QString &folder, bool isRoot);
    void clearMoveMenu();
    void showChangeFailedTip();

    QPointer<KMacroTreeWidget> m_tree;
    QHash<QString, QTreeWidgetItem *> m_itemTable;
    QPointer<QMenu> m_contextMenu;
    std::unique_ptr<QMenu> m_moveMenu;
    QStringList m_expandedList;
    QString m_contextPath;
    QString m_selectedFile;
    QString m_rootPath;
    QAction *m_renameAction = nullptr;
    QAction *m_newMacroAction = nullptr;
    QAction *m_newFolderAction = nullptr;
    QAction *m_deleteAction = nullptr;

    // During a build: no row widgets are made as folders open.
    bool m_building = false;
};
