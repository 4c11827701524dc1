// A mouse or receiver that stops answering in the middle of a settings
// change, on each line, through the device worker on a fake clock: the change
// ends with the read-or-write warning within the line's bound of transfer
// time-outs, and every transfer it made carried the line's time-out.

#include "facaderig.h"
#include "testmain.h"
#include "testvalues.h"

#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "device/k516/usbdriver_516.h"
#include "device/k516/usbdrivermanger_516_parts.h"
#include "device/kr610/usbdriver_610.h"
#include "device/kr740/usbdriver740.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "kr610double.h"
#include "kr740double.h"

#include <memory>
#include <vector>

namespace {

constexpr quint16 kVendor = FacadeRig::kVendor;

using FacadeRequest = std::function<void(DCDataHandle &)>;
// The doubles of a row, each deleted as what it is.
using Doubles = std::vector<std::shared_ptr<void>>;

// What a row plugs in: the product id the poller would report, and the
// interfaces that stop answering.
struct Plugged
{
    quint16 productId;
    QStringList silentPaths;
};
using Plug = std::function<Plugged(FakeHidBus &, Doubles &)>;

Plugged plugK516(FakeHidBus &bus, Doubles &doubles)
{
    auto mouse =
        std::make_shared<K516Double>(bus, K516Double::Identity{kVendor, KR64, 0x0210, {}, {}});
    doubles.push_back(mouse);
    return {mouse->productId(), {mouse->path()}};
}

Plugged plugKr740(FakeHidBus &bus, Doubles &doubles, bool receiverFallsSilent)
{
    auto mouse =
        std::make_shared<Kr740MouseDouble>(bus, Kr740MouseDouble::Identity{kVendor, KR740});
    auto receiver = std::make_shared<Kr740ReceiverDouble>(
        bus, Kr740ReceiverDouble::Identity{kVendor, KR740}, mouse.get());
    doubles.push_back(receiver); // goes before the mouse it is paired with
    doubles.push_back(mouse);
    return receiverFallsSilent ? Plugged{receiver->productId(), {receiver->path()}}
                               : Plugged{mouse->productId(), {mouse->path()}};
}

Plugged plugKr610(FakeHidBus &bus, Doubles &doubles)
{
    auto mouse = std::make_shared<Kr610Double>(bus, Kr610Double::Identity(kVendor, KR610));
    doubles.push_back(mouse);
    return {mouse->productId(), mouse->paths()};
}

// The device worker on a fake clock over a fresh data root; the bus spends
// the time-outs of unanswered calls on that clock. Members go in reverse
// order: the worker first, then the doubles, then the bus.
struct SilentStage
{
    SilentStage() { bus.spendTimeOutsWith([this](int ms) { clock.advance(ms); }); }
    ~SilentStage() { USBDriver_516::resetBlockWriteCounter(); }

    FakeDeviceClock clock;
    FakeHidBus bus;
    Doubles doubles;
    FacadeRig rig{clock};
};

} // namespace

Q_DECLARE_METATYPE(FacadeRequest)
Q_DECLARE_METATYPE(Plug)

class TestSilentMouse : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SilentStage> m_stage;

private slots:
    void init()
    {
        QVERIFY(FacadeRig::prepareDataRoot());
        m_stage = std::make_unique<SilentStage>();
    }

    void cleanup()
    {
        m_stage.reset();
        MouseConfigControl::resetInstance();
    }

    void changeEndsWithinTheLinesBound_data()
    {
        QTest::addColumn<Plug>("plug");
        QTest::addColumn<FacadeRequest>("change");
        // The sleep of the change at which the device falls silent.
        QTest::addColumn<int>("silentFromSleep");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("boundMs");

        const FacadeRequest rate = [](DCDataHandle &f) { f.slot_ChangeUsbReportRate(2); };
        const FacadeRequest cpi = [](DCDataHandle &f) {
            f.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 6400, 8000, 12000},
                                          {1, 1, 1, 1, 1, 1, 0});
        };

        // The block is read back; the write of its first half is never
        // answered. Three tries, each ending at its first unanswered report
        // after at most seven block waits.
        const int k516Timeout = USBDriver_516::kTransferTimeoutMs;
        QTest::newRow("K516 line (KR64): report rate")
            << Plug(plugK516) << rate << 4 << k516Timeout
            << K516Manager::kTries * (k516Timeout + 7 * USBDriver_516::kBlockDelayMs);

        // The second unanswered transfer in a row ends the transaction, and
        // with it the change.
        const USBDriver740 kr740;
        const int kr740Bound = USBDriver740::kUnansweredLimit * kr740.transferTimeoutMs()
                               + kr740.writeAttempts() * kr740.readAttempts() * kr740.readDelayMs();
        QTest::newRow("KR740 line: the receiver falls silent")
            << Plug([](FakeHidBus &b, Doubles &d) { return plugKr740(b, d, true); }) << cpi << 3
            << kr740.transferTimeoutMs() << kr740Bound;
        QTest::newRow("KR740 line: the mouse on its cable falls silent")
            << Plug([](FakeHidBus &b, Doubles &d) { return plugKr740(b, d, false); }) << cpi << 3
            << kr740.transferTimeoutMs() << kr740Bound;

        // The profile goes out; its status query is never answered.
        const int kr610Timeout = USBDriver_610::kTransferTimeoutMs;
        QTest::newRow("KR610 line: report rate")
            << Plug(plugKr610) << rate << 1 << kr610Timeout
            << kr610Timeout + USBDriver_610::kWriteSettleMs
                   + USBDriver_610::kStatusAttempts * USBDriver_610::kStatusRetryMs;
    }

    void changeEndsWithinTheLinesBound()
    {
        QFETCH(Plug, plug);
        QFETCH(FacadeRequest, change);
        QFETCH(int, silentFromSleep);
        QFETCH(int, timeoutMs);
        QFETCH(int, boundMs);

        SilentStage &stage = *m_stage;
        const Plugged plugged = plug(stage.bus, stage.doubles);
        stage.rig.run([&](DCDataHandle &f) { f.slot_OpenDevice(plugged.productId, kVendor); });
        QStringList &events = stage.rig.log.events;
        QVERIFY2(events.filter(QStringLiteral("result 1")).size() == 1,
                 qPrintable(events.join('\n')));
        events.clear();
        stage.bus.clearRecords();

        int sleeps = 0;
        stage.clock.setOnSleep([&](int) {
            if (++sleeps != silentFromSleep)
                return;
            for (const QString &path : plugged.silentPaths)
                stage.bus.silence(path);
        });
        const qint64 started = stage.clock.elapsedMs();
        stage.rig.run(change);
        const qint64 elapsed = stage.clock.elapsedMs() - started;
        stage.clock.setOnSleep({});

        QVERIFY2(events.contains(QStringLiteral("warning 32")), qPrintable(events.join('\n')));
        // Some of the change reached the device before it fell silent.
        int reached = 0;
        for (const QString &path : plugged.silentPaths)
            reached += stage.bus.transfers(path).size();
        QVERIFY(reached > 0);
        QVERIFY2(elapsed >= timeoutMs && elapsed <= boundMs,
                 qPrintable(QStringLiteral("%1 ms, bound %2 ms").arg(elapsed).arg(boundMs)));
        for (const auto &device : stage.bus.enumerate()) {
            for (const HidTransfer &transfer : stage.bus.transfers(device.path))
                QCOMPARE(transfer.timeoutMs, timeoutMs);
        }
    }
};

TESSEL_TEST_MAIN(TestSilentMouse)
#include "tst_silentmouse.moc"
