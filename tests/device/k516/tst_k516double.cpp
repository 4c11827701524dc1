/*
 * Drives a simulated mouse of the K516 line (K516Double) that sits on a fake HID bus, and checks
 * the codec helpers it shares with the driver. Each test function gets a new FakeHidBus from
 * init(). startMouse() puts the double on that bus and opens it through HidBackend. The tests
 * write 64-byte requests with send(), collect the answers with drain(), and then inspect the
 * double's stored block, its frame log and its protocol errors. Hooks on the double (silence,
 * foreign reports, refusals, stale or wrong reads) make it misbehave in chosen ways. The
 * data-driven tests call the codec functions directly, with no device involved.
 */
#include "testmain.h"
#include "vocabulary/mousetype.h"
#include "testvalues.h"

#include "device/hid/hidbackend.h"
#include "fakehidbus.h"
#include "k516double.h"

#include <QElapsedTimer>

#include <memory>

using namespace K516Test;

// Registers the two record types with Qt's meta-type system, so QTest::addColumn and QFETCH can
// carry them in data-driven rows.
Q_DECLARE_METATYPE(K516Test::KeyRecord)
Q_DECLARE_METATYPE(K516Test::MatrixEntry)

namespace {

constexpr quint16 kVendor = kTestVendorId;
// Each empty read inside drain() waits this long, so every drain() costs at least one such wait
// after the last reply.
constexpr int kShortWaitMs = 20;

// Unfilled bytes default to zero, so rec(0) is the empty record and rec(0xB9, 0x02) sets only the
// first two bytes.
KeyRecord rec(quint8 b0, quint8 b1 = 0, quint8 b2 = 0, quint8 b3 = 0, quint8 b4 = 0)
{
    return KeyRecord{b0, b1, b2, b3, b4};
}

// Copies the five bytes in order into the MouseKeyRecord form used by MouseCommonStruct buttons,
// so table rows can give button functions in the same rec() notation.
MouseKeyRecord toEntry(const KeyRecord &bytes)
{
    return MouseKeyRecord{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
}

// Builds the expected ack: the decoded hex prefix followed by zeros up to kReportSize. For
// example, "04a0010201" becomes five bytes plus kReportSize - 5 zero bytes. The prefix must not be
// longer than kReportSize.
QByteArray padded(const char *hex)
{
    QByteArray report = QByteArray::fromHex(hex);
    return report + QByteArray(kReportSize - report.size(), '\0');
}

} // namespace

// Talks raw frames to the double through the process-wide HID backend, the
// way the line's driver does.
class TestK516Double : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identity_data();
    void identity();
    void factoryBlock_data();
    void factoryBlock();
    void blockWriteLandsInBothHalves();
    void readBackAfterWrite();
    void halfChosenByPartByte();

    void cpiCodes_data();
    void cpiCodes();
    void recordReads_data();
    void recordReads();
    void entryWrites_data();
    void entryWrites();
    void buttonsRoundTrip_data();
    void buttonsRoundTrip();

    void macroTransfer_data();
    void macroTransfer();
    void macroSteps();
    void moveRewrite();

    void silent();
    void silenceNextOnlyOnce();
    void firstHalfOnly();
    void foreignReportsBeforeAnswer();
    void foreignReportsInsteadOfAnswer();
    void refusedMacroPacket();
    void refusedMacroLength();
    void wrongAndStaleBlocks();
    void malformedRequests();
    void firmwareVersionChange();

private:
    // The default type 7 is the type identity_data lists as KR64.
    void startMouse(int mouseType = 7);
    // Returns the backend's write result so callers can QVERIFY it. malformedRequests and
    // firmwareVersionChange rely on it returning false.
    bool send(const QByteArray &report);
    // Reads input reports until none comes within a short wait.
    QList<QByteArray> drain();
    // Sends the full upload sequence: the open report, then the declared length, then every data
    // packet that macroDataReports cuts from the stream. A failed QVERIFY returns from this helper
    // only, and the calling test is marked failed.
    void sendMacro(quint8 id, const QByteArray &stream);

    // The bus, mouse and connection are created in that order, and cleanup() releases them in
    // reverse order.
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<K516Double> m_mouse;
    std::unique_ptr<HidConnection> m_connection;
};

void TestK516Double::init()
{
    // A new bus for each test function means enumerate() in identity() sees only the one device
    // that startMouse() adds.
    m_bus = std::make_unique<FakeHidBus>();
}

void TestK516Double::cleanup()
{
    m_connection.reset();
    m_mouse.reset();
    m_bus.reset();
}

void TestK516Double::startMouse(int mouseType)
{
    K516Double::Identity identity;
    identity.vendorId = kVendor;
    identity.mouseType = mouseType;
    m_mouse = std::make_unique<K516Double>(*m_bus, identity);
    // Opens the device by its path through the process-wide backend singleton, the same route the
    // real driver takes.
    m_connection = HidBackend::instance().open(m_mouse->path());
    QVERIFY(m_connection);
}

bool TestK516Double::send(const QByteArray &report)
{
    return m_connection->writeOutputReport(report, kHidTransferTimeoutMs);
}

QList<QByteArray> TestK516Double::drain()
{
    QList<QByteArray> reports;
    QByteArray report;
    // The loop stops at the first read that times out, so an answer arriving later than
    // kShortWaitMs is not collected.
    while (m_connection->readInputReport(report, kShortWaitMs))
        reports.append(report);
    return reports;
}

