/*
 * Shows a shared screen picture with its record and offers to apply the picture or save it to a
 * folder. GSMDialogOLEDPreviewBase lays out its widgets from a Form; the rectangles, sizes and
 * top-row shift in that Form are all that differ between the two screen variants. fillFromModel
 * copies the record's texts into the labels and loads the picture at the record's address through
 * a KWebImage into the black image label. The download and save-as buttons hand m_model to the
 * MouseOLEDControl singleton and then end the dialog with closeDialog.
 */
#include "pages/sharedialogs/gsmdialogoledpreview.h"

#include "vocabulary/logging.h"
#include "config/mouseoledcontrol.h"
#include "cloud/kwebimage.h"
#include "widgets/centredialoglook.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

using namespace CentreDialogLook;

QString GSMDialogOLEDPreviewBase::folderChooserCaption()
{
    return tr("请选择文件路径...");
}

GSMDialogOLEDPreviewBase::GSMDialogOLEDPreviewBase(const Form &form, const TransferModel &model,
                                                   QWidget *parent)
    : GSMDialogBase(parent)
{
    setObjectName(QLatin1String(form.objectName));
    const auto t = [&form](const char *text) { return QCoreApplication::translate(form.objectName, text); };
    // Every label in the top row moves right by topRowShift pixels. The value is 0 in the small
    // form and 1 in the large one, so mDriver sits at x 42 or 43.
    const int x = form.topRowShift;
    title(this, "label", QRect(185, 16, 99, 23), t("OLED 预览"));
    divider(this, "widget", 54, 470);
    m_driver = label(this, "mDriver", QRect(42 + x, 80, 50, 17), 12, t("未知"));
    m_userName = label(this, "mUserName", QRect(106 + x, 80, 37, 17), 12, t("用户名"));
    m_date = label(this, "mDate", QRect(157 + x, 80, 106, 20), 12, QStringLiteral("2019-03-04 10:10"));
    label(this, "label_5", QRect(366 + x, 80, 30, 17), 12, t("下载"));
    m_downloadCount = label(this, "mDownloadCount", QRect(396 + x, 80, 40, 17), 12, QStringLiteral("2876"));
    // The image label starts empty, and the fetched picture is later shown in it, centred on a
    // black background.
    m_image = label(this, "mImage", form.image, 12, QString());
    m_image->setStyleSheet(QStringLiteral("QLabel{background-color:#000000;}"));
    m_image->setAlignment(Qt::AlignCenter);
    m_detail = label(this, "mDetail", form.detail, 12, QString(), QStringLiteral("#68aeb4"));
    m_detail->setWordWrap(true);
    outlinedButton(this, "mDownloadBtn", form.download, t("下载"));
    filledButton(this, "mSaveBtn", form.save, t("另存为"));
    closeButton(this, "mCloseBtn", form.close.x(), form.close.y());
    QMetaObject::connectSlotsByName(this);
    setUpDialog(this, form.windowTitle, form.size);
    setModel(model);
}

void GSMDialogOLEDPreviewBase::fillFromModel()
{
    m_driver->setText(m_model.deviceName);
    setElidedText(m_userName, m_model.nickname);
    m_date->setText(m_model.createdTime);
    m_downloadCount->setText(QString::number(m_model.downloadCount));
    m_detail->setText(m_model.description);
    // The cache object is made only on the first fill and is owned by this dialog. A later fill
    // loads the new address into the same object instead of creating another.
    if (!m_webImage)
        m_webImage = new KWebImage(this);
    m_webImage->load(m_model.fileUrl, m_image);
}

void GSMDialogOLEDPreviewBase::on_mDownloadBtn_clicked()
{
    sendButtonEvent(CentreButtonEvents::Download);
    MouseOLEDControl::instance()->saveSharedOLEDToCurrentConfig(m_model);
    closeDialog();
}

void GSMDialogOLEDPreviewBase::on_mSaveBtn_clicked()
{
    sendButtonEvent(CentreButtonEvents::SaveAs);
    // Opens a modal folder chooser at the working directory that lists only directories; an empty
    // result means the user cancelled.
    const QString folder = QFileDialog::getExistingDirectory(this, folderChooserCaption(), QStringLiteral("./"),
                                                             QFileDialog::ShowDirsOnly);
    // On cancel the method returns before closeDialog, so the user can still download the picture
    // or choose a folder again.
    if (folder.isEmpty()) {
        qCDebug(lcUi) << "为选取路径";
        return;
    }
    qCDebug(lcUi).noquote() << "选取路径 " + folder;
    MouseOLEDControl::instance()->saveAsSharedOLED(m_model, folder);
    closeDialog();
}

void GSMDialogOLEDPreviewBase::on_mCloseBtn_clicked()
{
    sendButtonEvent(CentreButtonEvents::Close);
    closeDialog();
}

GSMDialogOLEDPreview::GSMDialogOLEDPreview(TransferModel model, QWidget *parent)
    : GSMDialogOLEDPreviewBase(Form{"GSMDialogOLEDPreview", tr("OLED预览-小"), QSize(470, 520), 0,
                                    QRect(42, 110, 384, 288), QRect(42, 411, 384, 34),
                                    QRect(112, 464, 120, 32), QRect(239, 464, 120, 32), QPoint(420, 25)},
                               model, parent)
{
}

GSMDialogOLEDPreview2::GSMDialogOLEDPreview2(TransferModel model, QWidget *parent)
    : GSMDialogOLEDPreviewBase(Form{"GSMDialogOLEDPreview2", tr("OLED预览-大"), QSize(470, 330), 1,
                                    QRect(43, 106, 384, 96), QRect(34, 221, 384, 34),
                                    QRect(113, 274, 120, 32), QRect(240, 274, 120, 32), QPoint(419, 25)},
                               model, parent)
{
}
