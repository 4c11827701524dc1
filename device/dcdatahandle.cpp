/*
 * Handles opening, session tracking and releasing for the device worker. slot_OpenDevice matches
 * the product id to a model and builds the manager and driver through the line's creation slot. It
 * then opens the device, checks the firmware age and the receiver's pairing, reads the mouse and
 * makes sure a default configuration exists, and answers with sig_OpenDeviceResult. The selected
 * configuration id comes from the controller through holdSession: it is stored atomically and
 * handed to the manager on the device thread. Releasing forgets the receiver driver before
 * dropping the manager that owns it.
 */
#include "device/dcdatahandle.h"

#include "vocabulary/logging.h"

#include "common/analyticssink.h"
#include "common/appsettings.h"
#include "common/windowstypes.h"
#include "config/coremetatypes.h"
#include "config/mousekeystate.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/records.h"
#include "device/firmware/fwupdate.h"
#include "device/modellinefactory.h"
#include "device/usbdrivermanger.h"
#include "device/zemkousbdriver.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

namespace {

// The connection text is set to the cable one on every open and replaced by this one only when the
// line's creation left m_throughReceiver set. It prefixes the model folder name in device-event
// labels.
const QString kByCable = QStringLiteral("有线");
const QString kThroughReceiver = QStringLiteral("无线");

// Usage-event names. The first three are sent with deviceEventLabel(); the read event is sent with
// the folder name alone.
const QString kEventDeviceArrived = QStringLiteral("设备插入");
const QString kEventOpenFailed = QStringLiteral("打开设备失败");
const QString kEventOpenSucceeded = QStringLiteral("打开设备成功");
const QString kEventReadFromMouse = QStringLiteral("从鼠标读取数据");

} // namespace

// m_clock is held by reference, so the clock must outlive the facade. The pairing timer is built
// here, on the constructing thread.
DCDataHandle::DCDataHandle(DeviceClock &clock, QObject *parent) : QObject(parent), m_clock(clock)
{
    // The facade's signals carry these types to the user-interface thread.
    registerCoreMetaTypes();
    setUpPairingTimer();
}

// The facade leaves the controller's holder list first, so holdSession is not called on an object
// being destroyed. m_sessionOwner is a QPointer and reads null if the controller has already gone.
DCDataHandle::~DCDataHandle()
{
    if (m_sessionOwner)
        m_sessionOwner->removeSessionHolder(this);
    // A manager that is still open goes with its driver; an update engine
    // cannot be running here (it blocks this object's thread).
    m_fwUpdate.reset();
    // Cleared before the manager is destroyed because the manager owns this driver.
    m_receiverDriver = nullptr;
    m_pUSBDriverManger.reset();
    releasePairingTimer();
}

void DCDataHandle::setManagerFactory(ManagerFactory factory)
{
    // An empty function makes installLineObjects fall back to createManagerByMouseType, since it
    // tests the factory before calling it.
    m_managerFactory = std::move(factory);
}

USBDriverManger *DCDataHandle::createManagerByMouseType(int mouseType)
{
    // Null when the model has no manager, which installLineObjects reports as a failure.
    return createManagerForModel(modelOrNone(mouseType), m_clock);
}

// --- Session ------------------------------------------------------------------

void DCDataHandle::holdSession(const MouseSession &session)
{
    // The id is stored before the call is queued, so the call passes the newest id. If several
    // changes arrive first, each call reads the latest value, and the last selection wins.
    m_configNumber.store(session.configId);
    // The manager is used on the device thread only: it takes the id there,
    // at once when the change happened on that thread.
    QMetaObject::invokeMethod(this, [this] { passSelectionToManager(); }, Qt::AutoConnection);
}

void DCDataHandle::passSelectionToManager()
{
    // With no manager open, the id stays only in m_configNumber.
    if (m_pUSBDriverManger)
        m_pUSBDriverManger->SetConfigureNumber(m_configNumber.load());
}

void DCDataHandle::followSessionOf(MouseConfigControl *control)
{
    // A repeated open with the same controller registers nothing, so the controller never lists
    // the facade twice.
    if (m_sessionOwner == control)
        return;
    if (m_sessionOwner)
        m_sessionOwner->removeSessionHolder(this);
    m_sessionOwner = control;
    control->addSessionHolder(this);
}

// --- Small helpers ---------------------------------------------------------------