void TestK516Double::sendMacro(quint8 id, const QByteArray &stream)
{
    QVERIFY(send(macroOpenReport(id)));
    QVERIFY(send(macroLengthReport(id, stream.size())));
    for (const QByteArray &packet : macroDataReports(id, stream))
        QVERIFY(send(packet));
}

void TestK516Double::identity_data()
{
    // Each row pairs a mouse type with the product id and product string that the double must
    // advertise for it.
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("product");
    QTest::newRow("K516C") << 2 << int(cableProductIdOf(K516C)) << "K516C";
    QTest::newRow("K372") << 6 << int(cableProductIdOf(K372)) << "K372";
    QTest::newRow("KR64") << 7 << int(cableProductIdOf(KR64)) << "KR64";
    QTest::newRow("K420") << 8 << int(cableProductIdOf(K420)) << "K420";
}

void TestK516Double::identity()
{
    QFETCH(int, mouseType);
    QFETCH(int, productId);
    QFETCH(QString, product);
    startMouse(mouseType);

    // Only one device may be on the bus. The test expects release number 0x0210 and one vendor
    // collection with 64-byte numbered input and output reports.
    const QList<HidDeviceInfo> devices = HidBackend::instance().enumerate();
    QCOMPARE(devices.size(), 1);
    const HidDeviceInfo &info = devices.first();
    QCOMPARE(info.vendorId, kVendor);
    QCOMPARE(int(info.productId), productId);
    QCOMPARE(info.releaseNumber, quint16(0x0210));
    QCOMPARE(info.productString, product);
    QCOMPARE(info.collections.size(), 1);
    const HidCollectionInfo &collection = info.collections.first();
    QCOMPARE(collection.usagePage, quint16(0xFF00));
    QCOMPARE(collection.usage, quint16(0));
    QCOMPARE(collection.inputReportLength, quint16(64));
    QCOMPARE(collection.outputReportLength, quint16(64));
    QVERIFY(collection.numberedReports);
}

void TestK516Double::factoryBlock_data()
{
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<QList<int>>("stageCodes");
    QTest::addColumn<bool>("hasButtons11And12");
    // Types 3 to 8: 1000 to 5000 CPI in hundreds. Type 2's scale: 500 CPI is
    // stage value 2, which the line sends as the code of 300 CPI, and so on.
    QTest::newRow("KR64") << 7 << QList<int>{22, 34, 45, 56, 67, 92, 115} << true;
    QTest::newRow("K420") << 8 << QList<int>{22, 34, 45, 56, 67, 92, 115} << true;
    QTest::newRow("K81S") << 3 << QList<int>{22, 34, 45, 56, 67, 92, 115} << false;
    QTest::newRow("K516C") << 2 << QList<int>{6, 8, 11, 15, 20, 22, 25} << false;
}

void TestK516Double::factoryBlock()
{
    QFETCH(int, mouseType);
    QFETCH(QList<int>, stageCodes);
    QFETCH(bool, hasButtons11And12);
    startMouse(mouseType);

    // One read request is answered by two halves. They differ only in header byte 4 (01 then 02),
    // and joined they give the whole 128-byte settings block.
    QVERIFY(send(readRequest()));
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).left(5), QByteArray::fromHex("04a0010101"));
    QCOMPARE(replies.at(1).left(5), QByteArray::fromHex("04a0010102"));
    QCOMPARE(replies.at(0) + replies.at(1), m_mouse->settingsBlock());

    const Settings settings = decodeBlock(replies.at(0) + replies.at(1));
    QCOMPARE(settings.reportRateHz, 1000);
    // The mask 0x7F has its seven low bits set, one for each of the seven stage codes in the row.
    QCOMPARE(settings.stageMask, quint8(0x7F));
    for (int stage = 0; stage < kStageCount; ++stage)
        QCOMPARE(int(settings.stageCodes[size_t(stage)]), stageCodes.at(stage));
    QCOMPARE(settings.lightMode, quint8(0));
    QCOMPARE(settings.brightness, quint8(1));
    QCOMPARE(settings.colour(), 0u);
    QCOMPARE(settings.fireKey, quint8(0));

    // Buttons 1..5, 8, 9 by their own codes (with the F3/F4 crossing); the
    // CPI cycle and DPIReduce have no record of their own and stay empty.
    QCOMPARE(settings.keyRecords[0], rec(0xB0));
    QCOMPARE(settings.keyRecords[1], rec(0xB1));
    QCOMPARE(settings.keyRecords[2], rec(0xB2));
    // Slots 3 and 4 hold B4 and B3, the reverse of the order the other slots follow.
    QCOMPARE(settings.keyRecords[3], rec(0xB4));
    QCOMPARE(settings.keyRecords[4], rec(0xB3));
    QCOMPARE(settings.keyRecords[5], rec(0xB5));
    QCOMPARE(settings.keyRecords[6], rec(0xB6));
    QCOMPARE(settings.keyRecords[7], rec(0));
    QCOMPARE(settings.keyRecords[8], rec(0));
    QCOMPARE(settings.keyRecords[9], hasButtons11And12 ? rec(0xC2, 0, 4, 4, 0) : rec(0));

    // Read as buttons, the factory functions come back.
    QCOMPARE(m_mouse->button(3), (MouseKeyRecord{1, 3, 0, 0, 0}));
    QCOMPARE(m_mouse->button(10), (MouseKeyRecord{1, 17, 0, 0, 0}));
    QCOMPARE(m_mouse->button(11), (MouseKeyRecord{1, 11, 0, 0, 0}));
    if (hasButtons11And12)
        QCOMPARE(m_mouse->button(12), (MouseKeyRecord{1, 12, 0, 0, 0}));
}

