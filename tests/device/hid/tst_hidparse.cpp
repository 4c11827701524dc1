/*
 * Tests the hidparse functions FindHidDevice, OpenHidDevice and GetInputReport against the
 * in-memory FakeHidBus. It covers matching a vendor and product identifier text in any letter
 * case, choosing an interface by usage page and usage, passing over an interface that fails to
 * open, and how a get-input request and its answer are framed around the report id. init gives
 * each test a fresh bus and a fresh StatusDouble, and cleanup drops the bus.
 */
#include "testmain.h"
#include "testvalues.h"
#include "vocabulary/modeltable.h"

#include "device/hid/hidparse.h"
#include "fakehidbus.h"

#include <cstring>
#include <memory>

namespace {

// A product id of no model: the identifier texts work for any id.
constexpr quint16 kProduct = 0x5A6B;
// This is the upper-case identifier of the device added with kTestVendorId and kProduct.
// identifierText's rows change it one part at a time.
const QString kProductText = QStringLiteral("VID_1A2B&PID_5A6B");
const QString kBootText = makeDeviceText(kTestVendorId, kBootLoaderDevicePart);

HidCollectionInfo collection(quint16 usagePage, quint16 usage)
{
    HidCollectionInfo info;
    info.usagePage = usagePage;
    info.usage = usage;
    // Both lengths are 32, the size of the reports that the tests write and request.
    info.inputReportLength = 32;
    info.outputReportLength = 32;
    return info;
}

// Answers an input report request with a status byte and a counting
// payload of `answerLength` bytes after the report id.
class StatusDouble : public HidDeviceResponder
{
public:
    // answerLength counts the answer bytes after the report id. refuse makes the request fail
    // without touching the caller's report. lastRequest keeps the report as it arrived, before the
    // answer replaces it.
    int answerLength = 32;
    bool refuse = false;
    QByteArray lastRequest;

    bool outputReport(const QByteArray &, const HidInputQueue &) override { return true; }
    bool getInputReport(QByteArray &report) override
    {
        lastRequest = report;
        if (refuse)
            return false;
        // The answer keeps the request's id, then the status 0x01, then byte i set to 0x10 + i.
        // With 32 this gives 33 bytes, where answer[2] is 0x12 and answer[32] is 0x30.
        QByteArray answer(1 + answerLength, '\0');
        answer[0] = report[0];
        answer[1] = 0x01; // done
        for (int i = 2; i < answer.size(); ++i)
            answer[i] = char(0x10 + i);
        report = answer;
        return true;
    }
};

} // namespace

class TestHidParse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identifierText_data();
    void identifierText();
    void openChoosesUsage_data();
    void openChoosesUsage();
    void openSkipsInterfaceThatFails();
    void getInputReportFraming();

private:
    std::unique_ptr<FakeHidBus> m_bus;
    StatusDouble m_double;
};

void TestHidParse::init()
{
    m_bus = std::make_unique<FakeHidBus>();
    // Assigning a default-built double restores answerLength 32, refuse false and an empty
    // lastRequest before each test.
    m_double = StatusDouble();
}

void TestHidParse::cleanup()
{
    m_bus.reset();
}

void TestHidParse::identifierText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("upper case") << QStringLiteral("VID_1A2B&PID_5A6B") << true;
    QTest::newRow("lower case") << QStringLiteral("vid_1a2b&pid_5a6b") << true;
    QTest::newRow("mixed case") << QStringLiteral("Vid_1a2B&pId_5a6B") << true;
    QTest::newRow("other product") << QStringLiteral("VID_1A2B&PID_5A6C") << false;
    QTest::newRow("other vendor") << QStringLiteral("VID_1A2C&PID_5A6B") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("vendor only") << QStringLiteral("VID_1A2B") << false;
    QTest::newRow("three digits") << QStringLiteral("VID_1A2B&PID_A6B") << false;
    QTest::newRow("five digits") << QStringLiteral("VID_1A2B&PID_5A6B0") << false;
    QTest::newRow("not hexadecimal") << QStringLiteral("VID_1A2G&PID_5A6B") << false;
    QTest::newRow("leading blank") << QStringLiteral(" VID_1A2B&PID_5A6B") << false;
    QTest::newRow("trailing newline") << QStringLiteral("VID_1A2B&PID_5A6B\n") << false;
    QTest::newRow("no separator") << QStringLiteral("VID_1A2BPID_5A6B") << false;
}

void TestHidParse::identifierText()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);
    m_bus->addDevice(FakeHidBus::makeDeviceInfo(QStringLiteral("/dev/hidraw0"), kTestVendorId, kProduct,
                                                {collection(0xFF00, 0x0E)}));

    // FindHidDevice only checks presence, so it opens nothing. OpenHidDevice, with the pair 0, 0
    // or with the vendor pair, succeeds exactly when the text matches.
    QCOMPARE(FindHidDevice(text), matches);
    QCOMPARE(m_bus->openAttempts(), 0); // a pure presence test
    QCOMPARE(OpenHidDevice(0, 0, text, 0, 0) != nullptr, matches);
    QCOMPARE(OpenHidDevice(0xFF00, 0x0E, text, 0, 0) != nullptr, matches);
}

