/*
 * Simulates a HID bus inside the test process. Registered devices appear in enumerate() while
 * present, open() hands out Connections, and each transfer goes through exchange() or readInput().
 * These apply injected failures, silences and late answers, and then deliver() passes the transfer
 * to the device's responder. One bus mutex guards device state and records, while each device's
 * recursive responderLock serialises responder calls and is taken only outside the bus lock.
 * Unplugging bumps a device's generation, so Connections opened before that fail from then on.
 * Every wait goes through spend(): a test's hook, or else a real sleep.
 */
#include "fakehidbus.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>

void HidInputQueue::push(const QByteArray &report) const
{
    m_bus->pushInputReport(m_path, report);
}

// Without an override, the device answers none of these three.
bool HidDeviceResponder::getInputReport(QByteArray &)
{
    return false;
}

bool HidDeviceResponder::setFeatureReport(const QByteArray &)
{
    return false;
}

bool HidDeviceResponder::getFeatureReport(QByteArray &)
{
    return false;
}

namespace {

// Late answers injected for one operation.
struct LateAnswers
{
    int delayMs = 0;
    // A count of 0 means none is left.
    int count = 0; // negative: until cleared
};

// A call the host gave up on that the device still answers.
struct LateCall
{
    HidOp op = HidOp::Write;
    QByteArray report;
    int timeoutMs = 0; // the host's, for the records
    quint64 generation = 0;
    // What is left of the device's delay after the host's timeout ran out: a 300 ms delay on a 100
    // ms timeout leaves 200.
    int leftMs = 0; // until the device answers it
};

} // namespace

struct FakeHidBus::Device
{
    // Guarded by the bus lock.
    HidDeviceInfo info;
    // present decides whether enumerate() lists the device. removed marks a device taken off the
    // bus, and it fails every liveness check.
    bool present = false;
    bool removed = false;
    // Bumped on every unplug; a connection is live only within its generation.
    quint64 generation = 0;
    std::deque<QByteArray> input;
    // Keyed by HidOp as int; the counts follow takeInjection.
    QHash<int, int> failures;
    QHash<int, int> silences;
    QHash<int, LateAnswers> lateAnswers;
    // At most one pending late call per device; a new one replaces the old.
    std::optional<LateCall> lateCall;
    QList<HidTransfer> record;
    int opens = 0;
    // Counted without the bus lock: a connection may outlive the bus.
    std::atomic<int> liveConnections{0};

    // Serialises the calls into the responder; never taken under the bus lock.
    QRecursiveMutex responderLock;
    HidDeviceResponder *responder = nullptr;
};

class FakeHidBus::Connection : public HidConnection
{
public:
    // The generation is fixed at open. Every call compares it with the device's, so a connection
    // opened before an unplug stays dead even after a replug. The shared_ptr keeps the Device
    // alive after removeDevice.
    Connection(FakeHidBus &bus, std::shared_ptr<Device> device, quint64 generation)
        : m_bus(bus), m_device(std::move(device)), m_generation(generation)
    {
    }
    ~Connection() override { --m_device->liveConnections; }

    bool writeOutputReport(const QByteArray &report, int timeoutMs) override
    {
        // Write and SetFeature hand exchange a copy, because exchange takes the report by
        // reference. The Get operations pass the caller's buffer to be filled.
        QByteArray copy = report;
        return m_bus.exchange(m_device, m_generation, HidOp::Write, copy, timeoutMs);
    }
    bool readInputReport(QByteArray &report, int timeoutMs) override
    {
        return m_bus.readInput(m_device, m_generation, report, timeoutMs);
    }
    bool getInputReport(QByteArray &report, int timeoutMs) override
    {
        return m_bus.exchange(m_device, m_generation, HidOp::GetInput, report, timeoutMs);
    }
    bool setFeatureReport(const QByteArray &report, int timeoutMs) override
    {
        QByteArray copy = report;
        return m_bus.exchange(m_device, m_generation, HidOp::SetFeature, copy, timeoutMs);
    }
    bool getFeatureReport(QByteArray &report, int timeoutMs) override
    {
        return m_bus.exchange(m_device, m_generation, HidOp::GetFeature, report, timeoutMs);
    }

private:
    FakeHidBus &m_bus;
    std::shared_ptr<Device> m_device;
    quint64 m_generation;
};

FakeHidBus::FakeHidBus()
{
    // While the bus exists it is the backend instance, and the destructor clears it.
    HidBackend::setInstance(this);
}

FakeHidBus::~FakeHidBus()
{
    HidBackend::setInstance(nullptr);
}

HidDeviceInfo FakeHidBus::makeDeviceInfo(const QString &path, quint16 vendorId, quint16 productId,
                                         const QList<HidCollectionInfo> &collections)
{
    HidDeviceInfo info;
    info.path = path;
    info.vendorId = vendorId;
    info.productId = productId;
    info.collections = collections;
    return info;
}

