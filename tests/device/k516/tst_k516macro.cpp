/*
 * Checks how macro events are turned into the K516 byte stream and how the stream is split into
 * data reports. The stream steps are compared with hand-written bytes and with the test-side
 * decoder, and the reports with the byte offsets of their head and payload and with the test-side
 * layout. The open and length reports are checked as whole reports. The move rewrite done by
 * patchMacroDataReport is tested at the edges of the range it covers.
 */
#include "testmain.h"
#include "bytes.h"
#include "macrobuilders.h"

#include "device/k516/k516macro.h"
#include "k516testcodec.h"

using namespace K516;

namespace {


// A stream of the given length with distinct bytes.
QByteArray streamOf(int length)
{
    // The values run from 1 to 251 and then start again, so no byte is zero and a misplaced slice
    // shows.
    QByteArray stream;
    for (int i = 0; i < length; ++i)
        stream.append(char(i % 251 + 1));
    return stream;
}

} // namespace

// Lets QList<MacroItem> be used as a QTest column type.
Q_DECLARE_METATYPE(QList<MacroItem>)

class TestK516Macro : public QObject
{
    Q_OBJECT

private slots:
    void streamSteps_data();
    void streamSteps();
    void streamDecodesAsEvents();
    void packetization_data();
    void packetization();
    void reportHeads();
    void moveRewrite_data();
    void moveRewrite();
};

void TestK516Macro::streamSteps_data()
{
    QTest::addColumn<QList<MacroItem>>("events");
    QTest::addColumn<bool>("ignoreDelays");
    QTest::addColumn<QByteArray>("expected");

    // A key step is five bytes: 03 for a press or 02 for a release, two key bytes, then the delay
    // high byte first, so 20 gives 0014 and 0x1234 gives 1234.
    QTest::newRow("key press and release")
        << QList<MacroItem>{keyEvent(0x41, 1, 20), keyEvent(0x41, 0, 0x1234)} << false
        << QByteArray::fromHex("030401001402040112" "34");
    // A state of -1 is written as a release (02).
    QTest::newRow("missing state is a release")
        << QList<MacroItem>{keyEvent(0x41, -1, 5)} << false << QByteArray::fromHex("0204010005");
    // A delay of 0 is written as 0001, never as 0000.
    QTest::newRow("delay 0 becomes 1")
        << QList<MacroItem>{keyEvent(0x0D, 1, 0)} << false << QByteArray::fromHex("0328010001");
    // With ignoreDelays every delay becomes 0001. A move step is eight bytes: 06, x and y as
    // 16-bit low byte first (3 gives 0300), 01, then the delay high byte first.
    QTest::newRow("ignored delays are 1")
        << QList<MacroItem>{keyEvent(0x41, 1, 500), moveEvent(3, 4, 700)} << true
        << QByteArray::fromHex("0304010001" "060300040001" "0001");
    // 0x12345 keeps only 0x2345.
    QTest::newRow("delay keeps its low 16 bits")
        << QList<MacroItem>{keyEvent(0x41, 1, 0x12345)} << false << QByteArray::fromHex("0304012345");
    // Virtual keys 0x01, 0x02 and 0x04 become buttons 1, 2 and 3, with 05 for a press and 04 for a
    // release.
    QTest::newRow("mouse buttons")
        << QList<MacroItem>{keyEvent(0x01, 1, 1), keyEvent(0x02, 0, 1), keyEvent(0x04, 1, 1)} << false
        << QByteArray::fromHex("0501010001" "0402010001" "0503010001");
    // x = -1 is ffff and y = 100 is 6400, both low byte first.
    QTest::newRow("negative move")
        << QList<MacroItem>{moveEvent(-1, 100, 10)} << false
        << QByteArray::fromHex("06ffff6400010" "00a");
    // -300 is 0xfed4, written d4 fe, and -2 is 0xfffe, written fe ff.
    QTest::newRow("move down left")
        << QList<MacroItem>{moveEvent(-300, -2, 10)} << false
        << QByteArray::fromHex("06d4fffeff01000a");
    // A move of 0,0 and a default MacroItem add no bytes; only the key press remains.
    QTest::newRow("zero move and other events give nothing")
        << QList<MacroItem>{moveEvent(0, 0, 10), MacroItem(), keyEvent(0x41, 1, 1)} << false
        << QByteArray::fromHex("0304010001");
}

void TestK516Macro::streamSteps()
{
    QFETCH(QList<MacroItem>, events);
    QFETCH(bool, ignoreDelays);
    QFETCH(QByteArray, expected);
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(macroItemsToBytes(events, ignoreDelays).toHex(), expected.toHex());
}

