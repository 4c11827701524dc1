#pragma once

// The dialogs with which the user shares a local item on the centre. Each
// is built by its controller for one item, run modally, and deletes itself
// (closeDialog) after OK, cancel or close; every button first sends its
// usage event ("确定", "取消", "关闭" with "Normal").
//  - GSMDialogTraditionShare (a configuration) and GSMDialogMacroShared (a
//    macro) show the item's name (at most 15 characters, not editable) and
//    take a description. OK checks both: a failed check shows its tip and
//    closes the dialog; else the record gets the trimmed name and
//    description and its share type, and goes to the controller's upload.
//  - GSMDialogOLEDShared (the 64 x 48 screen) and GSMDialogOLEDShared2 (the
//    128 x 32 screen) show the picture and take a description. A failed
//    check keeps the dialog open; the shared name is the picture's file name.
// Main thread only.

#include "widgets/gsmdialogbase.h"

class QLabel;
class QLineEdit;

// The configuration and macro share dialogs' common form and steps.
class GSMDialogItemShare : public GSMDialogBase
{
    Q_OBJECT

protected:
    // The form's differences between the two.
    struct Form
    {
        const char *objectName;
        QString windowTitle;
        QString title;
        int deviceLabelX;
        int deviceLabelPx;
        int nameHeight;
    };
    GSMDialogItemShare(const Form &form, const TransferModel &model, QWidget *parent);

    void fillFromModel() override;
    // The share type the record gets on OK.
    virtual ShareType shareType() const = 0;
    // Hands the completed record to the controller's upload.
    virtual void upload() = 0;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnClose_clicked();

private:
    QLabel *m_device = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
};

class GSMDialogTraditionShare : public GSMDialogItemShare
{
    Q_OBJECT

public:
    explicit GSMDialogTraditionShare(TransferModel model, QWidget *parent = nullptr);

protected:
    GSMDialogTraditionShare(const Form &form, const TransferModel &model, QWidget *parent);
    ShareType shareType() const override { return ShareTypeConfig; }
    void upload() override;
};

class GSMDialogMacroShared : public GSMDialogItemShare
{
    Q_OBJECT

public:
    explicit GSMDialogMacroShared(TransferModel model, QWidget *parent = nullptr);

protected:
    ShareType shareType() const override { return ShareTypeMacro; }
    void upload() override;
};

// The two screen-picture share dialogs' common form and steps.
class GSMDialogOLEDShareBase : public GSMDialogBase
{
    Q_OBJECT

protected:
    // The places that differ between the two screen sizes.
    struct Form
    {
        const char *objectName;
        QString windowTitle;
        QSize size;
        QPoint close;
        QRect picture;
        QRect description;
        QRect ok;
    };
    GSMDialogOLEDShareBase(const Form &form, const TransferModel &model, QWidget *parent);

    void fillFromModel() override;

private slots:
    void on_btnOK_clicked();
    void on_btnClose_clicked();

private:
    QLabel *m_device = nullptr;
    QLabel *m_picture = nullptr;
    QLineEdit *m_description = nullptr;
};

class GSMDialogOLEDShared : public GSMDialogOLEDShareBase
{
    Q_OBJECT

public:
    explicit GSMDialogOLEDShared(TransferModel model, QWidget *parent = nullptr);
};

class GSMDialogOLEDShared2 : public GSMDialogOLEDShareBase
{
    Q_OBJECT

public:
    explicit GSMDialogOLEDShared2(TransferModel model, QWidget *parent = nullptr);
};
