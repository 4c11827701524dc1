/*
 * Exercises the KR740 mouse and receiver doubles on a fresh fake HID bus for each test, and the
 * codecs they share with the driver. A small Host opens one interface by vendor and product id and
 * talks to it the way the driver does: it writes 32-byte frames and reads 32-byte answers through
 * GetInputReport. Doubles are built as locals on m_bus, so init must run before each test and
 * cleanup after it. Beyond the answers, most tests also check what the doubles recorded: frames by
 * command or kind, reads, and protocol errors, which must stay empty unless the test provokes one.
 */
#include "testmain.h"
#include "bytes.h"
#include "testvalues.h"

#include "config/factorydefaults.h"
#include "vocabulary/mousetype.h"
#include "device/hid/hidparse.h"
#include "fakehidbus.h"
#include "kr740double.h"

#include <memory>
#include <optional>

using namespace Kr740Test;

namespace {

constexpr quint16 kVendor = kTestVendorId;

// Builds the identifier text that FindHidDevice and OpenHidDevice match. Vendor and product id are
// each written as four hex digits, zero-padded and lower case from QString::arg, so product id
// 0x2F appears as PID_002f.
QString identifierText(quint16 productId)
{
    return QStringLiteral("VID_%1&PID_%2")
        .arg(kVendor, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'));
}

// Each int is cut to a char, so values above 0x7F such as 0xEE or 0xBA keep their byte value; this
// lets the tables write frames as plain numbers.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

// The host's side of one interface: raw frames out, 32-byte answers in
// through GetInputReport (status in byte 0).
class Host
{
public:
    // Opens the interface whose collection has usage page 0xFF00 and usage 0x0E, the same pair
    // identity checks on the mouse; isOpen tells whether a connection came back.
    explicit Host(quint16 productId)
        : m_connection(OpenHidDevice(0xFF00, 0x0E, identifierText(productId)))
    {
    }

    bool isOpen() const { return m_connection != nullptr; }
    // The connection is used without a check, so only an open Host may write; a false result is
    // how a wrong-length frame shows up in framing.
    bool write(const QByteArray &frame) { return m_connection->writeOutputReport(frame, kHidTransferTimeoutMs); }
    std::optional<QByteArray> read()
    {
        // Byte 0 of the request carries the report id; the answer fills the same buffer with the
        // status at byte 0, and all kReportSize bytes are returned.
        quint8 buffer[kReportSize] = {kReportId};
        // A failed read, which is what a silence reply produces, gives nullopt; scriptedReplies
        // counts that as status -1.
        if (!GetInputReport(m_connection.get(), buffer, kReportSize, kHidTransferTimeoutMs))
            return std::nullopt;
        return bytesOf(buffer, kReportSize);
    }
    // One command and one read.
    std::optional<QByteArray> ask(const QByteArray &frame)
    {
        // Skips the read when the write fails, so a rejected frame never picks up an answer left
        // by an earlier command.
        if (!write(frame))
            return std::nullopt;
        return read();
    }
    // Exposes the raw connection for framing, which calls getInputReport with the 33-byte request
    // and sees the report id left in front.
    HidConnection *connection() const { return m_connection.get(); }

private:
    std::unique_ptr<HidConnection> m_connection;
};

// "busy, done, s3, stale, silence, refused, raw" -> replies; raw answers
// status 1 with the byte 0xEE.
QList<Kr740Reply> parseReplies(const QString &script)
{
    QList<Kr740Reply> replies;
    // Words are split on commas, trimmed, and empty ones dropped, so an empty script gives an
    // empty list and no queued replies.
    for (const QString &word : script.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString w = word.trimmed();
        // The s-number case is tested last because silence and stale also begin with s; for
        // example s3 becomes statusValue(3). Any unknown word stops the run through qFatal.
        if (w == QLatin1String("done"))
            replies.append(Kr740Reply::done());
        else if (w == QLatin1String("refused"))
            replies.append(Kr740Reply::refused());
        else if (w == QLatin1String("busy"))
            replies.append(Kr740Reply::busy());
        else if (w == QLatin1String("stale"))
            replies.append(Kr740Reply::stale());
        else if (w == QLatin1String("silence"))
            replies.append(Kr740Reply::silence());
        else if (w == QLatin1String("raw"))
            replies.append(Kr740Reply::raw(bytes({1, 0xEE})));
        else if (w.startsWith(QLatin1Char('s')))
            replies.append(Kr740Reply::statusValue(quint8(w.mid(1).toInt())));
        else
            qFatal("unknown reply word");
    }
    return replies;
}

} // namespace

class TestKr740Double : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identity_data();
    void identity();
    void factoryMemory_data();
    void factoryMemory();
    void factoryKeyTableOfKr740();
    void chunkedRead_data();
    void chunkedRead();
    void memoryWriteAndGuards_data();
    void memoryWriteAndGuards();
    void singleCommands();
    void framing();
    void scriptedReplies_data();
    void scriptedReplies();
    void scriptsSpanResendsAndCommands();
    void routedThroughReceiver();
    void receiverWithoutReachableMouse();
    void receiverPairing();
    void receiverScriptsAndErrors();
    void bootRequest();
    void keyRecords_data();
    void keyRecords();
    void codecTables();
    void macroBlocks();

private:
    // Recreated for each test by init, so devices from one test never stay on the bus for the
    // next.
    std::unique_ptr<FakeHidBus> m_bus;
};

void TestKr740Double::init()
{
    m_bus = std::make_unique<FakeHidBus>();
}

void TestKr740Double::cleanup()
{
    // The doubles and hosts are locals of the test function and are destroyed before cleanup runs,
    // so the bus outlives everything placed on it.
    m_bus.reset();
}

