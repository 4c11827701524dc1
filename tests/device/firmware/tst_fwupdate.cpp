/*
 * Drives the firmware update engine against doubles of a KR740 mouse and its boot loader on a fake
 * HID bus, with every wait taken on a fake clock. Each test builds a Rig, writes an image file and
 * calls slotUpdate once. It then checks the packets the loader double recorded (their commands,
 * numbers and bodies), the progress percents, the clock's sleeps and the single result. Scripted
 * or standing acknowledgements, refused writes, a delayed loader and injected silence steer the
 * engine into its retry, skip and failure paths.
 */
#include "device/firmware/fwupdate.h"
#include "vocabulary/modeltable.h"

#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr740double.h"
#include "kr740testcodec.h"
#include "testmain.h"
#include "testvalues.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace Kr740Test;
using Ack = Kr740BootLoaderDouble::Ack;

constexpr quint16 kVendor = kTestVendorId;
constexpr int kKr740 = 11;
constexpr int kBudgetMs = FwUpdate::kAckBudgetMs;

// A KR740 on its cable with the boot loader it switches into, and an update
// engine on a fake clock.
struct Rig
{
    // Members are built in declaration order, so the bus, clock and mouse exist before the loader
    // double is handed them, and the engine exists before the spies watch it.
    explicit Rig(bool loaderPresent = false)
        : loader(bus, {kVendor, kKr740}, &clock, &mouse, loaderPresent)
    {
        // The packet number is a static counter that outlives a test, so each rig restarts it at
        // 1.
        FwUpdate::resetPacketNumber();
        engine.setDeviceIds(cableDeviceText(*findModelByType(kKr740), kVendor),
                            FwUpdate::bootLoaderText(kVendor));
    }

    // Runs one update; its single result.
    bool update(const QString &path)
    {
        engine.slotUpdate(path);
        // Any other count aborts, so the first() below never reads a missing or wrong result; the
        // first argument of the result is the success flag.
        if (results.size() != 1)
            qFatal("one update gave %d results", int(results.size()));
        return results.first().first().toBool();
    }

    QList<uint> percents() const
    {
        QList<uint> list;
        for (const QList<QVariant> &arguments : percentSpy)
            list.append(arguments.first().toUInt());
        return list;
    }

    // Progress sent while the image went out (below 80).
    QList<uint> transferPercents() const
    {
        QList<uint> list;
        for (uint percent : percents()) {
            if (percent < 80)
                list.append(percent);
        }
        return list;
    }

    QList<quint32> commands() const
    {
        QList<quint32> list;
        for (const Boot::Packet &packet : loader.packets())
            list.append(packet.command);
        return list;
    }

    QList<quint32> numbers() const
    {
        QList<quint32> list;
        for (const Boot::Packet &packet : loader.packets())
            list.append(packet.number);
        return list;
    }

    FakeHidBus bus;
    FakeDeviceClock clock;
    Kr740MouseDouble mouse{bus, {kVendor, kKr740}};
    Kr740BootLoaderDouble loader;
    FwUpdate engine{clock};
    QSignalSpy percentSpy{&engine, &FwUpdate::sigPercent};
    QSignalSpy results{&engine, &FwUpdate::sigUpdateResult};
};

QByteArray imageOf(int size)
{
    QByteArray image(size, '\0');
    // The (i >> 8) * 11 term shifts the pattern every 256 bytes, so chunks from different offsets
    // differ and a misplaced chunk would not match.
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 37 + (i >> 8) * 11 + 5) & 0xFF);
    return image;
}

// After the transfer, the engine reports 80 to 100 in steps of 5.
const QList<uint> kFinishPercents{80, 85, 90, 95, 100};

} // namespace

class TestFwUpdate : public QObject
{
    Q_OBJECT

private:
    QString writeImage(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A short write counts as a failure, just as a failed open does.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test image");
        return path;
    }

