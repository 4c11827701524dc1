#pragma once

// The program's one message overlay. The main window builds one dialog per
// warning number with itself as parent (the dialog is then a child widget
// that veils the whole window; the main window moves it to 0, 0), fills it,
// connects the signals below and runs it with exec(). The dialog turns the
// number into title, message and buttons (widgets/warningtable.h) and the
// pressed button into at most one signal or action; the answer runs after
// close() and before exec() returns, and a usage event follows it.
//
// Three ways to fill it:
//  - setWarningType(number): texts from the warning table;
//  - setWarningMessage(number, message): an error reply with its own text,
//    OK only; its answers are empty;
//  - showUpdatingPanel(number): the busy panel of 12, 13 and 42, without
//    buttons, until the main window closes the dialog.
// Main thread only.

#include "common/windowstypes.h"
#include "widgets/ui_warningdialog.h"
#include "widgets/warningtable.h"

#include <QDialog>
#include <QString>

class WarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDialog(QWidget *parent = nullptr);
    ~WarningDialog() override;

    // The product id of the current device (number 32 offers the wake-up
    // help for a receiver).
    void SetPid(const USHORT &pid);
    // The download address of the last software version check (numbers 1
    // and 52). Only an http or https address is ever opened.
    void setDownloadUrl(const QString &url);

    void setWarningType(int warningType);
    void setWarningMessage(int warningType, QString message);
    void showUpdatingPanel(int warningType);

    // The number shown, a progress panel's included.
    int warningType() const { return m_warningType; }
    const Ui_WarningDialog &form() const { return m_ui; }

signals:
    void sig_QuitUser();
    // Declared for the main window's wiring; no answer emits it.
    void sig_ResetMouseToOriginal();
    void sig_ChangeConfiFileBeforeStartToUploadFile();
    void sig_StarToDownloadFile();
    void sig_GetMouseProfileAgain();
    void sig_GoToMatchCodePage();
    void sig_DownloadAndUpdateFirmwareNow();
    void sig_UpdateFirmwareNow();
    void sig_UpdateFirmwareNow_Mordai();
    void sig_SaveCurrentProfileFileToConfig();
    void sig_ConfigRevcover();
    void sig_GoToSupportWidget();
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                              bool isUpdateNow);
    void sig_UpdateButtonEnable();
    void sig_OpenMouseAgain();
    void sig_exitSoftware();
    void sig_RestartSoftware();
    void sig_OpenLoginDialog();

private slots:
    void on_Cancle_Button_clicked();
    void on_OkButton_clicked();
    void on_WakeUpMouseFailePushButton_clicked();
    void on_SupportButton_clicked();

private:
    void showMessagePanel();
    void showOkButtonOnly();
    void applyLayout(WarningLayout layout);
    // Balances the message's lines and moves the buttons below it clear
    // of its last line.
    void fitMessage();
    void runAnswer(WarningAnswer answer);
    void openDownloadPage();
    void rememberNoLongerRemindWhenTicked();
    void sendEventMessageToGA(const QString &buttonText);
    int currentMouseType() const;

    Ui_WarningDialog m_ui;
    int m_warningType = -1;
    // Set by the message path, whose answers are empty.
    bool m_messagePath = false;
    QString m_downloadUrl;
    USHORT m_pid = 0;
};
