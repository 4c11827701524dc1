/*
 * Exercises USBDriver_516 against a simulated HID bus, a K516Double mouse attached to that bus and
 * a fake clock, so every report the driver sends and every sleep it asks for is recorded. init
 * builds fresh fakes for each test and resets the process-wide block-write counter; cleanup
 * destroys the driver before the clock, mouse and bus it was built on. Most tests open the driver,
 * read the settings block, clear the recorded frames and sleeps, then run one driver call and
 * compare the request kinds, sleep lengths and resulting mouse bytes. Data-driven tests carry
 * driver calls and mouse arrangements as std::function columns registered as Qt metatypes.
 */
#include "testmain.h"
#include "testhelpers.h"
#include "macrobuilders.h"
#include "vocabulary/mousetype.h"
#include "testvalues.h"

#include "device/k516/k516keyrecords.h"
#include "device/k516/usbdriver_516.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace {

constexpr quint16 kVendor = kTestVendorId;
// Mouse type values handed to cableProductIdOf and to the double's identity; in the opening test's
// data 0 stands for no type at all.
constexpr int kKR64 = 7;
constexpr int kK420 = 8;
// A failing operation may wait for one read time-out, never longer.
constexpr qint64 kNoHangMs = 3 * USBDriver_516::kTransferTimeoutMs;

using DriverAction = std::function<bool(USBDriver_516 &)>;
using MouseArrangement = std::function<void(K516Double &)>;
using ByteValues = QMap<int, int>;

// Builds expected sleep lists, e.g. repeated(100, 7) gives seven entries of 100 ms.
QList<int> repeated(int value, int count)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values << value;
    return values;
}

// Both ends are included, so range(71, 120) yields 50 values.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int i = first; i <= last; ++i)
        values << i;
    return values;
}

// Byte i of the pattern block.
int patternByte(int i)
{
    // Neighbouring bytes differ by 7 modulo 256, so they never match; e.g. i = 19 gives 0x11 + 133
    // = 150 (0x96).
    return (0x11 + 7 * i) & 0xFF;
}

// A block with the reply headers and every other byte distinct from its
// neighbours and non-zero (byte 40 is not the fire-key request), so that any
// changed byte shows.
QByteArray patternBlock()
{
    // The block holds two 64-byte reports: the headers are written at bytes 0 and 64 over the
    // pattern, and their fifth byte (01, 02) tells the halves apart.
    QByteArray block(K516Test::kBlockSize, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(patternByte(i));
    block.replace(0, 5, QByteArray::fromHex("04a0010101"));
    block.replace(64, 5, QByteArray::fromHex("04a0010102"));
    return block;
}

// keys five-byte key steps and moves eight-byte move steps, alternating
// presses and releases of A.
QList<MacroItem> macroOf(int keys, int moves)
{
    // Key steps come first, then moves, so macroOf(2, 2) gives a 26-byte stream (2 × 5 + 2 × 8)
    // and macroOf(3, 0) gives press, release, press.
    QList<MacroItem> events;
    for (int i = 0; i < keys; ++i)
        events << keyEvent(0x41, i % 2 == 0 ? 1 : 0);
    for (int i = 0; i < moves; ++i)
        events << moveEvent(5, -7);
    return events;
}

K516Test::MacroStep stepOf(const MacroItem &item)
{
    using Step = K516Test::MacroStep;
    // valueType 6 is taken as a move; every other item is a key whose virtual key is mapped to the
    // HID usage the mouse stream carries, so the result can be compared with decodeMacroStream
    // output.
    if (item.valueType == 6)
        return Step{Step::Move, 0, item.x, item.y, item.timeLapse};
    return Step{item.state == 1 ? Step::KeyPress : Step::KeyRelease,
                K516Test::hidUsageOfVk(item.keyValue), 0, 0, item.timeLapse};
}

// Reduces recorded frames to their request kinds so the order of block reads and writes can be
// compared as a list.
QList<K516Request> kindsOf(const QList<K516Frame> &frames)
{
    QList<K516Request> kinds;
    for (const K516Frame &frame : frames)
        kinds << frame.kind;
    return kinds;
}

// Short names keep the expected frame lists such as {R, W, W} readable.
constexpr auto R = K516Request::BlockRead;
constexpr auto W = K516Request::BlockWrite;

} // namespace

// Registered so QTest data columns and QFETCH can carry lambdas and macro lists.
Q_DECLARE_METATYPE(DriverAction)
Q_DECLARE_METATYPE(MouseArrangement)
Q_DECLARE_METATYPE(QList<MacroItem>)

class TestUSBDriver516 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensTheReportedProductId_data();
    void opensTheReportedProductId();
    void refusesTheModelsItDoesNotOpen_data();
    void refusesTheModelsItDoesNotOpen();
    void closedDriverSendsNothing();
    void readsTheSettingsBlock();
    void settersChangeOnlyTheirBytes_data();
    void settersChangeOnlyTheirBytes();
    void stageListWithoutValuesWritesNothing();
    void rateChangeAfterAnotherChangeSkipsReadBack();
    void firstChangeWithoutBlockKeepsTheMouseBytes();
    void unknownRateCodeReadsZero();
    void fireKeyRepair_data();
    void fireKeyRepair();
    void foreignReportsWithinTheBoundAreSkipped();
    void failuresNeverHang_data();
    void failuresNeverHang();
    void keyMatrixThroughTheMouse();
    void macroRecordsOfTheMouseAreReused();
    void macroTransfer_data();
    void macroTransfer();
    void macroMoveRewrite();
    void macroTooLongIsRefusedWithoutTraffic();
    void macroDelayMustFitTwoBytes_data();
    void macroDelayMustFitTwoBytes();

private:
    // With no argument the KR64 double built in init is the one asked for.
    bool open(int mouseType = kKR64);
    // Opens, reads the block, then clears the mouse records and clock sleeps whatever the outcome,
    // so a test's assertions see only the call under test.
    bool openAndRead();
    // Injects a failure of the operation on the bus at the n-th sleep of the
    // driver (counted from 1).
    void failAtSleep(int sleep, HidOp op);

    // The driver is built on a reference to m_clock, so m_driver must be destroyed first; cleanup
    // resets it before the clock.
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<K516Double> m_mouse;
    std::unique_ptr<FakeDeviceClock> m_clock;
    std::unique_ptr<USBDriver_516> m_driver;
};

