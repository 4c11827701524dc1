// Late and missing answers on the receiver-and-cable line's transport, on the
// in-memory bus with its late-answer and silence faults and a fake clock: an
// answer late by up to 2.5 s is waited for, one transfer that runs out of its
// time-out is tried again, the second in a row ends the transaction, and a
// device found silent is left alone for the rest of the request.

#include "kr740driverrig.h"
#include "kr740testcodec.h"
#include "testmain.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {

using namespace Kr740Test;

using Rig = Kr740DriverRig;
using DriverCall = std::function<bool(USBDriver740 &)>;

constexpr int kReadDelayMs = 10;
constexpr int kTimeoutMs = USBDriver740::kTransferTimeoutMs;
// The longest a silent device may hold a request of the line.
constexpr qint64 kRequestLimitMs = 10000;

// Five chunks of a memory read: four of 24 bytes and one of 4.
constexpr quint32 kReadAddress = 0x1000;
constexpr int kReadLength = 100;
constexpr int kReadChunks = 5;

enum class Fault { Late, Silent };

// Makes the next `count` calls of the operation on the device late by
// delayMs, or unanswered.
void inject(FakeHidBus &bus, const QString &path, HidOp op, Fault fault, int delayMs, int count)
{
    if (fault == Fault::Late)
        bus.injectLateAnswer(path, op, delayMs, count);
    else
        bus.injectSilence(path, op, count);
}

} // namespace

Q_DECLARE_METATYPE(DriverCall)
Q_DECLARE_METATYPE(Fault)

class TestUsbDriver740LateAnswers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Rig> m_rig;

    // An open driver whose bus spends its waits on the fake clock.
    Rig &open(USBDriver740::ConnectionType type = USBDriver740::Cable)
    {
        m_rig = Rig::opened(type);
        m_rig->bus.spendTimeOutsWith([rig = m_rig.get()](int ms) { rig->clock.advance(ms); });
        return *m_rig;
    }

    // The path the driver talks to.
    static QString talkedTo(const Rig &rig)
    {
        return rig.driver.connectionType() == USBDriver740::Cable ? rig.mouse.path()
                                                                  : rig.receiver.path();
    }

