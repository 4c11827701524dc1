#pragma once

// The device worker: the one object through which the user interface
// reaches a mouse.
//
// The main window creates it without a parent, moves it to a QThread of its
// own and connects the pages to its slots and back (queued or automatic
// connections only). From then on every slot runs on that device thread,
// one at a time in the order the requests arrive; answers go out as
// signals. The facade owns at most one manager (and through it the driver);
// it turns failures into warning numbers and sends usage events.
//
// Calls from other threads:
// - isUpdatingFirmware() may be read from any thread (an atomic flag).
// - Everything else, setPageData() included, must run on the device thread:
//   invoke it queued, e.g.
//       QMetaObject::invokeMethod(facade, "setPageData", Qt::QueuedConnection);
//
// A firmware update blocks the device thread until it ends; requests that
// arrive meanwhile wait in the queue. The owner ends the thread with quit()
// and a wait() without time-out, so an update in progress always runs to its
// end before the program exits.
//
// All waits go through the injected DeviceClock (the real one by default).
//
// The session. The open mouse's type and selected configuration belong to
// the configuration controller (MouseConfigControl::changeSession); the
// facade changes them only through it, on open, release, loading, factory
// reset and "保留". The facade is a registered holder of the session: its
// selected id (m_configNumber) is an atomic copy that the controller updates
// in the same step, on whatever thread the selection happened; the manager
// gets the id on the device thread (SetConfigureNumber), at once when the
// change happened there, else as the next queued request.

#include "common/deviceclock.h"
#include "common/windowstypes.h"
#include "config/mousekeystate.h"
#include "config/mousesession.h"
#include "config/records.h"
#include "device/batteryfilter.h"
#include "vocabulary/warnings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class FwUpdate;
class MouseConfigControl;
class QTimer;
class USBDriver740;
class USBDriverManger;
class ZemkoUSBDriver;
struct ProductIdMatch;

class DCDataHandle : public QObject, public MouseSessionHolder
{
    Q_OBJECT

public:
    // Makes the manager of a mouse type; null for a type without one. The
    // facade owns the result. The default is createManagerByMouseType; tests
    // put in their own.
    using ManagerFactory = std::function<USBDriverManger *(int mouseType)>;

    // Update requests allowed per program run.
    static constexpr int kMaxFirmwareUpdateRequests = 35;
    // Failed transfers from which a read-or-write failure offers a repair by
    // firmware update.
    static constexpr int kRepairOfferFailureCount = 4;
    // Oldest firmware the K516C and the other models of its line (but the
    // KR64 and K420) work with.
    static constexpr DWORD kOldestK516CFirmware = 0x206;
    static constexpr DWORD kOldestK516LineFirmware = 0x110;
    // Waits: before reopening the mouse for a read, before reporting an
    // update result, after it.
    static constexpr int kReopenWaitMs = 100;
    static constexpr int kUpdateResultWaitMs = 500;
    static constexpr int kAfterUpdateWaitMs = 100;
    // Macro keys of a configuration's list macros: 18, 19, ...
    static constexpr int kFirstListMacroKey = 18;
    // Configurations a factory reset overwrites: 1 to this.
    static constexpr int kResetConfigurationCount = 5;
    // Pairing: the tick of the pairing timer, and the tick at which a pairing
    // that has not completed fails (20 seconds).
    static constexpr int kPairingTickMs = 100;
    static constexpr int kPairingTickLimit = 200;
    // A receiver command is acknowledged within this many answer reads, each
    // after the wait.
    static constexpr int kReceiverAnswerReads = 5;
    static constexpr int kReceiverAnswerWaitMs = 50;

    explicit DCDataHandle(DeviceClock &clock = DeviceClock::system(), QObject *parent = nullptr);
    ~DCDataHandle() override;

    // Replaces the manager factory (tests); an empty one restores
    // createManagerByMouseType.
    void setManagerFactory(ManagerFactory factory);

    // The manager of the mouse type's model (the model table's manager
    // column), without parent; null for a type whose manager is not part of
    // the program yet (device/modellinefactory.h).
    USBDriverManger *createManagerByMouseType(int mouseType);

    // Takes the session from the configuration controller. Any thread.
    void holdSession(const MouseSession &session) override;
    // The selected configuration id as the facade holds it. Any thread.
    int configNumber() const { return m_configNumber.load(); }

    // True while a firmware update request runs. Any thread.
    bool isUpdatingFirmware() const { return m_updatingFirmware.load(); }

    // Device thread only. The manager's screen brightness; 0 without a device.
    int getOLEDScreenLightIntensity();

