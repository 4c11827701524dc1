// The in-memory bus's late-answer fault, with a plain recording device: a
// late call within its time-out is answered after the delay; one beyond it
// fails after its time-out and ends later, when the device's next call has
// waited for it, as the program's HID backend serialises a call behind one
// it gave up on.

#include "testmain.h"
#include "testvalues.h"

#include "fakehidbus.h"

#include <memory>

namespace {

const QString kPath = QStringLiteral("fake-late-device");
constexpr int kTimeoutMs = 3000;

// Keeps what reached it; answers every get with a report that counts the
// gets it answered.
class RecordingDevice : public HidDeviceResponder
{
public:
    QList<QByteArray> received;
    int gets = 0;

    bool outputReport(const QByteArray &report, const HidInputQueue &) override
    {
        received << report;
        return true;
    }
    bool getInputReport(QByteArray &report) override { return answer(report); }
    bool setFeatureReport(const QByteArray &report) override
    {
        received << report;
        return true;
    }
    bool getFeatureReport(QByteArray &report) override { return answer(report); }

private:
    bool answer(QByteArray &report)
    {
        ++gets;
        report.fill('\0');
        report[1] = char(gets);
        return true;
    }
};

// One call of an operation on a connection with the time-out; byte 1 of the
// report is the call's mark (a get's is overwritten by its answer).
bool call(HidConnection &connection, HidOp op, quint8 mark, QByteArray *answer = nullptr)
{
    QByteArray report(4, '\0');
    report[1] = char(mark);
    bool ok = false;
    switch (op) {
    case HidOp::Write:
        ok = connection.writeOutputReport(report, kTimeoutMs);
        break;
    case HidOp::SetFeature:
        ok = connection.setFeatureReport(report, kTimeoutMs);
        break;
    case HidOp::GetInput:
        ok = connection.getInputReport(report, kTimeoutMs);
        break;
    case HidOp::GetFeature:
        ok = connection.getFeatureReport(report, kTimeoutMs);
        break;
    case HidOp::Read:
        ok = connection.readInputReport(report, kTimeoutMs);
        break;
    case HidOp::Open:
        break;
    }
    if (answer)
        *answer = report;
    return ok;
}

bool isGet(HidOp op)
{
    return op == HidOp::GetInput || op == HidOp::GetFeature;
}

} // namespace

class TestFakeHidBusLate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<RecordingDevice> m_device;
    std::unique_ptr<HidConnection> m_connection;
    qint64 m_spentMs = 0;

