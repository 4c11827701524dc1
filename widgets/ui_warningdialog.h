#pragma once

// The form of the warning dialog: a dark veil over the whole main window
// (1200 x 730) with a message panel and a progress panel, both hidden until
// the dialog is filled.

class QCheckBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QWidget;

class Ui_WarningDialog
{
public:
    QWidget *WarningWidget = nullptr; // the message panel
    QLabel *Title_Label = nullptr;
    QTextEdit *WarningTextEdit = nullptr;
    QPushButton *Cancle_Button = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *WakeUpMouseFailePushButton = nullptr;
    QPushButton *SupportButton = nullptr;
    QCheckBox *NoLongerRemindCheckBox = nullptr;
    QWidget *UpdateWidget = nullptr; // the progress panel
    QProgressBar *progressBar = nullptr;
    QLabel *updatingLabel = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

private:
    void setupMessagePanel(QDialog *dialog);
    void setupMessageButtons();
    void setupProgressPanel(QDialog *dialog);
};