    QTemporaryDir m_dir;

private slots:
    void sendsSmallImageAsTheProtocolLaysItOut()
    {
        Rig rig;
        const QByteArray image = imageOf(105);

        // Of the 105 bytes, 48 ride in the start packet, 56 in the first data packet and one in
        // the second.
        QVERIFY(rig.update(writeImage("Nuc123.bin", image)));

        // The mouse was asked once to start its boot loader.
        const QList<Kr740Frame> requests = rig.mouse.framesOf(Kr740FrameKind::BootRequest);
        QCOMPARE(requests.size(), 1);
        // The boot request is a 32-byte report with two fixed leading bytes and zeros after them.
        QByteArray request(32, '\0');
        request[0] = char(0xBA);
        request[1] = char(0xA8);
        QCOMPARE(requests.first().report, request);

        // Sync, start with the size and 48 bytes, 56 bytes, the last byte
        // (the rest of its body as the packet before left it), finish.
        QByteArray lastBody = image.mid(48, 56);
        // The second data packet reuses the previous body. Only byte 0 is replaced, with image
        // byte 104, and the rest still holds image bytes 49 to 103.
        lastBody[0] = image.at(104);
        // Packet numbers go 1, 3, 5, 7, 9; each acknowledgement takes the number in between.
        const QList<QByteArray> expected{
            Boot::encodePacket(Boot::Command::Sync, 1, Boot::syncBody(1)),
            Boot::encodePacket(Boot::Command::Start, 3, Boot::startBody(0, 105, image.left(48))),
            Boot::encodePacket(Boot::Command::Data, 5, image.mid(48, 56)),
            Boot::encodePacket(Boot::Command::Data, 7, lastBody),
            Boot::encodePacket(Boot::Command::Finish, 9),
        };
        QList<QByteArray> sent;
        for (const Boot::Packet &packet : rig.loader.packets())
            sent.append(packet.report);
        QCOMPARE(sent, expected);

        // The two data packets give 36 and 79, followed by the five finishing steps.
        QCOMPARE(rig.percents(), QList<uint>({36, 79}) + kFinishPercents);
        QCOMPARE(rig.loader.image(), image);
        QVERIFY(rig.loader.isFinished());
        QCOMPARE(rig.loader.protocolErrors(), QStringList());
        QVERIFY(rig.mouse.isPresent());
        // Boot loader wait and first open, then the pause after finish and
        // the progress steps.
        QCOMPARE(rig.clock.sleeps(), QList<int>({3000, 2000, 2000, 100, 100, 100, 100, 100}));
        // The counter stands one past the finish packet's 9; resetting brings it back to 1.
        QCOMPARE(FwUpdate::packetNumber(), 10u);
        FwUpdate::resetPacketNumber();
        QCOMPARE(FwUpdate::packetNumber(), 1u);
    }

