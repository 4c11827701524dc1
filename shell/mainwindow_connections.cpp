// The window's connection table: the bars, the device worker and the
// presence poller, the configuration controller. Every connection between
// the window and a worker is automatic or queued (the worker lives on its
// own thread), made with function pointers after the worker was moved.
//
// A page that replaces its placeholder adds its rows in connectPageSignals:
// its change signals to the device worker's slots, the worker's refresh
// signals to its slots, and its requests to the window's slots.

#include "shell/mainwindow.h"

#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/mouseoledcontrol.h"
#include "config/sysparametercontroll.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/codewidget.h"
#include "pages/lightmain.h"
#include "pages/macroedit/kmacroview.h"
#include "pages/mainsettingwidget.h"
#include "pages/mainsettingwiring.h"
#include "pages/pagedevicewiring.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/supportwidget.h"
#include "pages/updatemousedialog.h"
#include "widgets/bottomwidget.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "widgets/topwidget.h"

void MainWindow::connectPageSignals()
{
    // A warning the window raises itself runs its dialog at once: the
    // raising slot goes on after the answer.
    connect(this, &MainWindow::sig_WarningTypeOnMainWindow, this, &MainWindow::slot_showWarningDialog,
            Qt::DirectConnection);
    connectMainSettingPage();
    connectLightPage();
    connectMacroPage();
    connectSharePage();
    connectSupportPage();
    connectCloudSyncPage();
    connectCodePage();
}

// Each page's rows, both ways: its change signals to the device worker's
// slots, the worker's refresh signals to its slots, its requests to the
// window's slots. Empty while the page is a placeholder.

void MainWindow::connectMainSettingPage()
{
    MainSettingWidget *page = m_ui.MainSettingPage;
    connectMainSettingPageToDevice(page, m_dataHandle);
    connect(MouseOLEDControl::instance(), &MouseOLEDControl::sig_oledFileChange, this,
            &MainWindow::slot_oledFileChange);
    connect(page, &MainSettingWidget::sig_ToSeePopularRecommendation, this, &MainWindow::slot_showShareCenter);
    connect(page, &MainSettingWidget::sig_ShareOLEDScreen, this, &MainWindow::slot_shareOled);
    connect(page, &MainSettingWidget::sig_showKeySettingDialog, this, &MainWindow::slot_showKeySettingDialog);
    connect(page, &MainSettingWidget::sig_AutoLoadingForAWhile, this, &MainWindow::slot_AutoLoadingForAWhile);
    connect(SysParameterControll::instance(), &SysParameterControll::sig_StartLoading, m_loadingOverlay,
            &LoadMessageDialog::startLoadingForAWhile);
}

void MainWindow::connectLightPage()
{
    connectLightPageToDevice(m_ui.LightPage, m_dataHandle);
}

void MainWindow::connectMacroPage()
{
    // A macro file added, restored or removed elsewhere (a download, a
    // restore) rebuilds the tree and empties the editor.
    MouseMacroControl *macros = MouseMacroControl::instance();
    connect(macros, &MouseMacroControl::sig_macroFileChange, this, &MainWindow::slot_macroFileChange);
    connect(macros, &MouseMacroControl::sig_macroFileChange, m_ui.mMacroView, &KMacroView::slotReloadView);
}

void MainWindow::connectSharePage()
{
    GSMViewTraditionConfig *localList = m_ui.mTraditionConfigView;
    connect(localList, &GSMViewTraditionConfig::sig_hotShareButtonClicked, this, &MainWindow::slot_showShareCenter);
    connect(localList, &GSMViewTraditionConfig::sig_itemClicked, this, &MainWindow::slot_itemClicked);
    connect(m_ui.mMacroView, &KMacroView::sigJumpToSharePage, this, &MainWindow::slot_showShareCenter);
}

