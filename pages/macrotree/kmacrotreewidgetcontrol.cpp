#include "pages/macrotree/kmacrotreewidgetcontrol.h"

#include "config/filehelpers.h"
#include "config/macrofolder.h"
#include "config/macronames.h"
#include "config/mouseconfigcontrol.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetitem.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QHeaderView>
#include <QMenu>

namespace {

// The share button sits this far from a root row's left edge and moves left
// by one indentation per folder level, so that it stays in one column.
constexpr int kShareButtonX = 330;
constexpr int kShareButtonY = 8;
constexpr int kIndentation = 20;

// What a tree item holds of its row, so that the row widget can be made
// when the row is first shown.
constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

QString parentPathOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

KMacroTreeWidgetControl::KMacroTreeWidgetControl(QObject *parent)
    : QObject(parent), m_rootPath(MouseConfigControl::getMacroFolderPath())
{
    qCDebug(lcUi) << "+ KMacroTreeWidgetControl";
}

KMacroTreeWidgetControl::~KMacroTreeWidgetControl()
{
    qCDebug(lcUi) << "- KMacroTreeWidgetControl";
}

KMacroTreeWidget *KMacroTreeWidgetControl::treeWidget() const
{
    return m_tree;
}

QString KMacroTreeWidgetControl::pathOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

void KMacroTreeWidgetControl::setTreeWidget(KMacroTreeWidget *tree, bool reload)
{
    m_tree = tree;
    setUpTree();
    if (reload)
        reloadWidgetView(QString(), QString());
}

void KMacroTreeWidgetControl::setUpTree()
{
    if (!m_tree)
        return;
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setColumnCount(1);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::itemClicked, this, &KMacroTreeWidgetControl::onSelectItem);
    connectRightButtonMenu();
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const QString path = pathOf(item);
        if (!path.isEmpty() && !m_expandedList.contains(path))
            m_expandedList << path;
        if (!m_building)
            makeShownRows(item);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *item) { m_expandedList.removeOne(pathOf(item)); });
}

// --- Building the tree -------------------------------------------------------------

void KMacroTreeWidgetControl::reloadWidgetView(const QString &rootPath, const QString &selectFile)
{
    if (!m_tree) {
        qCDebug(lcUi) << "error: 未设置Widget";
        return;
    }
    const QString root = rootPath.isEmpty() ? MouseConfigControl::getMacroFolderPath() : rootPath;
    m_contextPath.clear();
    forgetRows();
    m_tree->clear();
    m_rootPath = root;

    const QString defaultFolder = root + QLatin1Char('/') + MacroFolder::kDefaultFolderName;
    createFolder(defaultFolder);
    const MacroFolder::MacroFolderScan scan = MacroFolder::scanMacroFolder(root);
    m_building = true;
    addFolderRow(defaultFolder);
    for (const QString &folder : scan.folders)
        addFolderRow(folder);
    for (const MacroFolder::MacroFileEntry &file : scan.files)
        addFileRow(file.path, file.name);
    m_tree->addTopLevelItems(m_builtTopLevel);
    m_builtTopLevel.clear();
    for (const QString &path : qAsConst(m_expandedList)) {
        if (QTreeWidgetItem *item = m_itemTable.value(path))
            item->setExpanded(true);
    }
    m_building = false;
    makeShownRows(m_tree->invisibleRootItem());
    if (QTreeWidgetItem *item = m_itemTable.value(selectFile); item && !selectFile.isEmpty()) {
        m_tree->setCurrentItem(item);
        m_tree->scrollToBottom();
    }
}

void KMacroTreeWidgetControl::forgetRows()
{
    // The view lets the old row widgets go later; until then they must not
    // report anything (a title input reports the end of an edit when it
    // loses the focus).
    for (KMacroTreeWidgetItem *row : qAsConst(m_rowTable))
        row->blockSignals(true);
    m_itemTable.clear();
    m_rowTable.clear();
}

void KMacroTreeWidgetControl::onAddItem(const QFileInfo &itemInfo)
{
    const QString path = itemInfo.absoluteFilePath();
    if (itemInfo.isDir()) {
        addFolderRow(path);
        return;
    }
    const QString name = readMacroName(path);
    if (name.isEmpty()) {
        qCDebug(lcUi) << "Json文件名读取失败" << path;
        return;
    }
    addFileRow(path, name);
}

void KMacroTreeWidgetControl::addFolderRow(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        qCDebug(lcUi) << "文件夹名称" << name;
        return;
    }
    if (path == m_rootPath || m_itemTable.contains(path))
        return;
    const QString parentPath = parentPathOf(path);
    QTreeWidgetItem *parentItem = nullptr;
    if (parentPath != m_rootPath) {
        parentItem = m_itemTable.value(parentPath);
        if (!parentItem)
            return;
    }
    placeRow(KMacroTreeWidgetItemTypeFolder, path, name, parentItem);
}

void KMacroTreeWidgetControl::addFileRow(const QString &path, const QString &name)
{
    placeRow(getKMacroTreeWidgetItemType(), path, name, m_itemTable.value(parentPathOf(path)));
}