void TestK516Double::blockWriteLandsInBothHalves()
{
    startMouse();
    QByteArray block = m_mouse->settingsBlock();
    // Rate byte 0 decodes as 125 Hz, as the check further down confirms.
    block[BlockByte::ReportRate] = 0;        // 125 Hz
    // Code 131 is the code for 6100 CPI; see the cpiCodes table.
    block[BlockByte::FirstStageCode] = char(131);
    block[2] = 0x55;                         // header bytes are not stored
    setKeyRecordAt(block, 9, rec(0xB9, 0x02));

    // Each half is acked with 04 a0 01 02 followed by its part number. Operation byte 02 marks a
    // write, where a read reply carries 01.
    QVERIFY(send(blockWriteReport(block, 1)));
    QVERIFY(send(blockWriteReport(block, 2)));
    const QList<QByteArray> acks = drain();
    QCOMPARE(acks, (QList<QByteArray>{padded("04a0010201"), padded("04a0010202")}));

    const Settings settings = m_mouse->settings();
    QCOMPARE(settings.reportRateHz, 125);
    QCOMPARE(settings.stageCpi[0], 6100);
    QCOMPARE(settings.keyRecords[9], rec(0xB9, 0x02));
    // The fire-key record B9 02 in slot 9 appears as matrix entry 7 with the same four values that
    // entryWrites turns back into B9 02.
    QCOMPARE(settings.matrix[7], (MatrixEntry{10, 0xF0, 0x18, 0x02}));
    QCOMPARE(m_mouse->blockByte(2), quint8(0x01));
    // After the write, both halves of the stored block hold operation 0x01, the value a read reply
    // carries, whatever value the write frames carried.
    QCOMPARE(m_mouse->blockByte(BlockByte::Operation), quint8(0x01));
    QCOMPARE(m_mouse->blockByte(BlockByte::SecondOperation), quint8(0x01));
    QVERIFY(m_mouse->protocolErrors().isEmpty());
    QCOMPARE(m_mouse->framesOf(K516Request::BlockWrite).size(), 2);
}

void TestK516Double::readBackAfterWrite()
{
    // A read between two block writes makes the next write a first half
    // again: the second half of the block is never touched here.
    startMouse();
    const QByteArray factory = m_mouse->settingsBlock();
    QByteArray block = factory;
    block[BlockByte::LightMode] = 3;
    setKeyRecordAt(block, 0, rec(0x04));
    // The acks come in the sequence: first ack, two read halves, then the ack of the second write.
    // That makes four replies, the last one a part-1 ack.
    QVERIFY(send(blockWriteReport(block, 1)));
    QVERIFY(send(readRequest()));
    block[BlockByte::Brightness] = 7;
    QVERIFY(send(blockWriteReport(block, 1)));
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies.size(), 4);
    QCOMPARE(replies.at(3), padded("04a0010201"));
    QCOMPARE(m_mouse->settings().lightMode, quint8(3));
    QCOMPARE(m_mouse->settings().brightness, quint8(7));
    // The first 64 bytes took both changes; bytes 64 onward still equal the factory block.
    QCOMPARE(m_mouse->settingsBlock().mid(64), factory.mid(64));
}

void TestK516Double::halfChosenByPartByte()
{
    startMouse();
    const QByteArray factory = m_mouse->settingsBlock();

    // A first half repeated (its answer was lost) stays a first half.
    QByteArray block = factory;
    block[BlockByte::LightMode] = 2;
    QVERIFY(send(blockWriteReport(block, 1)));
    block[BlockByte::LightMode] = 6;
    // The repeated part 1 overwrites the first half again, so the later value 6 wins and the
    // second half stays factory.
    QVERIFY(send(blockWriteReport(block, 1)));
    QCOMPARE(m_mouse->settings().lightMode, quint8(6));
    QCOMPARE(m_mouse->settingsBlock().mid(64), factory.mid(64));

    // Without part numbers the order decides.
    QVERIFY(send(readRequest()));
    QByteArray unnumbered = factory;
    unnumbered[BlockByte::Part] = 0;
    unnumbered[BlockByte::SecondPart] = 0;
    // Rate byte 2 decodes as 500 Hz.
    unnumbered[BlockByte::ReportRate] = 2;
    setKeyRecordAt(unnumbered, 2, rec(0x92));
    QVERIFY(send(blockWriteReport(unnumbered, 1)));
    QVERIFY(send(blockWriteReport(unnumbered, 2)));
    QCOMPARE(m_mouse->settings().reportRateHz, 500);
    QCOMPARE(m_mouse->keyRecord(2), rec(0x92));
    // With both part bytes zeroed, the double stores part numbers 1 and 2 according to arrival
    // order.
    QCOMPARE(m_mouse->blockByte(BlockByte::Part), quint8(1));
    QCOMPARE(m_mouse->blockByte(BlockByte::SecondPart), quint8(2));
    QVERIFY(m_mouse->protocolErrors().isEmpty());
}