void FakeHidBus::addDevice(const HidDeviceInfo &info, HidDeviceResponder *responder, bool present)
{
    QMutexLocker locker(&m_lock);
    // A duplicate path trips the assertion in debug builds.
    Q_ASSERT_X(!findLocked(info.path), "FakeHidBus::addDevice", "device path already registered");
    auto device = std::make_shared<Device>();
    device->info = info;
    device->present = present;
    device->responder = responder;
    m_devices.push_back(std::move(device));
}

void FakeHidBus::removeDevice(const QString &path)
{
    std::shared_ptr<Device> device;
    {
        QMutexLocker locker(&m_lock);
        device = findLocked(path);
        if (!device)
            return;
        // Unplugs first, which bumps the generation and wakes waiting readers, then drops the
        // device from the list.
        setPresentLocked(*device, false);
        device->removed = true;
        m_devices.erase(std::find(m_devices.begin(), m_devices.end(), device));
    }
    // The responder is cleared under responderLock after the bus lock is released, so a responder
    // call already running finishes first.
    QMutexLocker responderLocker(&device->responderLock);
    device->responder = nullptr;
}

void FakeHidBus::setPresent(const QString &path, bool present)
{
    QMutexLocker locker(&m_lock);
    if (const auto device = findLocked(path))
        setPresentLocked(*device, present);
}

bool FakeHidBus::isPresent(const QString &path) const
{
    QMutexLocker locker(&m_lock);
    const auto device = findLocked(path);
    return device && device->present;
}

void FakeHidBus::scriptPresence(const QList<QStringList> &snapshots)
{
    QMutexLocker locker(&m_lock);
    // Queued: each enumerate() takes the next snapshot and makes exactly the listed paths present.
    m_snapshots += snapshots;
}

int FakeHidBus::pendingSnapshots() const
{
    QMutexLocker locker(&m_lock);
    return m_snapshots.size();
}

void FakeHidBus::pushInputReport(const QString &path, const QByteArray &report)
{
    QMutexLocker locker(&m_lock);
    const auto device = findLocked(path);
    // Input for an absent or unknown device is dropped. Otherwise every reader waiting in
    // readInput is woken.
    if (!device || !device->present)
        return;
    device->input.push_back(report);
    m_inputChanged.wakeAll();
}

void FakeHidBus::injectFailure(const QString &path, HidOp op, int count)
{
    QMutexLocker locker(&m_lock);
    // Replaces any count set earlier for this op. A positive count runs out, a negative one stays
    // until clearFailures, and 0 disables it.
    if (const auto device = findLocked(path))
        device->failures[int(op)] = count;
}

void FakeHidBus::injectSilence(const QString &path, HidOp op, int count)
{
    QMutexLocker locker(&m_lock);
    if (const auto device = findLocked(path))
        device->silences[int(op)] = count;
}

void FakeHidBus::silence(const QString &path)
{
    for (HidOp op : kHidTransferOps)
        injectSilence(path, op);
}

void FakeHidBus::injectLateAnswer(const QString &path, HidOp op, int delayMs, int count)
{
    QMutexLocker locker(&m_lock);
    if (const auto device = findLocked(path))
        device->lateAnswers[int(op)] = LateAnswers{qMax(delayMs, 0), count};
}

void FakeHidBus::answerLate(const QString &path, int delayMs)
{
    // -1 delays every later call of each op until clearFailures. A late call already pending is
    // left alone there.
    for (HidOp op : kHidTransferOps)
        injectLateAnswer(path, op, delayMs, -1);
}

bool FakeHidBus::hasLateCall(const QString &path) const
{
    QMutexLocker locker(&m_lock);
    const auto device = findLocked(path);
    return device && device->lateCall.has_value();
}

void FakeHidBus::clearFailures(const QString &path)
{
    QMutexLocker locker(&m_lock);
    if (const auto device = findLocked(path)) {
        device->failures.clear();
        device->silences.clear();
        device->lateAnswers.clear();
    }
}

void FakeHidBus::spendTimeOutsWith(std::function<void(int)> spend)
{
    QMutexLocker locker(&m_lock);
    // With a hook, timeouts and delays take no real time: the hook gets each wait in ms instead of
    // the thread sleeping.
    m_spendTimeOut = std::move(spend);
}

QList<HidTransfer> FakeHidBus::transfers(const QString &path) const
{
    QMutexLocker locker(&m_lock);
    const auto device = findLocked(path);
    return device ? device->record : QList<HidTransfer>();
}

QList<QByteArray> FakeHidBus::reports(const QString &path, HidOp op) const
{
    QList<QByteArray> result;
    for (const HidTransfer &transfer : transfers(path)) {
        if (transfer.op == op)
            result.append(transfer.report);
    }
    return result;
}

