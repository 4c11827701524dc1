/*
 * Builds the dialogs that upload a local configuration, macro or screen picture to the centre.
 * GSMDialogItemShare lays out a read-only name and an editable description from a Form and fills
 * them from m_model. On OK it checks both fields, writes the trimmed values and the subclass's
 * shareType() into m_model, and calls the subclass's upload(). GSMDialogOLEDShareBase does the
 * same for a picture: it takes the shared name from the local file's name and always uses
 * ShareTypeOled. Each button sends its usage event before acting, and each path that ends a dialog
 * goes through closeDialog.
 */
#include "pages/sharedialogs/gsmdialogshare.h"

#include "vocabulary/logging.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/mouseoledcontrol.h"
#include "cloud/kwebimage.h"
#include "widgets/centredialoglook.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CentreDialogLook;

namespace {

// Used by both the device caption and its value in the picture dialogs, so they are drawn in the
// same colour.
const QString kDeviceColour = QStringLiteral("#395c64");

} // namespace

// --- configuration and macro ---------------------------------------------------------

GSMDialogItemShare::GSMDialogItemShare(const Form &form, const TransferModel &model, QWidget *parent)
    : GSMDialogBase(parent)
{
    setObjectName(QLatin1String(form.objectName));
    // The form's texts are translated in the context of the dialog's own class.
    const auto t = [&form](const char *text) { return QCoreApplication::translate(form.objectName, text); };
    title(this, "mWidgetTitle", QRect(154, 17, 123, 23), form.title);
    divider(this, "widget", 53, 428);
    // The label reaches up to the device name, so that at 12 px its colon
    // is not cut off.
    label(this, "label_2", QRect(form.deviceLabelX, 75, 223 - form.deviceLabelX, 16), form.deviceLabelPx,
          t("设备名称:"));
    // The value starts at x 223, where the caption ends. With the configuration form's
    // deviceLabelX of 172, the caption is 223 - 172 = 51 px wide.
    m_device = label(this, "txtDevice", QRect(223, 75, 42, 16), form.deviceLabelPx,
                     t("未知"));
    // The name field is limited to kMaxNameLength and disabled, so the shared name always comes
    // from the record. The borderless, transparent style makes it look like a label.
    m_name = entry(this, "txtTitle", QRect(156, 108, 117, form.nameHeight), kMaxNameLength, t("请输入名称"));
    m_name->setStyleSheet(QStringLiteral("QLineEdit{border:none;background:transparent;font-size:14px;"
                                         "color:#0089ba;}"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setEnabled(false);
    m_description = entry(this, "txtDescription", QRect(47, 143, 334, 34), kMaxDescriptionLength, t("描述"));
    outlinedButton(this, "btnCancel", QRect(47, 197, 162, 32), t("取消"));
    filledButton(this, "btnOK", QRect(219, 197, 162, 32), t("确定"));
    closeButton(this, "btnClose", 378, 22);
    QMetaObject::connectSlotsByName(this);
    setUpDialog(this, form.windowTitle, QSize(429, 288));
    setModel(model);
}

void GSMDialogItemShare::fillFromModel()
{
    m_name->setText(m_model.configName);
    m_description->setText(m_model.description);
    m_device->setText(m_model.deviceName);
}

void GSMDialogItemShare::on_btnOK_clicked()
{
    sendButtonEvent(CentreButtonEvents::Ok);
    // Both checks run on the untrimmed texts, and checkDescription runs only when checkName
    // passes. A failure closes the dialog without uploading anything.
    if (!checkName(m_name->text()) || !checkDescription(m_description->text())) {
        qCDebug(lcUi).noquote() << "输入不合法";
        closeDialog();
        return;
    }
    // Values are trimmed only after the checks passed, so a name of " a " is uploaded as "a".
    m_model.configName = m_name->text().trimmed();
    m_model.description = m_description->text().trimmed();
    // The subclass decides the share type: ShareTypeConfig for a configuration and ShareTypeMacro
    // for a macro.
    m_model.shareType = shareType();
    // upload() reads m_model from this object, so it has to run before closeDialog ends the
    // dialog.
    upload();
    closeDialog();
}

void GSMDialogItemShare::on_btnCancel_clicked()
{
    sendButtonEvent(CentreButtonEvents::Cancel);
    closeDialog();
}

void GSMDialogItemShare::on_btnClose_clicked()
{
    sendButtonEvent(CentreButtonEvents::Close);
    closeDialog();
}

GSMDialogTraditionShare::GSMDialogTraditionShare(TransferModel model, QWidget *parent)
    : GSMDialogTraditionShare(Form{"GSMDialogTraditionShare", tr("传统配置-分享"), tr("配置分享"), 172, 11, 17},
                              model, parent)
{
}

GSMDialogTraditionShare::GSMDialogTraditionShare(const Form &form, const TransferModel &model,
                                                 QWidget *parent)
    : GSMDialogItemShare(form, model, parent)
{
}

void GSMDialogTraditionShare::upload()
{
    MouseConfigControl::instance()->uploadConfigFile(m_model);
}

GSMDialogMacroShared::GSMDialogMacroShared(TransferModel model, QWidget *parent)
    : GSMDialogItemShare(Form{"GSMDialogMacroShared", tr("宏-分享"), tr("宏分享"), 170, 12, 15}, model, parent)
{
}

void GSMDialogMacroShared::upload()
{
    MouseMacroControl::instance()->uploadMacroFile(m_model);
}

// --- screen pictures -------------------------------------------------------------------

GSMDialogOLEDShareBase::GSMDialogOLEDShareBase(const Form &form, const TransferModel &model,
                                               QWidget *parent)
    : GSMDialogBase(parent)
{
    setObjectName(QLatin1String(form.objectName));
    // The form's texts are translated in the context of the dialog's own class.
    const auto t = [&form](const char *text) { return QCoreApplication::translate(form.objectName, text); };
    title(this, "label", QRect(186, 19, 99, 23), t("OLED分享"));
    closeButton(this, "btnClose", form.close.x(), form.close.y());
    divider(this, "widget", 54, 470);
    label(this, "label_2", QRect(185, 61, 55, 36), 13, t("设备名称:"), kDeviceColour);
    m_device = label(this, "txtDevice", QRect(246, 61, 52, 36), 13, t("未知"), kDeviceColour);
    // The picture label starts as an empty black area; fillFromModel puts the local picture into
    // it, scaled.
    m_picture = label(this, "imgOLED", form.picture, 13, QString());
    m_picture->setStyleSheet(QStringLiteral("QLabel{background-color:#000000;}"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_description = entry(this, "mDescription", form.description, kMaxDescriptionLength, t("描述:"));
    filledButton(this, "btnOK", form.ok, t("确定"));
    QMetaObject::connectSlotsByName(this);
    setUpDialog(this, form.windowTitle, form.size);
    setModel(model);
}

void GSMDialogOLEDShareBase::fillFromModel()
{
    m_device->setText(m_model.deviceName);
    m_description->setText(m_model.description);
    // When the record has no local file, the picture area stays black.
    if (!m_model.localFileUrl.isEmpty())
        KWebImage::showScaledPicture(m_picture, m_model.localFileUrl);
}

void GSMDialogOLEDShareBase::on_btnOK_clicked()
{
    sendButtonEvent(CentreButtonEvents::Ok);
    // Only the description is checked, because the shared name comes from the file rather than
    // from the user.
    if (!checkDescription(m_description->text())) {
        // Stays open for a new description.
        qCDebug(lcUi).noquote() << "输入不合法";
        return;
    }
    m_model.description = m_description->text().trimmed();
    // Takes the text after the last '/', so "/a/pics/logo.bmp" gives "logo.bmp". For a path with
    // no '/', lastIndexOf returns -1, mid(0) runs, and the whole string is kept.
    m_model.configName = m_model.localFileUrl.mid(m_model.localFileUrl.lastIndexOf(QLatin1Char('/')) + 1);
    m_model.shareType = ShareTypeOled;
    // The upload reads the completed m_model, so it runs before closeDialog.
    MouseOLEDControl::instance()->uploadOLEDFile(m_model);
    closeDialog();
}

void GSMDialogOLEDShareBase::on_btnClose_clicked()
{
    sendButtonEvent(CentreButtonEvents::Close);
    closeDialog();
}

GSMDialogOLEDShared::GSMDialogOLEDShared(TransferModel model, QWidget *parent)
    : GSMDialogOLEDShareBase(Form{"GSMDialogOLEDShared", tr("OLED分享-小"), QSize(470, 514), QPoint(415, 25),
                                  QRect(43, 96, 384, 288), QRect(43, 396, 384, 36), QRect(154, 454, 162, 32)},
                             model, parent)
{
}

GSMDialogOLEDShared2::GSMDialogOLEDShared2(TransferModel model, QWidget *parent)
    : GSMDialogOLEDShareBase(Form{"GSMDialogOLEDShared2", tr("OLED分享-大"), QSize(470, 322), QPoint(419, 25),
                                  QRect(43, 96, 384, 96), QRect(43, 206, 384, 34), QRect(154, 262, 162, 32)},
                             model, parent)
{
}
