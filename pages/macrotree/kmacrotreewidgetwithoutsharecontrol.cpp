/*
 * Controls the macro chooser tree: reporting FileWithoutShare as its row kind makes the base
 * controller build check-box rows, the context menu stays unconnected, and setItemBeChecked
 * applies the tick limit on each row click. getCheckedPathList walks the same tree later to
 * collect the ticked paths.
 */
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"

#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetitem.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QTreeWidgetItemIterator>

namespace {

// The check-box row of a tree item, or nullptr (folder rows).
KMacroTreeWidgetItemFileWithoutShare *checkRowOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // qobject_cast yields nullptr for folder rows and for items without a widget.
    return qobject_cast<KMacroTreeWidgetItemFileWithoutShare *>(tree->itemWidget(item, 0));
}

} // namespace

KMacroTreeWidgetWithoutShareControl::KMacroTreeWidgetWithoutShareControl(QObject *parent,
                                                                         int tickLimit)
    : KMacroTreeWidgetControl(parent), m_tickLimit(tickLimit)
{
}

KMacroTreeWidgetItemType KMacroTreeWidgetWithoutShareControl::getKMacroTreeWidgetItemType()
{
    return KMacroTreeWidgetItemTypeFileWithoutShare;
}

void KMacroTreeWidgetWithoutShareControl::connectRightButtonMenu() {}

void KMacroTreeWidgetWithoutShareControl::setItemBeChecked(KMacroTreeWidget *tree,
                                                           QTreeWidgetItem *item, int)
{
    // A missing tree or a click on a non-check row changes nothing.
    KMacroTreeWidgetItemFileWithoutShare *clicked = tree ? checkRowOf(tree, item) : nullptr;
    if (!clicked)
        return;
    // Ticks are counted before the toggle, and firstTicked keeps the earliest ticked row in tree
    // order.
    int count = 0;
    KMacroTreeWidgetItemFileWithoutShare *firstTicked = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        KMacroTreeWidgetItemFileWithoutShare *row = checkRowOf(tree, *it);
        if (row && row->isChecked()) {
            ++count;
            if (!firstTicked)
                firstTicked = row;
        }
    }
    clicked->setChecked();
    // Adds one only when the click ticked the row. With limit 1, A ticked and B clicked: the count
    // is 1, B ticks to make 2, which exceeds 1, so A is unticked.
    if (clicked->isChecked())
        ++count;
    qCDebug(lcUi) << "setItemBeChecked" << m_tickLimit << count;
    if (count > m_tickLimit && firstTicked)
        firstTicked->setChecked();
}

QStringList KMacroTreeWidgetWithoutShareControl::getCheckedPathList() const
{
    QStringList paths;
    KMacroTreeWidget *tree = treeWidget();
    // Without a tree the list is empty.
    if (!tree)
        return paths;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        KMacroTreeWidgetItemFileWithoutShare *row = checkRowOf(tree, *it);
        if (row && row->isChecked())
            paths << row->fullPath();
    }
    return paths;
}
