#pragma once

// The base of the shared-configuration centre's dialogs: a dialog that holds
// one shared item, fills its widgets from it, checks a name and a
// description the user typed, reports its buttons to the usage analytics
// (with its window title as the screen name) and closes and deletes itself.
// Main thread only.

#include "vocabulary/transfermodel.h"

#include <QDialog>

// The actions of the centre dialogs' button events (label "Normal").
namespace CentreButtonEvents {
inline const QString Ok = QStringLiteral("确定");
inline const QString Cancel = QStringLiteral("取消");
inline const QString Close = QStringLiteral("关闭");
inline const QString Download = QStringLiteral("下载");
inline const QString SaveAs = QStringLiteral("另存为");
// The cancel button of the new-name dialog.
inline const QString CancelButton = QStringLiteral("关闭按钮");
} // namespace CentreButtonEvents

class GSMDialogBase : public QDialog
{
public:
    // The longest name and description a share takes, in characters after
    // trimming.
    static constexpr int kMaxNameLength = 15;
    static constexpr int kMaxDescriptionLength = 35;
    // How long the checks' failure tips stay.
    static constexpr int kTipMilliseconds = 2000;

    explicit GSMDialogBase(QWidget *parent = nullptr);

    // Copies the record, then fills the widgets from it.
    void setModel(const TransferModel &model);
    const TransferModel &model() const { return m_model; }

    // True when the name, trimmed, has 1 to 15 characters; else a failure tip
    // ("配置名称不能为空" or "配置名称超过最大长度") and false.
    static bool checkName(const QString &name);
    // True when the description, trimmed, has 1 to 35 characters; else a
    // failure tip ("描述不能为空" or "描述超过最大长度") and false.
    static bool checkDescription(const QString &description);

    // Closes the dialog and deletes it later.
    void closeDialog();

    // The usage event of a button: that action and label, the window title
    // as the screen name.
    void sendUIEventToGA(const QString &action, const QString &label) const;
    // The event of a centre dialog's button: that action, label "Normal".
    void sendButtonEvent(const QString &action) const;

protected:
    // Fills the widgets from the record.
    virtual void fillFromModel() = 0;

    TransferModel m_model;
};
