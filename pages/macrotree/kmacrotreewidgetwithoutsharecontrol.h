#pragma once

// The macro chooser's tree controller: file rows carry a check box instead of
// a title and share button, there is no context menu, and at most a given
// number of rows may be ticked. A click on a row toggles its box; a click
// that ticks one row more than the limit unticks the row that comes first in
// tree order among those ticked before (so with limit 1 the rows act as radio
// buttons). Main thread only.

#include "pages/macrotree/kmacrotreewidgetcontrol.h"

class KMacroTreeWidgetWithoutShareControl : public KMacroTreeWidgetControl
{
    Q_OBJECT

public:
    KMacroTreeWidgetWithoutShareControl(QObject *parent, int tickLimit);

    int tickLimit() const { return m_tickLimit; }
    // The full paths of the ticked rows, in tree order.
    QStringList getCheckedPathList() const;

protected slots:
    KMacroTreeWidgetItemType getKMacroTreeWidgetItemType() override;
    void connectRightButtonMenu() override;
    void setItemBeChecked(KMacroTreeWidget *tree, QTreeWidgetItem *item, int column) override;

private:
    int m_tickLimit;
};