void TestUSBDriver516::init()
{
    // The counter is static and shared by every driver in the process, so each test starts from
    // zero.
    USBDriver_516::resetBlockWriteCounter();
    m_bus = std::make_unique<FakeHidBus>();
    // The third identity field is the version that GetVersionNumber is later expected to report
    // (0x0215 for this mouse).
    m_mouse = std::make_unique<K516Double>(*m_bus, K516Double::Identity{kVendor, kKR64, 0x0215, {}, {}});
    m_clock = std::make_unique<FakeDeviceClock>();
    m_driver = std::make_unique<USBDriver_516>(*m_clock);
}

void TestUSBDriver516::cleanup()
{
    // Reverse order of construction: driver, then mouse, then clock, then bus.
    m_driver.reset();
    m_mouse.reset();
    m_clock.reset();
    m_bus.reset();
}

bool TestUSBDriver516::open(int mouseType)
{
    // The product id comes first and the vendor second.
    m_driver->SetVidPid(cableProductIdOf(mouseType), kVendor);
    return m_driver->InitDevice();
}

bool TestUSBDriver516::openAndRead()
{
    const bool ok = open() && m_driver->readSettingsBlock();
    m_mouse->clearRecords();
    m_clock->clear();
    return ok;
}

void TestUSBDriver516::failAtSleep(int sleep, HidOp op)
{
    // The lambda is copied into the clock, so the counter lives in a shared int that every call of
    // the copy increments; the bus pointer and path are captured by value instead of this.
    auto count = std::make_shared<int>(0);
    FakeHidBus *bus = m_bus.get();
    const QString path = m_mouse->path();
    m_clock->setOnSleep([=](int) {
        // The increment comes before the compare, so sleep 1 is the first sleep after this call.
        if (++*count == sleep)
            bus->injectFailure(path, op);
    });
}

void TestUSBDriver516::opensTheReportedProductId_data()
{
    QTest::addColumn<bool>("k420Present");
    QTest::addColumn<bool>("kr64Present");
    // With 0 the test calls InitDevice without SetVidPid.
    QTest::addColumn<int>("wanted"); // mouse type given to SetVidPid, 0: none
    QTest::addColumn<int>("opened"); // 0: none

    QTest::newRow("both present, K420 reported") << true << true << kK420 << kK420;
    QTest::newRow("both present, KR64 reported") << true << true << kKR64 << kKR64;
    QTest::newRow("reported K420 absent") << false << true << kK420 << 0;
    // Even with both mice present, nothing is opened when no product id was configured.
    QTest::newRow("no ids and no vendor configured") << true << true << 0 << 0;
}

void TestUSBDriver516::opensTheReportedProductId()
{
    QFETCH(bool, k420Present);
    QFETCH(bool, kr64Present);
    QFETCH(int, wanted);
    QFETCH(int, opened);

    // Hides or shows the KR64 double from init on the bus.
    m_bus->setPresent(m_mouse->path(), kr64Present);
    // A second mouse with its own version 0x0300; the last argument decides whether it appears on
    // the bus.
    K516Double k420(*m_bus, K516Double::Identity{kVendor, kK420, 0x0300, {}, {}}, k420Present);
    const bool ok = wanted ? open(wanted) : m_driver->InitDevice();
    QCOMPARE(ok, opened != 0);
    // openCount per path proves which of the two interfaces was opened, and that the other was
    // not.
    QCOMPARE(m_bus->openCount(k420.path()) > 0, opened == kK420);
    QCOMPARE(m_bus->openCount(m_mouse->path()) > 0, opened == kKR64);
    if (!opened)
        return;
    // Opening again keeps the open interface.
    const int attempts = m_bus->openAttempts();
    QVERIFY(m_driver->InitDevice());
    // An unchanged attempt count shows InitDevice on an open driver does not reopen.
    QCOMPARE(m_bus->openAttempts(), attempts);
    QVERIFY(m_driver->readSettingsBlock());
    // The version read back belongs to the mouse that was opened, 0x0300 for the K420 and 0x0215
    // for the KR64.
    QCOMPARE(m_driver->GetVersionNumber(), USHORT(opened == kK420 ? 0x0300 : 0x0215));
}

void TestUSBDriver516::refusesTheModelsItDoesNotOpen_data()
{
    QTest::addColumn<int>("mouseType");
    // Each other model of the line gets a row named after its folder name.
    for (int type : {K516C, K81S, K58S, K47S, K372})
        QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
}

// Only the KR64 and the K420 are opened: another model of the line is
// refused before any interface is opened or any report written, even with a
// supported mouse present as well.
void TestUSBDriver516::refusesTheModelsItDoesNotOpen()
{
    QFETCH(int, mouseType);
    // The refused model sits on the bus next to the KR64 from init, so refusal cannot be explained
    // by no mouse being present.
    K516Double other(*m_bus, K516Double::Identity{kVendor, mouseType, 0x0300, {}, {}});

    QVERIFY(!open(mouseType));
    QVERIFY(!m_driver->isOpen());
    QVERIFY(!m_driver->readSettingsBlock());
    // Zero attempts means the model was refused before any interface was opened.
    QCOMPARE(m_bus->openAttempts(), 0);
    QVERIFY(other.receivedFrames().isEmpty());
    QVERIFY(m_mouse->receivedFrames().isEmpty());
}

