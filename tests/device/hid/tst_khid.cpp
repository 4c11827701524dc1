/*
 * Tests the KHID layer against a fake HID bus that init creates fresh for each test and cleanup
 * drops. Devices join the bus through addMouse or makeDeviceInfo, and every one of them answers
 * through the shared EchoDouble, which returns each output report as an input report. The tests
 * cover four areas: enumeration and its stop flag, lookup by path, logging and printing, and the
 * choice and opening of an interface by KUSBDevice::initDevice. They also cover reads, writes and
 * feature reports, both through KUSBDevice and through the free functions that take a handle. Two
 * tests block in a read while a second thread pushes a report or unplugs the device.
 */
#include "testmain.h"
#include "bytes.h"
#include "vocabulary/mousetype.h"
#include "testvalues.h"

#include "device/hid/khid.h"
#include "fakehidbus.h"
#include "messagecapture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <memory>

namespace {

// Every added device shares this vendor and product, so initDevice's vendor and product filter
// accepts all of them and only usage page and feature length tell them apart.
constexpr quint16 kVendor = kTestVendorId;
const quint16 kProduct = cableProductIdOf(K420);

// Input and output reports are always 33 bytes, and numberedReports is set exactly when featureIds
// is non-empty. For example, collection(0x0001, 0x0002, 0) is unnumbered, while collection(0xFF00,
// 0x000E, 65, {1..12}) is numbered.
HidCollectionInfo collection(quint16 usagePage, quint16 usage, quint16 featureLength,
                             QList<quint8> featureIds = {})
{
    HidCollectionInfo info;
    info.usagePage = usagePage;
    info.usage = usage;
    info.inputReportLength = 33;
    info.outputReportLength = 33;
    info.featureReportLength = featureLength;
    info.featureReportIds = featureIds;
    info.numberedReports = !featureIds.isEmpty();
    return info;
}

// Answers every output report with the same bytes as an input report and
// refuses the writes whose number (from 1) is listed.
class EchoDouble : public HidDeviceResponder
{
public:
    // Numbers of the writes to refuse, counted from 1 across every outputReport call since the
    // last reset. For example, {2} makes the second write fail whichever device it goes to.
    QList<int> refusedWrites;

    bool outputReport(const QByteArray &report, const HidInputQueue &input) override
    {
        // The pre-increment makes the first write number 1, and a refused write returns before its
        // report reaches the input queue.
        if (refusedWrites.contains(++m_writes))
            return false;
        input.push(report);
        return true;
    }
    // Always accepted, so feature failures in these tests come only from the bus's injectFailure.
    bool setFeatureReport(const QByteArray &) override { return true; }

private:
    int m_writes = 0;
};

} // namespace

class TestKHid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noInterface();
    void enumerationDescribesEachCollection();
    void visitorStopsTheWalk();
    void readHidDetailByPath();
    void errorLinesAreHidWarnings();
    void printHidDetailFormat();
    void initDeviceMatches_data();
    void initDeviceMatches();
    void initDeviceRefusedWhileOpen();
    void initDeviceFailedOpenKeepsNothing();
    void closedDeviceMovesNothing();
    void writeAndReadThroughDevice();
    void readTimesOut();
    void readWaitsForAnotherThread();
    void readEndsOnUnplug();
    void writeOutputReports_data();
    void writeOutputReports();
    void writeOutputReportsStopsAtFirstFailure();
    void setFeatureReport();

private:
    void addMouse(const QString &path, quint16 featureLength, quint16 usagePage = 0xFF00);

    // Rebuilt in init and released in cleanup, so no device, injected failure or open count leaks
    // from one test into the next.
    std::unique_ptr<FakeHidBus> m_bus;
    // A single responder shared by every device a test adds; the bus receives its address in
    // addMouse.
    EchoDouble m_echo;
};

void TestKHid::init()
{
    m_bus = std::make_unique<FakeHidBus>();
    // Assignment resets refusedWrites and the write counter while the object keeps the address
    // that addMouse hands to the bus.
    m_echo = EchoDouble();
}

