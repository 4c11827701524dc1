#pragma once

// The one top-level window of the program: a frameless 1200 x 730 window with
// the frame bars, a stack of seven pages, the tray icon, the loading overlay
// and the no-device page. It owns the device worker (DCDataHandle) and the
// presence poller (CheckDevice) and the software-version request
// (LastVersion), each made here on the main thread, moved to a QThread of
// its own before any connection is made, and reached only
// through automatic or queued connections (plus isUpdatingFirmware, a flag
// read, and the poller's startLoopTimer/stopLoopTimer, which only emit).
//
// Pages. Each page is made in Ui_MainWindow (shell/ui_mainwindow.cpp) at
// its stack index and adds its rows to connectPageSignals()
// (shell/mainwindow_connections.cpp).
//
// Dialogs (warnings, the firmware update, the account dialog, the button
// assignment dialog) run modal (exec) on the stack of the slot that opens
// them; queued signals still arrive meanwhile.
//
// Exit. on_exitAppAction (the tray's exit, the no-device page's button, the
// warnings' exit answers) ends the event loop with status 0. The owner then
// destroys the window, which quits and waits for the version and poller
// threads and then the device thread (a firmware update in progress runs to its end), deletes
// the workers on their own threads as those end, and only then lets the
// window's children go; process-wide objects go after it.
//
// Everything here runs on the main thread.

#include "vocabulary/transfermodel.h"
#include "cloud/backuprequests.h"
#include "common/findprocess.h"
#include "common/windowstypes.h"
#include "config/mousekeystate.h"
#include "config/operatetoken.h"
#include "device/checkdevice.h"
#include "vocabulary/enumtexts.h"
#include "shell/mainwindowservices.h"
#include "widgets/navigationnumber.h"
#include "shell/ui_mainwindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>