void TestKr740Double::identity_data()
{
    // One row per model of the line, named by its folder name, giving the product ids the cable
    // and receiver must report; factoryMemory reuses these rows.
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("cablePid");
    QTest::addColumn<int>("receiverPid");

    for (int type : {KR740, KR740C, KR740Q, KR160, KR160C, KR160Q})
        QTest::newRow(qPrintable(getMouseTypeFolderName(type)))
            << type << int(cableProductIdOf(type)) << int(receiverProductIdOf(type));
}

void TestKr740Double::identity()
{
    QFETCH(int, mouseType);
    QFETCH(int, cablePid);
    QFETCH(int, receiverPid);

    // Passing false leaves the cable unplugged until plug(). The receiver is paired with this
    // mouse from the start, so pairedProductId already gives the cable's id.
    Kr740MouseDouble mouse(*m_bus, {kVendor, mouseType}, false);
    Kr740ReceiverDouble receiver(*m_bus, {kVendor, mouseType}, &mouse);
    QCOMPARE(int(mouse.cableProductId()), cablePid);
    QCOMPARE(int(receiver.productId()), receiverPid);
    QCOMPARE(int(receiver.pairedProductId()), cablePid);

    // Cable unplugged: only the receiver is there.
    QVERIFY(!FindHidDevice(identifierText(quint16(cablePid))));
    QVERIFY(FindHidDevice(identifierText(quint16(receiverPid))));
    mouse.plug();
    QVERIFY(FindHidDevice(identifierText(quint16(cablePid))));

    // The first collection describes the vendor interface that Host opens; value(0) gives a
    // default-built collection if there is none, which then fails the comparisons.
    const HidCollectionInfo collection = mouse.deviceInfo().collections.value(0);
    QCOMPARE(collection.usagePage, quint16(0xFF00));
    QCOMPARE(collection.usage, quint16(0x0E));
    QCOMPARE(int(collection.outputReportLength), kReportSize);
    // Each Host is a temporary that opens a connection and drops it, showing that both interfaces
    // accept an open once they are present.
    QVERIFY(Host(quint16(cablePid)).isOpen());
    QVERIFY(Host(quint16(receiverPid)).isOpen());
}

void TestKr740Double::factoryMemory_data()
{
    identity_data();
}

void TestKr740Double::factoryMemory()
{
    QFETCH(int, mouseType);
    QFETCH(int, cablePid);

    // Built without the third argument, this mouse is reachable over its cable, which the Host on
    // cablePid relies on.
    Kr740MouseDouble mouse(*m_bus, {kVendor, mouseType});
    const MouseCommonStruct factory = factoryConfigRecord(mouseType);

    // The product id word, read over the cable as the host reads it.
    Host host{quint16(cablePid)};
    // Reads four bytes at the product id address. After the status and three header bytes the data
    // starts at byte 4, and its first little-endian word is the cable product id.
    const auto answer = host.ask(cableFrame(readCommand(Address::ProductId, 4)));
    QVERIFY(answer);
    QCOMPARE(quint8(answer->at(0)), quint8(Status::Done));
    QCOMPARE(int(readLe16(*answer, 4)), cablePid);

    // Both profiles start from the same factory record: 1000 Hz reports at a 1 ms interval, the
    // record's level count and CPI values, and a stage one below the record's gear, so gear 1
    // gives stage 0.
    for (int profile : {0, 1}) {
        const Settings s = mouse.settings(profile);
        QCOMPARE(s.reportRateHz, 1000);
        QCOMPARE(s.pollingIntervalMs, 1u);
        QCOMPARE(s.levelCount(), int(factory.dpi.number));
        QCOMPARE(s.stage, quint8(factory.dpi.gear - 1));
        for (int level = 0; level < kCpiLevelCount; ++level)
            QCOMPARE(s.cpi[size_t(level)], int(factory.dpi.values[size_t(level)]));
        QCOMPARE(s.screenContent, quint8(1));
        QCOMPARE(s.screenOff, quint8(0));
        QCOMPARE(s.screenBrightness, factory.oled.brightness);
        QCOMPARE(s.pictureNumber, quint32(factory.oled.number));
        QCOMPARE(s.lightMode, factory.logoLight.mode);
        QCOMPARE(s.colourEntries[1], 0x00FFFFFFu);
        for (int button = 1; button <= kKeyRecordCount; ++button)
            QCOMPARE(mouse.button(profile, button), factory.buttons.keys[size_t(button - 1)]);
    }
    // Factory memory holds no valid macro in slot 0 and an all-zero picture, and reading all of it
    // raised no protocol error.
    QVERIFY(!mouse.macro(0, false).valid);
    QCOMPARE(mouse.picture(0), QByteArray(kPictureSize, '\0'));
    QVERIFY(mouse.protocolErrors().isEmpty());
}

void TestKr740Double::factoryKeyTableOfKr740()
{
    // The line's factory key table as 32-bit words, record by record.
    const quint32 words[kKeyRecordCount] = {0x00010003, 0x00040003, 0x00020003, 0x00050008,
                                            0x00060008, 0x00100003, 0x00080003, 0x00100003,
                                            0x00080003, 0xFFFFFFFF, 0xFFFFFFFF};
    // Profile 1's key records are compared one by one through keyRecordWord; the last two records
    // are all ones.
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    for (int i = 0; i < kKeyRecordCount; ++i)
        QCOMPARE(keyRecordWord(mouse.keyRecord(1, i)), words[i]);
    // KR740 CPI words are CPI / 50: the factory levels read back exactly.
    const Settings s = mouse.settings(1);
    // For example, 800 CPI is stored as 16, as codecTables also checks, so a factory level that is
    // a multiple of 50 loses nothing.
    QCOMPARE(int(s.cpiWords[0]), factoryConfigRecord(KR740).dpi.values[0] / 50);
}