void TestKHid::cleanup()
{
    m_bus.reset();
}

void TestKHid::addMouse(const QString &path, quint16 featureLength, quint16 usagePage)
{
    // Each mouse has one collection with usage 0 plus the given usage page and feature length, and
    // the echo double answers it.
    m_bus->addDevice(FakeHidBus::makeDeviceInfo(path, kVendor, kProduct,
                                                {collection(usagePage, 0, featureLength)}),
                     &m_echo);
}

void TestKHid::noInterface()
{
    int calls = 0;
    // On an empty bus the visitor is never called, and initDevice fails and leaves the device
    // closed.
    KHID::enumerateHidDevices([&](KHID::KHidDetail, bool &) { ++calls; });
    QCOMPARE(calls, 0);
    KHID::KUSBDevice device;
    QVERIFY(!device.initDevice(kVendor, kProduct, 0, 0xFF00, 0));
    QVERIFY(!device.isOpen());
}

void TestKHid::enumerationDescribesEachCollection()
{
    // Twelve feature ids are more than are kept: NumberFeatureValueCaps reports all 12, but
    // capAbilitiesValue holds only kMaxFeatureValueCaps entries, ids 1 through 10 in order.
    QList<quint8> ids;
    for (quint8 id = 1; id <= 12; ++id)
        ids.append(id);
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(
        QStringLiteral("/dev/hidraw3"), kVendor, kProduct,
        {collection(0x0001, 0x0002, 0), collection(0xFF00, 0x000E, 65, ids)});
    info.releaseNumber = 0x0107;
    // A non-ASCII product string checks that DeviceName carries the text through unchanged.
    info.productString = QStringLiteral("游戏鼠标 K420");
    m_bus->addDevice(info);

    QList<KHID::KHidDetail> seen;
    KHID::enumerateHidDevices([&](KHID::KHidDetail detail, bool &) { seen.append(detail); });
    // Enumeration yields one detail per collection rather than per device, and each one repeats
    // the device's path, ids, release number and name.
    QCOMPARE(seen.size(), 2);
    for (const KHID::KHidDetail &detail : seen) {
        QCOMPARE(detail.DevicePath, info.path);
        QCOMPARE(detail.VendorID, kVendor);
        QCOMPARE(detail.ProductID, kProduct);
        QCOMPARE(detail.VersionNumber, USHORT(0x0107));
        QCOMPARE(detail.DeviceName, info.productString);
    }
    QCOMPARE(seen[0].capAbilities.UsagePage, USHORT(0x0001));
    QCOMPARE(seen[0].capAbilities.NumberFeatureValueCaps, USHORT(0));
    QVERIFY(seen[0].capAbilitiesValue.isEmpty());

    const KHID::KHidCaps &caps = seen[1].capAbilities;
    QCOMPARE(caps.UsagePage, USHORT(0xFF00));
    QCOMPARE(caps.Usage, USHORT(0x000E));
    QCOMPARE(caps.InputReportByteLength, USHORT(33));
    QCOMPARE(caps.OutputReportByteLength, USHORT(33));
    QCOMPARE(caps.FeatureReportByteLength, USHORT(65));
    QCOMPARE(caps.NumberFeatureValueCaps, USHORT(12));
    QCOMPARE(seen[1].capAbilitiesValue.size(), KHID::kMaxFeatureValueCaps);
    QCOMPARE(seen[1].capAbilitiesValue.first().ReportID, quint8(1));
    QCOMPARE(seen[1].capAbilitiesValue.last().ReportID, quint8(10));
    // Enumeration reads descriptions without opening any device.
    QCOMPARE(m_bus->openAttempts(), 0);
}

