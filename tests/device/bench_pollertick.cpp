// Times one tick of the presence poller (CheckDevice::pollOnce) on the
// in-memory HID bus with 30 interfaces: the maker's mice (several interfaces
// each), foreign devices and one boot loader. A tick enumerates the bus, so
// the bus's own enumeration is timed alone as well, and the poller's logic
// once more over a backend that hands out a ready list, so that the
// poller's share is visible apart from the bus's. Prints the means per tick
// and the aim.

#include "device/checkdevice.h"
#include "testvalues.h"
#include "vocabulary/modeltable.h"
#include "device/hid/hidbackend.h"
#include "fakehidbus.h"
#include "benchmain.h"

#include "vocabulary/mousetype.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr quint16 kMaker = kTestVendorId;
constexpr quint16 kBootLoader = quint16(kBootLoaderProductId);
const QList<quint16> kPriorityList = defaultPollerProductIds()
                                     + QList<quint16>{cableProductIdOf(KR740),
                                                      receiverProductIdOf(KR740),
                                                      cableProductIdOf(KR160)};
constexpr int kInterfaceCount = 30;
constexpr int kWarmUpTicks = 500;
constexpr int kTicks = 20000;
constexpr double kAimMs = 1.0;

HidCollectionInfo collection(quint16 usagePage, quint16 usage, quint16 input, quint16 output,
                             quint16 feature = 0)
{
    HidCollectionInfo c;
    c.usagePage = usagePage;
    c.usage = usage;
    c.inputReportLength = input;
    c.outputReportLength = output;
    c.featureReportLength = feature;
    c.numberedReports = true;
    return c;
}

// The interfaces of a desk with three of the maker's mice (one through its
// receiver), a boot loader, and everyday foreign devices.
QList<HidDeviceInfo> deskInterfaces()
{
    QList<HidDeviceInfo> devices;
    auto add = [&devices](quint16 vendor, quint16 product, const QString &name,
                          const QList<HidCollectionInfo> &collections) {
        HidDeviceInfo info = FakeHidBus::makeDeviceInfo(
            QStringLiteral("/dev/hidraw%1").arg(devices.size()), vendor, product, collections);
        info.productString = name;
        info.releaseNumber = 0x0210;
        devices << info;
    };
    const HidCollectionInfo mouse = collection(0x0001, 0x02, 8, 0);
    const HidCollectionInfo keyboard = collection(0x0001, 0x06, 9, 2);
    const HidCollectionInfo consumer = collection(0x000C, 0x01, 3, 0);
    const HidCollectionInfo vendor = collection(0xFF00, 0x00, 65, 65);
    const HidCollectionInfo vendorFeature = collection(0xFF00, 0x0E, 32, 32, 9);

    // The maker's mice: KR64 and K420 by cable, KR740 by cable and receiver,
    // KR160 by cable; three or four interfaces each.
    for (quint16 product : {cableProductIdOf(KR64), cableProductIdOf(K420)})
        for (const HidCollectionInfo &c : {mouse, keyboard, consumer, vendor})
            add(kMaker, product, QStringLiteral("Gaming Mouse"), {c});
    for (quint16 product : {cableProductIdOf(KR740), receiverProductIdOf(KR740),
                            cableProductIdOf(KR160)})
        for (const HidCollectionInfo &c : {mouse, keyboard, vendorFeature})
            add(kMaker, product, QStringLiteral("Gaming Mouse"), {c});
    // One boot loader of the maker, naming its model.
    add(kMaker, kBootLoader, QStringLiteral("KR740 Boot"), {collection(0xFF00, 0x01, 65, 65)});
    // Foreign devices: keyboards, a headset, a pen tablet, other brands'
    // mice, a boot loader's ids under another vendor.
    add(0x046D, 0xC31C, QStringLiteral("Keyboard"), {keyboard, consumer});
    add(0x046D, 0xC31C, QStringLiteral("Keyboard"), {collection(0xFF00, 0x01, 20, 20)});
    add(0x05AC, 0x024F, QStringLiteral("Keyboard"), {keyboard});
    add(0x0B05, 0x1866, QStringLiteral("Headset"), {consumer});
    add(0x0B05, 0x1866, QStringLiteral("Headset"), {collection(0xFF31, 0x76, 64, 64)});
    add(0x056A, 0x0357, QStringLiteral("Pen Tablet"), {collection(0x000D, 0x02, 10, 0)});
    add(0x1532, 0x0084, QStringLiteral("Mouse"), {mouse});
    add(0x1532, 0x0084, QStringLiteral("Mouse"), {keyboard, consumer});
    add(kSecondBrandVendorId, cableProductIdOf(KR830), QStringLiteral("Mouse"), {mouse});
    add(0x5555, kBootLoader, QStringLiteral("KR740 Boot"), {vendor});
    add(0x28DE, 0x1142, QStringLiteral("Controller"), {collection(0x0001, 0x05, 64, 64)});
    add(0x2109, 0x8884, QStringLiteral("Hub"), {collection(0xFF00, 0x01, 64, 64)});
    return devices;
}