void TestKr740Double::chunkedRead_data()
{
    // Each row gives a start address and the chunk lengths read in order. A chunk holds at most 24
    // bytes and the last one takes the remainder; for example, the 68-byte settings block at 0x880
    // is read as 24 + 24 + 20.
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QList<int>>("chunks");

    QTest::newRow("settings block: 24, 24, 20") << quint32(0x880) << QList<int>{24, 24, 20};
    QTest::newRow("48 bytes: two chunks") << quint32(0x600) << QList<int>{24, 24};
    QTest::newRow("macro slot, 2 bytes") << quint32(0x1000) << QList<int>{2};
    // 0x22000 is picture 0's address. Above 0x1000 an odd length is accepted, so a 31-byte span
    // ends in a 7-byte chunk.
    QTest::newRow("odd length above 0x1000") << quint32(0x22000) << QList<int>{24, 7};
}

void TestKr740Double::chunkedRead()
{
    QFETCH(quint32, address);
    QFETCH(QList<int>, chunks);

    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    // The byte changes from offset to offset, so a chunk read from the wrong place would not
    // compare equal to the pattern.
    QByteArray pattern(512, '\0');
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = char(i * 7 + 3);
    mouse.writeMemory(address, pattern);

    Host host(mouse.productId());
    quint32 at = address;
    QByteArray collected;
    for (int n : chunks) {
        const auto answer = host.ask(cableFrame(readCommand(at, n)));
        QVERIFY(answer);
        QCOMPARE(quint8(answer->at(0)), quint8(Status::Done));
        // Three bytes the host skips, then the data; zeros after it.
        QCOMPARE(answer->mid(1, 3), bytes({0xA4, n, int(at & 0xFF)}));
        collected += answer->mid(4, n);
        // The rest of the 32-byte answer must be zero; with n = 20 that is 32 - 4 - 20 = 8 bytes.
        QCOMPARE(answer->mid(4 + n), QByteArray(kReportSize - 4 - n, '\0'));
        at += quint32(n);
    }
    QCOMPARE(collected, pattern.left(collected.size()));

    // Each ReadMemory frame is recorded once. The first one is id 0xBA, target 0xFF, the command,
    // its length, a 24-bit little-endian address and a zero, padded to 32 bytes with 24 zeros.
    // Address 0x22000, for example, is sent as 00 20 02.
    const QList<Kr740Frame> frames = mouse.commandFrames(Command::ReadMemory);
    QCOMPARE(frames.size(), chunks.size());
    QCOMPARE(frames.first().report,
             bytes({0xBA, 0xFF, 0xA4, chunks.first(), int(address & 0xFF), int(address >> 8 & 0xFF),
                    int(address >> 16), 0})
                 + QByteArray(24, '\0'));
    QCOMPARE(frames.first().route, Kr740Route::Cable);
    QVERIFY(mouse.protocolErrors().isEmpty());
}

void TestKr740Double::memoryWriteAndGuards_data()
{
    // Each row is an unframed command and whether the mouse accepts it. Below 0x1000 the 4- and
    // 24-byte writes pass, but a 6-byte read and a 2-byte write do not. Reads of 0 or 25 bytes,
    // reads past the memory and unknown commands are refused everywhere.
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("write 4 bytes") << writeCommand(0x898, bytes({1, 2, 3, 4})) << true;
    QTest::newRow("write 24 bytes") << writeCommand(0x880, QByteArray(24, '\x11')) << true;
    QTest::newRow("write 3 bytes above 0x1000") << writeCommand(0x3000, bytes({9, 8, 7})) << true;
    QTest::newRow("read 6 bytes below 0x1000") << readCommand(0x200, 6) << false;
    QTest::newRow("write 2 bytes below 0x1000") << writeCommand(0x898, bytes({1, 2})) << false;
    QTest::newRow("read 25 bytes") << readCommand(0x1000, 25) << false;
    QTest::newRow("read 0 bytes") << readCommand(0x1000, 0) << false;
    QTest::newRow("read past the memory") << readCommand(kMemorySize - 4, 8) << false;
    QTest::newRow("unknown command") << bytes({0xA6, 0}) << false;
}

void TestKr740Double::memoryWriteAndGuards()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, accepted);

    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    const QByteArray before = mouse.memory();
    Host host(mouse.productId());
    const auto answer = host.ask(cableFrame(command));
    QVERIFY(answer);
    // A refused command must answer Refused and record a protocol error; an accepted one must
    // record none.
    QCOMPARE(quint8(answer->at(0)), accepted ? quint8(Status::Done) : quint8(Status::Refused));
    QCOMPARE(mouse.protocolErrors().isEmpty(), accepted);

    QByteArray expected = before;
    // Only an accepted write changes memory. Its length is byte 1, its address the little-endian
    // word at byte 2, and its data starts at byte 6, so the first row puts 1, 2, 3, 4 at 0x898.
    if (accepted && quint8(command.at(0)) == Command::WriteMemory) {
        const int n = quint8(command.at(1));
        expected.replace(int(readLe32(command, 2)), n, command.mid(6, n));
    }
    QCOMPARE(mouse.memory(), expected);
}

