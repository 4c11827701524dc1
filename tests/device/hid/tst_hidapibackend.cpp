/*
 * Tests the hidapi-based HID backend and the HidRaw helpers around it: the process-wide backend
 * instance and how it is replaced, refusal of paths that are no hidraw node, the real enumeration
 * on this machine, the mapping from hidraw node paths to sysfs report descriptors and USB device
 * folders, the framing of input reports, wide-text conversion, and grouping hidapi's
 * per-collection entries into one record per interface. Helpers that read sysfs take a root
 * folder, so most tests build a small tree in a temporary folder instead of reading /sys. The
 * real-enumeration test has two rows, and the one that does not fit this machine's /dev is
 * skipped. The thread test is meant to run first, because it needs to make the first call to
 * instance().
 */
#include "device/hid/hidapibackend.h"
#include "device/hid/reportdescriptor.h"

#include "testmain.h"
#include "vocabulary/mousetype.h"
#include "testvalues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <thread>
#include <vector>

namespace {

// Each int is truncated to a char, so descriptor bytes above 0x7F can be written as plain numbers,
// for example 0xFF and 0xBA.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int v : values)
        result.append(char(v));
    return result;
}

// Unnumbered 64-byte reports in and out (a boot loader).
const QByteArray kUnnumbered = bytes({0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08,
                                      0x95, 0x40, 0x81, 0x02, 0x91, 0x02, 0xC0});
// Report id 0xBA, 32 bytes in and out, plus a mouse collection.
const QByteArray kNumberedTwoCollections =
    bytes({0x06, 0x00, 0xFF, 0x09, 0x0E, 0xA1, 0x01, 0x85, 0xBA, 0x75, 0x08, 0x95, 0x1F,
           0x81, 0x02, 0x91, 0x02, 0xC0,
           0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x95, 0x04, 0x81, 0x06, 0xC0});

// It lists nothing and opens nothing. It is used only as a second backend whose address
// setInstance can install and instance() can then return.
class NullBackend : public HidBackend
{
public:
    QList<HidDeviceInfo> enumerate() override { return {}; }
    std::unique_ptr<HidConnection> open(const QString &) override { return nullptr; }
};

// The pattern is anchored at both ends and allows only digits after the prefix. So "/dev/hidraw",
// "/dev/hidraw1x" and "/dev/hidraw-does-not-exist" do not match.
const QRegularExpression kHidrawNode(QStringLiteral("^/dev/hidraw[0-9]+$"));

// The hidraw nodes in /dev on this machine.
QStringList hidrawNodesInDev()
{
    QStringList nodes;
    // QDir::System is needed because device nodes are not regular files. The "hidraw*" glob still
    // admits names like "hidrawfoo", so each name is also checked against kHidrawNode.
    const QStringList entries = QDir(QStringLiteral("/dev"))
                                    .entryList({QStringLiteral("hidraw*")}, QDir::System | QDir::Files);
    for (const QString &name : entries) {
        // The check is made on the full path, so this function and realEnumeration use the same
        // anchored pattern.
        if (kHidrawNode.match(QStringLiteral("/dev/") + name).hasMatch())
            nodes << name;
    }
    return nodes;
}