private slots:
    void cleanup() { m_rig.reset(); }

    // Every write, every answer or both come late, but within the time-out:
    // each chunk of a memory read goes out once and the read succeeds.
    void lateAnswerWithinTheTimeOutIsWaitedFor_data()
    {
        QTest::addColumn<int>("connection");
        QTest::addColumn<int>("writeDelayMs");
        QTest::addColumn<int>("answerDelayMs");

        for (int delay : {1200, 2500}) {
            QTest::addRow("cable: every write taken %d ms late", delay)
                << int(USBDriver740::Cable) << delay << 0;
            QTest::addRow("cable: every answer %d ms late", delay)
                << int(USBDriver740::Cable) << 0 << delay;
            QTest::addRow("receiver: every write and answer %d ms late", delay)
                << int(USBDriver740::Receiver) << delay << delay;
        }
    }

    void lateAnswerWithinTheTimeOutIsWaitedFor()
    {
        QFETCH(int, connection);
        QFETCH(int, writeDelayMs);
        QFETCH(int, answerDelayMs);
        Rig &rig = open(USBDriver740::ConnectionType(connection));
        const QString path = talkedTo(rig);
        if (writeDelayMs > 0)
            rig.bus.injectLateAnswer(path, HidOp::Write, writeDelayMs, -1);
        if (answerDelayMs > 0)
            rig.bus.injectLateAnswer(path, HidOp::GetInput, answerDelayMs, -1);

        QByteArray buffer(kReadLength, '\0');
        QVERIFY(rig.driver.ReadEEPROM(kReadAddress, kReadLength,
                                      reinterpret_cast<quint8 *>(buffer.data())));

        QCOMPARE(buffer, rig.mouse.readMemory(kReadAddress, kReadLength));
        QCOMPARE(rig.mouse.commandFrames(Command::ReadMemory).size(), kReadChunks);
        QCOMPARE(rig.clock.elapsedMs(),
                 qint64(kReadChunks * (writeDelayMs + kReadDelayMs + answerDelayMs)));
        QVERIFY(!rig.bus.hasLateCall(path));
        QVERIFY(!rig.driver.deviceSilent());
        QCOMPARE(rig.mouse.protocolErrors(), QStringList());
    }

    // One transfer runs out of its time-out, the next is answered: the
    // command still succeeds. A write is sent again, never followed by a
    // read of the answer before it; a write that was still on its way
    // reaches the mouse before the one sent again.
    void oneTimeOutIsTriedAgain_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("reads");
        QTest::addColumn<qint64>("elapsedMs");

        const int late = kTimeoutMs + 500;
        QTest::newRow("the write is taken 3.5 s late: the late one and the one sent again")
            << int(HidOp::Write) << Fault::Late << 2 << 1
            << qint64(kTimeoutMs + 500 + kReadDelayMs);
        QTest::newRow("the write is never taken: sent again")
            << int(HidOp::Write) << Fault::Silent << 1 << 1 << qint64(kTimeoutMs + kReadDelayMs);
        QTest::newRow("the answer comes 3.5 s late: read again after it")
            << int(HidOp::GetInput) << Fault::Late << 1 << 2
            << qint64(kReadDelayMs + kTimeoutMs + kReadDelayMs + late - kTimeoutMs);
        QTest::newRow("the answer never comes: read again")
            << int(HidOp::GetInput) << Fault::Silent << 1 << 1
            << qint64(kReadDelayMs + kTimeoutMs + kReadDelayMs);
    }

    void oneTimeOutIsTriedAgain()
    {
        QFETCH(int, op);
        QFETCH(Fault, fault);
        QFETCH(int, frames);
        QFETCH(int, reads);
        QFETCH(qint64, elapsedMs);
        Rig &rig = open();
        rig.mouse.setCurrentProfile(1);
        inject(rig.bus, rig.mouse.path(), HidOp(op), fault, kTimeoutMs + 500, 1);

        int profile = -1;
        QVERIFY(rig.driver.GetCurrentProfile(profile));

        QCOMPARE(profile, 1);
        QCOMPARE(rig.mouse.commandFrames(Command::GetProfile).size(), frames);
        QCOMPARE(rig.mouse.reads().size(), reads);
        QCOMPARE(rig.clock.elapsedMs(), elapsedMs);
        QVERIFY(!rig.bus.hasLateCall(rig.mouse.path()));
        QVERIFY(!rig.driver.deviceSilent());
        QCOMPARE(rig.mouse.protocolErrors(), QStringList());
    }

    // The second transfer in a row that runs out of its time-out ends the
    // transaction: the command fails after two time-outs.
    void secondTimeOutInARowEndsTheTransaction_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("sleeps");
        QTest::addColumn<bool>("stillOnItsWay");

        QTest::newRow("the command is never taken")
            << int(HidOp::Write) << Fault::Silent << 0 << 0 << false;
        QTest::newRow("its answer never comes")
            << int(HidOp::GetInput) << Fault::Silent << 1 << 2 << false;
        // The first write reaches the mouse while the second waits; the
        // second can still reach it after the command failed.
        QTest::newRow("every write is taken 3.5 s late")
            << int(HidOp::Write) << Fault::Late << 1 << 0 << true;
    }

    void secondTimeOutInARowEndsTheTransaction()
    {
        QFETCH(int, op);
        QFETCH(Fault, fault);
        QFETCH(int, frames);
        QFETCH(int, sleeps);
        QFETCH(bool, stillOnItsWay);
        Rig &rig = open();
        inject(rig.bus, rig.mouse.path(), HidOp(op), fault, kTimeoutMs + 500, -1);

        int profile = -1;
        QVERIFY(!rig.driver.GetCurrentProfile(profile));

        QCOMPARE(profile, -1);
        QCOMPARE(rig.mouse.commandFrames(Command::GetProfile).size(), frames);
        QCOMPARE(rig.clock.sleeps().size(), sleeps);
        QCOMPARE(rig.clock.elapsedMs(),
                 qint64(USBDriver740::kUnansweredLimit * kTimeoutMs + sleeps * kReadDelayMs));
        QVERIFY(rig.driver.deviceSilent());
        QCOMPARE(rig.bus.hasLateCall(rig.mouse.path()), stillOnItsWay);
    }

    // Time-outs that an answered transfer separates never add up: three
    // commands, each with one answer that never comes, all succeed.
    void timeOutsApartNeverEndARequest()
    {
        Rig &rig = open();
        rig.mouse.setCurrentProfile(1);
        rig.mouse.setBatteryReading(640);
        const QString path = rig.mouse.path();

        int profile = -1;
        DWORD battery = 0;
        DWORD version = 0;
        rig.bus.injectSilence(path, HidOp::GetInput, 1);
        QVERIFY(rig.driver.GetCurrentProfile(profile));
        rig.bus.injectSilence(path, HidOp::GetInput, 1);
        QVERIFY(rig.driver.GetBatteryLevel(battery));
        rig.bus.injectSilence(path, HidOp::GetInput, 1);
        QVERIFY(rig.driver.ReadFirmwareVersion(version));

        QCOMPARE(profile, 1);
        QCOMPARE(battery, DWORD(640));
        QCOMPARE(version, DWORD(rig.mouse.firmwareVersion()));
        QCOMPARE(rig.clock.elapsedMs(), qint64(3 * (kTimeoutMs + 2 * kReadDelayMs)));
    }

    // Once the device was found silent, every transfer of the request fails
    // at once without reaching the bus; when the thread is back in its event
    // loop the next request tries the device again.
    void silentDeviceIsLeftAloneForTheRestOfTheRequest_data()
    {
        QTest::addColumn<int>("connection");
        QTest::addColumn<DriverCall>("call");

        auto rows = [](const char *route, int connection) {
            auto row = [&](const char *name, DriverCall call) {
                QTest::addRow("%s: %s", route, name) << connection << call;
            };
            row("command", [](USBDriver740 &d) { DWORD b; return d.GetBatteryLevel(b); });
            row("memory read of five chunks", [](USBDriver740 &d) {
                quint8 buffer[kReadLength];
                return d.ReadEEPROM(kReadAddress, kReadLength, buffer);
            });
            row("memory write", [](USBDriver740 &d) {
                const quint8 data[4] = {1, 2, 3, 4};
                return d.WriteEEPROM(kReadAddress, 4, data);
            });
            row("read-modify-write of a setting", [](USBDriver740 &d) {
                return d.SetLedMode(2, 1);
            });
            row("one report", [](USBDriver740 &d) {
                const quint8 command[] = {Command::GetProfile, 0x00};
                return d.send(command, 2);
            });
        };
        rows("cable", int(USBDriver740::Cable));
        rows("receiver", int(USBDriver740::Receiver));
        auto receiverRow = [](const char *name, DriverCall call) {
            QTest::addRow("receiver: %s", name) << int(USBDriver740::Receiver) << call;
        };
        receiverRow("receiver command", [](USBDriver740 &d) {
            const quint8 workMode[] = {ReceiverCommand::WorkMode};
            return d.sendDongle(workMode, 1);
        });
        receiverRow("receiver read", [](USBDriver740 &d) {
            quint8 answer[2];
            return d.receiveDongle(answer, 2);
        });
    }

    void silentDeviceIsLeftAloneForTheRestOfTheRequest()
    {
        QFETCH(int, connection);
        QFETCH(DriverCall, call);
        Rig &rig = open(USBDriver740::ConnectionType(connection));
        const QString path = talkedTo(rig);
        rig.bus.silence(path);
        int profile = -1;
        QVERIFY(!rig.driver.GetCurrentProfile(profile));
        QVERIFY(rig.driver.deviceSilent());
        rig.bus.clearRecords();
        const qint64 silentAt = rig.clock.elapsedMs();
        const int sleepsBefore = rig.clock.sleeps().size();

        QVERIFY(!call(rig.driver));
        QVERIFY(!call(rig.driver));

        QCOMPARE(rig.bus.transfers(path).size(), 0);
        QCOMPARE(rig.clock.elapsedMs(), silentAt);
        QCOMPARE(rig.clock.sleeps().size(), sleepsBefore);
        QVERIFY(silentAt < kRequestLimitMs);

        // The device answers again; the next request reaches it.
        rig.bus.clearFailures(path);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!rig.driver.deviceSilent());
        QVERIFY(call(rig.driver));
        QVERIFY(!rig.bus.transfers(path).isEmpty());
    }
};

TESSEL_TEST_MAIN(TestUsbDriver740LateAnswers)
#include "tst_usbdriver740_lateanswers.moc"
