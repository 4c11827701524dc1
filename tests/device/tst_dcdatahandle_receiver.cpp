// The device worker's receiver of the receiver-and-cable line: pairing (its
// ticks called directly, and once on the real timer), the battery level and
// a firmware request through the receiver, on the KR740 doubles.

#include "kr740facadefixture.h"
#include "kr740testcodec.h"
#include "testmain.h"

#include "vocabulary/mousetype.h"

namespace {

using namespace Kr740Test;

// Battery steps besides raw readings.
constexpr int kReadAnew = -1;     // the mouse is read again
constexpr int kFailedRead = -2;   // the battery command is refused

// Collects the first two bytes of each receiver command frame, in recorded order, as lower-case
// hex, so the expected lists can name commands such as "a081"; a frame shorter than two bytes
// gives a shorter string.
QStringList receiverCommands(const Kr740ReceiverDouble &receiver)
{
    QStringList commands;
    for (const Kr740Frame &frame : receiver.framesOf(Kr740FrameKind::ReceiverCommand))
        commands << QString::fromLatin1(frame.commandBytes.left(2).toHex());
    return commands;
}

} // namespace

// Every test works through the single fixture m_f: init sets it up, cleanup tears it down, each
// slot call goes through m_f.rig->run, and most checks compare its event log.
class TestDCDataHandleReceiver : public QObject
{
    Q_OBJECT

private:
    Kr740FacadeFixture m_f;

    QStringList &events() { return m_f.events(); }

    // Calls the pairing tick directly instead of waiting for the timer, so each call is exactly
    // one tick and the tests can count them.
    void tick() { m_f.rig->run([](DCDataHandle &h) { h.slot_codetimerout(); }); }

    // Opened through the receiver, pairing started; events cleared.
    void startPairing()
    {
        // Needs an open through the receiver with the default configuration selected; clearing the
        // events afterwards leaves later comparisons with only what the ticks produce.
        QVERIFY(m_f.openWithDefaultSelected(true));
        m_f.rig->run([](DCDataHandle &h) { h.slot_startCode(); });
        QCOMPARE(events(), (QStringList{"timer start 100", "start code 1"}));
        events().clear();
    }

private slots:
    // A failed setup fails the test here, so no test body runs on a half-built fixture.
    void init() { QVERIFY(m_f.setUp()); }
    void cleanup() { m_f.tearDown(); }

    // Pairing mode, a new non-zero address little-endian, and the work mode
    // asked each tick until the receiver reports paired.
    void pairingSucceeds()
    {
        Kr740MouseDouble &mouse = m_f.plug(KR740);
        m_f.receiver->offerForPairing(&mouse, 3);
        startPairing();

        // The pairing mode command goes first, then the address command; the address is read as a
        // little-endian 32-bit value starting at byte 2 of that last frame.
        QCOMPARE(receiverCommands(*m_f.receiver), (QStringList{"a081", "a18f"}));
        const Kr740Frame addressFrame = m_f.receiver->framesOf(Kr740FrameKind::ReceiverCommand).last();
        const quint32 sent = readLe32(addressFrame.commandBytes, 2);
        QVERIFY(sent != 0);
        // value_or(0) turns a receiver that never took an address into 0, which the non-zero check
        // above keeps from matching.
        QCOMPARE(m_f.receiver->pairingAddress().value_or(0), sent);

        // With the mouse offered at 3, the first two ticks log nothing and the third ends the
        // pairing.
        tick();
        tick();
        QCOMPARE(events(), QStringList());
        tick();
        QCOMPARE(events(), (QStringList{"timer stop", "usage 对码成功|kr740", "finish code 1"}));
        QCOMPARE(mouse.pairingAddress(), sent);

        // A tick queued before the end does nothing.
        events().clear();
        // Empties the receiver's frame log so the check below sees only what the late tick sends.
        m_f.receiver->clearRecords();
        tick();
        QCOMPARE(events(), QStringList());
        QVERIFY(m_f.receiver->frames().isEmpty());
    }