    void sendsImagesOfEverySize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("dataPackets");
        QTest::addColumn<uint>("firstPercent");
        QTest::addColumn<uint>("lastPercent");
        // One byte or 48 bytes fit in the start packet, so there is no data packet and no transfer
        // percent.
        QTest::newRow("one byte") << 1 << 0 << 0u << 0u;
        QTest::newRow("start packet only") << 48 << 0 << 0u << 0u;
        // 49 bytes leave one byte for a single data packet; 104 bytes leave exactly 56.
        QTest::newRow("one byte more") << 49 << 1 << 77u << 77u;
        QTest::newRow("one full data packet") << 104 << 1 << 36u << 36u;
        // For 0x20000 bytes, (131072 − 48) / 56 is about 2339.7, so there are 2340 data packets
        // and the last one is partly filled.
        QTest::newRow("largest image") << 0x20000 << 2340 << 0u << 79u;
    }

    void sendsImagesOfEverySize()
    {
        QFETCH(int, size);
        QFETCH(int, dataPackets);
        QFETCH(uint, firstPercent);
        QFETCH(uint, lastPercent);
        Rig rig;
        const QByteArray image = imageOf(size);

        QVERIFY(rig.update(writeImage("image.bin", image)));

        QCOMPARE(rig.loader.packetsOf(Boot::Command::Data).size(), dataPackets);
        // Clean acknowledgements never cause a resend.
        QCOMPARE(rig.loader.packetsOf(Boot::Command::Resend).size(), 0);
        QCOMPARE(rig.loader.image(), image);
        QVERIFY(rig.loader.isFinished());
        QCOMPARE(rig.loader.protocolErrors(), QStringList());
        const QList<uint> transfer = rig.transferPercents();
        QCOMPARE(transfer.size(), dataPackets);
        if (dataPackets > 0) {
            QCOMPARE(transfer.first(), firstPercent);
            QCOMPARE(transfer.last(), lastPercent);
            // Transfer percents never fall.
            QVERIFY(std::is_sorted(transfer.begin(), transfer.end()));
        }
        // Everything after the transfer percents is the finishing sequence.
        QCOMPARE(rig.percents().mid(transfer.size()), kFinishPercents);
    }

    // A damaged acknowledgement of a data packet: resend, then the same
    // chunk again; the third send of a chunk is its last.
    void resendsDamagedChunks_data()
    {
        QTest::addColumn<int>("ack");
        QTest::addColumn<int>("failures"); // -1: every acknowledgement
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("sends");
        // Sends are failures plus one while a retry still succeeds; a chunk whose acknowledgement
        // is always damaged stops after 3 sends.
        QTest::newRow("checksum mismatch once") << int(Ack::BadChecksum) << 1 << true << 2;
        QTest::newRow("short report once") << int(Ack::Short) << 1 << true << 2;
        QTest::newRow("checksum mismatch twice") << int(Ack::BadChecksum) << 2 << true << 3;
        QTest::newRow("checksum mismatch always") << int(Ack::BadChecksum) << -1 << false << 3;
        QTest::newRow("short report always") << int(Ack::Short) << -1 << false << 3;
    }

    void resendsDamagedChunks()
    {
        QFETCH(int, ack);
        QFETCH(int, failures);
        QFETCH(bool, ok);
        QFETCH(int, sends);
        Rig rig;
        // -1 sets a damaged acknowledgement for every data packet; otherwise one damaged
        // acknowledgement is scripted per failure.
        if (failures < 0)
            rig.loader.setStandingAck(Boot::Command::Data, Ack(ack));
        for (int i = 0; i < failures; ++i)
            rig.loader.scriptAcks(Boot::Command::Data, {Ack(ack)});
        const QByteArray image = imageOf(105);

        QCOMPARE(rig.update(writeImage("image.bin", image)), ok);

        // data, then (resend, data) per failure that may be retried
        QList<quint32> expected{Boot::Command::Sync, Boot::Command::Start, Boot::Command::Data};
        // For 3 sends this gives Sync, Start, Data, Resend, Data, Resend, Data, with a last Data
        // and a Finish only when the chunk got through.
        for (int i = 1; i < sends; ++i)
            expected << Boot::Command::Resend << Boot::Command::Data;
        if (ok)
            expected << Boot::Command::Data << Boot::Command::Finish;
        QCOMPARE(rig.commands(), expected);

        // Numbers go on by two while every acknowledgement completes.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(rig.numbers().at(i), quint32(2 * i + 1));
        // Every send of the first chunk and every resend carries its bytes.
        const QList<Boot::Packet> packets = rig.loader.packets();
        // Packets 2 to 2·sends are the first chunk's sends and resends, for example indices 2, 3
        // and 4 for two sends; each carries bytes 48 to 103.
        for (int i = 2; i < 2 * sends + 1; ++i)
            QCOMPARE(packets.at(i).body, image.mid(48, 56));
        QList<uint> percents;
        // 36 is reported again on every send of the first chunk.
        for (int i = 0; i < sends; ++i)
            percents << 36;
        if (ok)
            percents << 79;
        QCOMPARE(rig.transferPercents(), percents);
        QCOMPARE(rig.loader.isFinished(), ok);
        if (ok)
            QCOMPARE(rig.loader.image(), image);
        QCOMPARE(rig.loader.protocolErrors(), QStringList());
    }

    // Reports of other packets are skipped; damage outside the data
    // packets, a failed write and a failed finish end the update.
    void handlesAcknowledgementsOfOtherPackets_data()
    {
        QTest::addColumn<quint32>("command");
        QTest::addColumn<int>("ack");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<quint32>>("commands");
        const QList<quint32> all{Boot::Command::Sync, Boot::Command::Start, Boot::Command::Data,
                                 Boot::Command::Data, Boot::Command::Finish};
        // A stale acknowledgement is skipped and the wait goes on, so the update runs through.
        QTest::newRow("stale before sync") << quint32(Boot::Command::Sync) << int(Ack::Stale) << true << all;
        QTest::newRow("stale before start") << quint32(Boot::Command::Start) << int(Ack::Stale) << true << all;
        QTest::newRow("stale before data") << quint32(Boot::Command::Data) << int(Ack::Stale) << true << all;
        // A damaged acknowledgement outside the data packets is not retried; the update stops
        // right after that packet.
        QTest::newRow("sync checksum") << quint32(Boot::Command::Sync) << int(Ack::BadChecksum) << false
                                       << all.mid(0, 1);
        QTest::newRow("start checksum") << quint32(Boot::Command::Start) << int(Ack::BadChecksum)
                                        << false << all.mid(0, 2);
        QTest::newRow("start short") << quint32(Boot::Command::Start) << int(Ack::Short) << false
                                     << all.mid(0, 2);
    }

    void handlesAcknowledgementsOfOtherPackets()
    {
        QFETCH(quint32, command);
        QFETCH(int, ack);
        QFETCH(bool, ok);
        QFETCH(QList<quint32>, commands);
        Rig rig;
        rig.loader.scriptAcks(int(command), {Ack(ack)});
        const QByteArray image = imageOf(105);

        QCOMPARE(rig.update(writeImage("image.bin", image)), ok);

        QCOMPARE(rig.commands(), commands);
        QCOMPARE(rig.loader.isFinished(), ok);
        QCOMPARE(rig.loader.protocolErrors(), QStringList());
        if (ok) {
            QCOMPARE(rig.loader.image(), image);
            QCOMPARE(rig.percents(), QList<uint>({36, 79}) + kFinishPercents);
        } else {
            // No 80 means finishing never began.
            QVERIFY(!rig.percents().contains(80));
        }
    }

    void staleAcknowledgementOfSyncIsSkippedWhileStartWaits()
    {
        Rig rig;
        rig.loader.scriptAcks(Boot::Command::Start, {Ack::Stale});

        // A 48-byte image goes entirely into the start packet, so the packets are sync (1), start
        // (3) and finish (5).
        QVERIFY(rig.update(writeImage("image.bin", imageOf(48))));

        // The start packet (3) was answered with the sync's acknowledgement
        // (2) first, then with its own (4).
        const QList<QByteArray> acks = rig.loader.acknowledgements();
        QCOMPARE(acks.size(), 3);
        // readLe32 at offset 5 gives the acknowledged number: 2 for the stale acknowledgement,
        // then 4.
        QCOMPARE(readLe32(acks.at(1), 5), 2u);
        QCOMPARE(readLe32(acks.at(2), 5), 4u);
        QCOMPARE(rig.numbers(), QList<quint32>({1, 3, 5}));
    }

    void failedResendEndsTheUpdate()
    {
        Rig rig;
        // A damaged data acknowledgement leads to a resend. A damaged acknowledgement of the
        // resend is not retried, so nothing follows the resend.
        rig.loader.scriptAcks(Boot::Command::Data, {Ack::BadChecksum});
        rig.loader.scriptAcks(Boot::Command::Resend, {Ack::BadChecksum});

        QVERIFY(!rig.update(writeImage("image.bin", imageOf(105))));

        QCOMPARE(rig.commands(), QList<quint32>({Boot::Command::Sync, Boot::Command::Start,
                                                 Boot::Command::Data, Boot::Command::Resend}));
    }

    void failedWritesEndTheUpdate_data()
    {
        QTest::addColumn<quint32>("command");
        QTest::addColumn<QList<uint>>("percents");
        // A refused data write fails after 36 was reported, and a refused finish write fails after
        // 79; neither write is sent again.
        QTest::newRow("data") << quint32(Boot::Command::Data) << QList<uint>({36});
        QTest::newRow("finish") << quint32(Boot::Command::Finish) << QList<uint>({36, 79});
    }

    void failedWritesEndTheUpdate()
    {
        QFETCH(quint32, command);
        QFETCH(QList<uint>, percents);
        Rig rig;
        rig.loader.refuseWrites(int(command));

        QVERIFY(!rig.update(writeImage("image.bin", imageOf(105))));

        QCOMPARE(rig.percents(), percents);
        QVERIFY(!rig.loader.isFinished());
        QVERIFY(!rig.commands().contains(Boot::Command::Resend));
    }

    // Silence ends the wait when the budget is used up, in virtual time.
    void silenceEndsWithinTheBudget_data()
    {
        QTest::addColumn<quint32>("command");
        QTest::newRow("sync") << quint32(Boot::Command::Sync);
        QTest::newRow("start") << quint32(Boot::Command::Start);
        QTest::newRow("data") << quint32(Boot::Command::Data);
        QTest::newRow("resend") << quint32(Boot::Command::Resend);
    }

    void silenceEndsWithinTheBudget()
    {
        QFETCH(quint32, command);
        Rig rig;
        // For the resend row the data acknowledgement is damaged first, so a resend goes out and
        // its acknowledgement is the one that stays silent.
        rig.loader.scriptAcks(int(command), {Ack::Silence});
        if (command == Boot::Command::Resend)
            rig.loader.scriptAcks(Boot::Command::Data, {Ack::BadChecksum});
        const QString path = writeImage("image.bin", imageOf(105));
        QElapsedTimer realTime;
        realTime.start();

        QVERIFY(!rig.update(path));

        // Ten thousand polls of the bus take seconds of real time on a busy
        // machine; a wait in real time would take the whole budget.
        QVERIFY2(realTime.elapsed() < kBudgetMs, qPrintable(QString::number(realTime.elapsed())));
        // The wait ends with the time-out status, and the silent packet was the last one sent.
        QCOMPARE(rig.engine.lastAckStatus(), FwUpdate::AckTimeOut);
        QCOMPARE(rig.commands().last(), command);
        // Only the switch into the boot loader (5000 ms) waited before.
        const qint64 waited = rig.clock.elapsedMs() - 5000;
        // The engine waits in steps of kAckPollMs, so the wait may pass the budget by at most one
        // step. The 5000 ms before it are the 3000 ms wait and the first 2000 ms look for the
        // loader.
        QVERIFY2(waited >= kBudgetMs && waited <= kBudgetMs + FwUpdate::kAckPollMs,
                 qPrintable(QString::number(waited)));
        QVERIFY(!rig.percents().contains(80));
    }

    // The loader is looked for after 3000 ms and then five times, 2000 ms
    // apart.
    void waitsForTheBootLoader_data()
    {
        QTest::addColumn<int>("appearDelayMs");
        QTest::addColumn<int>("openableFrom");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("attempts");
        // Attempt k looks at 3000 + 2000·k ms. So a loader appearing at 9000 ms is found by the
        // third attempt and one at 13000 ms by the fifth, while 13001 ms misses the last attempt.
        QTest::newRow("in time for the first look") << 3000 << 1 << true << 1;
        QTest::newRow("openable on the third attempt") << 3000 << 3 << true << 3;
        QTest::newRow("appears for the third attempt") << 9000 << 1 << true << 3;
        QTest::newRow("appears for the last attempt") << 13000 << 1 << true << 5;
        QTest::newRow("appears too late") << 13001 << 1 << false << 5;
        // A loader openable only from a sixth attempt is never opened within the five attempts.
        QTest::newRow("openable only after the last attempt") << 3000 << 6 << false << 5;
        QTest::newRow("never appears") << -1 << 1 << false << 5;
    }

    void waitsForTheBootLoader()
    {
        QFETCH(int, appearDelayMs);
        QFETCH(int, openableFrom);
        QFETCH(bool, ok);
        QFETCH(int, attempts);
        Rig rig;
        rig.loader.setAppearDelayMs(appearDelayMs);
        rig.loader.setOpenableFromAttempt(openableFrom);
        const QByteArray image = imageOf(105);

        QCOMPARE(rig.update(writeImage("image.bin", image)), ok);

        QCOMPARE(rig.loader.bootRequests(), 1);
        QList<int> waits{3000};
        // The first 3000 ms sleep is followed by one 2000 ms sleep per attempt.
        for (int i = 0; i < attempts; ++i)
            waits << 2000;
        QCOMPARE(rig.clock.sleeps().mid(0, waits.size()), waits);
        QCOMPARE(rig.loader.isFinished(), ok);
        if (ok)
            QCOMPARE(rig.loader.image(), image);
        else
            QVERIFY(rig.loader.packets().isEmpty());
    }

    void usesABootLoaderThatIsAlreadyThere()
    {
        // Rig(true) puts the loader on the bus from the start, and unplugging the mouse leaves the
        // loader as the only device to use.
        Rig rig(true);
        rig.mouse.unplug();
        const QByteArray image = imageOf(200);

        QVERIFY(rig.update(writeImage("image.bin", image)));

        QCOMPARE(rig.loader.bootRequests(), 0);
        QCOMPARE(rig.loader.image(), image);
        // There is no boot request and no 3000 ms wait.
        QVERIFY(!rig.clock.sleeps().contains(3000));
    }

    // A boot loader that never takes a packet ends the update once the
    // packet's write time-out has run out.
    void unansweredPacketWriteEndsTheUpdate()
    {
        Rig rig(true);
        rig.mouse.unplug();
        // The bus spends each write time-out by advancing the fake clock, so the elapsed time is
        // exactly the time-outs spent.
        rig.bus.spendTimeOutsWith([&rig](int ms) { rig.clock.advance(ms); });
        rig.bus.injectSilence(rig.loader.path(), HidOp::Write, 1);

        QVERIFY(!rig.update(writeImage("image.bin", imageOf(105))));

        // Only the one packet write time-out passed, so no other wait ran before the first packet.
        QCOMPARE(rig.clock.elapsedMs(), qint64(FwUpdate::kPacketWriteTimeoutMs));
        QVERIFY(rig.loader.packets().isEmpty());
        QVERIFY(rig.percents().isEmpty());
    }

    void failsWithoutMouseAndBootLoader()
    {
        Rig rig;
        rig.mouse.unplug();

        QVERIFY(!rig.update(writeImage("image.bin", imageOf(105))));

        // With neither device on the bus, the engine gives up before opening anything or sleeping.
        QCOMPARE(rig.bus.openAttempts(), 0);
        QVERIFY(rig.clock.sleeps().isEmpty());
        QVERIFY(rig.percents().isEmpty());
    }

    // An image is checked before anything reaches a device.
    void refusesImagesBeforeAnyTraffic_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size"); // -1: no file
        QTest::newRow("empty") << QStringLiteral("empty.bin") << 0;
        // 0x20001 is one byte over the largest image, which the sizes test accepts.
        QTest::newRow("larger than the loader takes") << QStringLiteral("big.bin") << 0x20001;
        // Text images are refused by their name, whatever the case of "hex".
        QTest::newRow("hex") << QStringLiteral("Nuc123.hex") << 105;
        QTest::newRow("HEX") << QStringLiteral("Nuc123.HEX") << 105;
        QTest::newRow("hexa") << QStringLiteral("Nuc123.Hexa") << 105;
        QTest::newRow("missing") << QStringLiteral("missing.bin") << -1;
    }

    void refusesImagesBeforeAnyTraffic()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        Rig rig;
        // A size of -1 leaves the file absent.
        const QString path = size < 0 ? m_dir.filePath(name) : writeImage(name, imageOf(size));

        QVERIFY(!rig.update(path));

        // Nothing reaches the mouse, the loader or the bus, and no time passes.
        QVERIFY(rig.mouse.frames().isEmpty());
        QCOMPARE(rig.loader.bootRequests(), 0);
        QVERIFY(rig.loader.packets().isEmpty());
        QCOMPARE(rig.bus.openAttempts(), 0);
        QVERIFY(rig.clock.sleeps().isEmpty());
        QVERIFY(rig.percents().isEmpty());
    }
};

TESSEL_TEST_MAIN(TestFwUpdate)
#include "tst_fwupdate.moc"