void FakeHidBus::clearRecords()
{
    QMutexLocker locker(&m_lock);
    // Only records and counters are reset; injections and presence stay.
    for (const auto &device : m_devices) {
        device->record.clear();
        device->opens = 0;
    }
    m_enumerateCount = 0;
    m_openAttempts = 0;
}

int FakeHidBus::enumerateCount() const
{
    QMutexLocker locker(&m_lock);
    return m_enumerateCount;
}

int FakeHidBus::openAttempts() const
{
    QMutexLocker locker(&m_lock);
    return m_openAttempts;
}

int FakeHidBus::openCount(const QString &path) const
{
    QMutexLocker locker(&m_lock);
    const auto device = findLocked(path);
    return device ? device->opens : 0;
}

int FakeHidBus::liveConnectionCount(const QString &path) const
{
    QMutexLocker locker(&m_lock);
    const auto device = findLocked(path);
    return device ? device->liveConnections.load() : 0;
}

QList<HidDeviceInfo> FakeHidBus::enumerate()
{
    QMutexLocker locker(&m_lock);
    ++m_enumerateCount;
    // Applies the next scripted snapshot, if any, before listing the present devices in
    // registration order.
    if (!m_snapshots.isEmpty()) {
        const QStringList snapshot = m_snapshots.takeFirst();
        for (const auto &device : m_devices)
            setPresentLocked(*device, snapshot.contains(device->info.path));
    }
    QList<HidDeviceInfo> present;
    for (const auto &device : m_devices) {
        if (device->present)
            present.append(device->info);
    }
    return present;
}

std::unique_ptr<HidConnection> FakeHidBus::open(const QString &path)
{
    QMutexLocker locker(&m_lock);
    // Counts every attempt, failed ones too. An absent device or an injected Open failure gives
    // null, and only a success counts in opens.
    ++m_openAttempts;
    const auto device = findLocked(path);
    if (!device || !device->present || takeFailureLocked(*device, HidOp::Open))
        return nullptr;
    ++device->opens;
    ++device->liveConnections;
    return std::make_unique<Connection>(*this, device, device->generation);
}

std::shared_ptr<FakeHidBus::Device> FakeHidBus::findLocked(const QString &path) const
{
    for (const auto &device : m_devices) {
        if (device->info.path == path)
            return device;
    }
    return nullptr;
}

void FakeHidBus::setPresentLocked(Device &device, bool present)
{
    // Only a real change acts. Unplugging clears queued input and any late call, and bumps the
    // generation. Plugging in again keeps the new generation, so old connections stay dead.
    if (device.present == present)
        return;
    device.present = present;
    if (!present) {
        ++device.generation;
        device.input.clear();
        device.lateCall.reset();
        m_inputChanged.wakeAll(); // waiting readers of the device give up
    }
}

namespace {

// Takes one injection of the operation: counted ones run out, negative
// ones stay.
bool takeInjection(QHash<int, int> &injections, HidOp op)
{
    const auto it = injections.find(int(op));
    // A count of 2 succeeds twice and then stops; -1 succeeds every time; 0 or no entry never
    // succeeds.
    if (it == injections.end() || it.value() == 0)
        return false;
    if (it.value() > 0)
        --it.value();
    return true;
}

} // namespace

bool FakeHidBus::takeFailureLocked(Device &device, HidOp op)
{
    return takeInjection(device.failures, op);
}

// Same count rule; returns the delay, or 0 when none applies.
int FakeHidBus::takeLateAnswerLocked(Device &device, HidOp op)
{
    const auto it = device.lateAnswers.find(int(op));
    if (it == device.lateAnswers.end() || it->count == 0)
        return 0;
    if (it->count > 0)
        --it->count;
    return it->delayMs;
}

void FakeHidBus::spend(int milliseconds)
{
    std::function<void(int)> spendWait;
    {
        QMutexLocker locker(&m_lock);
        // The hook is copied under the lock and called outside it, so it may call back into the
        // bus.
        spendWait = m_spendTimeOut;
    }
    const int wait = qMax(milliseconds, 0);
    if (spendWait)
        spendWait(wait);
    else
        QThread::msleep(ulong(wait));
}

bool FakeHidBus::goUnanswered(int timeoutMs)
{
    spend(timeoutMs);
    return false;
}