// Collects the warnings and errors logged while it lives; other messages go
// on to the handler that was installed before.
class WarningCapture
{
public:
    // The messages and the previous handler are static because a Qt message handler is a plain
    // function pointer with no object behind it. Clearing on construction drops whatever an
    // earlier capture kept.
    WarningCapture()
    {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&collect);
    }
    // Putting the saved handler back ends the capture. Messages kept so far stay readable through
    // messages() until the next capture clears them.
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Warnings and critical messages are kept and not passed on. Every other type goes to the
        // previous handler, and only when qInstallMessageHandler returned one.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            s_messages << text;
        else if (s_previous)
            s_previous(type, context, text);
    }

    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestHidApiBackend : public QObject
{
    Q_OBJECT

private slots:
    // First in this executable: the first use of instance() happens here,
    // from several threads at once.
    void instanceIsCreatedOnceAcrossThreads()
    {
        // Each of the eight threads writes only its own slot, and every thread is joined before
        // the slots are read. If all eight pointers are equal, creation happened once despite the
        // concurrent first calls; the dynamic_cast checks that the default backend is an
        // HidApiBackend.
        std::vector<HidBackend *> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] { seen[i] = &HidBackend::instance(); });
        for (std::thread &t : threads)
            t.join();
        QVERIFY(dynamic_cast<HidApiBackend *>(seen.front()));
        for (HidBackend *backend : seen)
            QCOMPARE(backend, seen.front());
    }

    void setInstanceInstallsAndRestores()
    {
        // This is read before the fake is installed, so it names the default instance that
        // setInstance(nullptr) must bring back.
        HidBackend *const production = &HidBackend::instance();
        NullBackend fake;
        HidBackend::setInstance(&fake);
        // The cast gives both QCOMPARE arguments the same pointer type, HidBackend *.
        QCOMPARE(&HidBackend::instance(), static_cast<HidBackend *>(&fake));
        HidBackend::setInstance(nullptr);
        QCOMPARE(&HidBackend::instance(), production);
    }

    void openRefusesWhatIsNoHidrawNode()
    {
        // Each path is refused for a different reason: empty, a name outside the node pattern, a
        // well-formed node name, a regular file, and a character device that is no hidraw node.
        // The temporary file is opened so that it exists on disk.
        HidApiBackend backend;
        QTemporaryFile plainFile;
        QVERIFY(plainFile.open());
        QVERIFY(!backend.open(QString()));
        QVERIFY(!backend.open(QStringLiteral("/dev/hidraw-does-not-exist")));
        QVERIFY(!backend.open(QStringLiteral("/dev/hidraw987654")));
        // hidapi itself would crash on these.
        QVERIFY(!backend.open(plainFile.fileName()));
        QVERIFY(!backend.open(QStringLiteral("/dev/null")));
    }

    // The real enumeration on this machine. Without any hidraw node it lists
    // nothing and logs no warning; with nodes every interface it lists is a
    // hidraw node with at least one collection.
    void realEnumeration_data()
    {
        QTest::addColumn<bool>("withNodes");
        QTest::newRow("no hidraw node") << false;
        QTest::newRow("hidraw nodes present") << true;
    }

    void realEnumeration()
    {
        QFETCH(bool, withNodes);
        // Only one row can run on a given machine: the row is skipped when its premise about /dev
        // does not hold.
        const QStringList nodes = hidrawNodesInDev();
        if (withNodes && nodes.isEmpty())
            QSKIP("this machine has no /dev/hidraw* node: the listing of present "
                  "interfaces cannot be checked here");
        if (!withNodes && !nodes.isEmpty())
            QSKIP(qPrintable(QStringLiteral("this machine has hidraw nodes (%1): the empty "
                                            "listing cannot be checked here")
                                 .arg(nodes.join(QLatin1Char(' ')))));

        // The capture covers the backend's construction, both enumerations and its destruction.
        WarningCapture warnings;
        QList<QList<HidDeviceInfo>> listings;
        {
            // The backend lives in a nested scope, so it is destroyed before the messages are
            // checked, and anything its teardown logs is counted too.
            HidApiBackend backend;
            // Twice: a second enumeration must not depend on the first.
            listings << backend.enumerate() << backend.enumerate();
        }
        QCOMPARE(warnings.messages(), QStringList());

        for (const QList<HidDeviceInfo> &devices : listings) {
            if (!withNodes) {
                QCOMPARE(devices.size(), 0);
                continue;
            }
            // A path seen twice in one listing would mean that one interface was split over two
            // records.
            QSet<QString> paths;
            for (const HidDeviceInfo &device : devices) {
                QVERIFY2(kHidrawNode.match(device.path).hasMatch(), qPrintable(device.path));
                QVERIFY2(!device.collections.isEmpty(), qPrintable(device.path));
                QVERIFY2(!paths.contains(device.path), qPrintable(device.path));
                paths.insert(device.path);
            }
        }
    }

    void reportDescriptorPath_data()
    {
        // Only "/dev/hidraw" followed by digits maps to a descriptor path, for example
        // "/dev/hidraw12" gives "/sys/class/hidraw/hidraw12/device/report_descriptor". Any suffix,
        // ".." part, relative form or other node gives a null string.
        QTest::addColumn<QString>("devicePath");
        QTest::addColumn<QString>("expected");
        const QString none;
        QTest::newRow("hidraw node") << "/dev/hidraw3"
                                     << "/sys/class/hidraw/hidraw3/device/report_descriptor";
        QTest::newRow("two digits") << "/dev/hidraw12"
                                    << "/sys/class/hidraw/hidraw12/device/report_descriptor";
        QTest::newRow("no number") << "/dev/hidraw" << none;
        QTest::newRow("trailing text") << "/dev/hidraw1x" << none;
        QTest::newRow("climbing out") << "/dev/hidraw3/../../etc/passwd" << none;
        QTest::newRow("relative") << "dev/hidraw3" << none;
        QTest::newRow("other node") << "/dev/usb/hiddev0" << none;
        QTest::newRow("empty") << "" << none;
    }

    void reportDescriptorPath()
    {
        QFETCH(QString, devicePath);
        QFETCH(QString, expected);
        QCOMPARE(HidRaw::reportDescriptorPath(devicePath), expected);
    }

    void readReportDescriptorFromSysfs()
    {
        // The temporary folder takes the place of /sys: the root passed to readReportDescriptor
        // replaces it. So hidraw5's file is found under root/class/hidraw/hidraw5/device.
        QTemporaryDir sysfs;
        const QString folder = sysfs.path() + QStringLiteral("/class/hidraw/hidraw5/device");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/report_descriptor"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kUnnumbered), qint64(kUnnumbered.size()));
        file.close();

        QCOMPARE(HidRaw::readReportDescriptor(QStringLiteral("/dev/hidraw5"), sysfs.path()),
                 kUnnumbered);
        // hidraw6 has no file in the tree, and "/dev/other5" is no hidraw node. Both give an empty
        // array, not an error.
        QVERIFY(HidRaw::readReportDescriptor(QStringLiteral("/dev/hidraw6"), sysfs.path()).isEmpty());
        QVERIFY(HidRaw::readReportDescriptor(QStringLiteral("/dev/other5"), sysfs.path()).isEmpty());
    }

    // A sysfs tree like Linux's: two hidraw nodes of two interfaces of one USB
    // device (the folder with busnum and devnum), a third of another device,
    // and one without a USB device above it.
    void usbDeviceOfNodes()
    {
        QTemporaryDir sysfs;
        const QString devices = sysfs.path() + QStringLiteral("/devices/pci0000:00/usb1");
        // A folder holding both busnum and devnum stands for a USB device. The results of open and
        // write are not checked here.
        const auto makeUsbDevice = [&](const QString &name) {
            const QString folder = devices + '/' + name;
            QDir().mkpath(folder);
            for (const char *file : {"busnum", "devnum"}) {
                QFile f(folder + '/' + QLatin1String(file));
                f.open(QIODevice::WriteOnly);
                f.write("1\n");
            }
            return folder;
        };
        const QString mouse = makeUsbDevice(QStringLiteral("1-2"));
        const QString other = makeUsbDevice(QStringLiteral("1-3"));
        // As in /sys/class/hidraw, each node's device entry is a symbolic link to the HID device
        // folder below an interface folder. usbDeviceOf has to follow that link to reach the USB
        // device above it.
        const auto makeNode = [&](const QString &node, const QString &hidDevice) {
            QVERIFY(QDir().mkpath(hidDevice));
            const QString classFolder = sysfs.path() + QStringLiteral("/class/hidraw/") + node;
            QVERIFY(QDir().mkpath(classFolder));
            QVERIFY(QFile::link(hidDevice, classFolder + QStringLiteral("/device")));
        };
        makeNode(QStringLiteral("hidraw1"), mouse + QStringLiteral("/1-2:1.0/0003:1A2B:4122.0001"));
        makeNode(QStringLiteral("hidraw2"), mouse + QStringLiteral("/1-2:1.1/0003:1A2B:4122.0002"));
        makeNode(QStringLiteral("hidraw3"), other + QStringLiteral("/1-3:1.0/0003:1A2B:4122.0003"));
        makeNode(QStringLiteral("hidraw4"),
                 sysfs.path() + QStringLiteral("/devices/virtual/misc/uhid/0003:1A2B:4122.0004"));

        const QString root = sysfs.path();
        // The expected folders are compared in canonical form, with symbolic links in the
        // temporary path resolved.
        const QString canonicalMouse = QFileInfo(mouse).canonicalFilePath();
        QCOMPARE(HidRaw::usbDeviceOf(QStringLiteral("/dev/hidraw1"), root), canonicalMouse);
        QCOMPARE(HidRaw::usbDeviceOf(QStringLiteral("/dev/hidraw2"), root), canonicalMouse);
        QCOMPARE(HidRaw::usbDeviceOf(QStringLiteral("/dev/hidraw3"), root),
                 QFileInfo(other).canonicalFilePath());
        // hidraw4 sits under devices/virtual, with no busnum and devnum folder above it. hidraw9
        // has no class entry at all, so both give an empty result.
        QVERIFY(HidRaw::usbDeviceOf(QStringLiteral("/dev/hidraw4"), root).isEmpty());
        QVERIFY(HidRaw::usbDeviceOf(QStringLiteral("/dev/hidraw9"), root).isEmpty());
        QVERIFY(HidRaw::usbDeviceOf(QStringLiteral("/dev/other1"), root).isEmpty());
    }

    void readsCarryReportId_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<bool>("carriesId");
        // An empty descriptor parses to nothing known, and it is treated as numbered, so reads are
        // passed on as they come.
        QTest::newRow("unnumbered") << kUnnumbered << false;
        QTest::newRow("numbered, two collections") << kNumberedTwoCollections << true;
        QTest::newRow("descriptor unknown: passed as it comes") << QByteArray() << true;
    }

    void readsCarryReportId()
    {
        QFETCH(QByteArray, descriptor);
        QFETCH(bool, carriesId);
        QCOMPARE(HidRaw::readsCarryReportId(parseReportDescriptor(descriptor)), carriesId);
    }

    void frameInputReport_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("carriesId");
        QTest::addColumn<QByteArray>("expected");

        // The answer holds 64 bytes, 0x80 to 0xBF. Without report ids, frameInputReport puts a
        // zero byte in front, giving 65 bytes: 0x00, 0x80, and so on. A numbered answer starting
        // with 0xBA comes back unchanged.
        QByteArray bootAnswer(64, '\0');
        for (int i = 0; i < bootAnswer.size(); ++i)
            bootAnswer[i] = char(0x80 + i);
        QTest::newRow("unnumbered 64 bytes read as 65")
            << bootAnswer << false << QByteArray(1, '\0') + bootAnswer;

        QByteArray answer(32, '\x11');
        answer[0] = char(0xBA);
        QTest::newRow("numbered kept as read") << answer << true << answer;
    }

    void frameInputReport()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, carriesId);
        QFETCH(QByteArray, expected);
        QCOMPARE(HidRaw::frameInputReport(received, carriesId), expected);
    }

    void textFromWide()
    {
        // The text mixes ASCII, CJK and a character outside the Basic Multilingual Plane, which
        // tests conversion beyond single UTF-16 units. A null pointer gives an empty string.
        QCOMPARE(HidRaw::textFromWide(L"Gaming Mouse 游戏鼠标 🖱"),
                 QStringLiteral("Gaming Mouse 游戏鼠标 🖱"));
        QVERIFY(HidRaw::textFromWide(nullptr).isEmpty());
    }

    // hidapi lists one entry per top-level collection; the backend gives one
    // record per interface, described by its report descriptor.
    void groupInterfacesByPath()
    {
        // Every entry shares the same identity fields, so the records can only differ by path and
        // usage pair.
        auto entry = [](const char *path, quint16 page, quint16 usage) {
            HidApiEntry e;
            e.path = QString::fromLatin1(path);
            e.vendorId = 0x1234;
            e.productId = cableProductIdOf(KR740);
            e.releaseNumber = 0x0105;
            e.productString = QStringLiteral("Mouse");
            e.usagePage = page;
            e.usage = usage;
            return e;
        };
        // hidraw2 appears twice, with another path between its two entries. The entry with an
        // empty path has no interface to group under.
        const QList<HidApiEntry> entries{
            entry("/dev/hidraw2", 0xFF00, 0x0E),
            entry("/dev/hidraw7", 0x0001, 0x06),
            entry("", 0x0001, 0x02),
            entry("/dev/hidraw2", 0x0001, 0x02),
        };
        QStringList reads;
        const QList<HidDeviceInfo> devices =
            HidRaw::groupInterfaces(entries, [&reads](const QString &path) {
                reads.append(path);
                return path == QLatin1String("/dev/hidraw2") ? kNumberedTwoCollections
                                                             : QByteArray();
            });

        QCOMPARE(reads, (QStringList{"/dev/hidraw2", "/dev/hidraw7"}));
        QCOMPARE(devices.size(), 2);

        // The identity fields come from the entries, and the collections from the descriptor. That
        // gives two collections, where the two hidraw2 entries gave two usage pairs, and the
        // vendor collection gets 32-byte lengths that no entry carried.
        const HidDeviceInfo &described = devices[0];
        QCOMPARE(described.path, QStringLiteral("/dev/hidraw2"));
        QCOMPARE(described.vendorId, quint16(0x1234));
        QCOMPARE(described.productId, cableProductIdOf(KR740));
        QCOMPARE(described.releaseNumber, quint16(0x0105));
        QCOMPARE(described.productString, QStringLiteral("Mouse"));
        QCOMPARE(described.collections.size(), 2);
        QCOMPARE(described.collections[0].usagePage, quint16(0xFF00));
        QCOMPARE(described.collections[0].usage, quint16(0x0E));
        QCOMPARE(described.collections[0].inputReportLength, quint16(32));
        QCOMPARE(described.collections[0].outputReportLength, quint16(32));
        QCOMPARE(described.collections[1].usagePage, quint16(0x0001));

        // Descriptor unreadable: the entry's usage pair, no lengths.
        const HidDeviceInfo &bare = devices[1];
        QCOMPARE(bare.path, QStringLiteral("/dev/hidraw7"));
        QCOMPARE(bare.collections.size(), 1);
        QCOMPARE(bare.collections[0].usagePage, quint16(0x0001));
        QCOMPARE(bare.collections[0].usage, quint16(0x06));
        QCOMPARE(bare.collections[0].inputReportLength, quint16(0));
    }
};

TESSEL_TEST_MAIN(TestHidApiBackend)
#include "tst_hidapibackend.moc"