void TestKr740Double::singleCommands()
{
    // The third identity value comes back from 0xA3 low byte first after the status, so 0x04030201
    // reads as 1, 2, 3, 4.
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740Q, 0x04030201});
    mouse.setWordA9(0xBEEF);
    mouse.setBatteryReading(660);
    Host host(mouse.productId());

    // ask dereferences the optional, so every command here must be answered.
    auto ask = [&host](const QByteArray &command) { return *host.ask(cableFrame(command)); };

    QCOMPARE(ask(bytes({0xA3, 0})).left(5), bytes({1, 1, 2, 3, 4}));
    // 0xA2 reads the current profile and 0xA1 sets it. Setting profile 2 is refused and leaves
    // profile 1 selected.
    QCOMPARE(ask(bytes({0xA2, 0})).left(2), bytes({1, 0}));
    QCOMPARE(ask(bytes({0xA1, 1})).left(2), bytes({1, 0}));
    QCOMPARE(mouse.currentProfile(), 1);
    QCOMPARE(ask(bytes({0xA2, 0})).left(2), bytes({1, 1}));
    QCOMPARE(ask(bytes({0xA1, 2})).at(0), char(Status::Refused));
    QCOMPARE(mouse.currentProfile(), 1);
    // 0xA9 returns the word given to setWordA9, low byte first: 0xBEEF reads as EF BE.
    QCOMPARE(ask(bytes({0xA9})).left(3), bytes({1, 0xEF, 0xBE}));

    // 0xAA answers with the battery reading as a 32-bit little-endian value after the status.
    QCOMPARE(readLe32(ask(bytes({0xAA})), 1), 660u);
    // Queued readings are used one per 0xAA, in order. Once the queue is empty the last reading
    // served keeps answering, not the 660 set before.
    mouse.queueBatteryReadings({50, 51});
    QCOMPARE(readLe32(ask(bytes({0xAA})), 1), 50u);
    QCOMPARE(readLe32(ask(bytes({0xAA})), 1), 51u);
    QCOMPARE(readLe32(ask(bytes({0xAA})), 1), 51u); // the last one stays
    QCOMPARE(mouse.protocolErrors().size(), 1); // the profile 2
}

void TestKr740Double::framing()
{
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    Host host(mouse.productId());

    // Before any command the report is all zero.
    QCOMPARE(*host.read(), QByteArray(kReportSize, '\0'));

    // The answer to hidparse's 33-byte request: id, status, answer.
    QVERIFY(host.write(cableFrame(bytes({0xA2, 0}))));
    // The request is 33 bytes and is read through the connection, not GetInputReport, so byte 0
    // stays the id 0xBA; status 1 and profile 0 follow, then 30 zeros.
    QByteArray request = inputReportRequest();
    QVERIFY(host.connection()->getInputReport(request, kHidTransferTimeoutMs));
    QCOMPARE(request, bytes({0xBA, 1, 0}) + QByteArray(30, '\0'));
    // A finished frame repeats its report.
    QCOMPARE(host.read()->left(2), bytes({1, 0}));
    // Three reads were recorded. The first, taken before any command, carries command -1; the last
    // carries 0xA2 with status Done.
    const QList<Kr740Read> reads = mouse.reads();
    QCOMPARE(reads.size(), 3);
    QCOMPARE(reads.first().command, -1);
    QCOMPARE(reads.last().command, 0xA2);
    QCOMPARE(reads.last().status(), quint8(Status::Done));

    // Wrong length: the write fails; wrong id or target: recorded and noted.
    QVERIFY(!host.write(cableFrame(bytes({0xA2, 0})).left(31)));
    QVERIFY(!mouse.protocolErrors().isEmpty());
    mouse.clearRecords();
    QByteArray wrongId = cableFrame(bytes({0xA2, 0}));
    wrongId[0] = 0x01;
    QVERIFY(host.write(wrongId));
    // A receiver-routed frame sent to the mouse's own interface counts as malformed, like a wrong
    // report id. Both writes succeed, and each adds one malformed frame and one error.
    QVERIFY(host.write(receiverRoutedFrame(bytes({0xA2, 0}))));
    QCOMPARE(mouse.framesOf(Kr740FrameKind::Malformed).size(), 2);
    QCOMPARE(mouse.protocolErrors().size(), 2);

    // A get-input request with another id is refused.
    QByteArray otherId(kReportSize + 1, '\0');
    // A request whose first byte is not the report id fails outright.
    otherId[0] = 0x01;
    QVERIFY(!host.connection()->getInputReport(otherId, kHidTransferTimeoutMs));
}

void TestKr740Double::scriptedReplies_data()
{
    // script fills the WriteMemory queue, which replies use up one per read; standing answers once
    // the queue is empty. statuses lists what each host read must show, and applied says whether
    // the four bytes reach 0x1000.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QList<int>>("statuses"); // per read; -1: no report
    QTest::addColumn<bool>("applied");

    // Busy, status 3, stale and silence leave the write pending, so the next read takes the next
    // reply. Done, refused and raw finish it, and later reads repeat that report. For example,
    // busy reads 2 and then the default done 1; refused reads 0 twice and is never applied.
    QTest::newRow("nothing scripted") << "" << "" << QList<int>{1, 1} << true;
    QTest::newRow("busy, busy, done") << "busy, busy, done" << "" << QList<int>{2, 2, 1} << true;
    QTest::newRow("busy, then done") << "busy" << "" << QList<int>{2, 1} << true;
    QTest::newRow("refused finishes") << "refused" << "" << QList<int>{0, 0} << false;
    QTest::newRow("status 3 once") << "s3" << "" << QList<int>{3, 1} << true;
    QTest::newRow("status 3 standing") << "" << "s3" << QList<int>{3, 3, 3} << false;
    QTest::newRow("busy standing") << "" << "busy" << QList<int>{2, 2, 2} << false;
    QTest::newRow("queue before standing") << "done" << "refused" << QList<int>{1} << true;
    QTest::newRow("stale: earlier answer") << "stale, stale" << "" << QList<int>{1, 1, 1} << true;
    QTest::newRow("silence, then done") << "silence, done" << "" << QList<int>{-1, 1} << true;
    QTest::newRow("silence standing") << "" << "silence" << QList<int>{-1, -1} << false;
    QTest::newRow("raw bytes finish") << "raw" << "" << QList<int>{1, 1} << false;
}

