/*
 * Forwards each itemClicked of the tree as sigSelectItem with the same item and column, and logs
 * construction and destruction on the UI category.
 */
#include "pages/macrotree/kmacrotreewidget.h"

#include "vocabulary/logging.h"

#include <QDebug>

KMacroTreeWidget::KMacroTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    qCDebug(lcUi) << "+ KTreeWidget";
    connect(this, &QTreeWidget::itemClicked, this, &KMacroTreeWidget::onSelectItem);
}

KMacroTreeWidget::~KMacroTreeWidget()
{
    qCDebug(lcUi) << "- KTreeWidget";
}

void KMacroTreeWidget::onSelectItem(QTreeWidgetItem *item, int column)
{
    emit sigSelectItem(item, column);
}
