// Every warning of the program ends here: one warning dialog per warning,
// modal over the window, with its answers routed to the device worker, the
// window itself or its relayed signals. Also the software version result and
// the second start's message.

#include "shell/mainwindow.h"

#include "common/trace.h"
#include "vocabulary/warnings.h"
#include "config/staterecords.h"
#include "device/dcdatahandle.h"
#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/supportwidget.h"
#include "vocabulary/logging.h"
#include "widgets/warningdialog.h"
#include "widgets/warningtable.h"

#include <QCoreApplication>

namespace {

// The warnings that the device's removal closes: the communication failure
// and the receiver paired elsewhere (nothing else could end its veil).
bool closesWhenDeviceGoes(int warningType)
{
    // Used by connectWarningDialog to tie these types to sig_RemoveReloadWidget.
    return warningType == WarningReadOrWrite || warningType == WarningReceiverPairedElsewhere;
}

// Progress warnings close when the worker reports that the update has ended.
bool closesWhenUpdateEnds(int warningType)
{
    return warningType == WarningFirmwareDownloading || warningType == WarningUpdateRunning;
}

} // namespace

void MainWindow::slot_showWarningDialog(int warningType)
{
    printTimeDebug(QStringLiteral("slot_showWarningDialog"));
    // A new read or write warning first closes an open read or write or paired-elsewhere warning,
    // so these do not stack.
    if (warningType == WarningReadOrWrite)
        emit sig_RemoveReloadWidget();
    WarningDialog dialog(this);
    dialog.show();
    dialog.move(0, 0);
    // The dialog receives the current product id and the download path from the last software
    // check that found a new version.
    dialog.SetPid(m_currentProductId);
    dialog.setDownloadUrl(m_downloadPath);
    connectWarningDialog(&dialog, warningType);
    if (isProgressPanelWarning(warningType))
        dialog.showUpdatingPanel(warningType);
    else
        dialog.setWarningType(warningType);
    // Blocks in a nested event loop until the dialog closes; its connections end when it is
    // destroyed on return.
    dialog.exec();
}

