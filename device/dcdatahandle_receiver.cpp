// The device worker's receiver of the receiver-and-cable line: creating the
// line's objects, the check that the receiver serves this model's mouse,
// pairing and the battery level (the rest of the class is in
// dcdatahandle.cpp, dcdatahandle_settings.cpp and dcdatahandle_firmware.cpp).

#include "device/dcdatahandle.h"

#include "vocabulary/logging.h"

#include "common/analyticssink.h"
#include "device/kr740/usbdriver740.h"
#include "device/modellinefactory.h"
#include "device/usbdrivermanger.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <array>

namespace {

// Receiver commands.
constexpr std::array<quint8, 2> kPairingMode{0xA0, 0x81};
constexpr std::array<quint8, 2> kForgetMouse{0xA1, 0x81};
// Only the first two bytes of a six-byte command; slot_startCode appends the four bytes of a
// random address to them.
constexpr quint8 kPairingAddress[] = {0xA1, 0x8F};
constexpr std::array<quint8, 1> kWorkMode{0xA7};
// Answer byte 0 of a command the receiver accepted; work mode of a paired
// receiver.
constexpr quint8 kAccepted = 1;
// readWorkModel stores answer byte 1 as the mode; slot_codetimerout ends the pairing as a success
// when that byte equals this value.
constexpr int kWorkModePaired = 0;

// The event words and the label go to sendOperationEventToGA unchanged.
const QString kEventReceiverMismatch = QStringLiteral("接收器与鼠标不匹配");
const QString kReceiverMismatchLabel = QStringLiteral("160_740");
const QString kEventPaired = QStringLiteral("对码成功");
const QString kEventPairingFailed = QStringLiteral("对码失败");

} // namespace

// --- Creating the line's objects ---------------------------------------------------

bool DCDataHandle::createAZemkoInitObject(ZemkoUSBDriver *driver, int mouseType,
                                          const QString &cableText, const QString &receiverText,
                                          bool throughReceiver)
{
    // Stored before anything can fail, so it holds the new value even when creation returns false;
    // slot_GetBatteryPower reads it to decide whether to ask for a battery level.
    m_throughReceiver = throughReceiver;
    // The unique_ptr owns either the passed driver or a newly made one, so on the early return
    // below it deletes the driver, including one the caller passed in.
    std::unique_ptr<ZemkoUSBDriver> ownDriver(
        driver ? driver : createDriverForModel(modelOrNone(mouseType), m_clock));
    // qobject_cast gives null when the driver is not a USBDriver740, and creation then fails.
    auto *lineDriver = qobject_cast<USBDriver740 *>(ownDriver.get());
    // A manager factory, when one is installed, takes the place of createManagerByMouseType.
    std::unique_ptr<USBDriverManger> manager(m_managerFactory ? m_managerFactory(mouseType)
                                                              : createManagerByMouseType(mouseType));
    if (!manager || !lineDriver) {
        qCWarning(lcDevice) << "createAZemkoInitObject: no manager or driver for mouse type"
                            << mouseType;
        return false;
    }
    lineDriver->SetWiredWirelessString(cableText, receiverText);
    lineDriver->setConnectionType(throughReceiver ? USBDriver740::Receiver : USBDriver740::Cable);
    // Only a receiver connection keeps this non-owning pointer; with a cable it is null, and every
    // receiver command then returns false at once.
    m_receiverDriver = throughReceiver ? lineDriver : nullptr;
    // release() runs before the manager is moved into place, so the unique_ptr no longer deletes
    // the driver once the manager holds it.
    manager->SetUSBDriver(ownDriver.release());
    m_pUSBDriverManger = std::move(manager);
    // The mouse type changes only after the manager and driver are both in place.
    setCurrentMouseType(mouseType);
    return true;
}

// --- Receiver commands ---------------------------------------------------------------

namespace {

// Reads the receiver's two-byte answer until it says accepted, waiting
// before each read; true with the answer when it did.
bool readAcceptedAnswer(USBDriver740 &driver, DeviceClock &clock, int reads, int waitMs,
                        std::array<quint8, 2> &answer)
{
    // Each attempt sleeps before it reads, so a receiver that never accepts costs reads × waitMs
    // of sleep before false is returned.
    for (int read = 0; read < reads; ++read) {
        clock.sleep(waitMs);
        // Zeroing before every read stops a failed or short read from leaving the accepted byte of
        // an earlier answer in place.
        answer.fill(0);
        if (driver.receiveDongle(answer.data(), int(answer.size())) && answer[0] == kAccepted)
            return true;
    }
    return false;
}

} // namespace

