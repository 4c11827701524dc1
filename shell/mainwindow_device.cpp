// The main window's answers to the presence poller and the device worker:
// arrival and removal, the open result, the firmware version, the battery,
// reset and restart.

#include "shell/mainwindow.h"
#include "shell/modelshapepreparer.h"

#include "pages/lightmain.h"
#include "pages/mainsettingwidget.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/updatemousedialog.h"

#include "common/analyticseventnames.h"
#include "common/programnames.h"
#include "common/trace.h"
#include "config/mouseconfigcontrol.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/warnings.h"
#include "widgets/bottomwidget.h"
#include "shell/deviceinexistencewidget.h"
#include "widgets/navigationbar.h"
#include "widgets/topwidget.h"
#include "vocabulary/logging.h"

#include <QMetaObject>
#include <QStackedWidget>

namespace {

// Gives the controller's model, or 0 when the controller's instance is null, so callers need no
// null check of their own.
int currentMouseType()
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : 0;
}

} // namespace

// A program check supplied in m_services takes precedence; without one, the window's own process
// finder answers.
bool MainWindow::isProgramRunning(const QString &name) const
{
    return m_services.isProgramRunning ? m_services.isProgramRunning(name)
                                       : m_processFinder.isProcessRunning(name);
}

// True only for the second brand's boot product id, and only while the updater program is not
// running; when it runs, the window opens no firmware dialog of its own for that device.
bool MainWindow::checkIsMordaiMouseEnter(uint pid) const
{
    if (pid != kSecondBrandBootProductId)
        return false;
    const bool updaterRuns = isProgramRunning(programName(Program::Updater));
    qCDebug(lcUi) << "checkIsMordaiMouseEnter" << !updaterRuns;
    return !updaterRuns;
}

// Handles the poller's found or lost report. Clearing the request flag makes the next software
// version result count as an automatic check. The product id is kept as 16 bits for the warning
// dialogs and for reopening the device after pairing.
void MainWindow::slot_WarningDeviceNotInsert(bool isfind, uint Pid, uint Vid)
{
    m_versionCheckRequested = false;
    qCDebug(lcUi) << "slot_WarningDeviceNotInsert";
    qCDebug(lcUi) << "=======================";
    qCDebug(lcUi).noquote() << QString::asprintf("vid %x, pid %x ", Vid, Pid);
    m_currentProductId = USHORT(Pid);

    if (isfind) {
        // A boot-loader device counts as arriving only while the worker is not itself updating
        // firmware; otherwise the worker's own update flow keeps it.
        const bool bootLoader = Pid == kBootLoaderProductId && !m_dataHandle->isUpdatingFirmware();
        if (bootLoader || checkIsMordaiMouseEnter(Pid)) {
            showUpdateDialogForBootDevice(USHORT(Pid));
            return;
        }
        // Every arrival that is not a boot device counts. Once the count reaches kInsertLimit, the
        // driver restart warning replaces the open request and the device is not opened.
        ++m_insertCount;
        if (m_insertCount >= kInsertLimit) {
            m_noDevicePage->setPageHidden(true);
            emit sig_WarningTypeOnMainWindow(WarningRestartDriver);
            return;
        }
        emit sig_OpenDevice(Pid, Vid);
        // The pages take the model's shape while the device thread opens.
        m_shapePreparer->prepareForProductId(USHORT(Pid));
        return;
    }

    // On removal, the order matters. Any shape preparation is dropped and battery polling stops.
    // The pairing page is left, which also tells the worker to stop pairing. Warnings bound to
    // removal and open dialogs are closed before the no-device page shows and the worker is told
    // to dismiss its state.
    m_shapePreparer->cancel();
    stopBatteryPoll();
    if (m_ui.stackedWidget->currentIndex() == PageCode)
        leavePairingPage();
    emit sig_RemoveReloadWidget();
    emit sig_CloseDialog();
    needDeviceDialogShow();
    emit sig_DissMissAllThings();
}

void MainWindow::showUpdateDialogForBootDevice(USHORT productId)
{
    // The boot device is the device present now; the firmware dialog reads
    // it from the controller and offers only the line the device takes.
    if (MouseConfigControl *control = MouseConfigControl::instance())
        control->setMousePid(productId);
    // The model its product string or version number named is taken only
    // when the device takes that model's firmware; otherwise the user picks
    // one of the line's models.
    const int model = bootDeviceTakesModel(productId, m_bootModeMouseType) ? m_bootModeMouseType : 0;
    // Arguments: changeable, local update state, model (0 lets the user pick), start the update at
    // once.
    slot_ShowUpdateFirmwareWidget(true, true, model, true);
}

void MainWindow::slot_SetZemkoMouseBooltDescriptor(int mouseType)
{
    qCDebug(lcUi) << "slot_SetZemkoMouseBooltDescriptor" << mouseType;
    // Kept for the next boot-device arrival, where showUpdateDialogForBootDevice offers it if the
    // device takes that model.
    m_bootModeMouseType = mouseType;
}

void MainWindow::needDeviceDialogShow()
{
    m_noDevicePage->setPageHidden(false);
    sendNavigationEventToGA(pageNameOf(NavigationSupport) + AnalyticsEventNames::ButtonSuffix,
                            AnalyticsEventNames::Normal);
    switchToNavigationPage(NavigationSupport);
    // Zero means unknown: the firmware dialog then shows no version.
    m_firmwareVersion = 0;
}

