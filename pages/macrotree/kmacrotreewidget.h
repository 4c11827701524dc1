#pragma once

// The single-column tree of the macro page and of the macro chooser. Its
// rows are widgets (kmacrotreewidgetitem.h) that a KMacroTreeWidgetControl
// puts into the items. Main thread only.

#include <QTreeWidget>

class KMacroTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit KMacroTreeWidget(QWidget *parent = nullptr);
    ~KMacroTreeWidget() override;

signals:
    // Every click on an item (the controller listens to itemClicked itself).
    void sigSelectItem(QTreeWidgetItem *item, int column);

public slots:
    void onSelectItem(QTreeWidgetItem *item, int column);
};