void MainWindow::connectSupportPage()
{
    SupportWidget *page = m_ui.SupportPage;
    connectSupportPageToDevice(page, m_dataHandle);
    connect(page, &SupportWidget::sig_ShowWarningWidgetOnSupportWidget, this, &MainWindow::slot_showWarningDialog);
    connect(page, &SupportWidget::sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget, this,
            &MainWindow::slot_slot_showWarningDialogWithSpecifyMessage);
    connect(page, &SupportWidget::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);
    connect(page, &SupportWidget::sig_CheckSoftwareIsLastVersion, this,
            &MainWindow::slot_SoftwareUpdateArrowsBySupprotWidget);
}

void MainWindow::connectCloudSyncPage()
{
    CloudSyncWidget *page = m_ui.CloudSyncPage;
    connect(page, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget, this,
            &MainWindow::slot_showWarningDialog);
    connect(page, &CloudSyncWidget::sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget, this,
            &MainWindow::slot_slot_showWarningDialogWithSpecifyMessage);
    // The backup and a device write may overlap: the overlay counts both.
    connect(page, &CloudSyncWidget::sig_ShowLoadingDialog, m_loadingOverlay, &LoadMessageDialog::beginOperation);
    connect(page, &CloudSyncWidget::sig_EndLoadingDialog, m_loadingOverlay, &LoadMessageDialog::endOperation);
    // Warning 2's answer reaches the backup only through the device worker.
    connect(m_dataHandle, &DCDataHandle::sig_StartToUploadFile, page,
            &CloudSyncWidget::slot_startToUploadConfigFiles);
    connect(page, &CloudSyncWidget::sig_RemoveOldFile, m_dataHandle, &DCDataHandle::slot_removeOldTxtFile);
}

void MainWindow::connectCodePage()
{
    // The page's start goes on to the device worker as the window's own
    // request (connectWorkerSignals); its stop ends the pairing mode here.
    connect(m_ui.CodePage, &CodeWidget::sig_startCode, this, &MainWindow::sig_startCode);
    connect(m_ui.CodePage, &CodeWidget::sig_stopCode, this, &MainWindow::slot_stopCode);
}

