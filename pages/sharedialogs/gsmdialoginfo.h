#pragma once

// The detail dialogs of a shared configuration or macro, and the new-name
// dialog of a configuration whose name exists locally.
//  - GSMDialogTraditionInfo and GSMDialogMacroInfo show the record (text of
//    the server and other users as plain text) and offer the download. An
//    item made for another model (model names compared without regard to
//    case) asks GSMDialogWarningDriverType first, with this dialog hidden:
//    OK downloads, Cancel downloads nothing; either way this dialog is
//    deleted afterwards. A configuration whose name exists locally asks
//    GSMDialogConfigDownload for another name.
//  - GSMDialogConfigDownload takes a new name of 1 to 8 characters (after
//    trimming) that no local configuration of the current model has, then
//    downloads the item under it; a refused name shows its reason and the
//    item's own name again. It is closed, not deleted, and goes with its
//    parent.
// Built by the controllers (or the centre page) for one item and run
// modally. Main thread only.

#include "widgets/gsmdialogbase.h"

class QLabel;
class QLineEdit;

// The two detail dialogs' common form and steps.
class GSMDialogItemInfo : public GSMDialogBase
{
    Q_OBJECT

protected:
    struct Form
    {
        const char *objectName;
        QString windowTitle;
        QString title;
        QRect titleGeometry;
        Qt::Alignment descriptionAlignment;
        QString downloadFamily;
    };
    GSMDialogItemInfo(const Form &form, const TransferModel &model, QWidget *parent);

    void fillFromModel() override;
    // What a download does once the model is settled; ends in closeDialog.
    virtual void download() = 0;

    QLabel *m_name = nullptr;

private slots:
    void on_btnClose_clicked();
    void on_btnDownload_clicked();

private:
    QLabel *m_userName = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_device = nullptr;
    QLabel *m_createDate = nullptr;
    QLabel *m_downloadCount = nullptr;
};

class GSMDialogTraditionInfo : public GSMDialogItemInfo
{
    Q_OBJECT

public:
    explicit GSMDialogTraditionInfo(TransferModel model, QWidget *parent = nullptr);

protected:
    GSMDialogTraditionInfo(const Form &form, const TransferModel &model, QWidget *parent);
    // A configuration of a local name first asks for another name.
    void download() override;
};

class GSMDialogMacroInfo : public GSMDialogItemInfo
{
    Q_OBJECT

public:
    explicit GSMDialogMacroInfo(TransferModel model, QWidget *parent = nullptr);

protected:
    void download() override;
};

class GSMDialogConfigDownload : public GSMDialogBase
{
    Q_OBJECT

public:
    // The longest new name, in characters after trimming.
    static constexpr int kMaxNewNameLength = 8;

    explicit GSMDialogConfigDownload(TransferModel model, QWidget *parent = nullptr);
    ~GSMDialogConfigDownload() override;

    QString message() const { return m_message; }

protected:
    // Shows the message and the record's name, all selected.
    void fillFromModel() override;

private slots:
    void on_mBtnCancel_clicked();
    void on_mBtnOK_clicked();

private:
    void refuse(const QString &message);

    QLineEdit *m_configName = nullptr;
    QLabel *m_tips = nullptr;
    QString m_message;
};
