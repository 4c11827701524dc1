/*
 * Drives the KR740 boot-loader double over the in-memory HID bus by writing 65-byte output reports
 * and reading its acknowledgements back. LoaderRig opens a connection to a present loader. Each
 * test writes packets, either built by hand with bytesAt or through Boot::encodePacket, then
 * drains the queued input reports. It then checks the double's image, finished flag, presence and
 * protocol errors. Data-driven rows script faulty acknowledgements and sequences that break the
 * protocol, and the last test reaches the loader through a boot request to a mouse double on a
 * fake clock.
 */
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr740double.h"
#include "kr740testcodec.h"
#include "testmain.h"
#include "testvalues.h"

#include <memory>

// The boot-loader double itself, driven with hand-made reports.

namespace {

using namespace Kr740Test;
using Ack = Kr740BootLoaderDouble::Ack;

constexpr quint16 kVendor = kTestVendorId;
constexpr int kWait = kHidTransferTimeoutMs;

// Byte 0 stays zero because the loader's reports are unnumbered. Offsets above the report size are
// not checked.
QByteArray bytesAt(std::initializer_list<std::pair<int, int>> values, int size = 65)
{
    QByteArray report(size, '\0');
    for (const auto &value : values)
        report[value.first] = char(value.second);
    return report;
}

// A present loader and an open connection to it.
struct LoaderRig
{
    // The connection is declared after bus and loader, so it is built last and the loader's path
    // already exists when it is opened.
    LoaderRig() : connection(bus.open(loader.path())) {}

    // Reads with a zero time-out, so it returns only the reports already queued and stops at the
    // first empty read.
    QList<QByteArray> drain()
    {
        QList<QByteArray> reports;
        QByteArray report;
        while (connection->readInputReport(report, 0))
            reports.append(report);
        return reports;
    }

    FakeHidBus bus;
    // The trailing true makes the loader present at once. It has no clock or mouse, so no boot
    // request is needed.
    Kr740BootLoaderDouble loader{bus, {kVendor, 11}, nullptr, nullptr, true};
    std::unique_ptr<HidConnection> connection;
};

} // namespace

class TestKr740BootLoader : public QObject
{
    Q_OBJECT

private slots:
    void identifiesAsTheBootLoader()
    {
        LoaderRig rig;
        const HidDeviceInfo info = rig.loader.deviceInfo();
        QCOMPARE(info.vendorId, kVendor);
        QCOMPARE(info.productId, kBootLoaderProductId);
        QCOMPARE(info.productString, QStringLiteral("KR740 Boot Loader"));
        QCOMPARE(info.collections.first().outputReportLength, quint16(65));
        QVERIFY(!info.collections.first().numberedReports);
    }

    void acknowledgesWithChecksumAndNextNumber()
    {
        LoaderRig rig;
        // sync 1: A4 | 1 | 1
        QVERIFY(rig.connection->writeOutputReport(bytesAt({{1, 0xA4}, {5, 1}, {9, 1}}), kWait));
        // The acknowledgement's checksum is the byte sum A4+1+1 = 0xA6, and byte 5 holds the next
        // number, 2.
        QCOMPARE(rig.drain(), QList<QByteArray>{bytesAt({{1, 0xA6}, {5, 2}})});
        // start 3: address 0, size 2, bytes FF FE -> sum 0x2A2
        QVERIFY(rig.connection->writeOutputReport(
            bytesAt({{1, 0xA0}, {5, 3}, {13, 2}, {17, 0xFF}, {18, 0xFE}}), kWait));
        // 0xA0+3+2+0xFF+0xFE = 0x2A2, stored low byte first in bytes 1 and 2.
        QCOMPARE(rig.drain(), QList<QByteArray>{bytesAt({{1, 0xA2}, {2, 0x02}, {5, 4}})});
        // finish 5: not acknowledged; the loader leaves
        QVERIFY(rig.connection->writeOutputReport(bytesAt({{1, 0xAB}, {5, 5}}), kWait));
        QVERIFY(rig.drain().isEmpty());
        QVERIFY(rig.loader.isFinished());
        QCOMPARE(rig.loader.image(), QByteArray::fromHex("fffe"));
        QVERIFY(!rig.loader.isPresent());
        QCOMPARE(rig.loader.protocolErrors(), QStringList());
        // A report of another length is refused.
        LoaderRig other;
        // A 64-byte write is refused and logged as one protocol error.
        QVERIFY(!other.connection->writeOutputReport(QByteArray(64, '\0'), kWait));
        QCOMPARE(other.loader.protocolErrors().size(), 1);
    }