// Writes a command to the receiver, then polls until the receiver answers accepted; false when
// there is no receiver driver, the write fails or no accepted answer arrives.
bool DCDataHandle::SendCommandDONGLE(const quint8 *command, int length)
{
    if (!m_receiverDriver)
        return false;
    if (!m_receiverDriver->sendDongle(command, length)) {
        qCDebug(lcDevice) << "SendCommandDONGLE write Failed";
        return false;
    }
    std::array<quint8, 2> answer{};
    if (readAcceptedAnswer(*m_receiverDriver, m_clock, kReceiverAnswerReads,
                           kReceiverAnswerWaitMs, answer)) {
        qCDebug(lcDevice) << "GetCommand ACK == 1 OK";
        return true;
    }
    qCDebug(lcDevice) << "GetCommand ACK != 1 Failed";
    return false;
}

// mode is written only when the work-mode command is sent and accepted; on any failure it keeps
// the caller's value.
bool DCDataHandle::readWorkModel(int &mode)
{
    std::array<quint8, 2> answer{};
    if (!m_receiverDriver || !m_receiverDriver->sendDongle(kWorkMode.data(), int(kWorkMode.size()))
        || !readAcceptedAnswer(*m_receiverDriver, m_clock, kReceiverAnswerReads,
                               kReceiverAnswerWaitMs, answer)) {
        qCDebug(lcDevice) << "readWorkModel failed";
        return false;
    }
    mode = answer[1];
    return true;
}

// Returns false only when the receiver is paired with a mouse whose product id differs from this
// model's cable id; an unknown product id, a cable connection or no manager all count as a match.
bool DCDataHandle::isTheSamePidBetweenReceiverAndMouseFlash(USHORT productId)
{
    const std::optional<ProductIdMatch> match = lookUpProductId(productId);
    if (!match || !match->throughReceiver || !m_pUSBDriverManger)
        return true;
    qCDebug(lcDevice) << "isTheSamePidBetweenReceiverAndMouseFlash_Zemko";
    int paired = 0;
    // paired starts at 0, so a reading that leaves it untouched is treated as a mouse out of
    // reach.
    m_pUSBDriverManger->GetMousePid(paired);
    // 0: the mouse is out of reach; its reading will tell.
    if (paired == 0 || paired == match->model->cableProductId)
        return true;

    qCDebug(lcDevice) << "the receiver is paired with the mouse of product id" << Qt::hex << paired;
    // Both commands are sent whatever the first one returns; their results are only logged, and
    // false is returned either way.
    const bool entered = SendCommandDONGLE(kPairingMode.data(), int(kPairingMode.size()));
    const bool forgot = SendCommandDONGLE(kForgetMouse.data(), int(kForgetMouse.size()));
    qCDebug(lcDevice) << "receiver told to forget the mouse:" << entered << forgot;
    emit sig_ShowWarningDialog(WarningReceiverPairedElsewhere);
    sendOperationEventToGA(kEventReceiverMismatch, kReceiverMismatchLabel);
    return false;
}

// --- Pairing -------------------------------------------------------------------------------

void DCDataHandle::setUpPairingTimer()
{
    // No parent: the timer stays on this thread when the facade moves to its
    // own.
    m_pairingTimer = std::make_unique<QTimer>();
    // Starting and stopping go through signals so that, once the facade lives on another thread,
    // they reach the timer as queued calls on the timer's own thread.
    connect(m_pairingTimer.get(), &QTimer::timeout, this, &DCDataHandle::slot_codetimerout);
    connect(this, &DCDataHandle::sig_startTimer, m_pairingTimer.get(),
            qOverload<int>(&QTimer::start));
    connect(this, &DCDataHandle::sig_stopTimer, m_pairingTimer.get(), &QTimer::stop);
}

void DCDataHandle::releasePairingTimer()
{
    if (!m_pairingTimer)
        return;
    // On the timer's own thread it can be deleted directly; otherwise deleteLater hands the
    // deletion to that thread's event loop.
    if (m_pairingTimer->thread() == QThread::currentThread()) {
        m_pairingTimer.reset();
        return;
    }
    // A timer is stopped and deleted only on its own thread.
    m_pairingTimer.release()->deleteLater();
}