void TestK516Double::cpiCodes_data()
{
    QTest::addColumn<int>("cpi");
    QTest::addColumn<int>("code");
    QTest::newRow("200") << 200 << 4;
    QTest::newRow("2500") << 2500 << 56;
    QTest::newRow("5100") << 5100 << 119;
    QTest::newRow("6000") << 6000 << 140;
    // 6100 has code 131, below the 140 of 6000, so codes are not in CPI order.
    QTest::newRow("6100 breaks the order") << 6100 << 131;
    QTest::newRow("6200") << 6200 << 145;
    // -1 means cpiCode finds no code; these rows skip the inverse check.
    QTest::newRow("100 has none") << 100 << -1;
    QTest::newRow("250 has none") << 250 << -1;
    QTest::newRow("6300 has none") << 6300 << -1;
}

void TestK516Double::cpiCodes()
{
    QFETCH(int, cpi);
    QFETCH(int, code);
    QCOMPARE(cpiCode(cpi), code);
    // cpiOfCode is checked only where a code exists, so every valid row must round-trip, including
    // 6100 ↔ 131.
    if (code >= 0)
        QCOMPARE(cpiOfCode(code), cpi);
}

void TestK516Double::recordReads_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<KeyRecord>("record");
    QTest::addColumn<bool>("meaningful");
    QTest::addColumn<MatrixEntry>("entry");
    QTest::newRow("empty record 1: right button") << 1 << rec(0) << true << MatrixEntry{1, 0, 0xF1, 0};
    // The same record is meaningful only in slot 0; the next row shows slot 1 rejecting it.
    QTest::newRow("F4 01 02 03 in slot 0: left") << 0 << rec(0xF4, 1, 2, 3) << true << MatrixEntry{1, 0, 0xF0, 0};
    QTest::newRow("F4 01 02 03 elsewhere") << 1 << rec(0xF4, 1, 2, 3) << false << MatrixEntry{};
    QTest::newRow("B3 is F4") << 4 << rec(0xB3, 9, 9) << true << MatrixEntry{1, 0, 0xF4, 0};
    QTest::newRow("B4 is F3") << 5 << rec(0xB4) << true << MatrixEntry{1, 0, 0xF3, 0};
    // An empty record means something different per slot: the right button in slot 1, kind 7
    // entries in slots 3 and 6, and nothing in slot 7.
    QTest::newRow("empty slot 3: BB") << 3 << rec(0) << true << MatrixEntry{7, 0, 3, 0};
    QTest::newRow("empty slot 6: BC") << 6 << rec(0) << true << MatrixEntry{7, 0, 2, 0};
    QTest::newRow("empty slot 7: nothing") << 7 << rec(0) << false << MatrixEntry{};
    QTest::newRow("C2") << 7 << rec(0xC2, 0, 4, 4) << true << MatrixEntry{7, 0, 4, 5};
    QTest::newRow("media player") << 2 << rec(0xA0) << true << MatrixEntry{3, 0, 0x83, 1};
    QTest::newRow("volume down") << 2 << rec(0x91) << true << MatrixEntry{3, 0, 0xEA, 0};
    QTest::newRow("Win+R") << 2 << rec(0x98) << true << MatrixEntry{0, 8, 0x15, 0};
    QTest::newRow("Ctrl+F") << 2 << rec(0xA5) << true << MatrixEntry{0, 1, 0x09, 0};
    QTest::newRow("Shift+A") << 2 << rec(0xFC, 2, 0x04) << true << MatrixEntry{0, 2, 0x04, 0};
    QTest::newRow("Ctrl+keypad minus") << 2 << rec(0xFC, 1, 0x56) << true << MatrixEntry{0, 1, 0x2D, 0};
    // The entryWrites table writes Ctrl+W as FC 04 3D, so this record reads back as Ctrl+W and not
    // as the keys it names.
    QTest::newRow("Alt+F4 reads Ctrl+W") << 2 << rec(0xFC, 4, 0x3D) << true << MatrixEntry{0, 1, 0x1A, 0};
    // An FC record with modifier 0 or modifier 16 gives no entry.
    QTest::newRow("FC without modifier") << 2 << rec(0xFC, 0, 0x04) << false << MatrixEntry{};
    QTest::newRow("FC modifier 16") << 2 << rec(0xFC, 16, 0x04) << false << MatrixEntry{};
    QTest::newRow("plain key") << 2 << rec(0x8F) << true << MatrixEntry{0, 0, 0x8F, 0};
    QTest::newRow("macro F1") << 2 << rec(0xF1, 5) << true << MatrixEntry{9, 0, 5, 0};
    QTest::newRow("unknown code") << 2 << rec(0xA1) << false << MatrixEntry{};
}

void TestK516Double::recordReads()
{
    QFETCH(int, slot);
    QFETCH(KeyRecord, record);
    QFETCH(bool, meaningful);
    QFETCH(MatrixEntry, entry);
    // Gives nullopt for a record the slot cannot express; only then may the row's entry be left
    // default.
    const std::optional<MatrixEntry> read = matrixEntryOfRecord(slot, record);
    QCOMPARE(read.has_value(), meaningful);
    if (meaningful)
        QCOMPARE(*read, entry);
}