    void resendDropsTheLastChunk()
    {
        LoaderRig rig;
        QByteArray image(60, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i + 1);
        // The start packet carries image bytes from offset 17 up to the end of the 65-byte report,
        // which is 48 bytes. The 12-byte tail is left for the data packet.
        QByteArray tail = image.mid(48);
        const QList<QByteArray> packets{
            Boot::encodePacket(Boot::Command::Sync, 1, Boot::syncBody(1)),
            Boot::encodePacket(Boot::Command::Start, 3, Boot::startBody(0, 60, image)),
            Boot::encodePacket(Boot::Command::Data, 5, tail),
            Boot::encodePacket(Boot::Command::Resend, 7, tail),
        };
        for (const QByteArray &packet : packets)
            QVERIFY(rig.connection->writeOutputReport(packet, kWait));
        // Resend discards the 12 bytes the data packet added, so only the 48 sent with start
        // remain.
        QCOMPARE(rig.loader.image(), image.left(48));

        QVERIFY(rig.connection->writeOutputReport(
            Boot::encodePacket(Boot::Command::Data, 9, tail), kWait));
        // The five acknowledgements are for sync, start, data, resend and the second data packet.
        QCOMPARE(rig.drain().size(), 5);
        QVERIFY(rig.connection->writeOutputReport(
            Boot::encodePacket(Boot::Command::Finish, 11), kWait));
        QCOMPARE(rig.loader.image(), image);
        QVERIFY(rig.loader.isFinished());
        QCOMPARE(rig.loader.protocolErrors(), QStringList());
    }

    void notesPacketsOffTheProtocol_data()
    {
        QTest::addColumn<QList<QByteArray>>("packets");
        QTest::addColumn<int>("errors");
        const QByteArray sync = Boot::encodePacket(Boot::Command::Sync, 1, Boot::syncBody(1));
        const QByteArray start = Boot::encodePacket(Boot::Command::Start, 3, Boot::startBody(0, 50, {}));
        QTest::newRow("data before sync") << QList<QByteArray>{
            Boot::encodePacket(Boot::Command::Data, 1, {})} << 2; // and no image started
        QTest::newRow("number skipped") << QList<QByteArray>{
            sync, Boot::encodePacket(Boot::Command::Start, 5, Boot::startBody(0, 50, {}))} << 1;
        QTest::newRow("finish before the image is whole") << QList<QByteArray>{
            sync, start, Boot::encodePacket(Boot::Command::Finish, 5)} << 1;
        QTest::newRow("data past the image") << QList<QByteArray>{
            sync, start, Boot::encodePacket(Boot::Command::Data, 5, {}),
            Boot::encodePacket(Boot::Command::Data, 7, {})} << 1;
        QTest::newRow("size too large") << QList<QByteArray>{
            sync, Boot::encodePacket(Boot::Command::Start, 3, Boot::startBody(0, 0x20001, {}))} << 1;
    }

    void notesPacketsOffTheProtocol()
    {
        QFETCH(QList<QByteArray>, packets);
        QFETCH(int, errors);
        LoaderRig rig;
        for (const QByteArray &packet : packets)
            rig.connection->writeOutputReport(packet, kWait);
        QCOMPARE(rig.loader.protocolErrors().size(), errors);
        // None of these sequences reaches a finished image.
        QVERIFY(!rig.loader.isFinished());
    }