void TestUSBDriver516::closedDriverSendsNothing()
{
    // Sentinel values: a failing getter must leave its outputs untouched, which the rate check
    // below confirms.
    DWORD rate = 77;
    COLORREF colour = 77;
    quint8 mode = 77, brightness = 77, speed = 77;
    quint8 list[7] = {1, 2, 3, 0xFF};
    quint8 matrix[64] = {};
    QVERIFY(!m_driver->readSettingsBlock());
    QVERIFY(!m_driver->SetReportRate(1, 1));
    QVERIFY(!m_driver->SetCpiList(list, 7, 1));
    QVERIFY(!m_driver->SetLedColor(0xFF, 0, 1));
    QVERIFY(!m_driver->setLightEffect(1, 5, 1));
    QVERIFY(!m_driver->WriteConfigBlock(matrix, 64, 1));
    QVERIFY(!m_driver->writeMacro(1, macroOf(2, 0), false));
    QVERIFY(!m_driver->SetDpiStage(1, 1));
    QVERIFY(!m_driver->GetReportRate(rate, 1));
    QVERIFY(!m_driver->GetLedColor(colour, 0, 1));
    QVERIFY(!m_driver->getLightEffect(mode, brightness, speed));
    QVERIFY(!m_driver->GetCpiList(list, 7, 1));
    QVERIFY(!m_driver->ReadConfigBlock(matrix, 64, 1));
    QCOMPARE(rate, DWORD(77));
    // A closed driver reaches neither the mouse nor the clock.
    QCOMPARE(m_mouse->receivedFrames().size(), 0);
    QCOMPARE(m_clock->sleeps(), QList<int>());

    // Open, but nothing read yet: the getters still have nothing to give.
    QVERIFY(open());
    // The getters serve a block cached by readSettingsBlock, so after only opening they fail and
    // still send nothing.
    QVERIFY(!m_driver->GetReportRate(rate, 1));
    QVERIFY(!m_driver->ReadConfigBlock(matrix, 64, 1));
    QCOMPARE(m_mouse->receivedFrames().size(), 0);
}

void TestUSBDriver516::readsTheSettingsBlock()
{
    QVERIFY(open());
    QVERIFY(m_driver->readSettingsBlock());
    // Reading the block takes exactly one read request.
    QCOMPARE(kindsOf(m_mouse->receivedFrames()), QList<K516Request>{R});
    // The request is the four header bytes 04 a0 01 01 padded with zeros to a 64-byte report.
    QCOMPARE(m_mouse->framesOf(R).first().toHex(),
             (QByteArray::fromHex("04a00101") + QByteArray(60, '\0')).toHex());
    // Each reply read costs one 100 ms sleep; the foreign-report test adds one more per skipped
    // report.
    QCOMPARE(m_clock->sleeps(), (QList<int>{100, 100}));
    QCOMPARE(m_driver->GetVersionNumber(), USHORT(0x0215));

    const K516Test::Settings mouse = m_mouse->settings();
    DWORD rate = 0;
    QVERIFY(m_driver->GetReportRate(rate, 1));
    // The getter reports a period in ms, 1000 / Hz, e.g. 1000 Hz gives 1 and 125 Hz gives 8.
    QCOMPARE(int(rate), 1000 / mouse.reportRateHz);
    COLORREF colour = 0;
    QVERIFY(m_driver->GetLedColor(colour, 0, 1));
    QCOMPARE(colour, COLORREF(mouse.colour()));
    quint8 mode = 0, brightness = 0, speed = 0;
    QVERIFY(m_driver->getLightEffect(mode, brightness, speed));
    QCOMPARE(mode, mouse.lightMode);
    QCOMPARE(brightness, mouse.brightness);
    QCOMPARE(speed, mouse.breathSpeed);
    quint8 stage = 0;
    QVERIFY(m_driver->GetDpiStage(stage, 1));
    QCOMPARE(stage, quint8(1));

    quint8 stages[7];
    QVERIFY(m_driver->GetCpiList(stages, 7, 1));
    for (int i = 0; i < 7; ++i) {
        const int cpi = mouse.stageCpi[size_t(i)];
        // A stage is reported as cpi / 100 - 1, e.g. 1600 cpi gives 15; a stage without cpi reads
        // 0.
        QCOMPARE(int(stages[i]), cpi > 0 ? cpi / 100 - 1 : 0);
    }

    quint8 matrix[64];
    QVERIFY(m_driver->ReadConfigBlock(matrix, 64, 1));
    // The matrix buffer is 16 slots of four bytes, 64 bytes in all.
    for (int slot = 0; slot < 16; ++slot) {
        const K516Test::MatrixEntry expected = mouse.matrix[size_t(slot)];
        const K516Test::MatrixEntry got{matrix[4 * slot], matrix[4 * slot + 1],
                                        matrix[4 * slot + 2], matrix[4 * slot + 3]};
        QVERIFY2(got == expected, qPrintable(QString::number(slot)));
    }
    QCOMPARE(m_mouse->receivedFrames().size(), 1); // the getters never ask the mouse
}