void TestHidParse::openChoosesUsage_data()
{
    QTest::addColumn<quint16>("usagePage");
    QTest::addColumn<quint16>("usage");
    QTest::addColumn<QString>("expectedPath"); // empty: nothing opened

    // /dev/hidraw0 is the mouse's pointer interface, /dev/hidraw1 carries a
    // keyboard collection and the vendor collection.
    QTest::newRow("vendor interface") << quint16(0xFF00) << quint16(0x0E) << QStringLiteral("/dev/hidraw1");
    // The pair 0, 0 accepts any interface, and the expected one is hidraw0, the interface added
    // first.
    QTest::newRow("any interface") << quint16(0) << quint16(0) << QStringLiteral("/dev/hidraw0");
    QTest::newRow("no such usage") << quint16(0xFF00) << quint16(0x01) << QString();
}

void TestHidParse::openChoosesUsage()
{
    QFETCH(quint16, usagePage);
    QFETCH(quint16, usage);
    QFETCH(QString, expectedPath);
    m_bus->addDevice(FakeHidBus::makeDeviceInfo(QStringLiteral("/dev/hidraw0"), kTestVendorId, kProduct,
                                                {collection(0x0001, 0x0002)}));
    m_bus->addDevice(FakeHidBus::makeDeviceInfo(QStringLiteral("/dev/hidraw1"), kTestVendorId, kProduct,
                                                {collection(0x0001, 0x0006), collection(0xFF00, 0x0E)}));

    const auto connection = OpenHidDevice(usagePage, usage, kProductText, 0, 0);
    QCOMPARE(connection != nullptr, !expectedPath.isEmpty());
    if (!connection)
        return;
    // The report is written once and then found among one path's output reports, which shows which
    // interface the connection opened.
    QVERIFY(connection->writeOutputReport(QByteArray(32, '\xBA'), kHidTransferTimeoutMs));
    QCOMPARE(m_bus->outputReports(expectedPath).size(), 1);
}

void TestHidParse::openSkipsInterfaceThatFails()
{
    const QString first = QStringLiteral("/dev/hidraw0");
    const QString second = QStringLiteral("/dev/hidraw1");
    for (const QString &path : {first, second})
        m_bus->addDevice(FakeHidBus::makeDeviceInfo(path, kTestVendorId, kBootLoaderProductId, {collection(0xFF00, 0x01)}));
    // A single failure on the first interface still lets the open succeed, by opening the second
    // one once. With -1 set on both interfaces, nothing opens.
    m_bus->injectFailure(first, HidOp::Open);
    QVERIFY(OpenHidDevice(0, 0, kBootText));
    QCOMPARE(m_bus->openCount(second), 1);

    m_bus->injectFailure(first, HidOp::Open, -1);
    m_bus->injectFailure(second, HidOp::Open, -1);
    QVERIFY(!OpenHidDevice(0, 0, kBootText));
}

void TestHidParse::getInputReportFraming()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    m_bus->addDevice(FakeHidBus::makeDeviceInfo(path, kTestVendorId, kProduct, {collection(0xFF00, 0x0E)}),
                     &m_double);
    const auto connection = OpenHidDevice(0xFF00, 0x0E, kProductText);
    QVERIFY(connection);

    // Byte 0 is the report id 0xBA, and the other 31 bytes are zero.
    quint8 buffer[32] = {0xBA};
    QVERIFY(GetInputReport(connection.get(), buffer, 32, 250));
    // The request carries the id and room for the whole answer, and the
    // caller's time-out.
    QByteArray request(33, '\0');
    // The request is 33 bytes, the id plus room for 32 answer bytes, and its byte 0 is 0xBA.
    request[0] = char(0xBA);
    QCOMPARE(m_double.lastRequest, request);
    QCOMPARE(m_bus->transfers(path).last().timeoutMs, 250);
    // The answer without its id: status first, then the answer bytes.
    QCOMPARE(buffer[0], quint8(0x01));
    // The id is stripped, so buffer[1] is answer[2], 0x12, and buffer[31] is answer[32], 0x30.
    QCOMPARE(buffer[1], quint8(0x12));
    QCOMPARE(buffer[31], quint8(0x10 + 32));

    // A shorter answer leaves the rest zero.
    m_double.answerLength = 4;
    std::memset(buffer, 0xEE, sizeof buffer);
    buffer[0] = 0xBA;
    QVERIFY(GetInputReport(connection.get(), buffer, 32, kHidTransferTimeoutMs));
    // With 4 answer bytes the answer is 5 long, so buffer[3] gets answer[4], 0x14. Bytes 4 to 31,
    // filled with 0xEE before the call, come back as zero.
    QCOMPARE(buffer[3], quint8(0x10 + 4));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer) + 4, 28), QByteArray(28, '\0'));

    // A refused request leaves the buffer alone.
    m_double.refuse = true;
    buffer[0] = 0xBA;
    buffer[5] = 0x77;
    QVERIFY(!GetInputReport(connection.get(), buffer, 32, kHidTransferTimeoutMs));
    QCOMPARE(buffer[5], quint8(0x77));
    // A null connection fails as well.
    QVERIFY(!GetInputReport(nullptr, buffer, 32, kHidTransferTimeoutMs));
}

TESSEL_TEST_MAIN(TestHidParse)
#include "tst_hidparse.moc"
