#include "device/hid/reportdescriptor.h"

#include "testmain.h"

#include <initializer_list>
#include <vector>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int v : values)
        result.append(char(v));
    return result;
}

// Vendor interface of a mouse: report id 4, 64 data bytes in and out.
const QByteArray kNumberedVendor = bytes({
    0x06, 0x00, 0xFF, // usage page 0xFF00
    0x09, 0x0E,       // usage 0x0E
    0xA1, 0x01,       // collection (application)
    0x85, 0x04,       //   report id 4
    0x75, 0x08,       //   report size 8
    0x95, 0x40,       //   report count 64
    0x09, 0x01, 0x81, 0x02, // input
    0x09, 0x01, 0x91, 0x02, // output
    0xC0,             // end collection
});

// Boot loader: unnumbered 64-byte reports in and out.
const QByteArray kUnnumberedBootLoader = bytes({
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
    0x75, 0x08, 0x95, 0x40,
    0x09, 0x01, 0x81, 0x02,
    0x09, 0x01, 0x91, 0x02,
    0xC0,
});

// Two top-level collections with feature reports of 6 and 1032 bytes.
const QByteArray kTwoFeatureCollections = bytes({
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
    0x85, 0x05, 0x75, 0x08, 0x95, 0x06, 0x09, 0x01, 0xB1, 0x02,
    0xC0,
    0x06, 0x01, 0xFF, 0x09, 0x02, 0xA1, 0x01,
    0x85, 0x06, 0x75, 0x08, 0x96, 0x08, 0x04, 0x09, 0x02, 0xB1, 0x02,
    0xC0,
});

// A standard three-button wheel mouse: 3 button bits, 5 padding bits and
// three signed bytes in a physical collection inside the application one.
const QByteArray kStandardMouse = bytes({
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,
    0x09, 0x01, 0xA1, 0x00,
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,
    0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x05, 0x81, 0x03,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F,
    0x75, 0x08, 0x95, 0x03, 0x81, 0x06,
    0xC0, 0xC0,
});

// One line per collection, so that a mismatch shows every field.
QString describe(const HidCollectionInfo &c)
{
    QStringList ids;
    for (const quint8 id : c.featureReportIds)
        ids.append(QString::number(id));
    return QStringLiteral("%1:%2 in=%3 out=%4 feature=%5 ids=[%6] numbered=%7")
        .arg(c.usagePage, 4, 16, QLatin1Char('0'))
        .arg(c.usage, 4, 16, QLatin1Char('0'))
        .arg(c.inputReportLength)
        .arg(c.outputReportLength)
        .arg(c.featureReportLength)
        .arg(ids.join(QLatin1Char(',')))
        .arg(c.numberedReports ? 1 : 0);
}

QStringList describe(const QList<HidCollectionInfo> &collections)
{
    QStringList lines;
    for (const HidCollectionInfo &c : collections)
        lines.append(describe(c));
    return lines;
}

} // namespace