void DCDataHandle::slot_startCode()
{
    // A fresh start clears the tick count and stays inactive until both commands are accepted, so
    // a tick arriving meanwhile is ignored.
    m_pairingTicks = 0;
    m_pairingActive = false;
    if (!m_receiverDriver
        || !SendCommandDONGLE(kPairingMode.data(), int(kPairingMode.size()))) {
        emit sig_startCode(false);
        return;
    }
    qCDebug(lcDevice) << "进入对码模式";

    // Draws again until the value is non-zero, so an all-zero address is never sent.
    quint32 address = 0;
    while (address == 0)
        address = QRandomGenerator::system()->generate();
    qCDebug(lcDevice).noquote() << QStringLiteral("addr: %1").arg(address, 0, 16);
    // The address goes out least significant byte first: 0x12345678 follows the two command bytes
    // as 0x78, 0x56, 0x34, 0x12.
    std::array<quint8, 6> command{kPairingAddress[0], kPairingAddress[1], quint8(address),
                                  quint8(address >> 8), quint8(address >> 16),
                                  quint8(address >> 24)};
    if (!SendCommandDONGLE(command.data(), int(command.size()))) {
        emit sig_startCode(false);
        return;
    }
    qCDebug(lcDevice) << "写RF成功";
    // Set before the timer starts so the first tick is handled.
    m_pairingActive = true;
    emit sig_startTimer(kPairingTickMs);
    emit sig_startCode(true);
}

void DCDataHandle::slot_stopCode()
{
    // Unlike endPairing, stopping by hand sends no usage event and no sig_finishCode.
    m_pairingActive = false;
    emit sig_stopTimer();
    qCDebug(lcDevice) << "停止对码";
}

void DCDataHandle::endPairing(bool paired)
{
    m_pairingActive = false;
    emit sig_stopTimer();
    qCDebug(lcDevice) << (paired ? "对码完成" : "对码失败");
    sendOperationEventToGA(paired ? kEventPaired : kEventPairingFailed, modelFolderName());
    emit sig_finishCode(paired);
}

void DCDataHandle::slot_codetimerout()
{
    // A tick queued before the end of a pairing arrives after it.
    if (!m_pairingActive)
        return;
    // The pairing gives up after kPairingTickLimit ticks, so its time limit is about
    // kPairingTickLimit × kPairingTickMs.
    ++m_pairingTicks;
    if (m_pairingTicks >= kPairingTickLimit) {
        endPairing(false);
        return;
    }
    int mode = -1;
    // A failed read of the work mode ends the pairing at once, with no retry on the next tick.
    if (!readWorkModel(mode)) {
        endPairing(false);
        return;
    }
    // Any other mode leaves the pairing running until the next tick.
    if (mode == kWorkModePaired)
        endPairing(true);
}

// --- Battery -----------------------------------------------------------------------------

void DCDataHandle::slot_GetBatteryPower()
{
    // Only a mouse reached through the receiver is asked for its battery level.
    if (!m_pUSBDriverManger || !m_throughReceiver)
        return;
    int level = 0;
    if (!m_pUSBDriverManger->GetBatteryPower(level)) {
        qCDebug(lcDevice) << "啥玩意";
        // The no-reading value is shown and the filter goes back to start mode, so the next good
        // reading begins a new filtering run.
        emit sig_BatteryPower(DWORD(BatteryFilter::kNoReading));
        m_batteryFilter.setStartMode();
        return;
    }
    // Models whose firmware reports an exact level skip the filter and show the reading as it is.
    if (isBatteryLevelExact(currentMouseType(), m_firmwareVersion)) {
        emit sig_BatteryPower(DWORD(level));
        return;
    }
    FilterTheQuantityOfElectricCharge(level);
}

void DCDataHandle::FilterTheQuantityOfElectricCharge(int level)
{
    qCDebug(lcDevice) << "FilterTheQuantityOfElectricCharge value" << level;
    // feed may hold a reading back; nothing is emitted until it yields a level to show.
    if (const std::optional<int> shown = m_batteryFilter.feed(level))
        emit sig_BatteryPower(DWORD(*shown));
}