void TestKr740Double::scriptedReplies()
{
    QFETCH(QString, script);
    QFETCH(QString, standing);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, applied);

    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    Host host(mouse.productId());
    // An earlier command leaves its answer (status 1, profile 0) in the report.
    QCOMPARE(host.ask(cableFrame(bytes({0xA2, 0})))->left(2), bytes({1, 0}));

    const QByteArray data = bytes({0x55, 0x66, 0x77, 0x88});
    mouse.scriptReplies(Command::WriteMemory, parseReplies(script));
    if (!standing.isEmpty())
        mouse.setStandingReply(Command::WriteMemory, parseReplies(standing).first());
    QVERIFY(host.write(cableFrame(writeCommand(0x1000, data))));

    for (int i = 0; i < statuses.size(); ++i) {
        const auto answer = host.read();
        // A missing report counts as -1, to match the silence rows.
        QCOMPARE(answer ? int(quint8(answer->at(0))) : -1, statuses.at(i));
        if (script.startsWith(QLatin1String("stale")) && i < 2)
            QCOMPARE(answer->left(2), bytes({1, 0})); // the get-profile answer
        if (script == QLatin1String("raw"))
            QCOMPARE(answer->left(3), bytes({1, 0xEE, 0}));
    }
    // Memory changes only when a done reply, scripted or default, finished the write. Every row
    // must also use up its queue, leaving none behind.
    QCOMPARE(mouse.readMemory(0x1000, 4) == data, applied);
    QCOMPARE(mouse.queuedReplies(Command::WriteMemory), 0);
    QVERIFY(mouse.protocolErrors().isEmpty());
}

void TestKr740Double::scriptsSpanResendsAndCommands()
{
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    Host host(mouse.productId());
    // One SetProfile frame for profile 1, resent unchanged each time.
    const QByteArray frame = cableFrame(bytes({0xA1, 1}));

    // Four refusals: each send is refused, the fifth goes through.
    mouse.scriptReplies(Command::SetProfile, Kr740Reply::times(4, Kr740Reply::refused()));
    for (int send = 0; send < 4; ++send)
        QCOMPARE(host.ask(frame)->at(0), char(Status::Refused));
    QCOMPARE(mouse.currentProfile(), 0);
    QCOMPARE(host.ask(frame)->at(0), char(Status::Done));
    QCOMPARE(mouse.currentProfile(), 1);
    // All five sends are recorded, the refused ones included.
    QCOMPARE(mouse.commandFrames(Command::SetProfile).size(), 5);

    // The third read chunk: done replies in front reach it; other commands
    // keep their own queues; the any-command queue comes after the command's.
    mouse.scriptReplies(Command::ReadMemory, {Kr740Reply::done(), Kr740Reply::done(), Kr740Reply::busy()});
    mouse.scriptReplies(Kr740CommandDevice::kAnyCommand, {Kr740Reply::statusValue(7)});
    // The profile query has no queue of its own, so it takes the any-command 7. That status leaves
    // it pending, and the next read finds it finished with Done.
    QCOMPARE(host.ask(cableFrame(bytes({0xA2, 0})))->at(0), char(7)); // any-command queue
    QCOMPARE(host.read()->at(0), char(Status::Done));
    // The first two read chunks use the two queued done replies; the third takes busy, and the
    // read after it finds that chunk finished.
    for (int chunk = 0; chunk < 2; ++chunk)
        QCOMPARE(host.ask(cableFrame(readCommand(0x1000, 4)))->at(0), char(Status::Done));
    QCOMPARE(host.ask(cableFrame(readCommand(0x1004, 4)))->at(0), char(Status::Busy));
    QCOMPARE(host.read()->at(0), char(Status::Done));

    // A new frame drops a pending one unanswered.
    mouse.scriptReplies(Command::WriteMemory, {Kr740Reply::busy()});
    // The write takes the busy reply and stays pending. The profile query sent next replaces it,
    // so 0x2000 stays zero; that query answers profile 1, left by the earlier SetProfile.
    QVERIFY(host.write(cableFrame(writeCommand(0x2000, bytes({1, 2, 3, 4})))));
    QCOMPARE(host.read()->at(0), char(Status::Busy));
    QCOMPARE(host.ask(cableFrame(bytes({0xA2, 0})))->left(2), bytes({1, 1}));
    QCOMPARE(mouse.readMemory(0x2000, 4), QByteArray(4, '\0'));

    // clearScripts drops every queue left over, so the SetProfile frame is done at once.
    mouse.clearScripts();
    QCOMPARE(host.ask(frame)->at(0), char(Status::Done));
}

void TestKr740Double::routedThroughReceiver()
{
    // The cable stays unplugged, so the mouse is reached only through the receiver's interface.
    // receiverRoutedFrame wraps a mouse command for the receiver to forward to its paired mouse.
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740}, false);
    Kr740ReceiverDouble receiver(*m_bus, {kVendor, KR740}, &mouse);
    Host host(receiver.productId());

    // The paired mouse's product id through the receiver.
    auto answer = host.ask(receiverRoutedFrame(readCommand(Address::ProductId, 4)));
    QVERIFY(answer);
    QCOMPARE(answer->left(1), bytes({1}));
    // The answer holds the mouse's cable product id, not the receiver's.
    QCOMPARE(readLe16(*answer, 4), cableProductIdOf(KR740));

    // A write through the receiver lands in the mouse; the mouse's scripts
    // answer it.
    mouse.scriptReplies(Command::WriteMemory, {Kr740Reply::busy()});
    QVERIFY(host.write(receiverRoutedFrame(writeCommand(0x880, bytes({2, 0, 0, 0})))));
    QCOMPARE(host.read()->at(0), char(Status::Busy));
    QCOMPARE(host.read()->at(0), char(Status::Done));
    // Writing 2 to the report-rate word at 0x880, profile 1's settings address, reads back as 500
    // Hz.
    QCOMPARE(mouse.settings(1).reportRateHz, 500);

    const QList<Kr740Frame> mouseFrames = mouse.frames();
    // Two frames reached the mouse: the product id read and the write. The receiver logs both as
    // mouse commands, and the mouse sees kReceiverTarget in byte 1 of the last one.
    QCOMPARE(mouseFrames.size(), 2);
    QCOMPARE(mouseFrames.last().route, Kr740Route::Receiver);
    QCOMPARE(quint8(mouseFrames.last().report.at(1)), kReceiverTarget);
    QCOMPARE(receiver.framesOf(Kr740FrameKind::MouseCommand).size(), 2);
    QVERIFY(mouse.protocolErrors().isEmpty());
    QVERIFY(receiver.protocolErrors().isEmpty());
}