    // A receiver that never says paired: the 200th tick fails the pairing.
    void pairingTimesOut()
    {
        m_f.plug(KR740);
        startPairing();
        // The same work-mode reply answers every query and never reports paired, so only the tick
        // limit can end the pairing.
        m_f.receiver->setStandingReply(ReceiverCommand::WorkMode,
                                       Kr740Reply::raw(QByteArray::fromHex("0103")));

        // Starting at 1, the loop runs kPairingTickLimit - 1 ticks, each sending one work-mode
        // query; with a limit of 200, the next tick is the 200th and fails the pairing.
        for (int i = 1; i < DCDataHandle::kPairingTickLimit; ++i)
            tick();
        QCOMPARE(events(), QStringList());
        QCOMPARE(m_f.receiver->commandFrames(ReceiverCommand::WorkMode).size(),
                 DCDataHandle::kPairingTickLimit - 1);
        tick();
        QCOMPARE(events(), (QStringList{"timer stop", "usage 对码失败|kr740", "finish code 0"}));
        events().clear();
        // Once the pairing has failed, a further tick is ignored.
        tick();
        QCOMPARE(events(), QStringList());
    }

    // Stopped: nothing is sent, and later ticks give no result.
    void pairingStopped()
    {
        Kr740MouseDouble &mouse = m_f.plug(KR740);
        startPairing();
        // The mouse is offered only after pairing started, and the records are then cleared, so
        // any frame seen later would come from a tick after the stop.
        m_f.receiver->offerForPairing(&mouse, 1);
        m_f.receiver->clearRecords();

        m_f.rig->run([](DCDataHandle &h) { h.slot_stopCode(); });
        tick();

        QCOMPARE(events(), QStringList{"timer stop"});
        QVERIFY(m_f.receiver->frames().isEmpty());
    }

    // refusedCommand -1 marks the cable case, where nothing is refused; sent lists the commands
    // expected before the start fails: none by cable, the pairing mode alone when it is refused,
    // both when the address is refused.
    void pairingCannotStart_data()
    {
        QTest::addColumn<bool>("throughReceiver");
        QTest::addColumn<int>("refusedCommand"); // -1: none
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("by cable") << false << -1 << QStringList();
        QTest::newRow("pairing mode not acknowledged")
            << true << int(ReceiverCommand::PairingMode) << QStringList{"a081"};
        QTest::newRow("address not acknowledged")
            << true << int(ReceiverCommand::Pairing) << QStringList{"a081", "a18f"};
    }
    void pairingCannotStart()
    {
        QFETCH(bool, throughReceiver);
        QFETCH(int, refusedCommand);
        QFETCH(QStringList, sent);
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(throughReceiver));
        if (refusedCommand >= 0)
            m_f.receiver->setStandingReply(refusedCommand, Kr740Reply::refused());

        m_f.rig->run([](DCDataHandle &h) { h.slot_startCode(); });

