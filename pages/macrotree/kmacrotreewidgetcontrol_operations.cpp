// The context menu of the macro tree and the file operations it offers.

#include "pages/macrotree/kmacrotreewidgetcontrol.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/gsmtipsctl.h"
#include "config/filehelpers.h"
#include "config/macrofolder.h"
#include "config/macronames.h"
#include "config/mousemacrocontrol.h"
#include "pages/macrotree/kmacromenumovefolder.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetitem.h"
#include "pages/macrotree/macrotitlerule.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QMenu>

namespace {

// How long, in milliseconds, the failure tips of this file stay on screen.
constexpr int kTipMilliseconds = 2000;

// Sends action to analytics together with the Normal and MacroListScreen names.
void sendMacroListEvent(const QString &action)
{
    sendUIEventToGA(action, AnalyticsEventNames::Normal, AnalyticsEventNames::MacroListScreen);
}

// Whether folder has at least one sub-folder: the visitor stops the walk at the first one it sees,
// so a folder with many sub-folders costs one visit.
bool hasSubFolder(const QString &folder)
{
    bool found = false;
    foreachFolder(
        QDir(folder),
        [&](const QDir &, bool &keepGoing) {
            found = true;
            keepGoing = false;
        },
        false);
    return found;
}

} // namespace

// --- Context menu ----------------------------------------------------------------------

void KMacroTreeWidgetControl::createContextMenu()
{
    // Built on the first right-click only. The context menu is a child of the tree and goes with
    // it, while the move menu has no parent and is held by m_moveMenu; adding it to the context
    // menu does not hand it over.
    m_contextMenu = new QMenu(m_tree);
    m_contextMenu->setStyleSheet(macroTreeStyleSheet());
    m_moveMenu = std::make_unique<QMenu>(tr("移动至"));
    m_moveMenu->setStyleSheet(macroTreeStyleSheet());
    // Owned by the controller: clearing the menu keeps them.
    m_renameAction = new QAction(tr("重命名"), this);
    m_newMacroAction = new QAction(tr("新建宏"), this);
    m_newFolderAction = new QAction(tr("新建文件夹"), this);
    m_deleteAction = new QAction(tr("删除"), this);
    connect(m_renameAction, &QAction::triggered, this, [this] {
        qCDebug(lcUi) << "reNameAction item " << m_contextPath;
        // A rebuild while the menu was open leaves no row to edit.
        if (KMacroTreeWidgetItem *row = rowOf(m_contextPath))
            row->startEdit();
    });
    // Each action reads m_contextPath when triggered, so it acts on the row onRightClicked last
    // stored, or on the root for empty space.
    connect(m_newMacroAction, &QAction::triggered, this, [this] {
        qCDebug(lcUi) << "mkMacroAction item " << m_contextPath;
        onAddMacro(m_contextPath);
    });
    connect(m_newFolderAction, &QAction::triggered, this, [this] {
        qCDebug(lcUi) << "mkDirAction item " << m_contextPath;
        onMkdir(m_contextPath);
    });
    connect(m_deleteAction, &QAction::triggered, this, [this] {
        qCDebug(lcUi) << "delete item " << m_contextPath;
        onDelete(m_contextPath);
    });
}

// Refills the menus on every right-click. The item under pos gives m_contextPath and its kind
// picks the entries: empty space or the default folder gets new macro and new folder, another
// folder gets all five entries, and a macro file gets rename, delete and move.
void KMacroTreeWidgetControl::onRightClicked(const QPoint &pos)
{
    if (!m_tree)
        return;
    m_contextPath = pathOf(m_tree->itemAt(pos));
    if (!m_contextMenu)
        createContextMenu();
    // A menu still open from the last right-click closes before its entries are replaced.
    m_contextMenu->hide();
    m_contextMenu->clear();
    clearMoveMenu();
    // The move menu is read from disk on each right-click, so it lists the folders as they are
    // now, starting at the root.
    fillMoveMenu(m_moveMenu.get(), m_rootPath, true);

    // The kind is taken before an empty path becomes the root: the root has no tree item, so kind
    // stays 0 and empty space gets the root's entries.
    const int kind = kindOf(m_contextPath);
    if (m_contextPath.isEmpty())
        m_contextPath = m_rootPath;
    const QString defaultFolder = m_rootPath + QLatin1Char('/') + MacroFolder::kDefaultFolderName;
    // For example, with root R a right-click on R/默认文件夹 offers only new macro and new folder, so
    // this menu never renames, deletes or moves the default folder.
    if (kind == 0 || m_contextPath == defaultFolder) {
        m_contextMenu->addAction(m_newMacroAction);
        m_contextMenu->addAction(m_newFolderAction);
    } else if (kind == KMacroTreeWidgetItemTypeFolder) {
        m_contextMenu->addAction(m_renameAction);
        m_contextMenu->addAction(m_newMacroAction);
        m_contextMenu->addAction(m_newFolderAction);
        m_contextMenu->addAction(m_deleteAction);
        m_contextMenu->addMenu(m_moveMenu.get());
    } else {
        m_contextMenu->addAction(m_renameAction);
        m_contextMenu->addAction(m_deleteAction);
        m_contextMenu->addMenu(m_moveMenu.get());
    }
    m_contextMenu->popup(m_tree->viewport()->mapToGlobal(pos));
}