void TestKHid::visitorStopsTheWalk()
{
    addMouse(QStringLiteral("/dev/hidraw0"), 0);
    addMouse(QStringLiteral("/dev/hidraw1"), 0);
    QStringList paths;
    // goOn is true on entry; clearing it after the first device ends the walk, so only
    // /dev/hidraw0 is visited.
    KHID::enumerateHidDevices([&](KHID::KHidDetail detail, bool &goOn) {
        QVERIFY(goOn);
        paths.append(detail.DevicePath);
        goOn = false;
    });
    QCOMPARE(paths, QStringList{QStringLiteral("/dev/hidraw0")});

    paths.clear();
    // A visitor that leaves goOn alone visits both devices.
    KHID::enumerateHidDevices([&](KHID::KHidDetail detail, bool &) { paths.append(detail.DevicePath); });
    QCOMPARE(paths.size(), 2);
}

void TestKHid::readHidDetailByPath()
{
    addMouse(QStringLiteral("/dev/hidraw0"), 9);
    addMouse(QStringLiteral("/dev/hidraw1"), 17);
    KHID::KHidDetail detail;
    QVERIFY(KHID::readHidDetail(QStringLiteral("/dev/hidraw1"), detail));
    QCOMPARE(detail.DevicePath, QStringLiteral("/dev/hidraw1"));
    QCOMPARE(detail.capAbilities.FeatureReportByteLength, USHORT(17));
    // An unknown path returns false and leaves detail exactly as the previous successful lookup
    // filled it.
    QVERIFY(!KHID::readHidDetail(QStringLiteral("/dev/hidraw7"), detail));
    QCOMPARE(detail.DevicePath, QStringLiteral("/dev/hidraw1"));
}

// The layer's error lines keep their texts but go to tessel.hid as warnings;
// nothing reaches standard output.
void TestKHid::errorLinesAreHidWarnings()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 0);
    // The injected failure makes the open fail with a system error number, which appears in the
    // second expected line.
    m_bus->injectFailure(path, HidOp::Open);
    StdoutCapture out;
    MessageCapture log;

    KHID::KHidDetail detail;
    KHID::HidHandle handle;
    QVERIFY(!KHID::readHidDetail(QStringLiteral("/dev/hidraw7"), detail));
    QVERIFY(!KHID::openWriteHandle(path, handle));

    QCOMPARE(out.take(), QByteArray());
    QStringList lines = log.lines();
    // The system's error number is not fixed here.
    lines.replaceInStrings(QRegularExpression(QStringLiteral("code:-?\\d+")), QStringLiteral("code:N"));
    // The line for the missing path carries no code, while the line for the failed open puts the
    // code before the path.
    QCOMPARE(lines, (QStringList{"warning tessel.hid: [Error]: CreateFile /dev/hidraw7",
                                 "warning tessel.hid: [Error]: CreateFile code:N /dev/hidraw0"}));
}

void TestKHid::printHidDetailFormat()
{
    KHID::KHidDetail detail;
    detail.VendorID = kTestVendorId;
    detail.ProductID = kProduct;
    detail.capAbilities.UsagePage = 0xFF00;
    detail.capAbilitiesValue = {KHID::KHidValueCaps{5}};
    // Each ignored line must arrive from printHidDetail: ids and usage page in lowercase hex, then
    // the value-cap count and each report id in decimal.
    QTest::ignoreMessage(QtDebugMsg, "VendorID: 0x1a2b");
    // The expected product line is built from kProduct because its value comes from
    // cableProductIdOf.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("ProductID: 0x%1").arg(kProduct, 0, 16)));
    QTest::ignoreMessage(QtDebugMsg, "UsagePage: 0xff00");
    QTest::ignoreMessage(QtDebugMsg, "capAbilitiesValue count: 1");
    QTest::ignoreMessage(QtDebugMsg, "ReportID: 5");
    KHID::printHidDetail(detail);
}