void TestUSBDriver516::settersChangeOnlyTheirBytes_data()
{
    // Bytes not in owned must keep their pattern value; owned bytes missing from expected may take
    // any value.
    QTest::addColumn<ByteValues>("start");    // block bytes before
    QTest::addColumn<DriverAction>("action");
    QTest::addColumn<QList<int>>("owned");    // bytes the setter may change
    QTest::addColumn<ByteValues>("expected"); // their values after

    // The rows map SetReportRate periods to the code expected at byte 33: 8 ms gives 0, 4 gives 1,
    // 2 gives 2, 1 gives 3.
    auto rate = [](DWORD ms) { return DriverAction([ms](USBDriver_516 &d) { return d.SetReportRate(ms, 1); }); };
    QTest::newRow("rate 8 ms") << ByteValues() << rate(8) << QList<int>{33} << ByteValues{{33, 0}};
    QTest::newRow("rate 4 ms") << ByteValues() << rate(4) << QList<int>{33} << ByteValues{{33, 1}};
    QTest::newRow("rate 2 ms") << ByteValues() << rate(2) << QList<int>{33} << ByteValues{{33, 2}};
    QTest::newRow("rate 1 ms") << ByteValues() << rate(1) << QList<int>{33} << ByteValues{{33, 3}};
    QTest::newRow("rate 3 ms has no code") << ByteValues() << rate(3) << QList<int>{33} << ByteValues{{33, 77}};

    // The low byte of the COLORREF lands at byte 42 and the third byte at 44.
    QTest::newRow("colour") << ByteValues()
                            << DriverAction([](USBDriver_516 &d) { return d.SetLedColor(0x00332211, 0, 1); })
                            << QList<int>{42, 43, 44} << ByteValues{{42, 0x11}, {43, 0x22}, {44, 0x33}};

    // Values beyond those given are padded with 0xFF, so cpi({7, 15}) sends two stages followed by
    // five 0xFF entries.
    auto cpi = [](QList<int> values) {
        return DriverAction([values](USBDriver_516 &d) {
            quint8 list[7];
            for (int i = 0; i < 7; ++i)
                list[i] = quint8(i < values.size() ? values.at(i) : 0xFF);
            return d.SetCpiList(list, 7, 1);
        });
    };
    // Bytes 7 and 8, then the stage bytes every three bytes from 10 to 28.
    const QList<int> cpiBytes{7, 8, 10, 13, 16, 19, 22, 25, 28};
    // Byte 8 gets one low bit per supplied stage (three give 0x07, seven give 0x7F); stage bytes
    // beyond those supplied keep their pattern value, and a supplied 0 still counts as a stage and
    // writes 0.
    QTest::newRow("three stages, byte 7 of 5")
        << ByteValues{{7, 5}} << cpi({1, 60, 0}) << cpiBytes
        << ByteValues{{7, 2}, {8, 0x07}, {10, 4}, {13, 131}, {16, 0}, {19, patternByte(19)},
                      {22, patternByte(22)}, {25, patternByte(25)}, {28, patternByte(28)}};
    QTest::newRow("byte 7 of 2 becomes 0")
        << ByteValues{{7, 2}} << cpi({7, 15}) << cpiBytes << ByteValues{{7, 0}, {8, 0x03}, {10, 18}, {13, 36}};
    QTest::newRow("seven stages")
        << ByteValues{{7, 3}} << cpi({1, 2, 3, 4, 5, 6, 61}) << cpiBytes
        << ByteValues{{7, 2}, {8, 0x7F}, {10, 4}, {13, 6}, {16, 8}, {19, 11}, {22, 13}, {25, 15}, {28, 145}};

    auto light = [](int mode, int brightness, int speed) {
        return DriverAction([=](USBDriver_516 &d) {
            return d.setLightEffect(quint8(mode), quint8(brightness), quint8(speed));
        });
    };
    // The light setter may change bytes 37, 38, 39 and 41; byte 37 takes the mode as given, byte
    // 39 the brightness unless the row name says otherwise, and 38 and 41 follow the per-mode and
    // per-speed results each row names.
    const QList<int> lightBytes{37, 38, 39, 41};
    // Start values differ from every expected result, so a byte that is kept can be told from one
    // that is rewritten.
    const ByteValues lightStart{{38, 2}, {39, 7}, {41, 0x33}};
    QTest::newRow("steady light is at full brightness")
        << lightStart << light(1, 3, 1) << lightBytes << ByteValues{{37, 1}, {38, 1}, {39, 10}, {41, 1}};
    QTest::newRow("mode 4 fixes speed 0")
        << lightStart << light(4, 6, 2) << lightBytes << ByteValues{{37, 4}, {38, 2}, {39, 6}, {41, 1}};
    QTest::newRow("mode 6 fixes speed 2")
        << lightStart << light(6, 6, 0) << lightBytes << ByteValues{{37, 6}, {38, 0}, {39, 6}, {41, 0x7F}};
    QTest::newRow("speed 4") << lightStart << light(2, 6, 4) << lightBytes
                             << ByteValues{{37, 2}, {38, 2}, {39, 6}, {41, 0}};
    QTest::newRow("speed 5 clamps to 1") << lightStart << light(3, 6, 5) << lightBytes
                                         << ByteValues{{37, 3}, {38, 1}, {39, 6}, {41, 0x7F}};
    QTest::newRow("speed 6 keeps the old code")
        << lightStart << light(5, 6, 6) << lightBytes << ByteValues{{37, 5}, {38, 2}, {39, 6}, {41, 0x7F}};
    QTest::newRow("speed 6 with an old code above 2")
        << ByteValues{{38, 9}} << light(7, 6, 6) << lightBytes << ByteValues{{37, 7}, {38, 1}, {41, 0x7F}};
    QTest::newRow("brightness 11 keeps the old one")
        << lightStart << light(8, 11, 0) << lightBytes << ByteValues{{37, 8}, {38, 2}, {39, 7}, {41, 0}};
    QTest::newRow("brightness 0 over 0 becomes 5")
        << ByteValues{{38, 2}, {39, 0}} << light(9, 0, 2) << lightBytes
        << ByteValues{{37, 9}, {38, 0}, {39, 5}, {41, 0}};
    QTest::newRow("other modes keep the colour selector")
        << lightStart << light(12, 4, 1) << lightBytes << ByteValues{{37, 12}, {38, 1}, {39, 4}, {41, 0x33}};
    QTest::newRow("mode 0") << lightStart << light(0, 4, 1) << lightBytes
                            << ByteValues{{37, 0}, {38, 1}, {39, 4}, {41, 0}};

    // A key-matrix write may touch bytes 71 to 120; slot 0's entry {1, 0, 0xF1, 0} is expected as
    // 0xB1 at byte 71.
    QTest::newRow("key matrix")
        << ByteValues()
        << DriverAction([](USBDriver_516 &d) {
               quint8 matrix[64] = {1, 0, 0xF1, 0};
               return d.WriteConfigBlock(matrix, 64, 1);
           })
        << range(71, 120) << ByteValues{{71, 0xB1}, {72, 0}, {76, 0}, {116, 0}};
}