    // Usage-event words of the settings writes.
    static QString lightModeEventName(int mode);
    static QString colourEventLabel(COLORREF colour);
    // The action of a light-zone event: action + "_滚轮" or + "_Logo".
    static QString lightZoneLabel(const QString &action, bool isWheelLight);

signals:
    void sig_SetCurrentDPIListValue(QList<DWORD> dwordList, QList<BOOL> stateList);
    void sig_SetCurrentReportRate(int value);
    void sig_SetLightParameterOnPage(LightColorParam light);
    void sig_SetOLEDPointerAndLightIntensityOnPage(int pointer, int intensity);
    void sig_ShowWarningDialog(int warningType);
    void sig_closeUpdatingWidget();
    void sig_VersionNumber(int version);
    // Declared for the main window; not emitted by the facade.
    void sig_SetCurrentConfigure(int configNumber);
    void sig_CoverFirstConfigure(int configNumber);
    void sig_CurrentButtonIsOriginalButton(bool state, int button);
    void sig_RefreashMouseButtonDataList(QList<MouseKeyStateAndString> list);
    void sig_RefreashMouseLightModeOnPage(bool isWheelLight, int value);
    void sig_RefreashMouseContinueLightDegreeOnPage(bool isWheelLight, int value);
    void sig_RefreashMouseBreathRateOnPage(bool isWheelLight, int value);
    void sig_RefreashMouseColorOnPage(bool isWheelLight, COLORREF color);
    void sig_OpenDeviceResult(bool result, int mouseType, bool isWireless);
    void sig_RemoveReloadWidget();
    // Pairing and battery of the receiver-and-cable line.
    void sig_startTimer(int interval);
    void sig_stopTimer();
    void sig_startCode(bool entered);
    void sig_finishCode(bool paired);
    void sig_BatteryPower(DWORD level);
    // The firmware file for the update engine.
    void sig_Update(const QString &path);
    void sig_ProcessVaule(int percent);
    void sig_CloseUpdateMouseDialog();
    void sig_StartCheckDeviceTimer();
    void sig_StopCheckDeviceTimer();
    void sig_ShowLoadingDialog();
    void sig_EndLoadingDialog();
    // Declared for the main window; not emitted by the facade.
    void sig_TrueMouseValue(int currentButton, int changeType, int trueMouseValue, int modifyKey);
    void sig_StartToUploadFile();
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                              bool isUpdateNow);
    // The answer of slot_WriteProductId: true when both reports went out.
    void sig_ProductIdWritten(bool ok);

public slots:
    // --- Opening and releasing ------------------------------------------------
    void slot_OpenDevice(USHORT Pid, USHORT Vid);
    // Opens the last device again under the maker's vendor id.
    void slot_OpenDeviceAgain();
    // Creation of a K516-line manager and driver: the manager of the mouse
    // type, the given driver or, when it is null, the one of the model
    // table's driver column, with the device text as both texts; then the
    // session's mouse type. The facade takes the driver either way. False
    // when no manager or driver could be made.
    bool createATesselInitObject(ZemkoUSBDriver *driver, int mouseType, const QString &deviceText);
    // Creation of a receiver-and-cable manager and driver: the manager of the
    // mouse type, the given driver or a new one, with both device texts and
    // the connection (through the receiver or by cable); then the session's
    // mouse type. The facade keeps the driver for pairing and the battery
    // only through the receiver. False when no manager or driver could be
    // made.
    bool createAZemkoInitObject(ZemkoUSBDriver *driver, int mouseType, const QString &cableText,
                                const QString &receiverText, bool throughReceiver);
    // Creation of a KR610-line manager and driver: as above, without device
    // texts (the line finds its mouse by its ids alone).
    bool createAMordaiInitObject(ZemkoUSBDriver *driver, int mouseType);
    void releaseObject();
    // The device went away.
    void destroyUselessThings();
    void connectSignal();
    // Reads the mouse again and compares it with the selected configuration.
    void GetProfileFromMouse();
    void slot_GetProfileFromMouse();

    // --- Settings writes ------------------------------------------------------
    void slot_ChangeUsbReportRate(int value);
    void slot_setCPIListValueOnMouse(QList<DWORD> dwordList, QList<BOOL> enableStateList);
    void slot_SetMouseColor(bool isWheelLightChange, COLORREF color);
    void slot_setMouseLightMode(bool isWheelLightChange, int value);
    void slot_MouseContinueLightDegree(bool isWheelLightChange, int value);
    void slot_MouseBreathSpeed(bool isWheelLightChange, int value);
    void slot_ChangeButtonToKey(int button, uint vkCode, int modifyKey, int changeType);
    void slot_WriteSingleMacro(int button, QString path);
    void slot_SetOLEDScreenpParameter(int behaviour);
    void slot_SetOLEDScreenLightIntensity(int intensity);
    void slot_WriteListMacro(QStringList macroList);
    void slot_WriteImageToMouse(QString configNumber);
    // The lift-off height through the common write flow.
    void slotSetMouseSilentHeigh(int value);
    // Does nothing: no page shows the lift-off height.
    void SetSilentHeightOnPage();
    void slot_removeOldTxtFile();
    void slot_TurnNewFileToOldFile();

    // --- Pages and configurations --------------------------------------------
    // Publishes the selected configuration to the pages.
    void setPageData();
    void slot_LoadLocalConfigFileAndWriteIntoMouse(int number);
    void SetConfigFileIntoMouseByNumber(int number);
    void slot_ResetConfigToOriginal();
    // Keeps the settings read from the mouse as the default configuration.
    void slot_SaveProfileToConfig1();

    // --- Receiver: pairing and battery --------------------------------------
    // Puts the receiver into pairing mode with a new random address and
    // starts the pairing timer; sig_startCode tells whether it did.
    void slot_startCode();
    // Stops pairing; nothing is sent to the receiver.
    void slot_stopCode();
    // One pairing tick: asks the receiver's work mode; does nothing unless a
    // pairing is running.
    void slot_codetimerout();
    // Reads the battery level through the receiver and reports it (filtered
    // unless the model reads it exactly); nothing by cable or without a
    // device.
    void slot_GetBatteryPower();

    // --- Firmware ---------------------------------------------------------------
    // mouseType is the model folder name of the mouse to update.
    void slot_UpdateFirmwareZemko(QString path, QString mouseType);
    void FirmwareUpdate(const QString &path, const QString &mouseType);
    void onFirmwarePercent(uint percent);
    void FirmWareUpdateResult(bool ok);
    // After the burner: writes the product id into the mouse the burner
    // left (device/firmware/productidwrite.h), under the maker's vendor id;
    // answers with sig_ProductIdWritten.
    void slot_WriteProductId(USHORT productId);