// The worker's answer to sig_OpenDevice. A failed open leaves the pages as they are.
void MainWindow::slot_OpenDeviceResult(bool result, int mouseType, bool isWireless)
{
    qCDebug(lcUi) << "slot_OpenDeviceResult" << result;
    // The result's model decides: what is left of a preparation is dropped.
    m_shapePreparer->cancel();
    if (!result)
        return;
    MouseConfigControl *control = MouseConfigControl::instance();
    control->settingUpdataPath();
    m_ui.mTraditionConfigView->updateWidgetData(mouseType, false); // into the local list
    control->selectConfigFromIni(false, false);
    checkLastSoftwareVersion();
    m_noDevicePage->setPageHidden(true);
    // The top bar receives the wireless flag as it came from the worker.
    m_ui.Top_Widget->setWiredState(isWireless);
    sendNavigationEventToGA(pageNameOf(NavigationMainSettings) + AnalyticsEventNames::ButtonSuffix,
                            AnalyticsEventNames::Normal);
    switchToNavigationPage(NavigationMainSettings);
    m_ui.LightPage->setMouseType(mouseType);
    m_ui.MainSettingPage->setMouseType(mouseType);
    m_ui.mBottomWidget->setModelName(mouseType);
    // Queued, so setPageData runs on the worker's thread after this slot has returned and the
    // pages have their model.
    QMetaObject::invokeMethod(m_dataHandle, &DCDataHandle::setPageData, Qt::QueuedConnection);
    // Only wireless devices report a battery; a wired one stops any poll left from an earlier
    // device.
    if (isWireless)
        startBatteryPoll();
    else
        stopBatteryPoll();
}

void MainWindow::slot_GetCurrentFirmVersion(int version)
{
    qCDebug(lcUi) << "slot_GetCurrentFirmVersion" << version;
    m_firmwareVersion = version;
    // A negative version is stored but skips the age check. The check is made against the model
    // the controller holds now.
    if (version >= 0 && isFirmwareTooOld(currentMouseType(), quint32(version)))
        emit sig_WarningTypeOnMainWindow(WarningFirmwareVersionLow);
}

// --- Battery -------------------------------------------------------------------------

void MainWindow::startBatteryPoll()
{
    // Stopping first keeps at most one battery timer. The first reading is asked for at once
    // instead of after the first interval.
    stopBatteryPoll();
    emit sig_GetBatteryPower();
    m_batteryTimerId = startTimer(kBatteryPollMs);
}

void MainWindow::stopBatteryPoll()
{
    // A zero id means no timer, which is also what startTimer returns when it fails, so only a
    // real timer is killed.
    if (m_batteryTimerId)
        killTimer(m_batteryTimerId);
    m_batteryTimerId = 0;
}

void MainWindow::slot_BatteryPower(DWORD level)
{
    // Clamping before the cast keeps a DWORD above INT_MAX from turning negative: for example,
    // 0xFFFFFFFF shows as INT_MAX.
    m_ui.Top_Widget->setBattery(int(qMin<DWORD>(level, DWORD(INT_MAX))));
}

// --- Reset, restart, firmware --------------------------------------------------------

void MainWindow::slot_ResetMouseToOriginal()
{
    printTimeDebug(QStringLiteral("ResetMouse"));
    emit sig_ResetAllConfigFile();
}

void MainWindow::slot_startWattingProcess()
{
    // The no-device page covers the window while the restart helper runs. A failed start is only
    // logged.
    m_noDevicePage->setPageHidden(false);
    if (!startRestartHelper())
        qCWarning(lcUi) << "The restarter could not be started:" << programFilePath(Program::Restarter);
}

void MainWindow::slot_ShowUpdateFirmwareWidget(bool isChangeable, bool isLocalUpdateState,
                                               int mouseType, bool isUpdateNow)
{
    qCDebug(lcUi) << "slot_ShowUpdateFirmwareWidget" << isChangeable << isLocalUpdateState
                  << mouseType << isUpdateNow;
    // The no-device warning widget is hidden for the dialog's run and shown again after it closes.
    m_noDevicePage->setWarningWidgetHidden(true);
    UpdateMouseDialog dialog(this);
    dialog.show();
    dialog.move(0, 0);
    dialog.setUpdateState(isChangeable, isLocalUpdateState);
    connectUpdateDialog(&dialog);
    // An update started at once can end (and close the dialog) before the
    // dialog's own loop runs; that loop must not show it again.
    bool ended = false;
    // The flag lives on this stack frame. The connection ends when the dialog is destroyed at the
    // end of this function.
    connect(&dialog, &QDialog::finished, this, [&ended] { ended = true; });
    // A known model fixes the dialog to it: the choice is locked, and the update may start before
    // exec.
    if (mouseType != 0) {
        dialog.setUpdateState(false, isLocalUpdateState);
        dialog.switchMouseType(mouseType);
        if (isUpdateNow)
            dialog.slot_runUpdateExe();
    }
    if (m_firmwareVersion != 0)
        dialog.setFirmwareVersion(QString::number(m_firmwareVersion));
    // The poller's loop timer is stopped while the dialog runs modally and restarted once it
    // closes.
    m_checkDevice->stopLoopTimer();
    if (!ended)
        dialog.exec();
    m_checkDevice->startLoopTimer();
    m_noDevicePage->setWarningWidgetHidden(false);
}
