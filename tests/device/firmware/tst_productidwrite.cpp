// The product id write after the burner, on the in-memory HID bus: which
// interface gets it, the two reports, and the failures.

#include "device/firmware/productidwrite.h"

#include "fakehidbus.h"
#include "testmain.h"

namespace {

constexpr quint16 kVendor = 0x1A2B;
constexpr quint16 kBurned = 0x4219;

// An interface that takes feature reports (the bus records them).
class FeatureTaker : public HidDeviceResponder
{
public:
    bool outputReport(const QByteArray &, const HidInputQueue &) override { return true; }
    bool setFeatureReport(const QByteArray &) override { return true; }
};

HidDeviceInfo interfaceOf(const QString &path, quint16 vendor, quint16 product, quint16 usagePage,
                          quint16 usage, quint16 featureLength = 9)
{
    HidCollectionInfo collection;
    collection.usagePage = usagePage;
    collection.usage = usage;
    collection.outputReportLength = 33;
    collection.featureReportLength = featureLength;
    return FakeHidBus::makeDeviceInfo(path, vendor, product, {collection});
}

QByteArray bytes(std::initializer_list<int> head, int length)
{
    QByteArray out(length, '\0');
    int i = 0;
    for (int b : head)
        out[i++] = char(b);
    return out;
}

} // namespace

class TestProductIdWrite : public QObject
{
    Q_OBJECT

private slots:
    void productIdOfTheChosenModel_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("productId");
        QTest::newRow("K516C") << 2 << 0x4117;
        QTest::newRow("K81S") << 3 << 0x4219;
        QTest::newRow("K58S") << 4 << 0x421A;
        QTest::newRow("K47S") << 5 << 0x421B;
        QTest::newRow("K372") << 6 << 0x421C;
        QTest::newRow("KR64") << 7 << 0x4167;
        QTest::newRow("K420") << 8 << 0x4169;
        QTest::newRow("KR740") << 11 << 0x4117;
        QTest::newRow("no model") << 0 << 0x4117;
    }
    void productIdOfTheChosenModel()
    {
        QFETCH(int, mouseType);
        QFETCH(int, productId);
        QCOMPARE(int(ProductIdWrite::productIdForModel(mouseType)), productId);
        QCOMPARE(int(ProductIdWrite::burnedProductId()), kBurned);
    }

    // Of the present interfaces only those of the burned mouse with the
    // vendor usage qualify, and the last of them is written to: a feature
    // report of its length, then the 33-byte output report.
    void lastMatchingInterfaceGetsTheId()
    {
        FakeHidBus bus;
        FeatureTaker first, other, last;
        bus.addDevice(interfaceOf("first", kVendor, kBurned, 0xFF01, 1), &first);
        bus.addDevice(interfaceOf("keyboard part", kVendor, kBurned, 0x0001, 6), &other);
        bus.addDevice(interfaceOf("other vendor", 0x0603, kBurned, 0xFF01, 1), &other);
        bus.addDevice(interfaceOf("other product", kVendor, 0x4167, 0xFF01, 1), &other);
        bus.addDevice(interfaceOf("last", kVendor, kBurned, 0xFF01, 1, 17), &last);

        QCOMPARE(ProductIdWrite::writeProductId(kVendor, 0x4167), ProductIdWrite::Result::Written);

        const QList<HidTransfer> transfers = bus.transfers("last");
        QCOMPARE(transfers.size(), 2);
        QCOMPARE(transfers.at(0).op, HidOp::SetFeature);
        QCOMPARE(transfers.at(0).report, bytes({0, 0x14, 0x01}, 17));
        QCOMPARE(transfers.at(1).op, HidOp::Write);
        QCOMPARE(transfers.at(1).report, bytes({0, 0x67, 0x41}, 33));
        for (const char *path : {"first", "keyboard part", "other vendor", "other product"})
            QVERIFY2(bus.transfers(path).isEmpty(), path);
        QCOMPARE(bus.liveConnectionCount("last"), 0);
    }

    // Failures: nothing to write to, an interface that cannot be opened, a
    // refused feature report (the output report still goes out).
    void failures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("operations");
        QTest::newRow("no interface") << "absent" << int(ProductIdWrite::Result::NoInterface)
                                      << QList<int>{};
        QTest::newRow("open refused") << "open" << int(ProductIdWrite::Result::OpenFailed)
                                      << QList<int>{};
        QTest::newRow("feature refused") << "feature" << int(ProductIdWrite::Result::ReportsFailed)
                                         << QList<int>{int(HidOp::Write)};
        QTest::newRow("output refused") << "output" << int(ProductIdWrite::Result::ReportsFailed)
                                        << QList<int>{int(HidOp::SetFeature)};
    }
    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(int, result);
        QFETCH(QList<int>, operations);
        FakeHidBus bus;
        FeatureTaker mouse;
        bus.addDevice(interfaceOf("mouse", kVendor, kBurned, 0xFF01, 1), &mouse, failure != "absent");
        if (failure == "open")
            bus.injectFailure("mouse", HidOp::Open, -1);
        if (failure == "feature")
            bus.injectFailure("mouse", HidOp::SetFeature);
        if (failure == "output")
            bus.injectFailure("mouse", HidOp::Write);

        QCOMPARE(int(ProductIdWrite::writeProductId(kVendor, 0x421B)), result);

        // What reached the mouse (a refused report does not).
        QList<int> seen;
        for (const HidTransfer &transfer : bus.transfers("mouse"))
            seen << int(transfer.op);
        QCOMPARE(seen, operations);
    }
};

TESSEL_TEST_MAIN(TestProductIdWrite)
#include "tst_productidwrite.moc"