void TestK516Double::entryWrites_data()
{
    QTest::addColumn<MatrixEntry>("entry");
    QTest::addColumn<int>("macroType");
    QTest::addColumn<KeyRecord>("record");
    QTest::newRow("key") << MatrixEntry{0, 0, 0x04, 0} << 0 << rec(0x04);
    QTest::newRow("Ctrl+W") << MatrixEntry{0, 1, 0x1A, 0} << 0 << rec(0xFC, 4, 0x3D);
    QTest::newRow("Ctrl+=") << MatrixEntry{0, 1, 0x2E, 0} << 0 << rec(0xFC, 1, 0x57);
    QTest::newRow("Win+L") << MatrixEntry{0, 8, 0x0F, 0} << 0 << rec(0x9D);
    QTest::newRow("Ctrl+Shift+A") << MatrixEntry{0, 3, 0x04, 0} << 0 << rec(0xFC, 3, 0x04);
    // Entries with no record form are written as the empty record rec(0), as in the modifier 16,
    // F5, BB, wrong fire-key byte and kind 5 rows.
    QTest::newRow("modifier 16") << MatrixEntry{0, 16, 0x04, 0} << 0 << rec(0);
    QTest::newRow("F3 is B4") << MatrixEntry{1, 0, 0xF3, 0} << 0 << rec(0xB4);
    QTest::newRow("F5 empty") << MatrixEntry{1, 0, 0xF5, 0} << 0 << rec(0);
    QTest::newRow("play/pause") << MatrixEntry{3, 0, 0xCD, 0} << 0 << rec(0x93);
    QTest::newRow("media player by byte 2") << MatrixEntry{3, 0, 0x83, 0} << 0 << rec(0xA0);
    QTest::newRow("wheel 0") << MatrixEntry{4, 0, 0, 0} << 0 << rec(0xBF);
    QTest::newRow("wheel back") << MatrixEntry{4, 0, 2, 0} << 0 << rec(0xB6);
    QTest::newRow("wheel 4") << MatrixEntry{4, 0, 4, 0} << 0 << rec(0xC2, 0, 4, 4);
    QTest::newRow("BB entry writes empty") << MatrixEntry{7, 0, 3, 0} << 0 << rec(0);
    QTest::newRow("nothing") << MatrixEntry{7, 0, 0, 0} << 0 << rec(0xBF);
    QTest::newRow("macro type 4") << MatrixEntry{9, 0, 3, 0} << 4 << rec(0xF0, 3);
    QTest::newRow("macro type 2") << MatrixEntry{9, 0, 3, 0} << 2 << rec(0xF1, 3);
    // With macro type 0 the F3 form is used, and the count 258 passed by entryWrites is stored
    // high byte first: 258 = 0x0102 gives bytes 01 02.
    QTest::newRow("macro repeat 258") << MatrixEntry{9, 0, 3, 0} << 0 << rec(0xF3, 3, 1, 2);
    QTest::newRow("fire key") << MatrixEntry{10, 0xF0, 0x18, 0x02} << 0 << rec(0xB9, 2);
    // Only the exact fire-key entry maps to B9 02; changing the last byte from 02 to 03 gives the
    // empty record.
    QTest::newRow("fire key off by one byte") << MatrixEntry{10, 0xF0, 0x18, 0x03} << 0 << rec(0);
    QTest::newRow("kind 5") << MatrixEntry{5, 0, 1, 0} << 0 << rec(0);
}

void TestK516Double::entryWrites()
{
    QFETCH(MatrixEntry, entry);
    QFETCH(int, macroType);
    QFETCH(KeyRecord, record);
    // The third argument, 258, shows up only in the F3 row.
    QCOMPARE(keyRecordOfMatrixEntry(entry, macroType, 258), record);
}

void TestK516Double::buttonsRoundTrip_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<KeyRecord>("assigned");
    QTest::addColumn<KeyRecord>("record");
    QTest::addColumn<KeyRecord>("readBack");
    QTest::newRow("button 4 forward") << 4 << rec(1, 4, 0, 0, 0) << rec(0xB3)
                                     << rec(1, 4, 0, 0, 0);
    // DPIAdd has no record on button 4, so the slot is written empty and reads back as the
    // button's factory function.
    QTest::newRow("DPIAdd on 4 reads as its default")
        << 4 << rec(1, 10, 0, 0, 0) << rec(0) << rec(1, 4, 0, 0, 0);
    QTest::newRow("Ctrl+A on 5") << 5 << rec(2, 0x41, 1, 0, 0) << rec(0xFC, 1, 0x04)
                                 << rec(2, 0x41, 1, 0, 0);
    QTest::newRow("volume up on 8") << 8 << rec(3, 52, 0, 0, 0) << rec(0x90)
                                    << rec(3, 52, 0, 0, 0);
    QTest::newRow("disabled 9") << 9 << rec(6, 0, 0, 0, 0) << rec(0xBF)
                                << rec(6, 0, 0, 0, 0);
    QTest::newRow("fire key on 12") << 12 << rec(1, 32, 0, 0, 0) << rec(0xB9, 2)
                                    << rec(1, 32, 0, 0, 0);
    // Here the F3 record ends 00 01, where the entryWrites row with 258 ends 01 02.
    QTest::newRow("macro 2 on 3") << 3 << rec(4, 0, 2, 0, 0) << rec(0xF3, 2, 0, 1)
                                  << rec(4, 0, 2, 0, 0);
    QTest::newRow("key without usage on 12") << 12 << rec(2, 0xA3, 0, 0, 0) << rec(0)
                                             << rec(2, 12, 0, 0, 0);
}