void KMacroTreeWidgetControl::clearMoveMenu()
{
    // Sub-menus are children of the menu that lists them; removing them takes
    // their entries along.
    const QList<QMenu *> subMenus = m_moveMenu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(subMenus);
    m_moveMenu->clear();
}

// Adds one entry per sub-folder of folder, in the order foreachFolder visits them. A sub-folder
// with sub-folders of its own becomes a sub-menu filled by recursion, so the menus nest as deep as
// the folders. Only the top call adds the "/" entry.
void KMacroTreeWidgetControl::fillMoveMenu(QMenu *menu, const QString &folder, bool isRoot)
{
    if (isRoot) {
        // The root entry carries the root path with the name "/", so choosing it moves the context
        // row into the macro root itself.
        auto *rootEntry = new KMacroActionMoveFolder(menu);
        rootEntry->setData({folder, QStringLiteral("/")});
        connect(rootEntry, &KMacroActionMoveFolder::sigTriggered, this,
                &KMacroTreeWidgetControl::onMoveMenutriggered);
        menu->addAction(rootEntry);
    }
    foreachFolder(
        QDir(folder),
        [&](const QDir &subFolder, bool &) {
            const KMacroActionMoveFolderData target{subFolder.absolutePath(), subFolder.dirName()};
            // A folder with sub-folders is a sub-menu, so it can be opened and also chosen itself
            // by a release off its entries.
            if (hasSubFolder(target.path)) {
                auto *subMenu = new KMacroMenuMoveFolder(menu);
                subMenu->setData(target);
                connect(subMenu, &KMacroMenuMoveFolder::sigTriggered, this,
                        &KMacroTreeWidgetControl::onMoveMenutriggered);
                fillMoveMenu(subMenu, target.path, false);
                menu->addMenu(subMenu);
            } else {
                auto *entry = new KMacroActionMoveFolder(menu);
                entry->setData(target);
                connect(entry, &KMacroActionMoveFolder::sigTriggered, this,
                        &KMacroTreeWidgetControl::onMoveMenutriggered);
                menu->addAction(entry);
            }
        },
        false);
}

void KMacroTreeWidgetControl::showChangeFailedTip()
{
    // Shown for a failed rename and for a refused or failed move alike, with the one rename text.
    GSMTipsCtl::instance()->showTips(tr("重命名失败"), GSMDialogTipsFail, kTipMilliseconds);
}

// --- New macro, new folder ------------------------------------------------------------------

void KMacroTreeWidgetControl::slotAddMacro(const QString &rootDirPath)
{
    // An empty argument means the root; a path that is not an existing folder is ignored without a
    // tip.
    if (rootDirPath.isEmpty())
        addMacroIn(m_rootPath);
    else if (folderExists(rootDirPath))
        addMacroIn(rootDirPath);
}

void KMacroTreeWidgetControl::onAddMacro(const QString &fullPath)
{
    sendMacroListEvent(QStringLiteral("添加-菜单"));
    const QString path = fullPath.isEmpty() ? m_rootPath : fullPath;
    // Only the folder the menu was opened on is made again, and only when no file now holds its
    // path; any other missing folder returns with no macro made.
    if (!folderExists(path)) {
        // The folder the menu was opened on went meanwhile: make it again.
        if (path != m_contextPath || fileExists(path) || !createFolder(path))
            return;
    }
    addMacroIn(path);
}

void KMacroTreeWidgetControl::addMacroIn(const QString &folder)
{
    // createNewMacro returns the new file's path, or "" on failure. The rebuild has to come before
    // editRow, as the new row has no item until then.
    const QString path = MacroFolder::createNewMacro(folder);
    if (path.isEmpty())
        return;
    reloadWidgetView(m_rootPath, QString());
    editRow(path);
}