void TestKHid::initDeviceMatches_data()
{
    QTest::addColumn<quint16>("usagePage");
    QTest::addColumn<quint16>("featureLength");
    QTest::addColumn<QString>("expectedPath"); // empty: nothing matches

    // Interfaces in enumeration order: /dev/hidraw0 a mouse collection,
    // /dev/hidraw1 vendor page with feature length 65, /dev/hidraw2 vendor
    // page with 9.
    QTest::newRow("any feature length takes the first match")
        << quint16(0xFF00) << quint16(0) << QStringLiteral("/dev/hidraw1");
    // A non-zero feature length must match exactly, so 9 skips hidraw1 (65) and takes hidraw2.
    QTest::newRow("length 9 passes over 65") << quint16(0xFF00) << quint16(9) << QStringLiteral("/dev/hidraw2");
    QTest::newRow("length 65") << quint16(0xFF00) << quint16(65) << QStringLiteral("/dev/hidraw1");
    // Length 8 matches neither 9 nor 65, because the length is compared for equality and not used
    // as a minimum.
    QTest::newRow("no interface of length 8") << quint16(0xFF00) << quint16(8) << QString();
    // No device is on page 0xFF01, so vendor and product matching alone never opens anything.
    QTest::newRow("usage page must match") << quint16(0xFF01) << quint16(0) << QString();
}

void TestKHid::initDeviceMatches()
{
    QFETCH(quint16, usagePage);
    QFETCH(quint16, featureLength);
    QFETCH(QString, expectedPath);
    // This device has feature length 65 but page 0x0001, so only the usage page keeps the "length
    // 65" row from choosing it.
    addMouse(QStringLiteral("/dev/hidraw0"), 65, 0x0001);
    addMouse(QStringLiteral("/dev/hidraw1"), 65);
    addMouse(QStringLiteral("/dev/hidraw2"), 9);

    KHID::KUSBDevice device;
    QCOMPARE(device.initDevice(kVendor, kProduct, 0, usagePage, featureLength),
             !expectedPath.isEmpty());
    QCOMPARE(device.isOpen(), !expectedPath.isEmpty());
    if (expectedPath.isEmpty())
        return;
    QCOMPARE(device.detail().DevicePath, expectedPath);
    QCOMPARE(m_bus->openCount(expectedPath), 2); // a write and a read handle
}

void TestKHid::initDeviceRefusedWhileOpen()
{
    addMouse(QStringLiteral("/dev/hidraw0"), 65);
    addMouse(QStringLiteral("/dev/hidraw1"), 9);
    KHID::KUSBDevice device;
    QVERIFY(device.initDevice(kVendor, kProduct, 0, 0xFF00, 65));

    // A second initDevice on an open device logs this line and returns false, leaving the first
    // interface open.
    QTest::ignoreMessage(QtDebugMsg, "initDevice : Device正在运行，请先停止Device!");
    QVERIFY(!device.initDevice(kVendor, kProduct, 0, 0xFF00, 9));
    QVERIFY(device.isOpen());
    QCOMPARE(device.detail().DevicePath, QStringLiteral("/dev/hidraw0"));
    // The interface named by the refused call is never opened.
    QCOMPARE(m_bus->openCount(QStringLiteral("/dev/hidraw1")), 0);

    const quint8 report[] = {0, 1, 2};
    // Writes still go to the interface opened first.
    QVERIFY(device.write(report, 3, nullptr, kHidTransferTimeoutMs));
    QCOMPARE(m_bus->outputReports(QStringLiteral("/dev/hidraw0")).size(), 1);
}

void TestKHid::initDeviceFailedOpenKeepsNothing()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 0);
    m_bus->injectFailure(path, HidOp::Open);
    KHID::KUSBDevice device;
    // The failed open of the write handle logs this line, and the device is left closed.
    QTest::ignoreMessage(QtDebugMsg, "[Error] open write handle");
    QVERIFY(!device.initDevice(kVendor, kProduct, 0, 0xFF00, 0));
    QVERIFY(!device.isOpen());
    const quint8 report[] = {0, 1};
    // After the failed init nothing reaches the bus.
    QVERIFY(!device.write(report, 2, nullptr, kHidTransferTimeoutMs));
    QVERIFY(m_bus->transfers(path).isEmpty());

    // A later attempt on a new object succeeds.
    KHID::KUSBDevice retry;
    QVERIFY(retry.initDevice(kVendor, kProduct, 0, 0xFF00, 0));
}