void TestKr740Double::receiverWithoutReachableMouse()
{
    // The receiver is built with no mouse, so the first forwarded query is refused as unpaired.
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR160}, false);
    Kr740ReceiverDouble receiver(*m_bus, {kVendor, KR160});
    Host host(receiver.productId());
    const QByteArray frame = receiverRoutedFrame(bytes({0xA2, 0}));

    QCOMPARE(receiver.pairedProductId(), quint16(0));
    QCOMPARE(host.ask(frame)->at(0), char(Status::Refused)); // unpaired

    receiver.pairWith(&mouse);
    mouse.setLinkUp(false);
    QCOMPARE(host.ask(frame)->at(0), char(Status::Refused)); // out of range
    // With the link down the receiver refuses without forwarding anything, so the mouse records no
    // frame.
    QVERIFY(mouse.frames().isEmpty());

    mouse.setLinkUp(true);
    QCOMPARE(host.ask(frame)->at(0), char(Status::Done));
    QCOMPARE(mouse.frames().size(), 1);
}

void TestKr740Double::receiverPairing()
{
    // The receiver starts paired with the KR160 mouse. receiverFrame addresses the receiver
    // itself, so these commands never reach either mouse.
    Kr740MouseDouble oldMouse(*m_bus, {kVendor, KR160}, false);
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740}, false);
    Kr740ReceiverDouble receiver(*m_bus, {kVendor, KR740}, &oldMouse);
    Host host(receiver.productId());
    auto ask = [&host](const QByteArray &command) { return host.ask(receiverFrame(command))->left(2); };

    QCOMPARE(receiver.pairedProductId(), cableProductIdOf(KR160));
    // 0xA7 is the work-mode query; this one is the first of the three counted at the end.
    QCOMPARE(ask(bytes({0xA7})), bytes({1, 0}));

    // The two commands sent to a receiver paired with another mouse.
    QCOMPARE(ask(bytes({0xA0, 0x81})), bytes({1, 0}));
    QVERIFY(receiver.isPairingMode());
    QCOMPARE(ask(bytes({0xA1, 0x81})), bytes({1, 0}));
    QVERIFY(!receiver.pairingAddress());

    // Pairing: address, then the mouse pairs at the second work-mode query.
    receiver.offerForPairing(&mouse, 2);
    // The address is sent little-endian after 0xA1 0x8F, so 0x12345678 goes out as 78 56 34 12.
    QCOMPARE(ask(pairingAddressCommand(0x12345678)), bytes({1, 0}));
    QCOMPARE(receiver.commandFrames(0xA1).last().report.left(7),
             bytes({0xBA, 0xA1, 0x8F, 0x78, 0x56, 0x34, 0x12}));
    QCOMPARE(receiver.pairingAddress().value_or(0), 0x12345678u);
    // The first query after the offer reports pairing and the second completes it. The receiver
    // takes the new mouse and leaves pairing mode, and the address reaches only the new mouse.
    QCOMPARE(ask(bytes({0xA7})), bytes({1, Kr740ReceiverDouble::kWorkModePairing}));
    QCOMPARE(ask(bytes({0xA7})), bytes({1, Kr740ReceiverDouble::kWorkModePaired}));
    QCOMPARE(receiver.pairedMouse(), &mouse);
    QCOMPARE(receiver.pairedProductId(), cableProductIdOf(KR740));
    QVERIFY(!receiver.isPairingMode());
    QCOMPARE(mouse.pairingAddress(), 0x12345678u);
    QCOMPARE(oldMouse.pairingAddress(), 0u);
    // Three queries in all: one before the offer and two after it.
    QCOMPARE(receiver.workModeQueries(), 3);

    receiver.unpair();
    // After unpair the work mode reads unpaired, and none of the receiver's frames was an error.
    QCOMPARE(ask(bytes({0xA7})), bytes({1, Kr740ReceiverDouble::kWorkModeUnpaired}));
    QVERIFY(receiver.protocolErrors().isEmpty());
}

void TestKr740Double::receiverScriptsAndErrors()
{
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740}, false);
    Kr740ReceiverDouble receiver(*m_bus, {kVendor, KR740}, &mouse);
    Host host(receiver.productId());

    // The receiver's own scripts, apart from the mouse's.
    receiver.scriptReplies(ReceiverCommand::WorkMode, {Kr740Reply::busy(), Kr740Reply::statusValue(3)});
    mouse.setStandingReply(Kr740CommandDevice::kAnyCommand, Kr740Reply::refused());
    QCOMPARE(host.ask(receiverFrame(bytes({0xA7})))->at(0), char(Status::Busy));
    QCOMPARE(host.read()->at(0), char(3));
    QCOMPARE(host.read()->left(2), bytes({1, 0}));
    // The forwarded profile query gets the mouse's standing refusal, which shows that the
    // receiver's scripts and the mouse's stay apart.
    QCOMPARE(host.ask(receiverRoutedFrame(bytes({0xA2, 0})))->at(0), char(Status::Refused));

    // Unknown forms are refused and noted.
    QCOMPARE(host.ask(receiverFrame(bytes({0xA0, 0x82})))->at(0), char(Status::Refused));
    QVERIFY(!receiver.isPairingMode());
    QVERIFY(host.write(receiverFrame(bytes({0xA3}))));
    QCOMPARE(receiver.framesOf(Kr740FrameKind::Malformed).size(), 1);
    QCOMPARE(receiver.protocolErrors().size(), 2);
}