// Every dialog gets the same answer routes; only the closing routes depend on the warning type.
void MainWindow::connectWarningDialog(WarningDialog *dialog, int warningType)
{
    DCDataHandle *facade = m_dataHandle;
    connect(dialog, &WarningDialog::sig_QuitUser, this, &MainWindow::slot_quitUser);
    connect(dialog, &WarningDialog::sig_ResetMouseToOriginal, this, &MainWindow::slot_ResetMouseToOriginal);
    // The support page closes the download panel when its download ends.
    connect(m_ui.SupportPage, &SupportWidget::sig_closeUpdateWidget, dialog, &QWidget::close);
    if (closesWhenUpdateEnds(warningType))
        connect(facade, &DCDataHandle::sig_closeUpdatingWidget, dialog, &QWidget::close);
    if (closesWhenDeviceGoes(warningType))
        connect(this, &MainWindow::sig_RemoveReloadWidget, dialog, &QWidget::close);
    connect(dialog, &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile, facade,
            &DCDataHandle::slot_TurnNewFileToOldFile);
    connect(dialog, &WarningDialog::sig_GetMouseProfileAgain, facade,
            &DCDataHandle::slot_GetProfileFromMouse);
    connect(dialog, &WarningDialog::sig_DownloadAndUpdateFirmwareNow, m_ui.SupportPage,
            &SupportWidget::slot_StartUpdateFirmWare);
    connect(dialog, &WarningDialog::sig_UpdateFirmwareNow, this, &MainWindow::sig_UpdateFirmwareNow);
    connect(dialog, &WarningDialog::sig_UpdateFirmwareNow_Mordai, this,
            &MainWindow::sig_UpdateFirmwareNow_Mordai);
    connect(dialog, &WarningDialog::sig_ConfigRevcover, this, &MainWindow::slot_selectConfigFromIni);
    connect(dialog, &WarningDialog::sig_SaveCurrentProfileFileToConfig, facade,
            &DCDataHandle::slot_SaveProfileToConfig1);
    connect(dialog, &WarningDialog::sig_GoToMatchCodePage, this, &MainWindow::slot_GoToMatchCodePage);
    connect(dialog, &WarningDialog::sig_GoToSupportWidget, this, &MainWindow::slot_GoToSupportWidget);
    connect(dialog, &WarningDialog::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    connect(dialog, &WarningDialog::sig_UpdateButtonEnable, this, &MainWindow::sig_UpdateButtonEnable);
    connect(dialog, &WarningDialog::sig_OpenMouseAgain, facade, &DCDataHandle::slot_OpenDeviceAgain);
    connect(dialog, &WarningDialog::sig_exitSoftware, this, &MainWindow::on_exitAppAction);
    connect(dialog, &WarningDialog::sig_RestartSoftware, this, &MainWindow::slot_startWattingProcess);
    connect(dialog, &WarningDialog::sig_OpenLoginDialog, this, &MainWindow::slot_LoginButton_clicked);
    connect(dialog, &WarningDialog::sig_StarToDownloadFile, m_ui.CloudSyncPage,
            &CloudSyncWidget::slot_startToDownLoadFiles);
}

void MainWindow::slot_slot_showWarningDialogWithSpecifyMessage(int warningType, QString warningMessage)
{
    // Shows text only: no answer routes are connected to this dialog.
    WarningDialog dialog(this);
    dialog.show();
    dialog.move(0, 0);
    dialog.setWarningMessage(warningType, warningMessage);
    dialog.exec();
}

void MainWindow::checkLastSoftwareVersion()
{
    // The result arrives later at slot_LastSoftWareVersionRet.
    emit sig_CheckLastSoftwareVersion(QStringLiteral("k420"));
}

void MainWindow::slot_SoftwareUpdateArrowsBySupprotWidget()
{
    checkLastSoftwareVersion();
    // Marks the check as asked by the user, so every outcome shows a dialog; a device arrival or
    // removal clears the flag.
    m_versionCheckRequested = true;
}

void MainWindow::slot_LastSoftWareVersionRet(int rCode, QString rMsg, QString version, QString path,
                                             QString versionDate)
{
    Q_UNUSED(versionDate);
    const QString ownVersion = QCoreApplication::applicationVersion();
    printTimeDebug(QStringLiteral("Software slot_LastVersionRet ") + QString::number(rCode));
    printTimeDebug(rMsg);
    printTimeDebug(version);
    printTimeDebug(path);
    printTimeDebug(ownVersion);
    // The check button is enabled again whatever the result.
    m_ui.SupportPage->setSoftwareCheckButtonEnabled(true);
    if (rCode != 0) {
        // A failed automatic check stays silent.
        if (m_versionCheckRequested)
            slot_slot_showWarningDialogWithSpecifyMessage(WarningSoftwareCheckFailed, rMsg);
        return;
    }
    // An empty version, or one equal as a string to the running one, counts as current; "1.2" and
    // "1.2.0" would differ.
    if (version.isEmpty() || version == ownVersion) {
        if (m_versionCheckRequested)
            emit sig_WarningTypeOnMainWindow(WarningSoftwareUpToDate);
        return;
    }
    // Kept for the download link of every later warning dialog.
    m_downloadPath = path;
    // A check the user asked for always shows the new version; an automatic one shows it only
    // unless reminders are turned off.
    if (m_versionCheckRequested)
        emit sig_WarningTypeOnMainWindow(WarningNewSoftwareNoReminder);
    else if (!isNoLongerRemind())
        emit sig_WarningTypeOnMainWindow(WarningNewSoftware);
}

void MainWindow::slotMessageReceived(QString msg)
{
    // Raises the window when a second start sends its message. In Qt, changing a window flag hides
    // a visible widget, so each change is followed by a show; showNormal also restores a minimised
    // window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    showNormal();
    qCDebug(lcUi) << msg;
    emit sig_WarningTypeOnMainWindow(WarningAlreadyRunning);
}