int DCDataHandle::currentMouseType() const
{
    // Without a controller the type reads as MouseTypeNone, and the session setters below do
    // nothing.
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : MouseTypeNone;
}

void DCDataHandle::setCurrentMouseType(int mouseType)
{
    if (MouseConfigControl *control = MouseConfigControl::instance())
        control->changeSession(mouseType);
}

void DCDataHandle::selectConfiguration(int configId)
{
    if (MouseConfigControl *control = MouseConfigControl::instance())
        control->changeSession(control->getMouseType(), configId);
}

QString DCDataHandle::modelFolderName() const
{
    return getMouseTypeFolderName(currentMouseType());
}

QString DCDataHandle::deviceEventLabel() const
{
    return m_connectionText + modelFolderName();
}

// Only K516-line models other than the KR64 and K420 are checked. The version starts at 0, so a
// read that leaves it unset counts as too old. For example, a K516C reporting 0x205 is below 0x206
// and too old, while another line model at 0x110 is not below 0x110 and passes. This needs an open
// manager.
bool DCDataHandle::isFirmwareTooOld(int mouseType)
{
    if (!isK516Line(mouseType) || isKR64OrK420(mouseType))
        return false;
    DWORD version = 0;
    m_pUSBDriverManger->GetFwVersion(version);
    if (isK516C(mouseType))
        return version < kOldestK516CFirmware;
    return version < kOldestK516LineFirmware;
}

// --- Opening ---------------------------------------------------------------------

bool DCDataHandle::createLineObjects(const ProductIdMatch &match, USHORT vendorId)
{
    // A null driver is passed, so the driver comes from the model table. K516 gets one device
    // text, KR740 gets both texts and the receiver flag, and KR610 gets none. ModelLine::None
    // fails.
    switch (match.model->line) {
    case ModelLine::K516:
        return createATesselInitObject(nullptr, match.mouseType(),
                                       cableDeviceText(*match.model, vendorId));
    case ModelLine::KR740:
        return createAZemkoInitObject(nullptr, match.mouseType(),
                                      cableDeviceText(*match.model, vendorId),
                                      receiverDeviceText(*match.model, vendorId),
                                      match.throughReceiver);
    case ModelLine::KR610:
        return createAMordaiInitObject(nullptr, match.mouseType());
    case ModelLine::None:
        break;
    }
    return false;
}

bool DCDataHandle::createATesselInitObject(ZemkoUSBDriver *driver, int mouseType,
                                           const QString &deviceText)
{
    return installLineObjects(driver, mouseType, &deviceText);
}

bool DCDataHandle::installLineObjects(ZemkoUSBDriver *driver, int mouseType,
                                      const QString *deviceText)
{
    // The unique_ptr takes the given driver as well as a new one, so the driver is freed on the
    // failure return too.
    std::unique_ptr<ZemkoUSBDriver> ownDriver(
        driver ? driver : createDriverForModel(modelOrNone(mouseType), m_clock));
    std::unique_ptr<USBDriverManger> manager(m_managerFactory ? m_managerFactory(mouseType)
                                                              : createManagerByMouseType(mouseType));
    if (!manager || !ownDriver) {
        qCWarning(lcDevice) << "no manager or driver for mouse type" << mouseType;
        return false;
    }
    // A null text, as for the KR610 line, leaves the driver's strings as they were made.
    if (deviceText)
        ownDriver->SetWiredWirelessString(*deviceText, *deviceText);
    // From here the manager owns the driver. The mouse type is set only after the manager is
    // stored, so a selection handed over with the new type can reach it.
    manager->SetUSBDriver(ownDriver.release());
    m_pUSBDriverManger = std::move(manager);
    setCurrentMouseType(mouseType);
    return true;
}