// The stream of a mixed macro, read by the test-side decoder: pressed and
// released keep their meaning.
void TestK516Macro::streamDecodesAsEvents()
{
    const QList<MacroItem> events{keyEvent(0x41, 1, 30), keyEvent(0x02, 1, 40),
                                  moveEvent(5, -7, 50), keyEvent(0x02, 0, 60),
                                  keyEvent(0x41, 0, 70)};
    // The decoder gives no value for a stream it cannot parse.
    const auto steps = K516Test::decodeMacroStream(macroItemsToBytes(events, false));
    QVERIFY(steps);
    using Step = K516Test::MacroStep;
    // Each step is kind, code, x, y and delay. Keys come back as HID usages and mouse buttons as
    // their button numbers.
    const QList<Step> expected{
        {Step::KeyPress, K516Test::hidUsageOfVk(0x41), 0, 0, 30},
        {Step::ButtonPress, 2, 0, 0, 40},
        {Step::Move, 0, 5, -7, 50},
        {Step::ButtonRelease, 2, 0, 0, 60},
        {Step::KeyRelease, K516Test::hidUsageOfVk(0x41), 0, 0, 70},
    };
    QCOMPARE(steps->size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(steps->at(i) == expected.at(i), qPrintable(QString::number(i)));
}

void TestK516Macro::packetization_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("payloadLengths");

    // The first report's payload length is 31 plus up to 26 stream bytes, so 0 gives 31 and 26
    // gives 57. Each later report carries up to 57 bytes: 27 gives 57, 1 and 83 = 26 + 57 gives
    // 57, 57.
    QTest::newRow("empty") << 0 << QList<int>{31};
    QTest::newRow("1") << 1 << QList<int>{32};
    QTest::newRow("26") << 26 << QList<int>{57};
    QTest::newRow("27") << 27 << QList<int>{57, 1};
    QTest::newRow("83") << 83 << QList<int>{57, 57};
    QTest::newRow("84") << 84 << QList<int>{57, 57, 1};
    QList<int> longest{57};
    for (int i = 0; i < 17; ++i)
        longest << 57;
    // 1024 - 26 - 17 × 57 = 29, so a 1024-byte stream needs 19 reports.
    longest << 1024 - 26 - 17 * 57;
    QTest::newRow("1024") << 1024 << longest;
}

void TestK516Macro::packetization()
{
    QFETCH(int, length);
    QFETCH(QList<int>, payloadLengths);

    const QByteArray stream = streamOf(length);
    // Macro id 9 is written into byte 2 of every report head.
    const QList<Report> reports = macroDataReports(9, stream);
    QCOMPARE(reports.size(), payloadLengths.size());

    QByteArray carried;
    for (int i = 0; i < reports.size(); ++i) {
        const Report &report = reports.at(i);
        // Head bytes 0 to 5: 04 a8, the id, 00, the 1-based number of the report and the total
        // count.
        QCOMPARE(bytesOf(report).left(6).toHex(),
                 QByteArray::fromHex("04a80900").toHex()
                     + QByteArray(1, char(i + 1)).toHex() + QByteArray(1, char(reports.size())).toHex());
        // Byte 6 holds the report's payload length.
        const int payload = report[6];
        QCOMPARE(payload, payloadLengths.at(i));
        if (i == 0) {
            // The first report carries 31 fixed bytes (01 and 30 zeros) at 7 to 37, which count in
            // its length, and the stream starts at 38.
            QCOMPARE(bytesOf(report).mid(7, 31), QByteArray(1, '\x01') + QByteArray(30, '\0'));
            carried += bytesOf(report).mid(38, qMin(26, length));
        } else {
            // Later reports carry their payload from byte 7.
            carried += bytesOf(report).mid(7, payload);
        }
    }
    // Joined in order, the carried slices must give back the stream with nothing lost or repeated.
    QCOMPARE(carried, stream);
    // The whole set agrees with the test-side layout.
    const QList<QByteArray> expected = K516Test::macroDataReports(9, stream);
    QCOMPARE(expected.size(), reports.size());
    for (int i = 0; i < reports.size(); ++i)
        QCOMPARE(bytesOf(reports.at(i)).toHex(), expected.at(i).toHex());
}

void TestK516Macro::reportHeads()
{
    // The open report is 04 aa and the id, followed by zeros; both reports come out 64 bytes long
    // (3 + 61 and 5 + 59).
    QCOMPARE(bytesOf(macroOpenReport(3)).toHex(),
             (QByteArray::fromHex("04aa03") + QByteArray(61, '\0')).toHex());
    QCOMPARE(bytesOf(macroLengthReport(3, 1024)).toHex(),
             (QByteArray::fromHex("04a7030424") + QByteArray(59, '\0')).toHex());
}

void TestK516Macro::moveRewrite_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("streamLength");
    QTest::addColumn<bool>("rewritten");

    // A run is rewritten only from byte 31 up to byte 30 + streamLength: a run at 40 needs a
    // length of at least 10. A run at 60 still fits whole, as bytes 60 to 63.
    QTest::newRow("at 31") << 31 << 40 << true;
    QTest::newRow("at 60, the last whole run") << 60 << 200 << true;
    QTest::newRow("before 31") << 30 << 40 << false;
    QTest::newRow("beyond 30 + length") << 40 << 9 << false;
    QTest::newRow("at 30 + length") << 40 << 10 << true;
}

void TestK516Macro::moveRewrite()
{
    QFETCH(int, position);
    QFETCH(int, streamLength);
    QFETCH(bool, rewritten);

    Report report{};
    // Apart from the report id and the run, the report is all zero, so any other change shows in
    // the comparison.
    report[0] = kReportId;
    // The head of a move step with x = -1 (ffff), as in the "negative move" row.
    const quint8 run[] = {0x06, 0xFF, 0xFF, 0x64};
    std::copy(std::begin(run), std::end(run), report.begin() + position);
    Report later = report;
    // The copy gets a second run right after the first, when both fit in the report.
    if (position + 8 <= kReportLength)
        std::copy(std::begin(run), std::end(run), later.begin() + position + 4);

    Report patched = report;
    patchMacroDataReport(patched, streamLength);
    Report expected = report;
    if (rewritten)
        expected[size_t(position + 1)] = expected[size_t(position + 2)] = 0;
    QCOMPARE(bytesOf(patched).toHex(), bytesOf(expected).toHex());

    // Only the first run is rewritten.
    if (rewritten && position + 8 <= kReportLength) {
        patchMacroDataReport(later, streamLength);
        QCOMPARE(int(later[size_t(position + 1)]), 0);
        QCOMPARE(int(later[size_t(position + 5)]), 0xFF);
    }
}

TESSEL_TEST_MAIN(TestK516Macro)
#include "tst_k516macro.moc"
