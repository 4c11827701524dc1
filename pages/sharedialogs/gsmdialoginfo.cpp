/*
 * Builds the detail dialogs of a shared configuration or macro, and the rename dialog used when a
 * downloaded configuration's name is already taken. GSMDialogItemInfo lays out its widgets from a
 * Form and fills them from m_model. On download it compares the item's model with the connected
 * mouse before calling the subclass's download(). GSMDialogTraditionInfo first tries the item's
 * own name; when that name is refused, it runs GSMDialogConfigDownload modally to ask for another
 * one. GSMDialogMacroInfo hands the item straight to the macro controller. The rename dialog
 * checks the trimmed name and then retries the download under it.
 */
#include "pages/sharedialogs/gsmdialoginfo.h"

#include "vocabulary/logging.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "widgets/centredialoglook.h"
#include "widgets/gsmdialogwarning.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CentreDialogLook;

namespace {

// Whether an item was made for the connected model. Shares carry the model
// folder name in lower case while the checks spoke upper case: the names are
// compared without regard to case.
bool madeForCurrentModel(const TransferModel &item)
{
    // Reads the connected mouse's type from the configuration controller and turns it into a model
    // name. Because the comparison ignores case, a deviceName of "abc" matches "ABC".
    const QString current = MouseConfigControl::getModelName(MouseConfigControl::instance()->getMouseType());
    return item.deviceName.compare(current, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- detail dialogs ------------------------------------------------------------------------

GSMDialogItemInfo::GSMDialogItemInfo(const Form &form, const TransferModel &model, QWidget *parent)
    : GSMDialogBase(parent)
{
    setObjectName(QLatin1String(form.objectName));
    // Translates through the Form's objectName, so each subclass's texts are looked up in that
    // subclass's own context rather than in GSMDialogItemInfo's.
    const auto t = [&form](const char *text) { return QCoreApplication::translate(form.objectName, text); };
    title(this, "label", form.titleGeometry, form.title);
    divider(this, "widget", 53, 428);
    m_name = label(this, "txtTitle", QRect(39, 78, 150, 20), 14, t("宏文件标题"), QStringLiteral("#b4e4e7"));
    m_userName = label(this, "txtUserName", QRect(358, 82, 50, 14), 11, t("用户名"));
    m_description = label(this, "txtDescription", QRect(39, 107, 356, 51), 12, t("文件描述"),
                          QStringLiteral("#68aeb4"));
    m_description->setWordWrap(true);
    m_description->setAlignment(form.descriptionAlignment);
    label(this, "label_4", QRect(39, 167, 60, 14), 11, t("设备名称:"));
    m_device = label(this, "txtDevice", QRect(99, 167, 54, 14), 11, t("未知"));
    // The date and count texts here are only initial values; fillFromModel replaces them with the
    // record's values.
    m_createDate = label(this, "txtCreateDate", QRect(230, 167, 106, 14), 11, QStringLiteral("2018-01-01 20:20"));
    label(this, "label_7", QRect(340, 167, 29, 14), 11, t("下载:"));
    m_downloadCount = label(this, "txtDownloadCout", QRect(373, 167, 35, 14), 11, QStringLiteral("3000"));
    outlinedButton(this, "btnDownload", QRect(154, 206, 120, 36), t("下载"), form.downloadFamily);
    closeButton(this, "btnClose", 378, 22);
    // Wires on_btnClose_clicked and on_btnDownload_clicked to the buttons by object name. It must
    // therefore come after the buttons are created, and the button names must match the slot
    // names.
    QMetaObject::connectSlotsByName(this);
    setUpDialog(this, form.windowTitle, QSize(428, 270));
    setModel(model);
}

void GSMDialogItemInfo::fillFromModel()
{
    m_name->setText(m_model.configName);
    // The nickname goes through setElidedText rather than setText because its label is only 50 px
    // wide.
    setElidedText(m_userName, m_model.nickname);
    m_description->setText(m_model.description);
    m_device->setText(m_model.deviceName);
    m_createDate->setText(m_model.createdTime);
    m_downloadCount->setText(QString::number(m_model.downloadCount));
}

void GSMDialogItemInfo::on_btnClose_clicked()
{
    sendButtonEvent(CentreButtonEvents::Close);
    closeDialog();
}

void GSMDialogItemInfo::on_btnDownload_clicked()
{
    sendButtonEvent(CentreButtonEvents::Download);
    // On a mismatch the warning dialog gets a callback that calls this dialog's download(). This
    // dialog is therefore only hidden while the question runs, not closed.
    if (!madeForCurrentModel(m_model)) {
        // The question runs with this dialog hidden; OK downloads, Cancel
        // downloads nothing. This dialog goes either way.
        auto *question = new GSMDialogWarningDriverType(m_model, [this](TransferModel) { download(); });
        hide();
        question->exec();
    } else {
        download();
    }
    // Reached only after download() has returned, which includes any rename dialog it ran, because
    // every question here is run with exec.
    closeDialog();
}

GSMDialogTraditionInfo::GSMDialogTraditionInfo(TransferModel model, QWidget *parent)
    : GSMDialogTraditionInfo(Form{"GSMDialogTraditionInfo", tr("传统配置-详情"), tr("配置详情"),
                                  QRect(169, 17, 90, 23), Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("PingFang SC Regular")},
                             model, parent)
{
}

GSMDialogTraditionInfo::GSMDialogTraditionInfo(const Form &form, const TransferModel &model, QWidget *parent)
    : GSMDialogItemInfo(form, model, parent)
{
}

void GSMDialogTraditionInfo::download()
{
    // An empty name means the item's own name is tried. A true result means the download happened
    // and nothing more is needed.
    if (MouseConfigControl::instance()->downloadSharedConfigUnlessNameTaken(m_model, QString()))
        return;
    qCDebug(lcUi).noquote() << "文件已经存在 " + m_model.configName;
    // The rename dialog lives on the stack with this dialog as its parent. exec blocks until the
    // user confirms or cancels, and the dialog is destroyed when this method returns.
    GSMDialogConfigDownload rename(m_model, this);
    rename.exec();
}

GSMDialogMacroInfo::GSMDialogMacroInfo(TransferModel model, QWidget *parent)
    : GSMDialogItemInfo(Form{"GSMDialogMacroInfo", tr("宏-详情"), tr("宏详情"), QRect(184, 17, 60, 23),
                             Qt::AlignLeft | Qt::AlignTop, kFamily},
                        model, parent)
{
}

void GSMDialogMacroInfo::download()
{
    MouseMacroControl::instance()->downloadSharedMacro(m_model);
}

// --- new name ------------------------------------------------------------------------------

GSMDialogConfigDownload::GSMDialogConfigDownload(TransferModel model, QWidget *parent)
    : GSMDialogBase(parent)
    , m_message(tr("配置名重复,请修改配置名称。"))
{
    setObjectName(QStringLiteral("GSMDialogConfigDownload"));
    title(this, "label", QRect(138, 17, 94, 20), tr("下载配置"));
    divider(this, "widget", 53, 370);
    m_configName = entry(this, "mConfigName", QRect(62, 77, 247, 34), 35, tr("配置名称"));
    m_tips = label(this, "mTips", QRect(100, 130, 176, 20), 12, m_message, QStringLiteral("#c64747"));
    m_tips->setAlignment(Qt::AlignCenter);
    outlinedButton(this, "mBtnCancel", QRect(62, 163, 120, 36), tr("取消"));
    filledButton(this, "mBtnOK", QRect(189, 163, 120, 36), tr("确定"));
    QMetaObject::connectSlotsByName(this);
    setUpDialog(this, tr("文件下载修改名称"), QSize(370, 240));
    setModel(model);
}

GSMDialogConfigDownload::~GSMDialogConfigDownload()
{
    qCDebug(lcUi) << "~GSMDialogConfigDownload()";
}

void GSMDialogConfigDownload::fillFromModel()
{
    m_tips->setText(m_message);
    m_configName->setText(m_model.configName);
    m_configName->selectAll();
}

void GSMDialogConfigDownload::refuse(const QString &message)
{
    // The message is stored because fillFromModel resets the field to the record's name and shows
    // m_message. The refusal reason therefore appears next to the original name.
    m_message = message;
    fillFromModel();
}

void GSMDialogConfigDownload::on_mBtnOK_clicked()
{
    sendButtonEvent(CentreButtonEvents::Ok);
    // The name is trimmed before the checks, so "  ab  " counts as 2 characters and input made
    // only of spaces counts as empty.
    const QString name = m_configName->text().trimmed();
    if (name.isEmpty()) {
        refuse(tr("名称不能为空"));
        return;
    }
    // With kMaxNewNameLength at 8, a trimmed name of 9 characters is refused and one of 8 is
    // accepted.
    if (name.size() > kMaxNewNameLength) {
        refuse(tr("名称长度过长"));
        return;
    }
    // The download is tried on a copy, so a refused name leaves m_model with the item's original
    // name for the refill.
    TransferModel renamed = m_model;
    renamed.configName = name;
    if (!MouseConfigControl::instance()->downloadSharedConfigUnlessNameTaken(renamed, name)) {
        qCDebug(lcUi).noquote() << "文件已经存在 " + name;
        m_configName->setFocus();
        refuse(tr("配置名重复,请修改配置名称。"));
        return;
    }
    // m_model takes the new name only after the download succeeded. close() rather than
    // closeDialog() leaves this object's lifetime to its owner.
    m_model = renamed;
    close();
}

void GSMDialogConfigDownload::on_mBtnCancel_clicked()
{
    sendButtonEvent(CentreButtonEvents::CancelButton);
    close();
}