class CheckDevice;
class DCDataHandle;
class DeviceInexistenceWidget;
class LoadMessageDialog;
class ModelShapePreparer;
class QAction;
class QMenu;
class QThread;
class UpdateMouseDialog;
class WarningDialog;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The device-found report from which the window offers a restart
    // instead of opening the device (counted over the whole run).
    static constexpr int kInsertLimit = 200;
    // A stored login token longer than this counts as signed in.
    static constexpr int kTokenLengthLimit = 10;
    // A longer nickname shows as its first this many characters and "...".
    static constexpr int kNickNameShownLength = 7;
    // Battery reading interval while a mouse is open through the receiver.
    static constexpr int kBatteryPollMs = 30000;

    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Ends the worker threads in the exit order (poller, then device; each
    // worker is deleted on its thread as it ends). Once; the destructor
    // calls it.
    void stopWorkerThreads();

    // --- State and parts (tests, and the pages that plug in) ---------------
    const Ui_MainWindow &form() const { return m_ui; }
    QWidget *page(MainWindowPage page) const;
    DCDataHandle *dataHandle() const { return m_dataHandle; }
    CheckDevice *checkDevice() const { return m_checkDevice; }
    QThread *deviceThread() const { return m_deviceThread; }
    QThread *pollerThread() const { return m_pollerThread; }
    LastVersion *versionRequest() const { return m_lastVersion; }
    QThread *versionThread() const { return m_versionThread; }
    DeviceInexistenceWidget *noDevicePage() const { return m_noDevicePage; }
    LoadMessageDialog *loadingOverlay() const { return m_loadingOverlay; }
    SystemTray *tray() const { return m_tray; }
    QMenu *trayMenu() const { return m_trayMenu; }
    int firmwareVersion() const { return m_firmwareVersion; }
    bool isLoggedIn() const { return m_loggedIn; }
    int insertCount() const { return m_insertCount; }
    USHORT currentProductId() const { return m_currentProductId; }
    int bootModeMouseType() const { return m_bootModeMouseType; }
    QString downloadPath() const { return m_downloadPath; }
    bool isVersionCheckRequested() const { return m_versionCheckRequested; }
    // The battery timer's id; 0 while no battery is read.
    int batteryTimerId() const { return m_batteryTimerId; }

    // --- Behaviour -------------------------------------------------------------
    // A stored login token longer than kTokenLengthLimit counts as signed in.
    bool checkTokenIsExit() const;
    void applyCurrentConfigure(int configNumber);
    void switchToNavigationPage(NavigationNumber target);
    void refreshUserHeader();
    void showUserDialog();
    void minimizeWindow();
    // A usage event of category "Navigation", action "UI事件".
    void sendNavigationEventToGA(const QString &label, const QString &value);

    // The stack page of a navigation target, and its name in usage events
    // (empty for the pairing page).
    static MainWindowPage stackedPageOf(NavigationNumber target);
    static QString pageNameOf(NavigationNumber target);

signals:
    void sig_WarningTypeOnMainWindow(int warningType);
    void sig_LoadFileAndeWriteIntoMouse(int configNumber);
    void sig_LoadCurrentConfigImage(QString number);
    void sig_CheckLastSoftwareVersion(QString versionType);
    void sig_UpdateFirmwareNow();
    void sig_UpdateFirmwareNow_Mordai();
    void sig_RemoveReloadWidget();
    void sig_ResetAllConfigFile();
    void sig_startCode();
    void sig_stopCode();
    void sig_OpenDevice(uint Pid, uint Vid);
    void sig_GetBatteryPower();
    void sig_UpdateButtonEnable();
    void sig_DissMissAllThings();
    void sig_CloseDialog();

public slots:
    void initMouseDataHandle();

    // --- Device events (shell/mainwindow_device.cpp) ----------------------------
    void slot_WarningDeviceNotInsert(bool isfind, uint Pid, uint Vid);
    void slot_SetZemkoMouseBooltDescriptor(int mouseType);
    void slot_OpenDeviceResult(bool result, int mouseType, bool isWireless);
    void slot_GetCurrentFirmVersion(int version);
    void slot_BatteryPower(DWORD level);
    void slot_ResetMouseToOriginal();
    void slot_startWattingProcess();
    void needDeviceDialogShow();
    void slot_ShowUpdateFirmwareWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                                       bool isUpdateNow = false);

    // --- Warnings and the version check (shell/mainwindow_warnings.cpp) ---------
    void slot_showWarningDialog(int warningType);
    void slot_slot_showWarningDialogWithSpecifyMessage(int warningType, QString warningMessage);
    void slot_LastSoftWareVersionRet(int rCode, QString rMsg, QString version, QString path,
                                     QString versionDate);
    void slot_SoftwareUpdateArrowsBySupprotWidget();
    void slotMessageReceived(QString msg);

    // --- Navigation, account and pairing (shell/mainwindow_navigation.cpp) ----
    void slot_NavigationButtonBePressed(NavigationNumber pressedButton, bool reloadData = false);
    void slot_GoToSupportWidget();
    void slot_GoToMatchCodePage();
    void slot_startCode(bool ok);
    void slot_finishCode(bool ok);
    void slot_stopCode();
    void slot_LoginButton_clicked();
    void slot_UserLogionSucced();
    void slot_quitUser();

    // --- Configurations and sharing (shell/mainwindow_configs.cpp) --------------
    void slot_changeConfigById(TransferModel model, bool writeToMouse);
    void slot_itemClicked(TransferModel model);
    void slot_selectConfigFromIni();
    void slot_configFileChange();
    void slot_macroFileChange();
    void slot_oledFileChange();
    void slot_shareWidgetStatusChange(bool status);
    void slot_AutoLoadingForAWhile();
    // Shares the screen pictures of a configuration (its number).
    void slot_shareOled(QString configNumber);
    // Opens the shared-configuration centre on a tab (ItemType).
    void slot_showShareCenter(int type);
    // Seams that only log until the share dialogs and the button dialog land.
    void slot_shareFromMacroView(QString macroFilePath);
    void slot_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text);

    // --- Window and tray (shell/mainwindow.cpp) ----------------------------------
    void slot_MinimumButton_clicked();
    void slot_quitButton_clicked();
    void on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void on_showMainAction();
    void on_exitAppAction();
    void slot_needDeviceDialogClienk();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void attachServices();
    void createTrayActions();
    void createTrayMenu();
    void createTray();
    void connectPageSignals();
    // The rows of each page (shell/mainwindow_connections.cpp); a page that
    // replaces its placeholder fills its own function.
    void connectMainSettingPage();
    void connectLightPage();
    void connectMacroPage();
    void connectSharePage();
    void connectSupportPage();
    void connectCloudSyncPage();
    void connectCodePage();
    void connectWorkerSignals();
    void connectWarningDialog(WarningDialog *dialog, int warningType);
    void initCheckDevice();
    // The software-version request on a thread of its own, queued both ways.
    void initLastVersion();
    void initDeviceInexistenceWidget();
    void connectBars();
    // Hides the window into the tray; without a tray the program ends.
    void hideToTray();
    bool isProgramRunning(const QString &name) const;
    // Second brand's boot device while its updater does not run.
    bool checkIsMordaiMouseEnter(uint pid) const;
    // Asks the version request for the newest software version.
    void checkLastSoftwareVersion();
    void startBatteryPoll();
    void stopBatteryPoll();
    // Shows the main settings page after a pairing step, with its event.
    void showMainSettingsAfterPairing();
    // Ends the pairing mode: the worker stops pairing, the support page (the
    // one pairing is started from) and the navigation bar show again.
    void leavePairingPage();
    // The firmware dialog for a boot device (the receiver-and-cable line's
    // boot loader or the second brand's boot device), offering the models
    // of the line the device takes.
    void showUpdateDialogForBootDevice(USHORT productId);
    // The firmware update dialog's rows of the connection table.
    void connectUpdateDialog(UpdateMouseDialog *dialog);

    Ui_MainWindow m_ui;
    MainWindowServices m_services;
    OperateToken m_tokenStore;
    FindProcess m_processFinder;
    QPointer<DCDataHandle> m_dataHandle;
    QThread *m_deviceThread = nullptr;
    QPointer<CheckDevice> m_checkDevice;
    QThread *m_pollerThread = nullptr;
    QPointer<LastVersion> m_lastVersion;
    QThread *m_versionThread = nullptr;
    DeviceInexistenceWidget *m_noDevicePage = nullptr;
    ModelShapePreparer *m_shapePreparer = nullptr;
    LoadMessageDialog *m_loadingOverlay = nullptr;
    SystemTray *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_showAction = nullptr;
    QAction *m_exitAction = nullptr;
    QString m_downloadPath;
    int m_firmwareVersion = 0;
    int m_bootModeMouseType = 0;
    int m_insertCount = 0;
    int m_batteryTimerId = 0;
    USHORT m_currentProductId = 0;
    bool m_loggedIn = false;
    bool m_versionCheckRequested = false;
    bool m_threadsStopped = false;
};
