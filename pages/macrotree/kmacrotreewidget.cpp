#include "pages/macrotree/kmacrotreewidget.h"

#include <QDebug>

KMacroTreeWidget::KMacroTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    qDebug() << "+ KTreeWidget";
    connect(this, &QTreeWidget::itemClicked, this, &KMacroTreeWidget::onSelectItem);
}

KMacroTreeWidget::~KMacroTreeWidget()
{
    qDebug() << "- KTreeWidget";
}

void KMacroTreeWidget::onSelectItem(QTreeWidgetItem *item, int column)
{
    emit sigSelectItem(item, column);
}