void TestUSBDriver516::settersChangeOnlyTheirBytes()
{
    QFETCH(ByteValues, start);
    QFETCH(DriverAction, action);
    QFETCH(QList<int>, owned);
    QFETCH(ByteValues, expected);

    // The overrides in start are applied on top of the pattern before the mouse is given the
    // block.
    QByteArray block = patternBlock();
    for (auto it = start.cbegin(); it != start.cend(); ++it)
        block[it.key()] = char(it.value());
    m_mouse->setSettingsBlock(block);
    QVERIFY(openAndRead());

    QVERIFY(action(*m_driver));
    // Each setter reads the block back, then writes both halves.
    QCOMPARE(kindsOf(m_mouse->receivedFrames()), (QList<K516Request>{R, W, W}));
    QCOMPARE(m_mouse->protocolErrors(), QStringList());
    // A sleep precedes each bus operation: the read request, two reply reads, two half writes and
    // two acknowledgement reads (the same numbering the failure table uses).
    QCOMPARE(m_clock->sleeps(), repeated(100, 7));

    const QList<QByteArray> writes = m_mouse->framesOf(W);
    // Byte 3 is 02 in both write reports, where the read request carries 01.
    QCOMPARE(int(quint8(writes.at(0).at(3))), 2);
    QCOMPARE(int(quint8(writes.at(1).at(3))), 2);
    // The first three header bytes of each half are copied from the block the mouse gave.
    QCOMPARE(writes.at(0).left(3), block.left(3));
    QCOMPARE(writes.at(1).left(3), block.mid(64, 3));

    const QByteArray after = m_mouse->settingsBlock();
    // Starting at 5 skips the first report's header.
    for (int i = 5; i < K516Test::kBlockSize; ++i) {
        if (i >= 64 && i < 69)
            continue; // the second report's header
        if (expected.contains(i))
            QVERIFY2(int(quint8(after.at(i))) == expected.value(i),
                     qPrintable(QStringLiteral("byte %1 is %2").arg(i).arg(quint8(after.at(i)))));
        else if (!owned.contains(i))
            QVERIFY2(after.at(i) == block.at(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }
}

void TestUSBDriver516::stageListWithoutValuesWritesNothing()
{
    // Taken before opening, so it is the block the mouse started with.
    const QByteArray before = m_mouse->settingsBlock();
    QVERIFY(openAndRead());
    // The 0xFF in the first entry leaves no stage, so the setter fails.
    quint8 list[7] = {0xFF, 1, 2, 3, 4, 5, 6};
    QVERIFY(!m_driver->SetCpiList(list, 7, 1));
    // Only a read reaches the mouse; no write frames are sent and the block is unchanged.
    QCOMPARE(kindsOf(m_mouse->receivedFrames()), QList<K516Request>{R});
    QCOMPARE(m_mouse->settingsBlock(), before);
}

void TestUSBDriver516::rateChangeAfterAnotherChangeSkipsReadBack()
{
    QVERIFY(openAndRead());
    QVERIFY(m_driver->SetLedColor(0x123456, 0, 1));
    QVERIFY(m_driver->setLightEffect(2, 5, 1));
    // Each successful setter raised the counter by one.
    QCOMPARE(USBDriver_516::blockWriteCounter(), 2);
    m_mouse->clearRecords();
    m_clock->clear();

    QVERIFY(m_driver->SetReportRate(2, 1));
    // With the counter raised, the rate change writes the cached block without a read-back: two
    // writes and four sleeps, and the counter returns to 0.
    QCOMPARE(kindsOf(m_mouse->receivedFrames()), (QList<K516Request>{W, W}));
    QCOMPARE(m_clock->sleeps(), repeated(100, 4));
    QCOMPARE(USBDriver_516::blockWriteCounter(), 0);
    const K516Test::Settings settings = m_mouse->settings();
    // 2 ms gives 500 Hz, while the colour and light mode from the earlier calls survive the write.
    QCOMPARE(settings.reportRateHz, 500);
    QCOMPARE(settings.colour(), 0x123456u);
    QCOMPARE(int(settings.lightMode), 2);

    // The next rate change reads back again.
    m_mouse->clearRecords();
    QVERIFY(m_driver->SetReportRate(8, 1));
    // With the counter back at 0 the read-back returns; 8 ms gives 125 Hz.
    QCOMPARE(kindsOf(m_mouse->receivedFrames()), (QList<K516Request>{R, W, W}));
    QCOMPARE(m_mouse->settings().reportRateHz, 125);

    // A 0 ms period is refused without traffic: the frame count stays at the three above.
    QVERIFY(!m_driver->SetReportRate(0, 1));
    QCOMPARE(m_mouse->receivedFrames().size(), 3);
}

// A driver that has read no block (its first read failed, or another driver
// left the process-wide count raised) writes what the mouse gave back, not
// an empty block.
void TestUSBDriver516::firstChangeWithoutBlockKeepsTheMouseBytes()
{
    const QByteArray before = patternBlock();
    m_mouse->setSettingsBlock(before);
    QVERIFY(open());
    {
        // A second driver sharing the clock raises the static counter without giving m_driver a
        // cached block.
        USBDriver_516 other(*m_clock);
        other.SetVidPid(cableProductIdOf(KR64), kVendor);
        QVERIFY(other.InitDevice());
        // The colour is rebuilt from bytes 42 to 44, low byte first, so this write leaves the
        // block's bytes as they were.
        QVERIFY(other.SetLedColor(quint8(before.at(42)) | quint8(before.at(43)) << 8
                                      | quint8(before.at(44)) << 16,
                                  0, 1));
    }
    // The counter outlives the driver that raised it.
    QCOMPARE(USBDriver_516::blockWriteCounter(), 1);
    m_mouse->clearRecords();

    QVERIFY(m_driver->SetReportRate(1, 1));
    QCOMPARE(kindsOf(m_mouse->receivedFrames()), (QList<K516Request>{R, W, W}));
    // Only byte 33 may change: the 1 ms code 3 goes into the bytes read from the mouse.
    QByteArray expected = before;
    expected[33] = 3;
    QCOMPARE(m_mouse->settingsBlock().toHex(), expected.toHex());
}

void TestUSBDriver516::unknownRateCodeReadsZero()
{
    // 7 is not one of the codes 0 to 3 the setter writes.
    m_mouse->setBlockByte(33, 7);
    QVERIFY(openAndRead());
    DWORD rate = 99;
    QVERIFY(m_driver->GetReportRate(rate, 1));
    QCOMPARE(rate, DWORD(0));
}

void TestUSBDriver516::fireKeyRepair_data()
{
    QTest::addColumn<bool>("requestedBeforeRead");
    QTest::addColumn<DriverAction>("action");

    const DriverAction colour = [](USBDriver_516 &d) { return d.SetLedColor(0x10, 0, 1); };
    const DriverAction stages = [](USBDriver_516 &d) {
        quint8 list[7] = {3, 0xFF};
        return d.SetCpiList(list, 7, 1);
    };
    QTest::newRow("asked in the block read") << true << colour;
    // Here byte 40 is set only after the initial read, so the driver can see the request only in
    // its setter's read-back.
    QTest::newRow("asked in the block read back") << false << colour;
    // A stage write owns byte 7, yet the repair must still leave byte 7 at the 5 set below.
    QTest::newRow("stage write keeps byte 7") << true << stages;
}

void TestUSBDriver516::fireKeyRepair()
{
    QFETCH(bool, requestedBeforeRead);
    QFETCH(DriverAction, action);

    // Record 9 starts as {04 00 00 00 00}; after the repair it must read b9 02 00 00 00, with fire
    // key 2 and byte 7 still 5.
    m_mouse->setBlockByte(7, 5);
    m_mouse->setKeyRecord(9, {0x04, 0, 0, 0, 0});
    if (requestedBeforeRead)
        m_mouse->setBlockByte(40, 1);
    QVERIFY(openAndRead());
    // Set again after the read, so every row has byte 40 raised when the action reads back.
    m_mouse->setBlockByte(40, 1);
    QVERIFY(action(*m_driver));

    const K516Test::Settings settings = m_mouse->settings();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(settings.keyRecords[9].data()), 5).toHex(),
             QByteArray("b902000000"));
    QCOMPARE(int(settings.fireKey), 2);
    QCOMPARE(int(settings.byte7), 5);
}