void MainWindow::connectWorkerSignals()
{
    DCDataHandle *facade = m_dataHandle;
    connect(facade, &DCDataHandle::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog,
            Qt::QueuedConnection);
    connect(facade, &DCDataHandle::sig_VersionNumber, this, &MainWindow::slot_GetCurrentFirmVersion);
    connect(this, &MainWindow::sig_LoadFileAndeWriteIntoMouse, facade,
            &DCDataHandle::slot_LoadLocalConfigFileAndWriteIntoMouse, Qt::QueuedConnection);
    connect(this, &MainWindow::sig_LoadCurrentConfigImage, facade, &DCDataHandle::slot_WriteImageToMouse);
    connect(facade, &DCDataHandle::sig_SetCurrentConfigure, this, &MainWindow::applyCurrentConfigure,
            Qt::QueuedConnection);
    connect(facade, &DCDataHandle::sig_startCode, this, &MainWindow::slot_startCode);
    connect(facade, &DCDataHandle::sig_finishCode, this, &MainWindow::slot_finishCode);
    connect(this, &MainWindow::sig_startCode, facade, &DCDataHandle::slot_startCode);
    connect(this, &MainWindow::sig_stopCode, facade, &DCDataHandle::slot_stopCode);
    connect(this, &MainWindow::sig_OpenDevice, facade, &DCDataHandle::slot_OpenDevice);
    connect(facade, &DCDataHandle::sig_OpenDeviceResult, this, &MainWindow::slot_OpenDeviceResult);
    connect(this, &MainWindow::sig_ResetAllConfigFile, facade, &DCDataHandle::slot_ResetConfigToOriginal);
    connect(this, &MainWindow::sig_GetBatteryPower, facade, &DCDataHandle::slot_GetBatteryPower);
    connect(facade, &DCDataHandle::sig_BatteryPower, this, &MainWindow::slot_BatteryPower);
    connect(facade, &DCDataHandle::sig_ShowLoadingDialog, m_loadingOverlay, &LoadMessageDialog::beginOperation);
    connect(facade, &DCDataHandle::sig_EndLoadingDialog, m_loadingOverlay, &LoadMessageDialog::endOperation);
    connect(this, &MainWindow::sig_DissMissAllThings, facade, &DCDataHandle::destroyUselessThings);
    connect(facade, &DCDataHandle::sig_RemoveReloadWidget, this, &MainWindow::sig_RemoveReloadWidget);
    connect(facade, &DCDataHandle::sig_ShowUpdateWidget, this, &MainWindow::slot_ShowUpdateFirmwareWidget);

    CheckDevice *poller = m_checkDevice;
    connect(poller, &CheckDevice::sigFound, this, &MainWindow::slot_WarningDeviceNotInsert);
    connect(facade, &DCDataHandle::sig_StartCheckDeviceTimer, poller, &CheckDevice::startTheTimer);
    connect(facade, &DCDataHandle::sig_StopCheckDeviceTimer, poller, &CheckDevice::stopTheTimer);
    connect(poller, &CheckDevice::sigBlootDescriptor, this, &MainWindow::slot_SetZemkoMouseBooltDescriptor);

    connect(m_ui.mBottomWidget, &BottomWidget::sig_shareWidgetStatusChange, this,
            &MainWindow::slot_shareWidgetStatusChange);
    MouseConfigControl *control = MouseConfigControl::instance();
    // Automatic: the device thread selects too (after "保留"), and the slot
    // touches widgets.
    connect(control, &MouseConfigControl::sig_selectConfigByModel, this, &MainWindow::slot_changeConfigById);
    connect(control, &MouseConfigControl::sig_configFileChange, this, &MainWindow::slot_configFileChange);
    // A share tried without a login offers it (the warning's "登录" opens
    // the account dialog). The window is the context, so the process-wide
    // controller never calls into a window that is gone.
    const auto onJumpToLogin = [this] {
        if (!m_loggedIn)
            emit sig_WarningTypeOnMainWindow(WarningLogInFirst);
    };
    connect(control, &MouseConfigControl::sig_jumpToLogin, this, onJumpToLogin, Qt::DirectConnection);
}

void MainWindow::connectUpdateDialog(UpdateMouseDialog *dialog)
{
    connectUpdateDialogToDevice(dialog, m_dataHandle);
    connect(this, &MainWindow::sig_UpdateFirmwareNow, dialog, &UpdateMouseDialog::slot_UpdateFirmware);
    connect(this, &MainWindow::sig_UpdateFirmwareNow_Mordai, dialog, &UpdateMouseDialog::slot_runUpdateExe);
    connect(this, &MainWindow::sig_UpdateButtonEnable, dialog, &UpdateMouseDialog::slot_UpdateButtonEnable);
    connect(dialog, &UpdateMouseDialog::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    connect(dialog, &UpdateMouseDialog::sig_ReloadMouse, m_checkDevice.data(), &CheckDevice::slot_ReloadMouse);
    // The window steps aside while the burner runs.
    connect(dialog, &UpdateMouseDialog::sig_IsHideMainWindow, this, [this](bool hideWindow) {
        if (hideWindow)
            hide();
        else
            show();
    });
}

void MainWindow::connectBars()
{
    connect(m_ui.navigationWidget, &NavigationBar::sig_buttonBePressed, this,
            &MainWindow::slot_NavigationButtonBePressed);
    connect(m_ui.Top_Widget, &TopWidget::sig_MinimalButtonClicked, this, &MainWindow::slot_MinimumButton_clicked);
    connect(m_ui.Top_Widget, &TopWidget::sig_QuitButtonClicked, this, &MainWindow::slot_quitButton_clicked);
    connect(m_ui.Top_Widget, &TopWidget::sig_LoginButtonClicked, this, &MainWindow::slot_LoginButton_clicked);
}