// Before a new call, the device finishes the late call it still owes. If that takes longer than
// the time left, the whole time is spent, the debt shrinks by it and the new call fails: 200 ms
// owed with 100 left spends 100 and keeps 100 owed. Otherwise the rest is spent and subtracted,
// and the late call goes to deliver(), which drops it if its generation has ended.
bool FakeHidBus::waitForLateCall(const std::shared_ptr<Device> &device, int &timeLeftMs)
{
    LateCall call;
    {
        QMutexLocker locker(&m_lock);
        if (!device->lateCall)
            return true;
        if (device->lateCall->leftMs > timeLeftMs) {
            device->lateCall->leftMs -= timeLeftMs;
            locker.unlock();
            goUnanswered(timeLeftMs);
            timeLeftMs = 0;
            return false;
        }
        call = *device->lateCall;
        device->lateCall.reset();
    }
    spend(call.leftMs);
    timeLeftMs -= call.leftMs;
    // A late read took nothing; what it missed stays queued.
    if (call.op != HidOp::Read)
        deliver(device, call.generation, call.op, call.report, call.timeoutMs);
    return true;
}

bool FakeHidBus::isLiveLocked(const Device &device, quint64 generation) const
{
    return !device.removed && device.present && device.generation == generation;
}

bool FakeHidBus::exchange(const std::shared_ptr<Device> &device, quint64 generation, HidOp op,
                          QByteArray &report, int timeoutMs)
{
    // Order matters. The late call comes first, then liveness and failure (an immediate false),
    // then silence (the whole timeout spent, false), then a late answer.
    int timeLeft = qMax(timeoutMs, 0);
    if (!waitForLateCall(device, timeLeft))
        return false;
    int delay = 0;
    {
        QMutexLocker locker(&m_lock);
        if (!isLiveLocked(*device, generation) || takeFailureLocked(*device, op))
            return false;
        if (takeInjection(device->silences, op)) {
            locker.unlock();
            return goUnanswered(timeLeft);
        }
        delay = takeLateAnswerLocked(*device, op);
        // A delay longer than the time left becomes the pending late call. A 300 ms delay on a 100
        // ms timeout spends 100 now and owes 200 to the next call. A shorter delay is spent and
        // the call delivered.
        if (delay > timeLeft) {
            device->lateCall = LateCall{op, report, timeoutMs, generation, delay - timeLeft};
            locker.unlock();
            return goUnanswered(timeLeft);
        }
    }
    if (delay > 0)
        spend(delay);
    return deliver(device, generation, op, report, timeoutMs);
}

bool FakeHidBus::deliver(const std::shared_ptr<Device> &device, quint64 generation, HidOp op,
                         QByteArray &report, int timeoutMs)
{
    {
        QMutexLocker locker(&m_lock);
        if (!isLiveLocked(*device, generation))
            return false;
        // Recorded before the responder sees it, so a transfer the responder refuses still shows
        // in transfers().
        device->record.append(HidTransfer{op, report, timeoutMs});
    }
    // The responder runs outside the bus lock, so it can push input through HidInputQueue, which
    // takes that lock.
    QMutexLocker responderLocker(&device->responderLock);
    HidDeviceResponder *responder = device->responder;
    if (!responder)
        return op == HidOp::Write;
    switch (op) {
    case HidOp::Write:
        return responder->outputReport(report, HidInputQueue(*this, device->info.path));
    case HidOp::GetInput:
        return responder->getInputReport(report);
    case HidOp::SetFeature:
        return responder->setFeatureReport(report);
    case HidOp::GetFeature:
        return responder->getFeatureReport(report);
    case HidOp::Open:
    case HidOp::Read:
        break;
    }
    return false;
}

bool FakeHidBus::readInput(const std::shared_ptr<Device> &device, quint64 generation,
                           QByteArray &report, int timeoutMs)
{
    int timeLeft = qMax(timeoutMs, 0);
    if (!waitForLateCall(device, timeLeft))
        return false;
    int delay = 0;
    {
        QMutexLocker locker(&m_lock);
        if (!isLiveLocked(*device, generation) || takeFailureLocked(*device, HidOp::Read))
            return false;
        if (takeInjection(device->silences, HidOp::Read)) {
            locker.unlock();
            return goUnanswered(timeLeft);
        }
        delay = takeLateAnswerLocked(*device, HidOp::Read);
        if (delay > timeLeft) {
            device->lateCall = LateCall{HidOp::Read, {}, timeoutMs, generation, delay - timeLeft};
            locker.unlock();
            return goUnanswered(timeLeft);
        }
    }
    // A delay within the time left also shortens the wait for input.
    if (delay > 0) {
        spend(delay);
        timeLeft -= delay;
    }
    // With a 100 ms timeout and a 30 ms delay, the read waits at most 70 ms for input.
    const QDeadlineTimer deadline(timeLeft);
    QMutexLocker locker(&m_lock);
    for (;;) {
        // Liveness is checked on every wake-up: an unplug wakes the waiters, and they fail here.
        if (!isLiveLocked(*device, generation))
            return false;
        // Reports come out in the order they were pushed.
        if (!device->input.empty()) {
            report = device->input.front();
            device->input.pop_front();
            return true;
        }
        // Releases the bus lock while waiting.
        if (!m_inputChanged.wait(&m_lock, deadline) && device->input.empty())
            return false;
    }
}