void KMacroTreeWidgetControl::placeRow(int kind, const QString &path, const QString &name,
                                       QTreeWidgetItem *parentItem)
{
    const QSize size = macroTreeRowSize(kind);
    if (!size.isValid())
        return;
    auto *item = new QTreeWidgetItem;
    item->setData(0, kPathRole, path);
    item->setData(0, kKindRole, kind);
    item->setData(0, kNameRole, name);
    item->setSizeHint(0, size);
    // The items of a build grow apart from the tree and join it at once: a
    // tree lays itself out again after each item it is given and moves
    // every row widget it holds, which made a rebuild grow with the square
    // of the rows.
    if (parentItem)
        parentItem->addChild(item);
    else if (m_building)
        m_builtTopLevel << item;
    else
        m_tree->addTopLevelItem(item);
    m_itemTable.insert(path, item);
    if (!m_building && (!parentItem || parentItem->isExpanded()))
        rowFor(item);
}

KMacroTreeWidgetItem *KMacroTreeWidgetControl::rowFor(QTreeWidgetItem *item)
{
    const QString path = pathOf(item);
    if (KMacroTreeWidgetItem *row = m_rowTable.value(path))
        return row;
    const int kind = item->data(0, kKindRole).toInt();
    // Made in the viewport it will live in: moving a widget there from no
    // parent styles it a second time.
    KMacroTreeWidgetItem *row =
        createMacroTreeRow(kind, {path, item->data(0, kNameRole).toString(), kind}, m_tree->viewport());
    if (!row)
        return nullptr;
    if (kind != KMacroTreeWidgetItemTypeFolder) {
        connect(row, &KMacroTreeWidgetItem::sig_item1, this, &KMacroTreeWidgetControl::onShareMacro);
        const int depth = MacroFolder::depthBelow(path, m_rootPath);
        if (depth > 0)
            row->moveShareButton(kShareButtonX - kIndentation * depth, kShareButtonY);
    }
    connect(row, &KMacroTreeWidgetItem::sig_item2, this, &KMacroTreeWidgetControl::onRename);
    m_tree->setItemWidget(item, 0, row);
    m_rowTable.insert(path, row);
    return row;
}

void KMacroTreeWidgetControl::makeShownRows(QTreeWidgetItem *parent)
{
    // Rows in a collapsed folder get their widgets when it opens: most of a
    // large macro folder is never looked at in one showing of the tree.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        rowFor(child);
        if (child->isExpanded())
            makeShownRows(child);
    }
}

int KMacroTreeWidgetControl::kindOf(const QString &path) const
{
    const QTreeWidgetItem *item = m_itemTable.value(path);
    return item ? item->data(0, kKindRole).toInt() : 0;
}

KMacroTreeWidgetItem *KMacroTreeWidgetControl::rowOf(const QString &path)
{
    QTreeWidgetItem *item = m_itemTable.value(path);
    return item ? rowFor(item) : nullptr;
}

// --- Clicks --------------------------------------------------------------------------

void KMacroTreeWidgetControl::onSelectItem(QTreeWidgetItem *item, int column)
{
    const QString path = pathOf(item);
    if (path.isEmpty()) {
        qCDebug(lcUi) << "文件名获取失败" << path << item;
        return;
    }
    if (item->data(0, kKindRole).toInt() == KMacroTreeWidgetItemTypeFolder) {
        emit sigItemClicked(QString());
        return;
    }
    rowFor(item);
    m_selectedFile = path;
    emit sigItemClicked(path);
    qCDebug(lcUi) << " 单击Item " << column << path;
    setItemBeChecked(m_tree, item, column);
}

KMacroTreeWidgetItemType KMacroTreeWidgetControl::getKMacroTreeWidgetItemType()
{
    return KMacroTreeWidgetItemTypeFile;
}

void KMacroTreeWidgetControl::connectRightButtonMenu()
{
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            &KMacroTreeWidgetControl::onRightClicked);
}

void KMacroTreeWidgetControl::setItemBeChecked(KMacroTreeWidget *, QTreeWidgetItem *, int) {}

// --- Helpers of the operations ----------------------------------------------------------

void KMacroTreeWidgetControl::scrollToPath(const QString &path)
{
    if (QTreeWidgetItem *item = m_itemTable.value(path))
        m_tree->scrollToItem(item);
}

void KMacroTreeWidgetControl::editRow(const QString &path)
{
    scrollToPath(path);
    if (KMacroTreeWidgetItem *row = rowOf(path))
        row->startEdit();
}

void KMacroTreeWidgetControl::followSelection(const QString &from, const QString &to)
{
    if (m_selectedFile.isEmpty() || !MacroFolder::isAtOrBelow(m_selectedFile, from))
        return;
    m_selectedFile = to.isEmpty() ? QString() : MacroFolder::rebasePath(m_selectedFile, from, to);
    emit sigItemClicked(m_selectedFile);
}