void TestKHid::closedDeviceMovesNothing()
{
    addMouse(QStringLiteral("/dev/hidraw0"), 0);
    // A report waits in the queue, yet the never-opened device neither reads it nor opens the bus.
    m_bus->pushInputReport(QStringLiteral("/dev/hidraw0"), QByteArray("\x00\x07", 2));
    KHID::KUSBDevice device;
    quint8 buffer[8] = {};
    // Starting at -1 shows that a failed read or write sets the count to 0.
    int count = -1;
    QVERIFY(!device.read(buffer, 8, &count, 10));
    QCOMPARE(count, 0);
    QVERIFY(!device.write(buffer, 8, &count, kHidTransferTimeoutMs));
    QCOMPARE(count, 0);
    QCOMPARE(m_bus->openAttempts(), 0);
}

void TestKHid::writeAndReadThroughDevice()
{
    addMouse(QStringLiteral("/dev/hidraw0"), 0);
    KHID::KUSBDevice device;
    QVERIFY(device.initDevice(kVendor, kProduct, 0, 0xFF00, 0));
    const quint8 report[] = {0x00, 0x11, 0x22, 0x33};
    int written = 0;
    // The echo double sends these 4 bytes back as an input report, which the read below receives.
    QVERIFY(device.write(report, 4, &written, kHidTransferTimeoutMs));
    QCOMPARE(written, 4);

    quint8 buffer[3] = {};
    int read = 0;
    QVERIFY(device.read(buffer, 3, &read, kHidTransferTimeoutMs));
    QCOMPARE(read, 3); // a longer report is cut to the buffer
    QCOMPARE(bytesOf(buffer, 3), bytesOf(report, 3));
}

void TestKHid::readTimesOut()
{
    addMouse(QStringLiteral("/dev/hidraw0"), 0);
    KHID::KUSBDevice device;
    QVERIFY(device.initDevice(kVendor, kProduct, 0, 0xFF00, 0));
    quint8 buffer[33] = {};
    int read = -1;
    QElapsedTimer clock;
    clock.start();
    // With no input the read blocks until the timeout rather than returning at once; the 900 ms
    // and 5000 ms bounds bracket that wait.
    QVERIFY(!device.read(buffer, 33, &read, kHidTransferTimeoutMs));
    QVERIFY(clock.elapsed() >= 900);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(read, 0);
}

void TestKHid::readWaitsForAnotherThread()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 0);
    KHID::HidHandle handle;
    QVERIFY(KHID::openReadHandle(path, handle));

    // The 50 ms sleep lets the read start waiting first; returning well inside the 5000 ms timeout
    // shows the push wakes it early.
    std::unique_ptr<QThread> pusher(QThread::create([this, path] {
        QThread::msleep(50);
        m_bus->pushInputReport(path, QByteArray("\x00\x42", 2));
    }));
    pusher->start();
    quint8 buffer[2] = {};
    int read = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(KHID::readReport(handle.get(), buffer, 2, &read, 5000));
    QVERIFY(clock.elapsed() < 4000);
    QCOMPARE(read, 2);
    QCOMPARE(buffer[1], quint8(0x42));
    // The thread is joined before the unique_ptr destroys it, because destroying a running QThread
    // aborts.
    QVERIFY(pusher->wait(5000));
}

void TestKHid::readEndsOnUnplug()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 0);
    KHID::HidHandle handle;
    QVERIFY(KHID::openReadHandle(path, handle));

    std::unique_ptr<QThread> unplugger(QThread::create([this, path] {
        QThread::msleep(50);
        // Unplugging ends a blocked read with failure long before its timeout.
        m_bus->unplug(path);
    }));
    unplugger->start();
    quint8 buffer[2] = {};
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!KHID::readReport(handle.get(), buffer, 2, nullptr, 5000));
    QVERIFY(clock.elapsed() < 4000);
    QVERIFY(unplugger->wait(5000));

    // The old handle stays dead after the device comes back.
    m_bus->plug(path);
    m_bus->pushInputReport(path, QByteArray("\x00\x01", 2));
    QVERIFY(!KHID::readReport(handle.get(), buffer, 2, nullptr, 10));
    // Reopening the path gives a fresh handle, which reads the report queued after the device was
    // plugged back in.
    QVERIFY(KHID::openReadHandle(path, handle));
    QVERIFY(KHID::readReport(handle.get(), buffer, 2, nullptr, 10));
}