void KMacroTreeWidgetControl::onMkdir(const QString &fullPath)
{
    sendMacroListEvent(QStringLiteral("新建文件夹"));
    const QString path = fullPath.isEmpty() ? m_rootPath : fullPath;
    // Unlike onAddMacro, a missing folder that cannot be made still rebuilds the tree, so a folder
    // gone from disk drops out of the view.
    if (!folderExists(path)) {
        if (path != m_contextPath || fileExists(path) || !createFolder(path)) {
            reloadWidgetView(m_rootPath, QString());
            return;
        }
    }
    addFolderIn(path);
}

void KMacroTreeWidgetControl::addFolderIn(const QString &folder)
{
    // Same order as addMacroIn: the title edit starts only after the rebuild has given the new
    // folder a row.
    const QString path = MacroFolder::createNewFolder(folder);
    if (path.isEmpty())
        return;
    reloadWidgetView(m_rootPath, QString());
    editRow(path);
}

// --- Rename, delete, move, share --------------------------------------------------------------

void KMacroTreeWidgetControl::onRename(KMacroTreeWidgetItemData data)
{
    sendMacroListEvent(QStringLiteral("重命名"));
    // Called when a row's title edit ends, with the new name in data.name. A path that is neither
    // folder nor file returns without a rebuild.
    const QFileInfo info(data.fullPath);
    if (!info.isDir() && !info.isFile())
        return;
    // newPath starts as the old path, so a file rename, which writes only the name inside the
    // file, scrolls back to the same row.
    QString newPath = data.fullPath;
    if (data.itemType == KMacroTreeWidgetItemTypeFolder) {
        // Unchanged shows no tip; only Done carries the selected file along with the renamed
        // folder.
        const auto result = MacroFolder::renameFolder(data.fullPath, data.name, &newPath);
        if (result == MacroFolder::ChangeResult::Done)
            followSelection(data.fullPath, newPath);
        else if (result != MacroFolder::ChangeResult::Unchanged)
            showChangeFailedTip();
    } else if (data.itemType == KMacroTreeWidgetItemTypeFile) {
        if (!writeMacroName(data.fullPath, data.name))
            showChangeFailedTip();
    }
    // The rebuild runs after a failure too: a row whose title is no longer as made gets a new
    // widget, showing again the name on disk.
    reloadWidgetView(m_rootPath, QString());
    scrollToPath(newPath);
}

void KMacroTreeWidgetControl::onDelete(const QString &fullPath)
{
    sendMacroListEvent(QStringLiteral("删除"));
    // A failed delete is only logged; the selection and the tree still follow what is on disk.
    if (!MacroFolder::removeEntry(fullPath))
        qCWarning(lcUi) << "macro tree: could not delete" << fullPath;
    followSelection(fullPath, QString());
    reloadWidgetView(m_rootPath, QString());
    // After the rebuild, scrolls to the folder expanded last, if any.
    if (!m_expandedList.isEmpty())
        scrollToPath(m_expandedList.last());
}

void KMacroTreeWidgetControl::onMoveMenutriggered(KMacroActionMoveFolderData data)
{
    // Moves the row the context menu was opened on into data.path; the menu is closed first,
    // whichever entry or sub-menu reported the choice.
    if (m_contextMenu)
        m_contextMenu->close();
    // Empty before any right-click, and after a rebuild cleared it while the menu was open.
    if (m_contextPath.isEmpty())
        return;
    const QString source = m_contextPath;
    QString newPath;
    // Unchanged and Refused return without a rebuild; Failed still rebuilds so the tree shows the
    // disk as it is.
    switch (MacroFolder::moveInto(source, data.path, &newPath)) {
    case MacroFolder::ChangeResult::Unchanged:
        return;
    case MacroFolder::ChangeResult::Refused:
        showChangeFailedTip();
        return;
    case MacroFolder::ChangeResult::Failed:
        showChangeFailedTip();
        break;
    case MacroFolder::ChangeResult::Done:
        followSelection(source, newPath);
        break;
    }
    reloadWidgetView(m_rootPath, QString());
}

void KMacroTreeWidgetControl::onShareMacro(KMacroTreeWidgetItemData data)
{
    // Called by a file row's share button. A title longer than kMacroTitleMaxLength is refused
    // with a tip; otherwise the path goes to the MouseMacroControl instance when one exists.
    sendMacroListEvent(QStringLiteral("分享"));
    qCDebug(lcUi) << "分享宏文件" << data.fullPath;
    if (data.name.size() > kMacroTitleMaxLength) {
        GSMTipsCtl::instance()->showTips(tr("限制最大名称8个字符"), GSMDialogTipsFail, kTipMilliseconds);
        return;
    }
    if (MouseMacroControl *control = MouseMacroControl::instance())
        control->shareMacroFile(data.fullPath);
}