void TestK516Double::buttonsRoundTrip()
{
    // Each button in its slot's record; a record the mouse holds reads back.
    QFETCH(int, button);
    QFETCH(KeyRecord, assigned);
    QFETCH(KeyRecord, record);
    QFETCH(KeyRecord, readBack);
    MouseCommonStruct config;
    config.mouseType = 7;
    config.buttons.keys[size_t(button - 1)] = toEntry(assigned);
    const QByteArray block = encodeBlock(config);
    // Finds the record through slotOfButton and then keyRecordOfSlot, the same mapping the encoder
    // uses.
    QCOMPARE(keyRecordAt(block, keyRecordOfSlot(slotOfButton(button))), record);
    QCOMPARE(decodeButton(block, button), toEntry(readBack));
}

void TestK516Double::macroTransfer_data()
{
    QTest::addColumn<int>("streamLength");
    QTest::addColumn<QList<int>>("payloadLengths");
    // Byte 6 of the first packet counts a 31-byte head plus up to 26 stream bytes. Later packets
    // carry up to 57 stream bytes each. So 27 bytes give 31 + 26 = 57, then 1, and 5 bytes give
    // 36.
    QTest::newRow("26 bytes") << 26 << QList<int>{57};
    QTest::newRow("27 bytes") << 27 << QList<int>{57, 1};
    QTest::newRow("83 bytes") << 83 << QList<int>{57, 57};
    QTest::newRow("84 bytes") << 84 << QList<int>{57, 57, 1};
    QTest::newRow("5 bytes") << 5 << QList<int>{36};
}

void TestK516Double::macroTransfer()
{
    QFETCH(int, streamLength);
    QFETCH(QList<int>, payloadLengths);
    startMouse();
    QByteArray stream;
    // Stream bytes 1, 2, 3, … make any shifted or dropped byte show up in the comparisons.
    for (int i = 0; i < streamLength; ++i)
        stream.append(char(i + 1));

    const QList<QByteArray> packets = macroDataReports(3, stream);
    QCOMPARE(packets.size(), payloadLengths.size());
    for (int i = 0; i < packets.size(); ++i) {
        const QByteArray &packet = packets.at(i);
        QCOMPARE(packet.size(), kReportSize);
        // The packet header holds id 3, a zero byte, the 1-based packet index and the packet
        // count.
        QCOMPARE(packet.left(6), QByteArray::fromHex("04a80300") + char(i + 1) + char(packets.size()));
        QCOMPARE(int(quint8(packet.at(6))), payloadLengths.at(i));
    }
    QCOMPARE(packets.first().mid(7, 31), QByteArray(1, 1) + QByteArray(30, '\0'));
    // The length report holds streamLength + 36, high byte first; for example, 26 gives 62, sent
    // as 00 3e.
    QCOMPARE(macroLengthReport(3, streamLength).left(5),
             QByteArray::fromHex("04a703") + char((streamLength + 36) >> 8) + char(streamLength + 36));

    sendMacro(3, stream);
    const QList<QByteArray> acks = drain();
    // The acks are the open ack, the length ack, and then one ack per packet, each with status
    // byte 3 set to 1.
    QCOMPARE(acks.size(), 2 + packets.size());
    QCOMPARE(acks.at(0), padded("04aa0301"));
    QCOMPARE(acks.at(1), padded("04a70301"));
    for (int i = 0; i < packets.size(); ++i)
        QCOMPARE(int(acks.at(2 + i).at(3)), 1);

    const K516MacroMemory memory = m_mouse->macroMemory(3);
    QVERIFY(memory.complete());
    QCOMPARE(memory.stream(), stream);
    QCOMPARE(memory.head(), QByteArray(1, 1) + QByteArray(30, '\0'));
    QCOMPARE(m_mouse->macroIds(), QList<int>{3});
    QVERIFY(m_mouse->protocolErrors().isEmpty());
}

void TestK516Double::macroSteps()
{
    const QList<MacroStep> steps{
        {MacroStep::KeyPress, 0x04, 0, 0, 1},
        {MacroStep::KeyRelease, 0x04, 0, 0, 300},
        {MacroStep::ButtonPress, 2, 0, 0, 1},
        {MacroStep::Move, 0, -1, 100, 0x0102},
    };
    const QByteArray stream = encodeMacroSteps(steps);
    // Key and button steps take five bytes each, a move takes eight. The release's delay of 300
    // appears as 01 2c.
    QCOMPARE(stream, QByteArray::fromHex("0304010001" "020401012c" "0502010001"
                                         "06ffff6400010102"));
    const std::optional<QList<MacroStep>> decoded = decodeMacroStream(stream);
    QVERIFY(decoded);
    QCOMPARE(*decoded, steps);

    // Decoding fails for a stream cut short by one byte, for an unknown step type 07, and for a
    // press whose third byte is 02 instead of the 01 the encoder writes.
    QVERIFY(!decodeMacroStream(stream.left(stream.size() - 1)));
    QVERIFY(!decodeMacroStream(QByteArray::fromHex("0704010001")));
    QVERIFY(!decodeMacroStream(QByteArray::fromHex("0304020001")));
}

