#pragma once

// The CPI page of the main settings page: seven CPI level rows, of which a
// five-level model shows the first five. Every change the user makes on a
// row sends the model's complete level lists (as many entries as the model
// has levels); lists from the device side only fill the rows. At least one
// level stays enabled: unticking the last one ticks it again and sends
// nothing. Main thread only.

#include "common/windowstypes.h"

#include <QList>
#include <QWidget>

class CPIForm;
class QMouseEvent;

class CPIPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 7;

    explicit CPIPage(QWidget *parent = nullptr);

    // Brings the rows to a model: its level count, then every row's controls.
    void setMaxDPIGear(int type);
    // Shows the lists read from the mouse; entries past either list's end
    // leave their rows as they are. Emits nothing.
    void setCPIFormValue(const QList<DWORD> &values, const QList<BOOL> &states);
    // A mouse release seen anywhere, handed to every row.
    void passMouseReleaseToRows(QMouseEvent *event);

    int levelCount() const { return m_levelCount; }
    CPIForm *row(int index) const { return m_rows.value(index); }

signals:
    void sig_ChangeCPIListValue(QList<DWORD> values, QList<BOOL> enabled);

private slots:
    void slot_CPIValueChange();
    void slot_CheckIsLastOneCPI(int level);

private:
    void collectLists(QList<DWORD> &values, QList<BOOL> &enabled);

    QList<CPIForm *> m_rows;
    int m_levelCount = kRowCount;
};