void TestUSBDriver516::foreignReportsWithinTheBoundAreSkipped()
{
    QVERIFY(open());
    // Exactly the maximum count is skipped; one more makes the read fail in the failure table.
    m_mouse->queueForeignReports(USBDriver_516::kMaxForeignReports);
    QVERIFY(m_driver->readSettingsBlock());
    // Each skipped foreign report adds one 100 ms sleep to the two reply reads.
    QCOMPARE(m_clock->sleeps(), repeated(100, USBDriver_516::kMaxForeignReports + 2));
    DWORD rate = 0;
    QVERIFY(m_driver->GetReportRate(rate, 1));
    QCOMPARE(int(rate), 1000 / m_mouse->settings().reportRateHz);
}

void TestUSBDriver516::failuresNeverHang_data()
{
    QTest::addColumn<MouseArrangement>("arrange");
    QTest::addColumn<int>("failAtSleep"); // 0: none
    QTest::addColumn<int>("failingOp");   // HidOp
    QTest::addColumn<DriverAction>("action");
    // Counts frames the mouse accepted, so a refused write is not counted.
    QTest::addColumn<int>("framesSent"); // reports that reached the mouse

    const DriverAction read = [](USBDriver_516 &d) { return d.readSettingsBlock(); };
    const DriverAction colour = [](USBDriver_516 &d) { return d.SetLedColor(0x10, 0, 1); };
    const DriverAction macro = [](USBDriver_516 &d) { return d.writeMacro(2, macroOf(20, 0), false); };
    const MouseArrangement nothing = [](K516Double &) {};
    const int write = int(HidOp::Write);
    const int readOp = int(HidOp::Read);

    QTest::newRow("silent mouse") << MouseArrangement([](K516Double &m) { m.setSilent(true); }) << 0
                                  << 0 << read << 1;
    QTest::newRow("second half never comes")
        << MouseArrangement([](K516Double &m) { m.answerFirstHalfOnly(); }) << 0 << 0 << read << 1;
    QTest::newRow("only foreign reports")
        << MouseArrangement([](K516Double &m) {
               m.queueForeignReports(USBDriver_516::kMaxForeignReports + 1);
           })
        << 0 << 0 << read << 1;
    QTest::newRow("reply without the block header")
        << MouseArrangement([](K516Double &m) {
               QByteArray block = m.settingsBlock();
               block[4] = 2;
               m.answerNextReadWith(block);
           })
        << 0 << 0 << read << 1;
    // For the colour setter, sleep 1 precedes the read request, 2 and 3 the two reply reads, 4 and
    // 6 the half writes, and 5 and 7 their acknowledgements.
    QTest::newRow("read request refused") << nothing << 1 << write << colour << 0;
    QTest::newRow("read-back reply lost") << nothing << 2 << readOp << colour << 1;
    QTest::newRow("read-back second half lost") << nothing << 3 << readOp << colour << 1;
    QTest::newRow("first half refused") << nothing << 4 << write << colour << 1;
    QTest::newRow("first acknowledgement lost") << nothing << 5 << readOp << colour << 2;
    QTest::newRow("second half refused") << nothing << 6 << write << colour << 2;
    QTest::newRow("second acknowledgement lost") << nothing << 7 << readOp << colour << 3;
    // For a macro, sleeps 1 to 3 belong to the read-back; then 4 and 5 are the open write and its
    // reply, 6 and 7 the length, and 8 and 9 the first data packet.
    QTest::newRow("macro open refused") << nothing << 4 << write << macro << 1;
    QTest::newRow("macro open reply lost") << nothing << 5 << readOp << macro << 2;
    QTest::newRow("macro length refused")
        << MouseArrangement([](K516Double &m) { m.refuseMacroLength(); }) << 0 << 0 << macro << 3;
    // Five frames: the read request, open, length and packets 1 and 2.
    QTest::newRow("macro packet 2 refused")
        << MouseArrangement([](K516Double &m) { m.refuseMacroPacket(2); }) << 0 << 0 << macro << 5;
    // Sleep 9 is the reply to the first data packet, so four frames arrived: read request, open,
    // length and packet 1.
    QTest::newRow("macro packet reply lost") << nothing << 9 << readOp << macro << 4;
}

void TestUSBDriver516::failuresNeverHang()
{
    QFETCH(MouseArrangement, arrange);
    QFETCH(int, failAtSleep);
    QFETCH(int, failingOp);
    QFETCH(DriverAction, action);
    QFETCH(int, framesSent);

    QVERIFY(openAndRead());
    arrange(*m_mouse);
    if (failAtSleep)
        this->failAtSleep(failAtSleep, HidOp(failingOp));
    // Real elapsed time is measured, bounded by three transfer time-outs.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!action(*m_driver));
    QVERIFY2(timer.elapsed() < kNoHangMs, qPrintable(QString::number(timer.elapsed())));
    // Nothing is sent after the failure.
    QCOMPARE(m_mouse->receivedFrames().size(), framesSent);
}