    void injectsAcknowledgementFaults_data()
    {
        QTest::addColumn<int>("ack");
        QTest::addColumn<QList<QByteArray>>("reports");
        const QByteArray right = bytesAt({{1, 0xA6}, {5, 2}});
        QTest::newRow("normal") << int(Ack::Normal) << QList<QByteArray>{right};
        QTest::newRow("bad checksum") << int(Ack::BadChecksum)
                                      << QList<QByteArray>{bytesAt({{1, 0x59}, {2, 0xFF}, {5, 2}})};
        QTest::newRow("stale") << int(Ack::Stale)
                               << QList<QByteArray>{bytesAt({{1, 0xA6}, {5, 1}}), right};
        // The short reply cuts the correct report to 64 bytes.
        QTest::newRow("short") << int(Ack::Short) << QList<QByteArray>{right.left(64)};
        QTest::newRow("silence") << int(Ack::Silence) << QList<QByteArray>{};
    }

    void injectsAcknowledgementFaults()
    {
        QFETCH(int, ack);
        QFETCH(QList<QByteArray>, reports);
        LoaderRig rig;
        rig.loader.scriptAcks(Boot::Command::Sync, {Ack(ack)});
        QVERIFY(rig.connection->writeOutputReport(bytesAt({{1, 0xA4}, {5, 1}, {9, 1}}), kWait));
        QCOMPARE(rig.drain(), reports);
        // The script was used up: the next sync is answered normally.
        QVERIFY(rig.connection->writeOutputReport(bytesAt({{1, 0xA4}, {5, 1}, {9, 1}}), kWait));
        QCOMPARE(rig.drain().size(), 1);
    }

    void refusesScriptedWrites()
    {
        LoaderRig rig;
        // Only the next sync write is refused. The refused packet is not recorded, and the same
        // packet is accepted on the second try.
        rig.loader.refuseWrites(Boot::Command::Sync);
        const QByteArray sync = Boot::encodePacket(Boot::Command::Sync, 1, Boot::syncBody(1));
        QVERIFY(!rig.connection->writeOutputReport(sync, kWait));
        QVERIFY(rig.loader.packets().isEmpty());
        QVERIFY(rig.connection->writeOutputReport(sync, kWait));
        QCOMPARE(rig.loader.packets().size(), 1);
    }

    void appearsAfterTheBootRequest()
    {
        FakeHidBus bus;
        FakeDeviceClock clock;
        Kr740MouseDouble mouse{bus, {kVendor, 11}};
        // With a clock and a mouse given, the loader starts absent and appears only after the
        // mouse receives a boot request.
        Kr740BootLoaderDouble loader{bus, {kVendor, 11}, &clock, &mouse};
        QVERIFY(!loader.isPresent());
        const std::unique_ptr<HidConnection> cable = bus.open(mouse.path());
        QVERIFY(cable);

        // Code 0xA8 in a cable frame is taken as the boot request. The mouse then leaves the bus
        // at once.
        QVERIFY(cable->writeOutputReport(cableFrameOf(0xA8), kWait));

        QCOMPARE(loader.bootRequests(), 1);
        QVERIFY(!mouse.isPresent());
        // On the fake clock the loader is still absent one millisecond before the default delay
        // and appears exactly when the delay ends.
        clock.sleep(Kr740BootLoaderDouble::kDefaultAppearDelayMs - 1);
        QVERIFY(!loader.isPresent());
        clock.sleep(1);
        QVERIFY(loader.isPresent());
    }

private:
    // Builds a 32-byte cable frame: 0xBA in byte 0, the code in byte 1, and the rest zero.
    static QByteArray cableFrameOf(int code)
    {
        QByteArray frame(32, '\0');
        frame[0] = char(0xBA);
        frame[1] = char(code);
        return frame;
    }
};

TESSEL_TEST_MAIN(TestKr740BootLoader)
#include "tst_kr740bootloader.moc"