void DCDataHandle::slot_OpenDevice(USHORT Pid, USHORT Vid)
{
    // The boot loader is never opened (the firmware dialog serves it).
    if (Pid == kBootLoaderProductId)
        return;

    MouseConfigControl *control = MouseConfigControl::instance();
    if (!control) {
        // The controller is made on the main thread at start; without it no
        // model can be worked on.
        qCCritical(lcDevice) << "slot_OpenDevice: no configuration controller";
        emit sig_OpenDeviceResult(false, MouseTypeNone, false);
        return;
    }
    followSessionOf(control);
    // The old session and objects are cleared before new ones are built. This makes an early
    // failure leave no mouse type and no manager.
    setCurrentMouseType(MouseTypeNone);
    m_throughReceiver = false;
    releaseObject();
    qCDebug(lcDevice) << QStringLiteral("openDevice Pid 0x%1").arg(Pid, 0, 16);
    ++m_openCount;
    qCDebug(lcDevice) << "openDevice Count" << m_openCount;
    m_connectionText = kByCable;

    const std::optional<ProductIdMatch> match = lookUpProductId(Pid);
    // An unsupported model is refused from the table alone; an unknown product id or a failed
    // creation also answers with MouseTypeNone.
    if (match && !match->model->supported) {
        // Answered from the model table: no driver is made, nothing is sent.
        qCWarning(lcDevice).noquote() << QStringLiteral("openDevice: the %1 (0x%2) is not supported")
                                             .arg(QLatin1String(match->model->modelName))
                                             .arg(Pid, 4, 16, QLatin1Char('0'));
        emit sig_OpenDeviceResult(false, MouseTypeNone, false);
        return;
    }
    if (!match || !createLineObjects(*match, Vid)) {
        emit sig_OpenDeviceResult(false, MouseTypeNone, false);
        return;
    }
    // m_throughReceiver may have been set by the line's creation slot.
    if (m_throughReceiver)
        m_connectionText = kThroughReceiver;

    const int type = match->mouseType();
    control->setMousePid(Pid);
    const QString folder = getMouseTypeFolderName(type);
    m_pUSBDriverManger->SetConnectionText(folder);
    m_pUSBDriverManger->SetVidPid(Pid, Vid);
    qCDebug(lcDevice) << "openDevice" << folder;
    sendOperationEventToGA(kEventDeviceArrived, deviceEventLabel());

    // From here failures report the matched type and connection, so the window knows which model
    // failed.
    if (!m_pUSBDriverManger->OpenDevice()) {
        qCDebug(lcDevice) << "FindHIDDevice fail";
        sendOperationEventToGA(kEventOpenFailed, deviceEventLabel());
        emit sig_OpenDeviceResult(false, type, m_throughReceiver);
        return;
    }

    // This exit emits no sig_OpenDeviceResult and leaves the manager in place.
    if (isFirmwareTooOld(type)) {
        emit sig_ShowWarningDialog(WarningFirmwareTooOld);
        return;
    }

    m_pUSBDriverManger->SetCurrentProfile(m_currentProfile);

    // By cable this check passes. A receiver paired with another model fails like an open failure.
    if (!isTheSamePidBetweenReceiverAndMouseFlash(Pid)) {
        qCDebug(lcDevice) << "FindHIDDevice fail";
        sendOperationEventToGA(kEventOpenFailed, deviceEventLabel());
        emit sig_OpenDeviceResult(false, type, m_throughReceiver);
        return;
    }

    connectSignal();
    // m_lastProductId is set only on this path, so slot_OpenDeviceAgain reopens only a device that
    // got this far.
    m_lastProductId = Pid;
    control->setMousePid(Pid);
    MouseConfigControl::foreachConfigFileOfType(control->getMouseType());
    // The session resumed the model's remembered selection when the type
    // was set; the facade's copy holds it already.
    control->settingUpdataPath();

    // This closes and reopens the device before reading.
    GetProfileFromMouse();

    const QString defaultName = MouseConfigControl::kDefaultConfigName;
    // The && skips creation when the name exists. A localId below 0 is the controller's failure
    // value.
    if (!MouseConfigControl::configNameExists(defaultName, type)
        && control->addConfigFromDefault(defaultName, false).localId < 0) {
        // Without its default configuration the model cannot be worked on:
        // the open fails visibly, and plugging the mouse in again retries.
        qCDebug(lcDevice) << "生成默认配置文件失败";
        emit sig_ShowWarningDialog(WarningDefaultConfigMissing);
        emit sig_OpenDeviceResult(false, type, m_throughReceiver);
        return;
    }

    emit sig_OpenDeviceResult(true, type, m_throughReceiver);
    sendOperationEventToGA(kEventOpenSucceeded, deviceEventLabel());
}

void DCDataHandle::slot_OpenDeviceAgain()
{
    // Pid is taken by value before slot_OpenDevice's releaseObject zeroes m_lastProductId. After a
    // release, or an open that stopped earlier, this reopens product id 0.
    slot_OpenDevice(m_lastProductId, AppSettings::current().vendorId);
}