// Hands out the same ready list: the poller's logic with an enumeration
// that costs next to nothing.
class ReadyListBackend : public HidBackend
{
public:
    explicit ReadyListBackend(const QList<HidDeviceInfo> &devices) : m_devices(devices) {}
    QList<HidDeviceInfo> enumerate() override { return m_devices; }
    std::unique_ptr<HidConnection> open(const QString &) override { return nullptr; }

private:
    QList<HidDeviceInfo> m_devices;
};

// Where the poller's signals go, queued as in the program (the receivers
// live on other threads there). Counts what arrived.
class PollerListener : public QObject
{
public:
    explicit PollerListener(CheckDevice &poller)
    {
        connect(&poller, &CheckDevice::sigFound, this,
                [this](bool found, unsigned int productId, unsigned int) {
                    reports << QStringLiteral("%1 %2")
                                   .arg(found ? QStringLiteral("found") : QStringLiteral("lost"))
                                   .arg(productId, 4, 16, QLatin1Char('0'));
                },
                Qt::QueuedConnection);
        connect(&poller, &CheckDevice::sigBlootDescriptor, this,
                [this](int mouseType) { bootTypes << mouseType; }, Qt::QueuedConnection);
    }

    QStringList reports;
    QList<int> bootTypes;
};

// Milliseconds per tick over the given number of ticks.
double millisecondsPerTick(int ticks, const std::function<void()> &tick)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ticks; ++i)
        tick();
    return double(timer.nsecsElapsed()) / 1e6 / ticks;
}

void report(const char *what, double milliseconds)
{
    std::printf("%-52s %9.4f ms  (%7.1f us)\n", what, milliseconds, milliseconds * 1000.0);
}

} // namespace

int runBenchmark()
{

    const QList<HidDeviceInfo> desk = deskInterfaces();
    if (desk.size() != kInterfaceCount) {
        std::fprintf(stderr, "the desk has %d interfaces, not %d\n", int(desk.size()),
                     kInterfaceCount);
        return 1;
    }

    FakeHidBus bus;
    for (const HidDeviceInfo &info : desk)
        bus.addDevice(info);

    CheckDevice poller(kMaker, kPriorityList);
    poller.stopTheTimer();
    PollerListener listener(poller);

    // Warm up; the first tick reports the boot loader, which then stays.
    for (int i = 0; i < kWarmUpTicks; ++i)
        poller.pollOnce();
    QCoreApplication::processEvents();
    const bool reported = listener.reports == QStringList{QStringLiteral("found 3000")}
                          && listener.bootTypes.size() == kWarmUpTicks
                          && listener.bootTypes.count(KR740) == kWarmUpTicks;
    listener.bootTypes.clear();

    std::printf("%d interfaces on the in-memory bus, %d ticks each\n", kInterfaceCount, kTicks);
    const double tick = millisecondsPerTick(kTicks, [&] { poller.pollOnce(); });
    QCoreApplication::processEvents();
    const bool steady = listener.reports.size() == 1 && listener.bootTypes.size() == kTicks;

    const double busAlone = millisecondsPerTick(kTicks, [&] { bus.enumerate(); });

    ReadyListBackend ready(desk);
    HidBackend::setInstance(&ready);
    const double readyTick = millisecondsPerTick(kTicks, [&] { poller.pollOnce(); });
    HidBackend::setInstance(&bus);
    QCoreApplication::processEvents();

    report("one tick on the in-memory bus (pollOnce)", tick);
    report("  the bus's enumerate() alone", busAlone);
    report("  the poller's own logic (difference)", tick - busAlone);
    report("one tick over a ready list (poller's logic alone)", readyTick);
    std::printf("aim: one tick well under %g ms%s\n", kAimMs, tick < kAimMs ? "" : "   ABOVE AIM");

    if (!reported || !steady) {
        std::fprintf(stderr, "the poller did not report the boot loader as expected\n");
        return 1;
    }
    return 0;
}

TESSEL_BENCH_MAIN(runBenchmark)