void TestKr740Double::bootRequest()
{
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    int calls = 0;
    // The hook counts calls. The frame is id 0xBA, then 0xA8 with no target byte, padded to 32
    // bytes; it must run the hook once and be recorded as a boot request, not as an error.
    mouse.setBootRequestHook([&calls] { ++calls; });
    Host host(mouse.productId());
    QVERIFY(host.write(bytes({0xBA, 0xA8}) + QByteArray(30, '\0')));
    QCOMPARE(calls, 1);
    QCOMPARE(mouse.framesOf(Kr740FrameKind::BootRequest).size(), 1);
    QVERIFY(mouse.protocolErrors().isEmpty());
}

void TestKr740Double::keyRecords_data()
{
    // Each row maps a configuration entry to the four bytes stored for that button on that model.
    // readsAs gives what the double decodes when it differs from the entry: a macro on button 1
    // comes back with code 10, and the same record on button 5 comes back with 3.
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("entry");  // kind, code, modifier
    QTest::addColumn<QByteArray>("record"); // four device bytes
    QTest::addColumn<QByteArray>("readsAs"); // empty: the entry itself

    QTest::newRow("disabled") << int(KR740) << 4 << bytes({6, 0, 0}) << bytes({7, 0, 0, 0}) << QByteArray();
    QTest::newRow("Ctrl+Shift+A") << int(KR740) << 5 << bytes({2, 0x41, 3}) << bytes({2, 0, 3, 4}) << QByteArray();
    QTest::newRow("Ctrl+A") << int(KR740) << 5 << bytes({2, 0x41, 1}) << bytes({2, 0, 2, 4}) << QByteArray();
    QTest::newRow("plain Enter") << int(KR740) << 3 << bytes({2, 0x0D, 0}) << bytes({0, 0, 0x28, 0}) << QByteArray();
    QTest::newRow("mute") << int(KR740) << 2 << bytes({3, 53, 0}) << bytes({4, 0, 0, 0xE2}) << QByteArray();
    QTest::newRow("player") << int(KR740) << 2 << bytes({3, 46, 0}) << bytes({4, 0, 1, 0x83}) << QByteArray();
    QTest::newRow("macro on button 1") << int(KR740) << 1 << bytes({4, 0, 0}) << bytes({5, 0, 10, 0}) << bytes({4, 10, 0});
    QTest::newRow("macro on button 5") << int(KR740) << 5 << bytes({4, 0, 0}) << bytes({5, 0, 3, 0}) << bytes({4, 3, 0});
    QTest::newRow("macro list") << int(KR740) << 1 << bytes({5, 0, 0}) << bytes({3, 0, 1, 0}) << bytes({1, 1, 0});
    QTest::newRow("forward on button 6") << int(KR740) << 6 << bytes({1, 6, 0}) << bytes({3, 0, 0x10, 0}) << QByteArray();
    QTest::newRow("forward R on button 4") << int(KR740) << 4 << bytes({1, 6, 0}) << bytes({3, 0, 0x10, 0}) << bytes({1, 4, 0});
    QTest::newRow("KR160 forward R") << int(KR160) << 6 << bytes({1, 6, 0}) << bytes({0, 0, 0x1E, 0}) << QByteArray();
    QTest::newRow("KR160 forward on 6") << int(KR160) << 6 << bytes({1, 4, 0}) << bytes({3, 0, 0x10, 0}) << QByteArray();
    // All-ones records decode as button 9's own entry, not as the wheel entry that was written.
    QTest::newRow("wheel on button 9") << int(KR740) << 9 << bytes({1, 8, 0}) << bytes({0xFF, 0xFF, 0xFF, 0xFF}) << bytes({1, 9, 0});
    QTest::newRow("CPI up") << int(KR160C) << 10 << bytes({1, 10, 0}) << bytes({8, 0, 5, 0}) << QByteArray();
    QTest::newRow("fire key") << int(KR740) << 2 << bytes({1, 32, 0}) << bytes({3, 0, 1, 1}) << QByteArray();
}

void TestKr740Double::keyRecords()
{
    QFETCH(int, mouseType);
    QFETCH(int, button);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, readsAs);

    // Builds a MouseKeyRecord from the three test bytes, with the last two fields zero.
    auto entryOf = [](const QByteArray &b) {
        return MouseKeyRecord{quint8(b.at(0)), quint8(b.at(1)), quint8(b.at(2)), 0, 0};
    };
    // The encoder must produce exactly the row's four record bytes.
    const KeyRecord encoded = keyRecordOfEntry(mouseType, button, entryOf(entry));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(encoded.data()), 4), record);

    // The same record placed in the mouse reads back through the double.
    Kr740MouseDouble mouse(*m_bus, {kVendor, mouseType});
    // A factory profile with only this button changed is loaded into profile 0. The record is
    // looked up at the index keyRecordOfButton gives for the model.
    MouseCommonStruct profile = factoryConfigRecord(mouseType);
    profile.buttons.keys[size_t(button - 1)] = entryOf(entry);
    mouse.loadProfile(0, profile);
    QCOMPARE(mouse.keyRecord(0, keyRecordOfButton(mouseType, button)), encoded);
    QCOMPARE(mouse.button(0, button), entryOf(readsAs.isEmpty() ? entry : readsAs));
}

