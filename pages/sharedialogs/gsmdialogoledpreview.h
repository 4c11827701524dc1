#pragma once

// The preview dialogs of a shared screen picture: GSMDialogOLEDPreview for
// the 64 x 48 screen and GSMDialogOLEDPreview2 for the 128 x 32 screen. They
// show the record (text of the server and other users as plain text) and the
// picture at the record's address, fetched through the picture cache once
// the dialog is filled (a picture that cannot be fetched leaves it black).
// "下载" makes the picture the selected configuration's screen picture;
// "另存为" asks for a folder and saves it there, and stays open when no
// folder was chosen. Built by the picture controller for one item, run
// modally, deleted (closeDialog) after close, download or save as. Main
// thread only.

#include "widgets/gsmdialogbase.h"

class KWebImage;
class QLabel;

class GSMDialogOLEDPreviewBase : public GSMDialogBase
{
    Q_OBJECT

public:
    // The caption of the folder chooser of "另存为".
    static QString folderChooserCaption();

protected:
    struct Form
    {
        const char *objectName;
        QString windowTitle;
        QSize size;
        int topRowShift;
        QRect image;
        QRect detail;
        QRect download;
        QRect save;
        QPoint close;
    };
    GSMDialogOLEDPreviewBase(const Form &form, const TransferModel &model, QWidget *parent);

    void fillFromModel() override;

private slots:
    void on_mDownloadBtn_clicked();
    void on_mSaveBtn_clicked();
    void on_mCloseBtn_clicked();

private:
    QLabel *m_driver = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_downloadCount = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_detail = nullptr;
    KWebImage *m_webImage = nullptr; // made on the first fill
};

class GSMDialogOLEDPreview : public GSMDialogOLEDPreviewBase
{
    Q_OBJECT

public:
    explicit GSMDialogOLEDPreview(TransferModel model, QWidget *parent = nullptr);
};

class GSMDialogOLEDPreview2 : public GSMDialogOLEDPreviewBase
{
    Q_OBJECT

public:
    explicit GSMDialogOLEDPreview2(TransferModel model, QWidget *parent = nullptr);
};