class TestReportDescriptor : public QObject
{
    Q_OBJECT

private slots:
    void collections_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("numbered 64-byte vendor report")
            << kNumberedVendor
            << QStringList{"ff00:000e in=65 out=65 feature=0 ids=[] numbered=1"};
        QTest::newRow("unnumbered 64-byte boot loader")
            << kUnnumberedBootLoader
            << QStringList{"ff00:0001 in=65 out=65 feature=0 ids=[] numbered=0"};
        QTest::newRow("two collections, 6 and 1032 feature bytes")
            << kTwoFeatureCollections
            << QStringList{"ff00:0001 in=0 out=0 feature=7 ids=[5] numbered=1",
                           "ff01:0002 in=0 out=0 feature=1033 ids=[6] numbered=1"};
        QTest::newRow("standard mouse")
            << kStandardMouse
            << QStringList{"0001:0002 in=5 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("empty descriptor") << QByteArray() << QStringList();

        // The longest report of a kind counts; feature ids in first-seen order.
        QTest::newRow("longest of several ids")
            << bytes({0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08,
                      0x85, 0x01, 0x95, 0x08, 0x81, 0x02,
                      0x85, 0x02, 0x95, 0x10, 0x81, 0x02,
                      0x85, 0x03, 0x95, 0x02, 0xB1, 0x02,
                      0x85, 0x01, 0x95, 0x04, 0xB1, 0x02,
                      0x85, 0x03, 0x95, 0x02, 0xB1, 0x02, // same id again: adds bits
                      0xC0})
            << QStringList{"ff00:0001 in=17 out=0 feature=5 ids=[3,1] numbered=1"};
        QTest::newRow("bits rounded up to bytes")
            << bytes({0x05, 0x01, 0x09, 0x05, 0xA1, 0x01,
                      0x75, 0x01, 0x95, 0x0C, 0x81, 0x02, 0xC0})
            << QStringList{"0001:0005 in=3 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("pop restores report id, size and count")
            << bytes({0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                      0x85, 0x01, 0x75, 0x08, 0x95, 0x0A,
                      0xA4,                   // push
                      0x85, 0x02, 0x95, 0x02, 0x81, 0x02,
                      0xB4,                   // pop
                      0x81, 0x02,             // id 1, 10 bytes
                      0x81, 0x02,             // id 1, 10 more bytes
                      0xB4,                   // pop on an empty stack: ignored
                      0xC0})
            << QStringList{"ff00:0001 in=21 out=0 feature=0 ids=[] numbered=1"};
        QTest::newRow("extended usage carries its own page")
            << bytes({0x05, 0x01, 0x0B, 0x0E, 0x00, 0x00, 0xFF, 0xA1, 0x01,
                      0x75, 0x08, 0x95, 0x01, 0x09, 0x01, 0x81, 0x02, 0xC0})
            << QStringList{"ff00:000e in=2 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("usage minimum names the collection")
            << bytes({0x05, 0x0C, 0x19, 0x01, 0x2A, 0x3C, 0x02, 0xA1, 0x01,
                      0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0})
            << QStringList{"000c:0001 in=3 out=0 feature=0 ids=[] numbered=0"};
        // Local items end with each main item: the second collection has
        // no usage of its own.
        QTest::newRow("usages do not outlive their main item")
            << bytes({0x06, 0x00, 0xFF, 0x09, 0x07, 0xA1, 0x01, 0xC0,
                      0xA1, 0x01, 0xC0})
            << QStringList{"ff00:0007 in=0 out=0 feature=0 ids=[] numbered=0",
                           "ff00:0000 in=0 out=0 feature=0 ids=[] numbered=0"};
        // A long item is skipped whole, even when its data looks like items.
        QTest::newRow("long item skipped")
            << bytes({0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                      0xFE, 0x03, 0xF0, 0xC0, 0xA1, 0x01,
                      0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0xC0})
            << QStringList{"ff00:0001 in=65 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("fields outside a collection and stray end ignored")
            << bytes({0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0xC0,
                      0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x81, 0x02, 0xC0, 0xC0})
            << QStringList{"0001:0002 in=5 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("huge sizes are clamped")
            << bytes({0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                      0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF,
                      0xB1, 0x02, 0xB1, 0x02, 0xC0})
            << QStringList{"ff00:0001 in=0 out=0 feature=65535 ids=[0] numbered=0"};
    }

    void collections()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(parseReportDescriptor(descriptor)), expected);
    }

    void truncated_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QStringList>("expected");

        // The end collection is missing: the open collection still counts.
        QTest::newRow("end collection missing")
            << kNumberedVendor.left(kNumberedVendor.size() - 1)
            << QStringList{"ff00:000e in=65 out=65 feature=0 ids=[] numbered=1"};
        // Cut inside the two data bytes of a report count: that item and
        // everything after it are ignored.
        QTest::newRow("cut inside item data")
            << kTwoFeatureCollections.left(kTwoFeatureCollections.indexOf(char(0x96)) + 2)
            << QStringList{"ff00:0001 in=0 out=0 feature=7 ids=[5] numbered=1",
                           "ff01:0002 in=0 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("long item cut short")
            << kStandardMouse.left(6) + bytes({0xFE, 0x08, 0x01, 0x81})
            << QStringList{"0001:0002 in=0 out=0 feature=0 ids=[] numbered=0"};
        QTest::newRow("long item header cut short")
            << kStandardMouse.left(6) + bytes({0xFE, 0x00})
            << QStringList{"0001:0002 in=0 out=0 feature=0 ids=[] numbered=0"};
    }

    void truncated()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(parseReportDescriptor(descriptor)), expected);
    }

    // Every cut of every descriptor parses from a buffer of exactly that
    // size, and gives the full result's closed collections unchanged and
    // no report longer than the full one.
    void everyPrefixIsSafe_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::newRow("vendor") << kNumberedVendor;
        QTest::newRow("boot loader") << kUnnumberedBootLoader;
        QTest::newRow("two collections") << kTwoFeatureCollections;
        QTest::newRow("mouse") << kStandardMouse;
    }

    void everyPrefixIsSafe()
    {
        QFETCH(QByteArray, descriptor);
        const QList<HidCollectionInfo> full = parseReportDescriptor(descriptor);
        for (int n = 0; n < descriptor.size(); ++n) {
            const std::vector<char> exact(descriptor.constBegin(), descriptor.constBegin() + n);
            const QList<HidCollectionInfo> part =
                parseReportDescriptor(QByteArray::fromRawData(exact.data(), n));
            QVERIFY2(part.size() <= full.size(), qPrintable(QString::number(n)));
            for (int i = 0; i < part.size(); ++i) {
                QCOMPARE(part[i].usagePage, full[i].usagePage);
                QCOMPARE(part[i].usage, full[i].usage);
                QVERIFY(part[i].inputReportLength <= full[i].inputReportLength);
                QVERIFY(part[i].outputReportLength <= full[i].outputReportLength);
                QVERIFY(part[i].featureReportLength <= full[i].featureReportLength);
                if (i + 1 < part.size())
                    QCOMPARE(describe(part[i]), describe(full[i]));
            }
        }
    }
};

TESSEL_TEST_MAIN(TestReportDescriptor)
#include "tst_reportdescriptor.moc"