void TestKr740Double::codecTables()
{
    // VK 0x0D maps to HID 0x28 and back, while VK 0x7C has no usage and gives 0.
    QCOMPARE(hidUsageOfVk(0x0D), 0x28);
    QCOMPARE(hidUsageOfVk(0x01), 0xF0);
    QCOMPARE(hidUsageOfVk(0xA3), 0xE4);
    QCOMPARE(hidUsageOfVk(0x7C), 0);
    QCOMPARE(vkOfHidUsage(0x28), 0x0D);

    // Profile 1's settings sit at 0x880 and its key table at 0x600. Second-bank macro slots start
    // at 0x10000 and lie 0x1000 apart, so slot 2 is at 0x12000.
    QCOMPARE(profileAddress(1, Address::ReportRate), 0x880u);
    QCOMPARE(profileAddress(1, Address::KeyTable), 0x600u);
    QCOMPARE(pictureAddress(0), 0x22000u);
    QCOMPARE(macroSlotAddress(10, false), 0xB000u);
    QCOMPARE(macroSlotAddress(0, true), 0x10000u);
    QCOMPARE(macroSlotAddress(2, true), 0x12000u);

    // CPI words depend on the model. KR740 stores 800 as 16, and KR740Q reads 16 back as 800;
    // KR160 and KR740C store 800 as 6, and KR160Q reads 6 back as 800.
    QCOMPARE(cpiWord(KR740, 800), quint16(16));
    QCOMPARE(cpiWord(KR160, 800), quint16(6));
    QCOMPARE(cpiWord(KR740C, 800), quint16(6));
    QCOMPARE(cpiOfWord(KR740Q, 16), 800);
    QCOMPARE(cpiOfWord(KR160Q, 6), 800);

    // Screen: off, and the custom picture stored as content 8.
    MouseCommonStruct record = factoryConfigRecord(KR740);
    // oled mode 0 round-trips as content 0 with screenOff set. Below, mode 3 becomes content 8 and
    // a report rate of 0 becomes an 8 ms polling interval.
    record.oled.mode = 0;
    Settings s = decodeSettingsBlock(encodeSettingsBlock(record), KR740);
    QCOMPARE(s.screenContent, quint8(0));
    QCOMPARE(s.screenOff, quint8(1));
    record.oled.mode = 3;
    record.reportRate = 0;
    // The colour bytes 0x10, 0x20, 0x30 come back as 0x302010, with the last byte highest; light
    // mode 2 and brightness 7 pass through unchanged.
    record.logoLight = LightZoneStruct{2, 7, 1, 0x10, 0x20, 0x30};
    s = decodeSettingsBlock(encodeSettingsBlock(record), KR740);
    QCOMPARE(s.screenContent, quint8(8));
    QCOMPARE(s.pollingIntervalMs, 8u);
    QCOMPARE(s.colour(), 0x302010u);
    QCOMPARE(s.lightMode, quint8(2));
    QCOMPARE(s.brightness, quint8(7));

    QByteArray picture(kPictureSize, '\0');
    // Pixel (5, 13) sets bit 5 of byte 69, that is 64 + 5, and row 12 of the same column stays
    // clear.
    setPicturePixel(picture, 5, 13, true);
    QCOMPARE(picture.at(64 + 5), char(1 << 5));
    QVERIFY(picturePixel(picture, 5, 13));
    QVERIFY(!picturePixel(picture, 5, 12));
}

void TestKr740Double::macroBlocks()
{
    // Key press (100 ms) and release (50 ms) of A.
    const QList<MacroEvent> keys{{MacroEvent::Key, true, 0x04, 100, 0, 0},
                                 {MacroEvent::Key, false, 0x04, 50, 0, 0}};
    // The block starts with the words 10 and the repeat value 1, both low byte first. The press
    // follows as 200, 0, 0x04 and the release as 101, 0, 0x04; decoding gives the same two events
    // back.
    QByteArray block = encodeMacroBlock(1, keys);
    QCOMPARE(block, bytes({10, 0, 1, 0, 200, 0, 0x04, 101, 0, 0x04}));
    MacroBlock decoded = decodeMacroBlock(block);
    QVERIFY(decoded.valid);
    QCOMPARE(decoded.events, keys);

    // A move of (-5, 3).
    const QList<MacroEvent> move{{MacroEvent::Move, true, 0, 10, -5, 3}};
    // The repeat word 0xFFFE survives the round trip unchanged. After the four header bytes the
    // move is stored as 20, 0, 0xF7, 0xFF, 0xFB, 0xFD.
    block = encodeMacroBlock(0xFFFE, move);
    QCOMPARE(block.mid(4), bytes({20, 0, 0xF7, 0xFF, 0xFB, 0xFD}));
    decoded = decodeMacroBlock(block);
    QCOMPARE(decoded.repeatWord, quint16(0xFFFE));
    QCOMPARE(decoded.events, move);

    // In the mouse's slot, and an empty slot.
    Kr740MouseDouble mouse(*m_bus, {kVendor, KR740});
    // Written to second-bank slot 2 at 0x12000, the block decodes as a macro there, while slot 2
    // of the other bank stays invalid.
    mouse.writeMemory(macroSlotAddress(2, true), block);
    QCOMPARE(mouse.macro(2, true).events, move);
    QVERIFY(!mouse.macro(2, false).valid);
    // A block that starts 0xFF 0xFF and a five-byte block whose first word is 5 both decode as
    // invalid.
    QVERIFY(!decodeMacroBlock(bytes({0xFF, 0xFF, 0, 0})).valid);
    QVERIFY(!decodeMacroBlock(bytes({5, 0, 0, 0, 0})).valid);
}

TESSEL_TEST_MAIN(TestKr740Double)
#include "tst_kr740double.moc"