private:
    // --- Receiver (dcdatahandle_receiver.cpp) ---
    void setUpPairingTimer();
    void releasePairingTimer();
    // One receiver command with its acknowledgement.
    bool SendCommandDONGLE(const quint8 *command, int length);
    // The receiver's work mode (0: paired).
    bool readWorkModel(int &mode);
    // False (with warning 44 and the receiver told to forget the mouse) when
    // the receiver is paired with another model's mouse. True by cable.
    bool isTheSamePidBetweenReceiverAndMouseFlash(USHORT productId);
    void endPairing(bool paired);
    void FilterTheQuantityOfElectricCharge(int level);

    int currentMouseType() const;
    // The session through the controller: a new mouse type (its remembered
    // selection comes with it), or a selection of the current type.
    void setCurrentMouseType(int mouseType);
    void selectConfiguration(int configId);
    // Registers the facade with the controller as a holder of the session.
    void followSessionOf(MouseConfigControl *control);
    // Hands the selected id to the manager (device thread).
    void passSelectionToManager();
    // The manager and driver of the found model through its line's
    // creation slot.
    bool createLineObjects(const ProductIdMatch &match, USHORT vendorId);
    // The manager of the mouse type with the driver (made from the model
    // table when null), handed the device texts when there are any; then the
    // session's mouse type. False when either cannot be made.
    bool installLineObjects(ZemkoUSBDriver *driver, int mouseType, const QString *deviceText);
    QString modelFolderName() const;
    // Connection text and model folder name: the label of device events.
    QString deviceEventLabel() const;
    bool isFirmwareTooOld(int mouseType);

    // The read-or-write failure: warning 32, the repair offer after repeated
    // failures, a usage event.
    void warningReadOrWriteError();
    // One manager operation with its failure reported: the read-or-write
    // failure for a failed transfer, only a log line for a request the
    // manager refused before sending anything. The operation's result.
    bool runManagerRequest(const std::function<bool()> &operation);
    // The common write flow: overlay, the operation with its failure
    // reported, the slot's own steps (given the result), overlay end.
    void runWrite(const std::function<bool()> &operation,
                  const std::function<void(bool ok)> &after = {});
    void sendZoneEvent(const QString &action, bool isWheelLight, const QString &label);
    // Stores a macro file in the selected configuration under a key.
    void storeMacroInSelectedConfig(int key, const QString &macroPath);

    void setCPIValueOnPage();
    void setUsbReportRateOnPage();
    void setLightParameterOnPage();
    void setOLEDPointerAndLightIntensityOnPage();
    void refreshButtonList();

    DeviceClock &m_clock;
    ManagerFactory m_managerFactory;
    std::unique_ptr<USBDriverManger> m_pUSBDriverManger;
    std::unique_ptr<FwUpdate> m_fwUpdate;
    // A copy of the session's selected id, kept by the controller.
    std::atomic<int> m_configNumber{-1};
    QPointer<MouseConfigControl> m_sessionOwner;
    int m_currentProfile = 1;
    std::atomic<bool> m_updatingFirmware{false};
    USHORT m_lastProductId = 0;
    bool m_throughReceiver = false;
    QString m_connectionText;
    // Model folder name of the update the facade runs (empty otherwise).
    QString m_updateFolderName;
    int m_firmwareUpdateRequests = 0;
    int m_openCount = 0;
    int m_firmwareVersion = 1;
    // The driver of a device opened through the receiver (owned by the
    // manager; forgotten before the manager goes); null by cable.
    USBDriver740 *m_receiverDriver = nullptr;
    // Lives on the thread that built the facade; started and stopped through
    // sig_startTimer and sig_stopTimer, its ticks reach the facade queued.
    std::unique_ptr<QTimer> m_pairingTimer;
    int m_pairingTicks = 0;
    // Set while a pairing runs: a tick that arrives after the end does
    // nothing.
    bool m_pairingActive = false;
    BatteryFilter m_batteryFilter;
};
