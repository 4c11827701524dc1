#pragma once

#include "device/hid/hidbackend.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <vector>

// An in-memory HID bus for tests. Devices are registered with their
// enumeration data and an optional responder (the device double); tests plug
// and unplug them at any time or script the presence seen by successive
// enumerations, inject failures per device and operation, and read back the
// reports that reached each device.
//
// The bus installs itself as HidBackend::instance() while it lives, so code
// under test reaches it through the ordinary backend. It is thread-safe: the
// poller thread may enumerate while the device thread talks to a device and
// the test thread plugs, unplugs or pushes input reports. Reports use the
// backend's framing (byte 0 = report id, 0 for unnumbered reports).

// The operations of one device; failures are injected per operation.
enum class HidOp { Open, Write, Read, GetInput, SetFeature, GetFeature };

// The operations that move a report (every operation but Open).
inline constexpr HidOp kHidTransferOps[] = {HidOp::Write, HidOp::Read, HidOp::GetInput,
                                           HidOp::SetFeature, HidOp::GetFeature};

class FakeHidBus;

// The input report queue of one device: what a double pushes here is what
// the host's next reads return, in order.
class HidInputQueue
{
public:
    HidInputQueue(FakeHidBus &bus, const QString &path) : m_bus(&bus), m_path(path) {}
    void push(const QByteArray &report) const;

private:
    FakeHidBus *m_bus;
    QString m_path;
};

// What a device double implements. Calls for one device are serialised and
// made without the bus lock held, so a responder may call back into the bus
// (push input reports, unplug or remove itself). A refusal (false) makes the
// host's call fail.
class HidDeviceResponder
{
public:
    virtual ~HidDeviceResponder() = default;

    // An output report the host wrote. Answers go into the input queue.
    virtual bool outputReport(const QByteArray &report, const HidInputQueue &input) = 0;
    // Fills the requested input report (id in report[0], sized by the host).
    // Refused unless the double overrides it.
    virtual bool getInputReport(QByteArray &report);
    // Feature reports, id in byte 0; refused unless the double overrides them.
    virtual bool setFeatureReport(const QByteArray &report);
    virtual bool getFeatureReport(QByteArray &report);
};

// One report that reached a device: an output report, a feature report set,
// or the request of an input or feature report get (as the host sent it).
struct HidTransfer
{
    HidOp op;
    QByteArray report;
    int timeoutMs = 0; // the time-out the host gave the call
};

class FakeHidBus : public HidBackend
{
public:
    FakeHidBus();
    ~FakeHidBus() override;
    FakeHidBus(const FakeHidBus &) = delete;
    FakeHidBus &operator=(const FakeHidBus &) = delete;

    // Short form of a device's enumeration data; one collection by default.
    static HidDeviceInfo makeDeviceInfo(const QString &path, quint16 vendorId, quint16 productId,
                                        const QList<HidCollectionInfo> &collections
                                        = {HidCollectionInfo{}});

    // Registers a device under its path (paths are unique). The responder is
    // not owned and must outlive its registration; without one, writes are
    // accepted and everything else is refused. Enumeration lists present
    // devices in the order they were added.
    void addDevice(const HidDeviceInfo &info, HidDeviceResponder *responder = nullptr,
                   bool present = true);
    // Unregisters a device; open connections to it fail from then on.
    void removeDevice(const QString &path);

    // Presence. Unplugging drops the device's pending input reports and makes
    // every connection opened before it fail, even after a new plug.
    void plug(const QString &path) { setPresent(path, true); }
    void unplug(const QString &path) { setPresent(path, false); }
    void setPresent(const QString &path, bool present);
    bool isPresent(const QString &path) const;

    // Presence per enumeration: each enumerate() first takes the next
    // snapshot, when one is queued, and makes exactly its paths present
    // (unknown paths are ignored). Once the queue is empty presence stays as
    // the last snapshot left it.
    void scriptPresence(const QList<QStringList> &snapshots);
    int pendingSnapshots() const;

    // Adds an input report to a present device's queue.
    void pushInputReport(const QString &path, const QByteArray &report);