void TestK516Double::moveRewrite()
{
    // The move x = -1, y = 100 as the first step of the first packet lies at
    // byte 38 (≥ 31) and is rewritten; the same bytes before 31 are left.
    const QByteArray move = encodeMacroSteps({{MacroStep::Move, 0, -1, 100, 1}});
    QByteArray first = macroDataReports(1, move).first();
    // The rewrite is given the stream length; the move at byte 38 (7 header bytes plus the 31-byte
    // head) has its ff ff changed to 00 00.
    applyMoveRewrite(first, move.size());
    QCOMPARE(first.mid(38, 8), QByteArray::fromHex("0600006400010001"));

    // A packet with the same move bytes at offset 20, below 31, must come out byte for byte
    // unchanged.
    QByteArray early = padded("04a80100010108");
    early.replace(20, 4, QByteArray::fromHex("06ffff64"));
    const QByteArray before = early;
    applyMoveRewrite(early, 40);
    QCOMPARE(early, before);
}

void TestK516Double::silent()
{
    startMouse();
    // While silent, the double records requests but neither answers nor applies them; the two
    // frames still show up in receivedFrames.
    m_mouse->setSilent(true);
    QVERIFY(send(readRequest()));
    QByteArray block = m_mouse->settingsBlock();
    block[BlockByte::ReportRate] = 0;
    QVERIFY(send(blockWriteReport(block, 1)));
    QVERIFY(drain().isEmpty());
    QCOMPARE(m_mouse->settings().reportRateHz, 1000); // not applied
    QCOMPARE(m_mouse->receivedFrames().size(), 2);

    // With instant time-outs the host's read gives up at once.
    m_mouse->setInstantTimeouts(true);
    QVERIFY(send(readRequest()));
    QElapsedTimer timer;
    timer.start();
    QByteArray report;
    // With instant time-outs the 5000 ms read must fail in well under 2500 ms.
    QVERIFY(!m_connection->readInputReport(report, 5000));
    QVERIFY(timer.elapsed() < 2500);

    m_mouse->setSilent(false);
    // Once silence is lifted, a new read gets both halves, and the earlier silenced requests
    // produce nothing late.
    QVERIFY(send(readRequest()));
    QCOMPARE(drain().size(), 2);
}

void TestK516Double::silenceNextOnlyOnce()
{
    startMouse();
    // Only the next BlockRead is silenced; the macro open in between is still answered.
    m_mouse->silenceNext(K516Request::BlockRead);
    QVERIFY(send(macroOpenReport(1)));  // another kind is answered
    QVERIFY(send(readRequest()));       // silenced
    QVERIFY(send(readRequest()));       // answered
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies.size(), 3);
    QCOMPARE(replies.at(0), padded("04aa0101"));
    QCOMPARE(replies.at(1).left(5), QByteArray::fromHex("04a0010101"));
}

void TestK516Double::firstHalfOnly()
{
    startMouse();
    // One read gets only its first half; the following read is answered in full again.
    m_mouse->answerFirstHalfOnly();
    QVERIFY(send(readRequest()));
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies, QList<QByteArray>{m_mouse->settingsBlock().left(64)});
    QVERIFY(send(readRequest()));
    QCOMPARE(drain().size(), 2);
}

void TestK516Double::foreignReportsBeforeAnswer()
{
    startMouse();
    // Four foreign reports come before the two real halves. Their headers mimic real answers and
    // their tails are filled with 0xEE.
    m_mouse->queueForeignReports(4);
    QVERIFY(send(readRequest()));
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies.size(), 6);
    // None of the foreign reports carries the first reply's marker
    // (A0 at byte 1, 01 at bytes 3 and 4); some come close.
    for (int i = 0; i < 4; ++i) {
        const QByteArray &foreign = replies.at(i);
        QCOMPARE(foreign.size(), kReportSize);
        QCOMPARE(quint8(foreign.at(0)), kReportId);
        QVERIFY(!(quint8(foreign.at(1)) == 0xA0 && foreign.at(3) == 1 && foreign.at(4) == 1));
    }
    QCOMPARE(replies.at(0).left(5), QByteArray::fromHex("04a0010201"));
    QCOMPARE(replies.at(1).left(5), QByteArray::fromHex("04a0010102"));
    QCOMPARE(replies.at(2).left(5), QByteArray::fromHex("04b5000000"));
    QCOMPARE(replies.at(3).left(5), QByteArray::fromHex("04a0010201"));
    QCOMPARE(replies.at(0).mid(5), QByteArray(kReportSize - 5, '\xEE'));
    QCOMPARE(replies.mid(4), (QList<QByteArray>{m_mouse->settingsBlock().left(64),
                                                m_mouse->settingsBlock().mid(64)}));
    // sentReports() logs every report the double sent, foreign ones included.
    QCOMPARE(m_mouse->sentReports(), replies);
}

void TestK516Double::foreignReportsInsteadOfAnswer()
{
    startMouse();
    // Limited to BlockWrite, so the read below is untouched. The two foreign reports together
    // replace the answer to the next write.
    m_mouse->queueForeignReports(2, K516Request::BlockWrite,
                                 K516Double::ForeignPlacement::InsteadOfAnswer);
    QVERIFY(send(readRequest()));  // not the kind: answered normally
    QCOMPARE(drain().size(), 2);
    QByteArray block = m_mouse->settingsBlock();
    block[BlockByte::LightMode] = 5;
    QVERIFY(send(blockWriteReport(block, 1)));
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies.size(), 2);
    QVERIFY(!replies.contains(padded("04a0010201")));
    QCOMPARE(m_mouse->settings().lightMode, quint8(5)); // applied all the same
    QVERIFY(send(blockWriteReport(block, 2)));
    // The foreign reports were used up by the first write, so the second half is acked normally.
    QCOMPARE(drain(), QList<QByteArray>{padded("04a0010202")});
}