private slots:
    void init()
    {
        m_bus = std::make_unique<FakeHidBus>();
        m_device = std::make_unique<RecordingDevice>();
        m_spentMs = 0;
        m_bus->spendTimeOutsWith([this](int ms) { m_spentMs += ms; });
        m_bus->addDevice(FakeHidBus::makeDeviceInfo(kPath, kTestVendorId, 0x5A6B), m_device.get());
        m_connection = m_bus->open(kPath);
        QVERIFY(m_connection);
    }

    void cleanup()
    {
        m_connection.reset();
        m_bus.reset();
        m_device.reset();
    }

    void lateCall_data()
    {
        QTest::addColumn<int>("op");
        for (HidOp op : {HidOp::Write, HidOp::SetFeature, HidOp::GetInput, HidOp::GetFeature}) {
            const char *names[] = {"open", "write", "read", "get input", "set feature",
                                   "get feature"};
            QTest::newRow(names[int(op)]) << int(op);
        }
    }

    // Within the time-out: answered after the delay, like any call.
    void lateCall()
    {
        QFETCH(int, op);
        m_bus->injectLateAnswer(kPath, HidOp(op), 2500);

        QByteArray answer;
        QVERIFY(call(*m_connection, HidOp(op), 7, &answer));

        QCOMPARE(m_spentMs, qint64(2500));
        QCOMPARE(m_bus->transfers(kPath).size(), 1);
        QCOMPARE(m_bus->transfers(kPath).first().timeoutMs, kTimeoutMs);
        if (isGet(HidOp(op)))
            QCOMPARE(int(answer.at(1)), 1);
        else
            QCOMPARE(m_device->received.size(), 1);
        QVERIFY(!m_bus->hasLateCall(kPath));

        // Injected once: the next call is on time.
        QVERIFY(call(*m_connection, HidOp(op), 8));
        QCOMPARE(m_spentMs, qint64(2500));
    }

    void callBeyondItsTimeOutEndsLater_data() { lateCall_data(); }

    // Beyond the time-out: the host's call fails after it and the device
    // has nothing yet; the next call (a write) waits for the rest, then the
    // late call reaches the device, then the next one.
    void callBeyondItsTimeOutEndsLater()
    {
        QFETCH(int, op);
        m_bus->injectLateAnswer(kPath, HidOp(op), kTimeoutMs + 500);

        QByteArray answer;
        QVERIFY(!call(*m_connection, HidOp(op), 7, &answer));

        QCOMPARE(m_spentMs, qint64(kTimeoutMs));
        QVERIFY(m_bus->transfers(kPath).isEmpty());
        QVERIFY(m_device->received.isEmpty());
        QCOMPARE(m_device->gets, 0);
        QCOMPARE(int(answer.at(1)), 7); // the host's buffer is left alone
        QVERIFY(m_bus->hasLateCall(kPath));

        QVERIFY(call(*m_connection, HidOp::Write, 9));

        QCOMPARE(m_spentMs, qint64(kTimeoutMs + 500));
        QVERIFY(!m_bus->hasLateCall(kPath));
        const QList<HidTransfer> transfers = m_bus->transfers(kPath);
        QCOMPARE(transfers.size(), 2);
        QCOMPARE(int(transfers.at(0).op), op);
        QCOMPARE(int(transfers.at(1).op), int(HidOp::Write));
        if (isGet(HidOp(op))) {
            // Its answer was given, and thrown away.
            QCOMPARE(m_device->gets, 1);
            QCOMPARE(m_device->received.size(), 1);
        } else {
            QCOMPARE(m_device->received.size(), 2);
            QCOMPARE(int(m_device->received.at(0).at(1)), 7);
        }
        QCOMPARE(int(m_device->received.last().at(1)), 9);
    }

    // A call that has not enough time to wait for the late one fails after
    // its own time-out without reaching the device.
    void callWithoutTimeToWaitFails()
    {
        m_bus->injectLateAnswer(kPath, HidOp::Write, 2 * kTimeoutMs + 1000);

        QVERIFY(!call(*m_connection, HidOp::Write, 1));
        QVERIFY(!call(*m_connection, HidOp::Write, 2));
        QCOMPARE(m_spentMs, qint64(2 * kTimeoutMs));
        QVERIFY(m_device->received.isEmpty());

        QVERIFY(call(*m_connection, HidOp::Write, 3));
        QCOMPARE(m_spentMs, qint64(2 * kTimeoutMs + 1000));
        QCOMPARE(m_device->received.size(), 2);
        QCOMPARE(int(m_device->received.at(0).at(1)), 1);
        QCOMPARE(int(m_device->received.at(1).at(1)), 3);
    }

    // A read that ran out of time took nothing: the report it missed is the
    // next read's.
    void lateReadLeavesItsReportForTheNext()
    {
        m_bus->pushInputReport(kPath, QByteArray::fromHex("0055"));
        m_bus->injectLateAnswer(kPath, HidOp::Read, kTimeoutMs + 500);

        QVERIFY(!call(*m_connection, HidOp::Read, 0));
        QByteArray report;
        QVERIFY(call(*m_connection, HidOp::Read, 0, &report));

        QCOMPARE(report, QByteArray::fromHex("0055"));
        QCOMPARE(m_spentMs, qint64(kTimeoutMs + 500));
    }

    // Late until cleared, on every operation; a device that left the bus
    // drops the call still running.
    void lateUntilClearedAndDroppedByUnplugging()
    {
        m_bus->answerLate(kPath, 1000);
        QVERIFY(call(*m_connection, HidOp::Write, 1));
        QVERIFY(call(*m_connection, HidOp::GetFeature, 2));
        QVERIFY(call(*m_connection, HidOp::SetFeature, 3));
        QCOMPARE(m_spentMs, qint64(3000));

        m_bus->answerLate(kPath, kTimeoutMs + 500);
        QVERIFY(!call(*m_connection, HidOp::Write, 4));
        m_bus->unplug(kPath);
        QVERIFY(!m_bus->hasLateCall(kPath));
        m_bus->plug(kPath);
        m_bus->clearFailures(kPath);
        const std::unique_ptr<HidConnection> again = m_bus->open(kPath);
        QVERIFY(again);
        m_spentMs = 0;

        QVERIFY(call(*again, HidOp::Write, 5));

        QCOMPARE(m_spentMs, qint64(0));
        QCOMPARE(int(m_device->received.last().at(1)), 5);
        QCOMPARE(m_device->received.size(), 3);
    }
};

TESSEL_TEST_MAIN(TestFakeHidBusLate)
#include "tst_fakehidbuslate.moc"