    // Makes the next `count` calls of the operation on the device fail; a
    // negative count makes them fail until cleared. An injected read failure
    // stands for a read that ran out of time and returns at once.
    void injectFailure(const QString &path, HidOp op, int count = 1);
    // Makes the next `count` calls of the operation on the device go
    // unanswered (negative: until cleared): each waits its whole time-out and
    // then fails, as a device that stopped answering does. Such a call
    // reaches neither the responder nor the records.
    void injectSilence(const QString &path, HidOp op, int count = -1);
    // The device stops answering: every transfer operation, until cleared.
    void silence(const QString &path);
    // Makes the next `count` calls of the operation on the device answer
    // late (negative: until cleared): the device takes delayMs to take the
    // report or give its answer.
    // - A call whose time-out covers the delay waits the delay and is then
    //   answered as usual.
    // - A call whose time-out is shorter waits its whole time-out and fails,
    //   but the device still answers it later, as a call the program's HID
    //   backend gave up on still runs in the kernel: the device's next call
    //   first waits for the rest of the delay, out of its own time-out (when
    //   that is not enough it fails after its time-out without reaching the
    //   device, and the rest shrinks by it). Then the late call ends: a late
    //   write or feature report set reaches the responder and the records
    //   (after the host was told it failed); a late get reaches them too but
    //   its answer is thrown away; a late read takes nothing from the input
    //   queue, so the report it missed is there for the next read.
    // Unplugging drops a late call still running.
    void injectLateAnswer(const QString &path, HidOp op, int delayMs, int count = 1);
    // Every transfer operation of the device answers delayMs late, until
    // cleared.
    void answerLate(const QString &path, int delayMs);
    // Whether a late call the host gave up on is still running.
    bool hasLateCall(const QString &path) const;
    // Clears injected failures, silence and late answers (a late call that
    // is still running ends as described above).
    void clearFailures(const QString &path);
    // How the bus spends the waits of unanswered and late calls: by default
    // the calling thread waits them out; a test on a fake clock moves that
    // clock on instead (for example [&clock](int ms) { clock.advance(ms); }).
    void spendTimeOutsWith(std::function<void(int timeoutMs)> spend);

    // Records, in the order the reports reached the device.
    QList<HidTransfer> transfers(const QString &path) const;
    QList<QByteArray> reports(const QString &path, HidOp op) const;
    QList<QByteArray> outputReports(const QString &path) const
    {
        return reports(path, HidOp::Write);
    }
    void clearRecords();
    // Calls of enumerate(), calls of open() (any path, successful or not),
    // and successful opens of one device.
    int enumerateCount() const;
    int openAttempts() const;
    int openCount(const QString &path) const;
    // Connections to the device that are open now (opened and not yet
    // destroyed).
    int liveConnectionCount(const QString &path) const;

    QList<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidConnection> open(const QString &path) override;

private:
    struct Device;
    class Connection;
    friend class Connection;

    std::shared_ptr<Device> findLocked(const QString &path) const;
    void setPresentLocked(Device &device, bool present);
    bool takeFailureLocked(Device &device, HidOp op);
    bool isLiveLocked(const Device &device, quint64 generation) const;
    // One exchange with the responder: Write, GetInput, SetFeature, GetFeature.
    bool exchange(const std::shared_ptr<Device> &device, quint64 generation, HidOp op,
                  QByteArray &report, int timeoutMs);
    // Records the report and hands it to the responder.
    bool deliver(const std::shared_ptr<Device> &device, quint64 generation, HidOp op,
                 QByteArray &report, int timeoutMs);
    // Waits, out of timeLeftMs, for the device's late call to end and ends
    // it; false when the time ran out first.
    bool waitForLateCall(const std::shared_ptr<Device> &device, int &timeLeftMs);
    // The late answer injected for the next call of the operation: its delay,
    // or 0.
    static int takeLateAnswerLocked(Device &device, HidOp op);
    // Spends a wait the way spendTimeOutsWith says.
    void spend(int milliseconds);
    // Spends the time-out of an unanswered call; false always.
    bool goUnanswered(int timeoutMs);
    bool readInput(const std::shared_ptr<Device> &device, quint64 generation, QByteArray &report,
                   int timeoutMs);

    mutable QMutex m_lock;
    QWaitCondition m_inputChanged;
    std::vector<std::shared_ptr<Device>> m_devices;
    QList<QStringList> m_snapshots;
    std::function<void(int)> m_spendTimeOut;
    int m_enumerateCount = 0;
    int m_openAttempts = 0;
};