        // Every row reports start code 0, with no timer start before it.
        QCOMPARE(events(), QStringList{"start code 0"});
        QCOMPARE(receiverCommands(*m_f.receiver), sent);
    }

    // The pairing timer lives on the thread that built the facade and
    // reaches it through the queued signals.
    void pairingOnTheRealTimer()
    {
        Kr740MouseDouble &mouse = m_f.plug(KR740);
        m_f.receiver->offerForPairing(&mouse, 2);
        startPairing();

        // No direct ticks here: the fixture's timer drives the pairing, and QTRY keeps processing
        // events for up to 5000 ms until the finish arrives.
        QTRY_VERIFY_WITH_TIMEOUT(events().contains("finish code 1"), 5000);
        // Timer stop comes first because startPairing cleared the earlier events; the mouse
        // offered at 2 gives exactly two work-mode queries.
        QCOMPARE(events().first(), QStringLiteral("timer stop"));
        QCOMPARE(m_f.receiver->workModeQueries(), 2);
    }

    // --- Battery ---------------------------------------------------------------------------

    void batteryLevel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QStringList>("reported");
        // Raw readings: 700 is 100 %, 656 89 %, 654 88 %, 651 86 %.
        QTest::newRow("KR740Q exact") << int(KR740Q) << 0 << QList<int>{656, 700}
                                      << QStringList{"battery 89", "battery 100"};
        QTest::newRow("KR740 from firmware 32 exact")
            << int(KR740) << 32 << QList<int>{656} << QStringList{"battery 89"};
        // Before firmware 32 the reading is filtered: 656, 654, 656 report a single 89, and the
        // KR160 row's two readings of 651 report nothing.
        QTest::newRow("KR740 before firmware 32 filtered")
            << int(KR740) << 31 << QList<int>{656, 654, 656} << QStringList{"battery 89"};
        QTest::newRow("KR160 filtered")
            << int(KR160) << 99 << QList<int>{651, 651} << QStringList();
        // A refused battery command is reported as battery 103.
        QTest::newRow("failed reading") << int(KR740Q) << 0 << QList<int>{kFailedRead}
                                        << QStringList{"battery 103"};
        // The 651s after an 89 are held back here, while in the next two rows a fresh read or a
        // failed reading restarts the filter, so the same three 651s report 86.
        QTest::newRow("an outlier waits in the steady filter")
            << int(KR740) << 31 << QList<int>{656, 654, 656, 651, 651, 651}
            << QStringList{"battery 89"};
        QTest::newRow("reading the mouse restarts the filter")
            << int(KR740) << 31 << QList<int>{656, 654, 656, kReadAnew, 651, 651, 651}
            << QStringList{"battery 89", "battery 86"};
        QTest::newRow("a failed reading restarts the filter")
            << int(KR740) << 31 << QList<int>{656, 654, 656, kFailedRead, 651, 651, 651}
            << QStringList{"battery 89", "battery 103", "battery 86"};
    }
    void batteryLevel()
    {
        QFETCH(int, type);
        QFETCH(int, firmware);
        QFETCH(QList<int>, steps);
        QFETCH(QStringList, reported);
        m_f.plug(type, quint32(firmware));
        QVERIFY(m_f.openWithDefaultSelected(true));

        // Each step either reads the mouse again or scripts one battery reply, then asks for the
        // battery and clears the script, so a refusal affects only that request.
        for (int step : steps) {
            if (step == kReadAnew) {
                m_f.rig->run([](DCDataHandle &h) { h.slot_GetProfileFromMouse(); });
                continue;
            }
            if (step == kFailedRead)
                m_f.mouse->setStandingReply(Command::Battery, Kr740Reply::refused());
            else
                m_f.mouse->setBatteryReading(quint32(step));
            m_f.rig->run([](DCDataHandle &h) { h.slot_GetBatteryPower(); });
            m_f.mouse->clearScripts();
        }

        // Only battery events are compared, leaving out the events of the open and the reads.
        QStringList seen;
        for (const QString &event : events()) {
            if (event.startsWith(QLatin1String("battery")))
                seen << event;
        }
        QCOMPARE(seen, reported);
    }

    // By cable the battery is not read.
    void noBatteryByCable()
    {
        m_f.plug(KR740Q);
        // Opened by cable (false), so the battery request below must send nothing and log nothing.
        QVERIFY(m_f.openWithDefaultSelected(false));

        m_f.rig->run([](DCDataHandle &h) { h.slot_GetBatteryPower(); });

        QCOMPARE(events(), QStringList());
        QVERIFY(m_f.mouse->commandFrames(Command::Battery).isEmpty());
    }

    // --- Firmware ------------------------------------------------------------------------------

    // Firmware goes in by cable only: through the receiver nothing is sent.
    void firmwareRequestThroughTheReceiver()
    {
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(true));

        m_f.rig->run([](DCDataHandle &h) {
            h.slot_UpdateFirmwareZemko(QStringLiteral("firmware.bin"), QStringLiteral("kr740"));
        });

        // The poller is stopped and restarted and the update dialog closed before warning 40, with
        // no frame sent to the mouse or the receiver and no update left running.
        QCOMPARE(events(), (QStringList{"poller stop", "poller start", "update dialog closed",
                                        "warning 40"}));
        QVERIFY(m_f.mouse->frames().isEmpty());
        QVERIFY(m_f.receiver->frames().isEmpty());
        QVERIFY(!m_f.rig->facade->isUpdatingFirmware());
    }
};

// Builds the test executable's main for this class; the moc include supplies the Q_OBJECT code for
// a class defined in this .cpp file.
TESSEL_TEST_MAIN(TestDCDataHandleReceiver)
#include "tst_dcdatahandle_receiver.moc"