void TestK516Double::refusedMacroPacket()
{
    startMouse();
    // 90 bytes split into three packets (26, 57 and 7 stream bytes), so there are five acks: open,
    // length and one per packet.
    QByteArray stream(90, '\x11');
    m_mouse->refuseMacroPacket(2);
    sendMacro(4, stream);
    const QList<QByteArray> acks = drain();
    QCOMPARE(acks.size(), 5);
    // The packet ack holds the status in byte 3 (1 taken, 0 refused), then the index, then the
    // count of 3.
    QCOMPARE(acks.at(2).left(6), QByteArray::fromHex("04a804010103"));
    QCOMPARE(acks.at(3).left(6), QByteArray::fromHex("04a804000203"));
    QVERIFY(!m_mouse->macroMemory(4).complete());
    QCOMPARE(m_mouse->macroMemory(4).packets, (QList<int>{1, 3}));

    // The host starts over from the open report; this time it goes through.
    m_mouse->clearRecords();
    sendMacro(4, stream);
    drain();
    QVERIFY(m_mouse->macroMemory(4).complete());
    QCOMPARE(m_mouse->macroMemory(4).stream(), stream);
    QVERIFY(m_mouse->protocolErrors().isEmpty());
}

void TestK516Double::refusedMacroLength()
{
    startMouse();
    // The first length report gets status 0 and the retry gets status 1; the declared length 46 is
    // 10 + 36.
    m_mouse->refuseMacroLength();
    QVERIFY(send(macroOpenReport(2)));
    QVERIFY(send(macroLengthReport(2, 10)));
    QVERIFY(send(macroLengthReport(2, 10)));
    const QList<QByteArray> acks = drain();
    QCOMPARE(acks.size(), 3);
    QCOMPARE(acks.at(1), padded("04a70200"));
    QCOMPARE(acks.at(2), padded("04a70201"));
    QCOMPARE(m_mouse->macroMemory(2).declaredLength, 46);
}

void TestK516Double::wrongAndStaleBlocks()
{
    startMouse();
    const QByteArray factory = m_mouse->settingsBlock();
    QByteArray wrong = factory;
    // Part byte 02 in the first half makes this block one a read should never return.
    wrong[BlockByte::Part] = 0x02;
    QByteArray changed = factory;
    // Rate byte 1 decodes as 250 Hz; the third read below shows the write took effect.
    changed[BlockByte::ReportRate] = 1;
    QVERIFY(send(blockWriteReport(changed, 1)));
    QVERIFY(send(blockWriteReport(changed, 2)));
    drain();

    // Overrides are used in the order they were queued: the first read returns the wrong block,
    // the second the stale factory block, the third the current block.
    m_mouse->answerNextReadWith(wrong);
    m_mouse->answerNextReadStale();
    QVERIFY(send(readRequest()));
    QVERIFY(send(readRequest()));
    QVERIFY(send(readRequest()));
    const QList<QByteArray> replies = drain();
    QCOMPARE(replies.size(), 6);
    QCOMPARE(replies.at(0) + replies.at(1), wrong);
    QCOMPARE(replies.at(2) + replies.at(3), factory);             // stale
    QCOMPARE(decodeBlock(replies.at(4) + replies.at(5)).reportRateHz, 250);
}

void TestK516Double::malformedRequests()
{
    startMouse();
    // The backend rejects the short frame, yet the double still logs it as the first error.
    QVERIFY(!send(QByteArray::fromHex("04a00101")));   // not 64 bytes
    QVERIFY(send(padded("05a00101")));                 // another report id
    QVERIFY(send(padded("04a00103")));                 // unknown operation
    QVERIFY(send(padded("04a8070001010a")));           // data without open
    // The data packet produces two errors, one for the missing open and one for the missing
    // length, yet it still gets the one answer.
    QVERIFY(drain().size() == 1);                      // only the data packet
    const QStringList errors = m_mouse->protocolErrors();
    QCOMPARE(errors.size(), 5);
    QVERIFY(errors.at(0).contains("4 bytes"));
    QVERIFY(errors.at(3).contains("no open report"));
    QVERIFY(errors.at(4).contains("no length report"));
    // Three of the received frames are classed as Unknown.
    QCOMPARE(m_mouse->framesOf(K516Request::Unknown).size(), 3);

    // clearRecords() empties both the error log and the frame log.
    m_mouse->clearRecords();
    QVERIFY(m_mouse->protocolErrors().isEmpty());
    QVERIFY(m_mouse->receivedFrames().isEmpty());
}

void TestK516Double::firmwareVersionChange()
{
    startMouse(8);
    // Changing the firmware version re-plugs the device: enumerate() shows the new release number,
    // and the old connection can no longer write.
    m_mouse->setFirmwareVersion(0x0105);
    QCOMPARE(HidBackend::instance().enumerate().first().releaseNumber, quint16(0x0105));
    QVERIFY(!send(readRequest()));   // the old connection died with the re-plug
    m_connection = HidBackend::instance().open(m_mouse->path());
    QVERIFY(m_connection);
    QVERIFY(send(readRequest()));
    QCOMPARE(drain().size(), 2);
}

TESSEL_TEST_MAIN(TestK516Double)
#include "tst_k516double.moc"
