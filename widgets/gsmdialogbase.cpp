/*
 * Holds the dialog's record and the shared checks of a typed name and description. A failed check
 * logs its tip and shows it through the tips controller for kTipMilliseconds. setModel copies the
 * record and then runs the subclass's fillFromModel. closeDialog closes the dialog and defers its
 * delete.
 */
#include "widgets/gsmdialogbase.h"

#include "vocabulary/logging.h"
#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/gsmtipsctl.h"

#include <QCoreApplication>

namespace {

// The check of one typed text: 1 to maxLength characters after trimming.
bool checkLength(const QString &text, int maxLength, const QString &emptyTip, const QString &longTip)
{
    const QString trimmed = text.trimmed();
    // Example: "  abc  " trims to three characters and passes a limit of 15. Only spaces give the
    // empty tip, and 16 characters give the long tip.
    const QString tip = trimmed.isEmpty() ? emptyTip : trimmed.size() > maxLength ? longTip : QString();
    if (tip.isEmpty())
        return true;
    qCDebug(lcUi).noquote() << tip;
    GSMTipsCtl::instance()->showTips(tip, GSMDialogTipsFail, GSMDialogBase::kTipMilliseconds);
    return false;
}

} // namespace

GSMDialogBase::GSMDialogBase(QWidget *parent)
    : QDialog(parent)
{
}

void GSMDialogBase::setModel(const TransferModel &model)
{
    m_model = model;
    fillFromModel();
}

bool GSMDialogBase::checkName(const QString &name)
{
    return checkLength(name, kMaxNameLength, QCoreApplication::translate("GSMDialogBase", "配置名称不能为空"),
                       QCoreApplication::translate("GSMDialogBase", "配置名称超过最大长度"));
}

bool GSMDialogBase::checkDescription(const QString &description)
{
    return checkLength(description, kMaxDescriptionLength, QCoreApplication::translate("GSMDialogBase", "描述不能为空"),
                       QCoreApplication::translate("GSMDialogBase", "描述超过最大长度"));
}

void GSMDialogBase::closeDialog()
{
    close();
    // The object goes once control returns to the event loop, so a slot of this dialog that calls
    // this can still finish.
    deleteLater();
}

void GSMDialogBase::sendUIEventToGA(const QString &action, const QString &label) const
{
    ::sendUIEventToGA(action, label, windowTitle());
}

void GSMDialogBase::sendButtonEvent(const QString &action) const
{
    sendUIEventToGA(action, AnalyticsEventNames::Normal);
}
