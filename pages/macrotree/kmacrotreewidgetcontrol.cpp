#include "pages/macrotree/kmacrotreewidgetcontrol.h"

#include "config/filehelpers.h"
#include "config/macrofolder.h"
#include "config/mouseconfigcontrol.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetitem.h"
#include "pages/macrotree/macrotreeplan.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSet>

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
// The MacroTreeRow key of the row the item was made for.
constexpr int kKeyRole = Qt::UserRole + 3;

// A rebuild with more rows changed than this starts from an empty tree:
// each row put into or taken out of a tree with row widgets moves all of
// them.
constexpr int kMaxRowsChangedInPlace = 64;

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
    // Rows of one height let the view place each row widget without
    // adding up the heights of the rows above it.
    m_tree->setUniformRowHeights(macroTreeRowSize(KMacroTreeWidgetItemTypeFolder).height()
                                 == macroTreeRowSize(getKMacroTreeWidgetItemType()).height());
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
    const QString defaultFolder = root + QLatin1Char('/') + MacroFolder::kDefaultFolderName;
    createFolder(defaultFolder);
    const MacroTreePlan plan = planMacroTree(root, defaultFolder, MacroFolder::scanMacroFolder(root),
                                             getKMacroTreeWidgetItemType());
    m_building = true;
    if (root == m_rootPath && rowsChanged(plan) <= kMaxRowsChangedInPlace)
        refillInPlace(plan);
    else
        rebuild(plan);
    m_rootPath = root;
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

void KMacroTreeWidgetControl::rebuild(const MacroTreePlan &plan)
{
    silenceRows(m_tree->invisibleRootItem());
    m_itemTable.clear();
    m_tree->clear();
    // The items grow apart from the tree and join it at once: a tree lays
    // itself out again after each item it is given and moves every row
    // widget it holds, which made a rebuild grow with the square of the rows.
    QList<QTreeWidgetItem *> topLevel;
    for (const MacroTreeRow &row : plan.children.value(QString()))
        topLevel << newSubtree(row, plan);
    m_tree->addTopLevelItems(topLevel);
}

int KMacroTreeWidgetControl::rowsChanged(const MacroTreePlan &plan) const
{
    if (m_itemTable.isEmpty())
        return plan.rowCount + 1;
    int kept = 0;
    for (const QVector<MacroTreeRow> &rows : plan.children) {
        for (const MacroTreeRow &row : rows) {
            const QTreeWidgetItem *item = m_itemTable.value(row.path);
            if (item && keyOf(item) == row.key)
                ++kept;
        }
    }
    return plan.rowCount - kept + m_itemTable.size() - kept;
}

void KMacroTreeWidgetControl::refillInPlace(const MacroTreePlan &plan)
{
    // What a rebuild from an empty tree leaves: nothing selected.
    m_tree->selectionModel()->clear();
    refillChildren(m_tree->invisibleRootItem(), QString(), plan);
}

void KMacroTreeWidgetControl::refillChildren(QTreeWidgetItem *parent, const QString &parentPath,
                                             const MacroTreePlan &plan)
{
    const QVector<MacroTreeRow> wanted = plan.children.value(parentPath);
    QSet<QString> wantedKeys;
    for (const MacroTreeRow &row : wanted)
        wantedKeys.insert(row.key);
    QSet<QString> presentKeys;
    for (int i = 0; i < parent->childCount(); ++i)
        presentKeys.insert(keyOf(parent->child(i)));
    // Items taken out to be put back further down.
    QHash<QString, QTreeWidgetItem *> aside;
    int position = 0;
    for (const MacroTreeRow &row : wanted) {
        const QString key = row.key;
        bool kept = true;
        for (;;) {
            QTreeWidgetItem *current = parent->child(position);
            if (current && keyOf(current) == key)
                break;
            if (current && !wantedKeys.contains(keyOf(current))) {
                dropChild(parent, position);
                continue;
            }
            if (QTreeWidgetItem *item = aside.take(key)) {
                parent->insertChild(position, item);
                break;
            }
            if (!current || !presentKeys.contains(key)) {
                parent->insertChild(position, newSubtree(row, plan));
                kept = false;
                break;
            }
            // The row's item lies further down: this one waits aside.
            silenceRows(current);
            aside.insert(keyOf(current), parent->takeChild(position));
        }
        if (kept && row.kind == KMacroTreeWidgetItemTypeFolder)
            refillChildren(parent->child(position), row.path, plan);
        ++position;
    }
    while (parent->childCount() > position)
        dropChild(parent, position);
    for (QTreeWidgetItem *item : qAsConst(aside)) {
        forgetItems(item);
        delete item;
    }
}

QTreeWidgetItem *KMacroTreeWidgetControl::newSubtree(const MacroTreeRow &row, const MacroTreePlan &plan)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, kPathRole, row.path);
    item->setData(0, kKindRole, row.kind);
    item->setData(0, kNameRole, row.name);
    item->setData(0, kKeyRole, row.key);
    item->setSizeHint(0, macroTreeRowSize(row.kind));
    m_itemTable.insert(row.path, item);
    if (row.kind == KMacroTreeWidgetItemTypeFolder) {
        for (const MacroTreeRow &child : plan.children.value(row.path))
            item->addChild(newSubtree(child, plan));
    }
    return item;
}

void KMacroTreeWidgetControl::dropChild(QTreeWidgetItem *parent, int index)
{
    QTreeWidgetItem *item = parent->child(index);
    forgetItems(item);
    delete parent->takeChild(index);
}

void KMacroTreeWidgetControl::forgetItems(QTreeWidgetItem *item)
{
    silenceRows(item);
    if (m_itemTable.value(pathOf(item)) == item)
        m_itemTable.remove(pathOf(item));
    for (int i = 0; i < item->childCount(); ++i)
        forgetItems(item->child(i));
}

void KMacroTreeWidgetControl::silenceRows(QTreeWidgetItem *item)
{
    // The view lets the row widgets of items it loses go later; until then
    // they must not report anything (a title input reports the end of an
    // edit when it loses the focus).
    if (QWidget *row = m_tree->itemWidget(item, 0))
        row->blockSignals(true);
    for (int i = 0; i < item->childCount(); ++i)
        silenceRows(item->child(i));
}

QString KMacroTreeWidgetControl::keyOf(const QTreeWidgetItem *item) const
{
    const auto *row = qobject_cast<const KMacroTreeWidgetItem *>(
        m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 0));
    if (row && !row->isAsMade())
        return QString();
    return item->data(0, kKeyRole).toString();
}

// --- Rows ------------------------------------------------------------------------------

KMacroTreeWidgetItem *KMacroTreeWidgetControl::rowFor(QTreeWidgetItem *item)
{
    if (auto *row = qobject_cast<KMacroTreeWidgetItem *>(m_tree->itemWidget(item, 0)))
        return row;
    const QString path = pathOf(item);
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