void TestKHid::writeOutputReports_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("reportLengths"); // payload bytes per report before padding

    // Zero bytes sends no report and still counts as success.
    QTest::newRow("nothing") << 0 << QList<int>{};
    QTest::newRow("one whole report") << 33 << QList<int>{33};
    QTest::newRow("whole and padded") << 40 << QList<int>{33, 7};
    // 40 bytes in 33-byte reports go out as 33 bytes, then 7 bytes followed by 26 zero bytes of
    // padding.
    QTest::newRow("two whole reports") << 66 << QList<int>{33, 33};
}

void TestKHid::writeOutputReports()
{
    QFETCH(int, total);
    QFETCH(QList<int>, reportLengths);
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 0);
    KHID::HidHandle handle;
    QVERIFY(KHID::openWriteHandle(path, handle));

    QByteArray block(total, '\0');
    // Data bytes count up from 1, so no data byte can pass for a zero of padding.
    for (int i = 0; i < total; ++i)
        block[i] = char(i + 1);
    QVERIFY(KHID::writeOutputReports(handle.get(), asBytes(block), total, 33,
                                     kHidTransferTimeoutMs));

    const QList<QByteArray> written = m_bus->outputReports(path);
    QCOMPARE(written.size(), reportLengths.size());
    int offset = 0;
    for (int i = 0; i < written.size(); ++i) {
        // Every report is a full 33 bytes: its first reportLengths[i] bytes are the next slice of
        // block, and the rest are zero.
        QCOMPARE(written[i].size(), 33);
        QCOMPARE(written[i].left(reportLengths[i]), block.mid(offset, reportLengths[i]));
        QCOMPARE(written[i].mid(reportLengths[i]), QByteArray(33 - reportLengths[i], '\0'));
        offset += reportLengths[i];
    }
}

void TestKHid::writeOutputReportsStopsAtFirstFailure()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 0);
    // 99 bytes in 33-byte pieces make three writes; refusing the second makes writeOutputReports
    // return false at that point.
    m_echo.refusedWrites = {2};
    KHID::HidHandle handle;
    QVERIFY(KHID::openWriteHandle(path, handle));
    const QByteArray block(99, '\x5A');
    QVERIFY(!KHID::writeOutputReports(handle.get(), asBytes(block), 99, 33,
                                      kHidTransferTimeoutMs));
    QCOMPARE(m_bus->outputReports(path).size(), 2); // the third piece is never sent
}

void TestKHid::setFeatureReport()
{
    const QString path = QStringLiteral("/dev/hidraw0");
    addMouse(path, 9);
    KHID::HidHandle handle;
    QVERIFY(KHID::openWriteHandle(path, handle));
    const quint8 report[] = {0x07, 0xA1, 0x02};
    // The feature report goes to the bus byte for byte, with its leading report id included.
    QVERIFY(KHID::setFeatureReport(handle.get(), report, 3, kHidTransferTimeoutMs));
    QCOMPARE(m_bus->reports(path, HidOp::SetFeature), QList<QByteArray>{bytesOf(report, 3)});

    m_bus->injectFailure(path, HidOp::SetFeature);
    // Once a failure is injected for SetFeature the call returns false, and a null handle fails as
    // well.
    QVERIFY(!KHID::setFeatureReport(handle.get(), report, 3, kHidTransferTimeoutMs));
    QVERIFY(!KHID::setFeatureReport(nullptr, report, 3, kHidTransferTimeoutMs));
}

TESSEL_TEST_MAIN(TestKHid)
#include "tst_khid.moc"