void DCDataHandle::connectSignal()
{
    if (!m_pUSBDriverManger)
        return;
    // Qt::UniqueConnection keeps repeated opens from connecting the same pair twice.
    connect(m_pUSBDriverManger.get(), &USBDriverManger::sig_WarningOnlyLeftButton, this,
            &DCDataHandle::sig_ShowWarningDialog, Qt::UniqueConnection);
    connect(m_pUSBDriverManger.get(), &USBDriverManger::sig_ZemkoMouseUpdateResult, this,
            &DCDataHandle::FirmWareUpdateResult, Qt::UniqueConnection);
}

void DCDataHandle::GetProfileFromMouse()
{
    qCDebug(lcDevice) << "DCDataHandle currentThread" << QThread::currentThread();
    if (!m_pUSBDriverManger)
        return;
    // The close, 100 ms wait and reopen happen before every read; a failed reopen reports the
    // read-or-write failure and skips the read.
    m_pUSBDriverManger->CloseDevice();
    m_clock.sleep(kReopenWaitMs);
    if (!m_pUSBDriverManger->OpenDevice()) {
        warningReadOrWriteError();
        return;
    }

    qCDebug(lcDevice) << "GetProfileFromMouse";
    if (m_pUSBDriverManger->ReadAllFromMouse()) {
        DWORD version = 0;
        if (m_pUSBDriverManger->GetFwVersion(version)) {
            emit sig_VersionNumber(int(version));
            m_firmwareVersion = int(version);
            qCDebug(lcDevice) << "GetProfileFromMouse GetFwVersion" << m_firmwareVersion;
        } else {
            // A 0 would make the window warn of old firmware: nothing is
            // announced, the last known version stays.
            qCWarning(lcDevice) << "GetProfileFromMouse: the firmware version could not be read;"
                                << "keeping" << m_firmwareVersion;
        }
        m_pUSBDriverManger->TurnOldTxtFileToNewJsonFile();
        if (!m_pUSBDriverManger->CompareFileAndMouse())
            emit sig_ShowWarningDialog(WarningMouseDiffers);
    } else {
        warningReadOrWriteError();
        qCDebug(lcDevice) << "slot_GetProfileFromMouse failed";
    }
    // The battery filter is reset after a read whether or not it succeeded, so later levels are
    // not mixed with readings from before it. The usage event is sent either way.
    m_batteryFilter.reset();
    sendOperationEventToGA(kEventReadFromMouse, modelFolderName());
}

void DCDataHandle::slot_GetProfileFromMouse()
{
    if (!m_pUSBDriverManger)
        return;
    // Without a manager no overlay is shown, so no unmatched end signal is sent.
    emit sig_ShowLoadingDialog();
    GetProfileFromMouse();
    emit sig_EndLoadingDialog();
}

// --- Releasing -------------------------------------------------------------------

void DCDataHandle::releaseObject()
{
    qCDebug(lcDevice) << "releaseObject";
    // The receiver driver belongs to the manager: forgotten first.
    m_receiverDriver = nullptr;
    if (m_pUSBDriverManger)
        m_pUSBDriverManger.reset();
    else
        qCDebug(lcDevice) << "DCDataHandle::releaseObject m_pUSBDriverManger is Null";
    // A later slot_OpenDeviceAgain then asks for product id 0.
    m_lastProductId = 0;
    // No mouse, no session: type 0 and no selection in every holder.
    setCurrentMouseType(MouseTypeNone);
}

void DCDataHandle::destroyUselessThings()
{
    emit sig_RemoveReloadWidget();
    qCDebug(lcDevice) << "DCDataHandle::destroyUselessThings()";
    // sig_RemoveReloadWidget always goes out. While an update runs, or with nothing open, the
    // manager is kept untouched.
    if (m_updatingFirmware.load() || !m_pUSBDriverManger)
        return;
    disconnect(m_pUSBDriverManger.get(), &USBDriverManger::sig_WarningOnlyLeftButton, this,
               &DCDataHandle::sig_ShowWarningDialog);
    disconnect(m_pUSBDriverManger.get(), &USBDriverManger::sig_ZemkoMouseUpdateResult, this,
               &DCDataHandle::FirmWareUpdateResult);
    m_pUSBDriverManger->CloseDevice();
    releaseObject();
    qCDebug(lcDevice) << "DCDataHandle::destroyUselessThings() End";
}
