/*
 * Lays out kRowCount CPIForm rows and turns each user change on a row into complete value and
 * enabled lists. setMaxDPIGear sets m_levelCount before the rows get the type. collectLists reads
 * only the first m_levelCount rows, so hidden rows never enter the lists. An untick goes through
 * slot_CheckIsLastOneCPI, which ticks the row again instead of sending when no level would stay
 * enabled.
 */
#include "pages/cpipage.h"

#include "vocabulary/cpilevels.h"
#include "common/trace.h"
#include "pages/cpiform.h"
#include "pages/cpilevelrules.h"
#include "vocabulary/logging.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kRowX = 35;
constexpr int kFirstRowY = 33;
constexpr int kRowSpacing = 57;

} // namespace

CPIPage::CPIPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPIPage"));
    resize(406, 444);
    for (int i = 0; i < kRowCount; ++i) {
        auto *row = new CPIForm(this, i);
        // Row i sits at y 33 + 57 * i; the seventh row (i = 6) is at 375, inside the 444-high
        // page.
        row->move(kRowX, kFirstRowY + kRowSpacing * i);
        connect(row, &CPIForm::sig_CurrentCPIValue, this, &CPIPage::slot_CPIValueChange);
        connect(row, &CPIForm::sig_CheckIsLastOneCPI, this, &CPIPage::slot_CheckIsLastOneCPI);
        m_rows << row;
    }
}

void CPIPage::setMaxDPIGear(int type)
{
    m_levelCount = getMaxDPIGear(type);
    qCDebug(lcUi) << "setMaxDPIGear" << m_levelCount;
    for (int i = 0; i < kRowCount; ++i) {
        // Rows 0 to 4 always show; rows 5 and 6 show only when the model's level count equals
        // kRowCount. Hidden rows still get the type.
        if (i >= 5)
            m_rows.at(i)->setVisible(m_levelCount == kRowCount);
        m_rows.at(i)->setMouseType(type);
    }
}

void CPIPage::setCPIFormValue(const QList<DWORD> &values, const QList<BOOL> &states)
{
    printFunctionStep(QStringLiteral("setCPIFormValue"), TraceEnter);
    qCDebug(lcUi) << "setCPIFormValue" << values << states;
    // The shortest list sets the count: 5 values and 7 states fill rows 0 to 4.
    const int count = std::min({int(kRowCount), int(values.size()), int(states.size())});
    for (int i = 0; i < count; ++i)
        m_rows.at(i)->setCPIValue(int(values.at(i)), states.at(i) != 0);
    qCDebug(lcUi) << "setDPIFormValue end";
}

void CPIPage::passMouseReleaseToRows(QMouseEvent *event)
{
    // Each row's mouseReleaseEvent accepts the event, so it goes no further up from there.
    for (CPIForm *row : qAsConst(m_rows))
        QCoreApplication::sendEvent(row, event);
}

void CPIPage::collectLists(QList<DWORD> &values, QList<BOOL> &enabled)
{
    // m_levelCount must not exceed kRowCount, since at() is used unchecked.
    for (int i = 0; i < m_levelCount; ++i) {
        CPIForm *row = m_rows.at(i);
        values << DWORD(row->value());
        enabled << BOOL(row->isChecked() ? 1 : 0);
        qCDebug(lcUi) << "slot_CPIValueChange" << values.last();
    }
    qCDebug(lcUi) << "valueList" << values;
    qCDebug(lcUi) << "enableList" << enabled;
}

void CPIPage::slot_CPIValueChange()
{
    QList<DWORD> values;
    QList<BOOL> enabled;
    collectLists(values, enabled);
    // With every level unticked nothing is sent.
    if (anyLevelEnabled(enabled))
        emit sig_ChangeCPIListValue(values, enabled);
}

void CPIPage::slot_CheckIsLastOneCPI(int level)
{
    QList<DWORD> values;
    QList<BOOL> enabled;
    collectLists(values, enabled);
    if (!anyLevelEnabled(enabled)) {
        // The last enabled level stays enabled.
        m_rows.at(level)->checkBox()->setChecked(true);
        return;
    }
    emit sig_ChangeCPIListValue(values, enabled);
}