void TestUSBDriver516::keyMatrixThroughTheMouse()
{
    QVERIFY(openAndRead());
    const QList<K516Test::MatrixEntry> written{
        {0, 1, 0x1A, 0},    // slot 0: Ctrl + W, kept crossed
        {0, 0, 0x04, 0},    // 1: A
        {3, 0, 0xCD, 0},    // 2: play/pause
        {7, 0, 3, 0},       // 3: read-only function, written empty
        {1, 0, 0xF3, 0},    // 4: F3, kept as B4
        {0x0A, 0xF0, 0x18, 2}, // 5: fire key
        {9, 0, 4, 0},       // 6: macro 4
        {0, 0x10, 0x04, 0}, // 7: modifiers 16, written empty
        {1, 0, 0xF0, 0}, {1, 0, 0xF0, 0}, {1, 0, 0xF0, 0}, // 8 to 13 are not exchanged
        {1, 0, 0xF0, 0}, {1, 0, 0xF0, 0}, {1, 0, 0xF0, 0},
        {4, 0, 4, 0},       // 14: wheel 4
        {3, 0, 0xB5, 0},    // 15: next track
    };
    quint8 matrix[64];
    for (int slot = 0; slot < 16; ++slot) {
        const K516Test::MatrixEntry &e = written.at(slot);
        matrix[4 * slot] = e.kind;
        matrix[4 * slot + 1] = e.b1;
        matrix[4 * slot + 2] = e.b2;
        matrix[4 * slot + 3] = e.b3;
    }
    // The macro type is passed to keyRecordOfMatrixEntry below as the expected record's second
    // argument.
    m_driver->setMacroType(4);
    QVERIFY(m_driver->WriteConfigBlock(matrix, 64, 1));

    // The records the mouse got are those of the protocol tables.
    const K516Test::Settings settings = m_mouse->settings();
    // Slots 8 to 13 are not in the exchanged list, so only the others are compared record by
    // record.
    for (int slot : K516Test::exchangedSlots()) {
        const K516Test::KeyRecord expected = K516Test::keyRecordOfMatrixEntry(written.at(slot), 4, 1);
        QVERIFY2(settings.keyRecords[size_t(K516Test::keyRecordOfSlot(slot))] == expected,
                 qPrintable(QString::number(slot)));
    }
    // And they read back, in the driver and in the mouse, as the protocol says.
    QVERIFY(m_driver->readSettingsBlock());
    quint8 readBack[64];
    QVERIFY(m_driver->ReadConfigBlock(readBack, 64, 1));
    for (int slot = 0; slot < 16; ++slot) {
        const K516Test::MatrixEntry got{readBack[4 * slot], readBack[4 * slot + 1],
                                        readBack[4 * slot + 2], readBack[4 * slot + 3]};
        QVERIFY2(got == settings.matrix[size_t(slot)], qPrintable(QString::number(slot)));
    }
    QVERIFY((settings.matrix[0] == K516Test::MatrixEntry{0, 1, 0x1A, 0}));
    QVERIFY((settings.matrix[3] == K516Test::MatrixEntry{7, 0, 3, 0})); // empty reads as BB
    QVERIFY((settings.matrix[4] == K516Test::MatrixEntry{1, 0, 0xF3, 0}));
    QVERIFY((settings.matrix[7] == K516Test::MatrixEntry{}));
    QVERIFY((settings.matrix[8] == K516Test::MatrixEntry{}));

    // A short buffer gets only its own length.
    quint8 shortBuffer[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Only the first four bytes may be written; the 0xEE sentinel at index 4 proves the rest is
    // untouched.
    QVERIFY(m_driver->ReadConfigBlock(shortBuffer, 4, 1));
    QCOMPARE(int(shortBuffer[4]), 0xEE);
}

void TestUSBDriver516::macroRecordsOfTheMouseAreReused()
{
    // Records 0 and 1 name macros 3 and 5 in their second byte, the keys collectMacroRecords is
    // expected to return.
    m_mouse->setKeyRecord(0, {0xF2, 0x03, 0x00, 0x07, 0x00});
    m_mouse->setKeyRecord(1, {0xF1, 0x05, 0x00, 0x00, 0x00});
    QVERIFY(openAndRead());
    m_driver->collectMacroRecords();
    QCOMPARE(m_driver->macroRecords().keys(), (QList<quint8>{3, 5}));

    m_driver->setMacroType(0);
    // The repeat count shows up high byte first in the new record, 02 03.
    m_driver->setRepeatTimes(0x0203);
    quint8 matrix[64] = {};
    // Slot 0 names the mouse's macro 3, slot 1 a new macro 6.
    matrix[0] = 9;
    matrix[2] = 3;
    matrix[4] = 9;
    matrix[6] = 6;
    QVERIFY(m_driver->WriteConfigBlock(matrix, 64, 1));
    // Slot 0 names a macro the mouse already has, so its record is kept byte for byte.
    QCOMPARE(m_mouse->keyRecord(0), (K516Test::KeyRecord{0xF2, 0x03, 0x00, 0x07, 0x00}));
    QCOMPARE(m_mouse->keyRecord(1), (K516Test::KeyRecord{0xF3, 0x06, 0x02, 0x03, 0x00}));

    // With the collected records cleared, slot 0 gets a freshly built record instead of the
    // mouse's.
    m_driver->clearMacroRecords();
    m_driver->setMacroType(2);
    QVERIFY(m_driver->WriteConfigBlock(matrix, 64, 1));
    QCOMPARE(m_mouse->keyRecord(0), (K516Test::KeyRecord{0xF1, 0x03, 0x00, 0x00, 0x00}));
}

void TestUSBDriver516::macroTransfer_data()
{
    QTest::addColumn<QList<MacroItem>>("events");
    QTest::addColumn<bool>("ignoreDelays");
    QTest::addColumn<int>("streamLength");
    QTest::addColumn<int>("packets");

    // The first packet carries 26 stream bytes and each later one 57, so 83 fits in two (26 + 57)
    // and 84 needs three; 1024 needs 19 because 26 + 57 × 17 = 995 falls short.
    QTest::newRow("26 bytes in one packet") << macroOf(2, 2) << false << 26 << 1;
    QTest::newRow("28 bytes in two") << macroOf(4, 1) << false << 28 << 2;
    QTest::newRow("83 bytes in two") << macroOf(15, 1) << false << 83 << 2;
    QTest::newRow("84 bytes in three") << macroOf(12, 3) << false << 84 << 3;
    // With delays ignored, 200 key steps and 3 moves give 1000 + 24 = 1024 bytes.
    QTest::newRow("1024 bytes, the limit") << macroOf(200, 3) << true << 1024 << 19;
}

void TestUSBDriver516::macroTransfer()
{
    QFETCH(QList<MacroItem>, events);
    QFETCH(bool, ignoreDelays);
    QFETCH(int, streamLength);
    QFETCH(int, packets);

    QVERIFY(openAndRead());
    QVERIFY(m_driver->writeMacro(7, events, ignoreDelays));
    QCOMPARE(m_mouse->protocolErrors(), QStringList());
    QCOMPARE(m_mouse->macroIds(), QList<int>{7});
    const K516MacroMemory memory = m_mouse->macroMemory(7);
    QVERIFY(memory.complete());
    // The declared length counts 36 bytes besides the stream.
    QCOMPARE(memory.declaredLength, streamLength + 36);
    QCOMPARE(memory.packetCount, packets);
    QCOMPARE(memory.stream().size(), streamLength);
    // The head is a 0x01 followed by 30 zero bytes.
    QCOMPARE(memory.head(), QByteArray(1, '\x01') + QByteArray(30, '\0'));

    const auto steps = K516Test::decodeMacroStream(memory.stream());
    QVERIFY(steps);
    QCOMPARE(steps->size(), events.size());
    for (int i = 0; i < events.size(); ++i) {
        K516Test::MacroStep expected = stepOf(events.at(i));
        // With delays ignored every step is expected to carry a delay of 1.
        if (ignoreDelays)
            expected.delay = 1;
        QVERIFY2(steps->at(i) == expected, qPrintable(QString::number(i)));
    }

    // Read back first, then each report 150 ms after the last reply and its
    // reply 150 ms after it.
    QCOMPARE(kindsOf(m_mouse->receivedFrames()).first(), R);
    // Three 100 ms sleeps for the read-back, then two 150 ms sleeps for each of the open, the
    // length and every data packet.
    QCOMPARE(m_clock->sleeps(), repeated(100, 3) + repeated(150, 2 * (2 + packets)));
    // The macro write leaves the block-write counter at 1.
    QCOMPARE(USBDriver_516::blockWriteCounter(), 1);
}

// A move of -1, 100 is sent as 06 00 00 64 from byte 31 of a data report on,
// and as it is before.
void TestUSBDriver516::macroMoveRewrite()
{
    QList<MacroItem> events = macroOf(2, 2);  // stream bytes 0 to 25
    events << moveEvent(-1, 100);              // 26: byte 7 of packet 2
    events << moveEvent(5, -7) << moveEvent(5, -7) << moveEvent(5, -7);
    events << moveEvent(-1, 100);              // 58: byte 39 of packet 2
    events << moveEvent(-1, 100);              // 66: byte 47, after the first run
    QVERIFY(openAndRead());
    QVERIFY(m_driver->writeMacro(1, events, false));

    // Stream offset 26 + k sits at byte 7 + k of packet 2, so offset 58 is byte 39 and 66 is byte
    // 47.
    const QByteArray stream = m_mouse->macroMemory(1).stream();
    QCOMPARE(stream.mid(26, 4).toHex(), QByteArray("06ffff64"));
    QCOMPARE(stream.mid(58, 4).toHex(), QByteArray("06000064"));
    QCOMPARE(stream.mid(66, 4).toHex(), QByteArray("06ffff64"));

    // In the first packet the stream starts at byte 38.
    QVERIFY(m_driver->writeMacro(2, QList<MacroItem>{moveEvent(-1, 100)}, false));
    // A single move at byte 38 of packet 1 lies past byte 31 and is rewritten; the trailing four
    // bytes are also expected in the stream.
    QCOMPARE(m_mouse->macroMemory(2).stream().toHex(), QByteArray("060000640001001e"));
}

void TestUSBDriver516::macroTooLongIsRefusedWithoutTraffic()
{
    QVERIFY(openAndRead());
    // 205 five-byte key steps make 1025 bytes, one over the 1024 accepted in macroTransfer.
    QVERIFY(!m_driver->writeMacro(1, macroOf(205, 0), false)); // 1025 bytes
    // A key without a HID usage ("Print", 0x2A) cannot be pressed by the mouse.
    QVERIFY(!m_driver->writeMacro(1, {keyEvent(0x2A, 1), keyEvent(0x2A, 0)}, false));
    // Both refusals happen before the read-back: no frames, no sleeps and no counted write.
    QCOMPARE(m_mouse->receivedFrames().size(), 0);
    QCOMPARE(m_clock->sleeps(), QList<int>());
    QCOMPARE(USBDriver_516::blockWriteCounter(), 0);
}

// A step carries its delay in two bytes: a longer pause is refused before
// any traffic instead of being cut to its low 16 bits (70 s would play as
// about 4.5 s).
void TestUSBDriver516::macroDelayMustFitTwoBytes_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("ignoreDelays");
    QTest::addColumn<QString>("played"); // the delays the mouse got; "refused"

    QTest::newRow("65535 ms, the longest") << 65535 << false << "65535,65535";
    QTest::newRow("65536 ms") << 65536 << false << "refused";
    QTest::newRow("70 s") << 70000 << false << "refused";
    QTest::newRow("negative") << -5 << false << "refused";
    QTest::newRow("70 s with delays ignored") << 70000 << true << "1,1";
}

void TestUSBDriver516::macroDelayMustFitTwoBytes()
{
    QFETCH(int, delay);
    QFETCH(bool, ignoreDelays);
    QFETCH(QString, played);
    QVERIFY(openAndRead());

    // Both steps share the delay, so a written macro decodes to that delay twice.
    const bool written = m_driver->writeMacro(
        3, {keyEvent(0x41, 1, delay), keyEvent(0x41, 0, delay)}, ignoreDelays);

    QString got = QStringLiteral("refused");
    if (written) {
        const auto steps = K516Test::decodeMacroStream(m_mouse->macroMemory(3).stream());
        QVERIFY(steps);
        QList<int> delays;
        for (const K516Test::MacroStep &step : *steps)
            delays << step.delay;
        // Joined into the same comma form as the played column, e.g. "65535,65535".
        got = joined(delays);
    }
    QCOMPARE(got, played);
    // A refused macro must not have reached the mouse at all.
    if (!written)
        QCOMPARE(m_mouse->receivedFrames().size(), 0);
}

TESSEL_TEST_MAIN(TestUSBDriver516)
#include "tst_usbdriver_516.moc"
