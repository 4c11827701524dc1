#include "testmain.h"

#include "common/appsettings.h"
#include "common/dataroot.h"
#include "device/checkdevice.h"
#include "fakehidbus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

constexpr quint16 kMaker = 0x1A2B;
const QList<quint16> kDefaultList{0x3000, 0x1022, 0x4167, 0x4169};

// "found 4167" / "lost 4167" for each sigFound, in order.
QStringList reportsOf(const QSignalSpy &spy)
{
    QStringList reports;
    for (const QList<QVariant> &args : spy) {
        reports.append(QStringLiteral("%1 %2")
                           .arg(args.at(0).toBool() ? QStringLiteral("found") : QStringLiteral("lost"))
                           .arg(args.at(1).toUInt(), 4, 16, QLatin1Char('0')));
    }
    return reports;
}

QList<QStringList> repeated(int ticks, const QStringList &present)
{
    QList<QStringList> result;
    for (int i = 0; i < ticks; ++i)
        result.append(present);
    return result;
}

QList<quint32> ids(const QList<quint16> &list)
{
    QList<quint32> result;
    for (quint16 id : list)
        result.append(id);
    return result;
}

} // namespace

class TestCheckDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reportStates_data();
    void reportStates();
    void reorder_data();
    void reorder();
    void reloadMouse();
    void bootDescriptorEveryTick_data();
    void bootDescriptorEveryTick();
    void vendorZeroReportsNothing();
    void settingsGiveVendorAndList();
    void timerStartStopIdempotent();
    void pollerOnItsOwnThread();

private:
    void addDevice(const QString &name, quint16 vendorId, quint16 productId,
                   const QString &productString = QString(), quint16 release = 0);
    // Runs one tick per snapshot of present device names; every sigFound
    // must carry the maker's vendor id and no tick may open a device.
    void runTicks(CheckDevice &poller, QSignalSpy &found, const QList<QStringList> &snapshots);

    std::unique_ptr<FakeHidBus> m_bus;
};

void TestCheckDevice::init()
{
    m_bus = std::make_unique<FakeHidBus>();
    // Mice by product id, the receiver 0x1804 of cable 0x4130, boot devices.
    for (quint16 id : {0x4167, 0x4169, 0x4130, 0x1804, 0x9999})
        addDevice(QString::number(id, 16), kMaker, id);
    addDevice(QStringLiteral("boot"), kMaker, 0x3000, QStringLiteral("KR740 Boot"));
    addDevice(QStringLiteral("foreignBoot"), 0x5555, 0x3000, QStringLiteral("KR740 Boot"));
    addDevice(QStringLiteral("brandBoot"), 0x0603, 0x1022, QString(), 0x4126);
}

void TestCheckDevice::cleanup()
{
    m_bus.reset();
}

void TestCheckDevice::addDevice(const QString &name, quint16 vendorId, quint16 productId,
                                const QString &productString, quint16 release)
{
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(name, vendorId, productId);
    info.productString = productString;
    info.releaseNumber = release;
    m_bus->addDevice(info, nullptr, false);
}

void TestCheckDevice::runTicks(CheckDevice &poller, QSignalSpy &found,
                               const QList<QStringList> &snapshots)
{
    m_bus->scriptPresence(snapshots);
    for (int tick = 0; tick < snapshots.size(); ++tick)
        poller.pollOnce();
    QCOMPARE(m_bus->pendingSnapshots(), 0);
    for (const QList<QVariant> &args : found)
        QCOMPARE(args.at(2).toUInt(), uint(kMaker));
    QCOMPARE(m_bus->openAttempts(), 0);
}

void TestCheckDevice::reportStates_data()
{
    QTest::addColumn<QList<QStringList>>("ticks");
    QTest::addColumn<QStringList>("reports");

    using Ticks = QList<QStringList>;
    QTest::newRow("nothing found") << Ticks{{}, {}} << QStringList{};
    QTest::newRow("plugged, kept, unplugged")
        << Ticks{{}, {"4167"}, {"4167"}, {}, {}} << QStringList{"found 4167", "lost 4167"};
    QTest::newRow("boot loader wins over a mouse")
        << Ticks{{"4167", "boot"}} << QStringList{"found 3000"};
    QTest::newRow("another id: old one lost, new one found next tick")
        << Ticks{{"4167"}, {"4169"}, {"4169"}, {"4169"}}
        << QStringList{"found 4167", "lost 4167", "found 4169"};
    QTest::newRow("maker's id outside the list") << Ticks{{"9999"}, {"9999"}} << QStringList{};
    QTest::newRow("boot loader of another vendor") << Ticks{{"foreignBoot"}} << QStringList{};
    QTest::newRow("second brand's boot device, maker's vendor")
        << Ticks{{"brandBoot", "4167"}, {"brandBoot"}} << QStringList{"found 1022"};
}

void TestCheckDevice::reportStates()
{
    QFETCH(QList<QStringList>, ticks);
    QFETCH(QStringList, reports);
    CheckDevice poller(kMaker, kDefaultList);
    poller.stopTheTimer();
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    runTicks(poller, found, ticks);
    QCOMPARE(reportsOf(found), reports);
}

void TestCheckDevice::reorder_data()
{
    QTest::addColumn<QList<quint16>>("list");
    QTest::addColumn<QList<QStringList>>("ticks");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QList<quint16>>("finalList");

    using Ids = QList<quint16>;
    using Ticks = QList<QStringList>;
    QTest::newRow("reported id keeps its place ahead of a newcomer")
        << kDefaultList << Ticks{{"4169"}, {"4169", "4167"}, {"4169", "4167"}}
        << QStringList{"found 4169"} << Ids{0x3000, 0x4169, 0x4167, 0x1022};
    QTest::newRow("two mice, the first of the list stays chosen")
        << Ids{0x4167, 0x4169} << repeated(6, {"4167", "4169"}) << QStringList{"found 4167"}
        << Ids{0x4167, 0x4169};
    QTest::newRow("receiver first in the list, another mouse present")
        << Ids{0x1804, 0x4167, 0x4130} << repeated(6, {"1804", "4167"}) << QStringList{"found 1804"}
        << Ids{0x1804, 0x4130, 0x4167};
    QTest::newRow("cable of the reported receiver goes ahead of it")
        << Ids{0x3000, 0x1022, 0x4167, 0x4130, 0x1804}
        << Ticks{{"1804"}, {"1804"}, {"1804", "4130"}, {"1804", "4130"}, {"1804", "4130"}}
        << QStringList{"found 1804", "lost 1804", "found 4130"}
        << Ids{0x3000, 0x4130, 0x1804, 0x1022, 0x4167};
    QTest::newRow("receiver in second place moves behind its cable only")
        << Ids{0x4167, 0x1804, 0x4169, 0x4130} << repeated(4, {"1804", "4169"})
        << QStringList{"found 1804"} << Ids{0x4167, 0x4130, 0x1804, 0x4169};
}

void TestCheckDevice::reorder()
{
    QFETCH(QList<quint16>, list);
    QFETCH(QList<QStringList>, ticks);
    QFETCH(QStringList, reports);
    QFETCH(QList<quint16>, finalList);
    CheckDevice poller(kMaker, list);
    poller.stopTheTimer();
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    runTicks(poller, found, ticks);
    QCOMPARE(reportsOf(found), reports);
    QCOMPARE(poller.priorityList(), ids(finalList));
}

void TestCheckDevice::reloadMouse()
{
    CheckDevice poller(kMaker, kDefaultList);
    poller.stopTheTimer();
    QSignalSpy found(&poller, &CheckDevice::sigFound);

    // With the device present: reported lost as id 0, then found anew.
    runTicks(poller, found, {{"4167"}});
    poller.slot_ReloadMouse();
    runTicks(poller, found, {{"4167"}, {"4167"}, {"4167"}});
    QCOMPARE(reportsOf(found), (QStringList{"found 4167", "lost 0000", "found 4167"}));

    // After the device went: one report of id 0, then silence.
    found.clear();
    runTicks(poller, found, {{}});
    poller.slot_ReloadMouse();
    runTicks(poller, found, {{}, {}, {}});
    QCOMPARE(reportsOf(found), (QStringList{"lost 4167", "lost 0000"}));
}

void TestCheckDevice::bootDescriptorEveryTick_data()
{
    QTest::addColumn<quint16>("vendorId");
    QTest::addColumn<quint16>("productId");
    QTest::addColumn<quint16>("release");
    QTest::addColumn<QString>("productString");
    QTest::addColumn<int>("mouseType"); // -1: no descriptor

    const quint16 boot = 0x3000;
    QTest::newRow("KR160C") << kMaker << boot << quint16(0) << QStringLiteral("KR160C Boot") << 16;
    QTest::newRow("KR160Q") << kMaker << boot << quint16(0) << QStringLiteral("xKR160Q") << 17;
    QTest::newRow("KR740C") << kMaker << boot << quint16(0) << QStringLiteral("KR740C") << 18;
    QTest::newRow("KR740Q") << kMaker << boot << quint16(0) << QStringLiteral("KR740Q") << 19;
    QTest::newRow("KR160") << kMaker << boot << quint16(0) << QStringLiteral("KR160") << 12;
    QTest::newRow("KR740") << kMaker << boot << quint16(0) << QStringLiteral("Boot KR740") << 11;
    QTest::newRow("lower case names nothing") << kMaker << boot << quint16(0) << QStringLiteral("kr740") << 0;
    QTest::newRow("no product string") << kMaker << boot << quint16(0) << QString() << -1;
    QTest::newRow("another vendor's 0x3000") << quint16(0x5555) << boot << quint16(0)
                                              << QStringLiteral("KR740") << -1;
    const quint16 brand = 0x0603;
    const quint16 brandBoot = 0x1022;
    QTest::newRow("version 0x4123") << brand << brandBoot << quint16(0x4123) << QString() << 9;
    QTest::newRow("version 0x4122") << brand << brandBoot << quint16(0x4122) << QString() << 10;
    QTest::newRow("version 0x4126") << brand << brandBoot << quint16(0x4126) << QString() << 13;
    QTest::newRow("version 0x4124") << brand << brandBoot << quint16(0x4124) << QString() << 14;
    QTest::newRow("version 0x4118") << brand << brandBoot << quint16(0x4118) << QString() << 15;
    QTest::newRow("unknown version") << brand << brandBoot << quint16(0x4130) << QString() << 0;
}

void TestCheckDevice::bootDescriptorEveryTick()
{
    QFETCH(quint16, vendorId);
    QFETCH(quint16, productId);
    QFETCH(quint16, release);
    QFETCH(QString, productString);
    QFETCH(int, mouseType);
    addDevice(QStringLiteral("device"), vendorId, productId, productString, release);
    CheckDevice poller(kMaker, kDefaultList);
    poller.stopTheTimer();
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    QSignalSpy descriptors(&poller, &CheckDevice::sigBlootDescriptor);

    runTicks(poller, found, {{"device"}, {"device"}, {"device"}});
    if (mouseType < 0) {
        QCOMPARE(descriptors.size(), 0);
    } else {
        QCOMPARE(descriptors.size(), 3);
        for (const QList<QVariant> &args : descriptors)
            QCOMPARE(args.at(0).toInt(), mouseType);
    }
    // The found report is edge-triggered; the maker's and the second
    // brand's boot devices are reported once, a foreign 0x3000 never.
    const bool reported = vendorId != 0x5555;
    QCOMPARE(found.size(), reported ? 1 : 0);
}

void TestCheckDevice::vendorZeroReportsNothing()
{
    addDevice(QStringLiteral("vendorless"), 0, 0x4167);
    addDevice(QStringLiteral("vendorlessBoot"), 0, 0x3000, QStringLiteral("KR740"));
    CheckDevice poller(0, kDefaultList);
    poller.stopTheTimer();
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    QSignalSpy descriptors(&poller, &CheckDevice::sigBlootDescriptor);
    for (const char *name : {"vendorless", "vendorlessBoot", "4167", "boot", "brandBoot"})
        m_bus->plug(QLatin1String(name));
    poller.pollOnce();
    poller.pollOnce();
    QCOMPARE(found.size(), 0);
    QCOMPARE(descriptors.size(), 0);
}

void TestCheckDevice::settingsGiveVendorAndList()
{
    const QString path = AppSettings::filePath();
    {
        // No settings file: vendor 0, nothing reported.
        AppSettings::reload();
        CheckDevice poller;
        poller.stopTheTimer();
        QSignalSpy found(&poller, &CheckDevice::sigFound);
        m_bus->plug(QStringLiteral("4167"));
        poller.pollOnce();
        QCOMPARE(found.size(), 0);
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Device]\nVendorId=0x1A2B\nPollerProductIds=0x4169, 0x4167\n");
    file.close();
    AppSettings::reload();

    CheckDevice poller;
    poller.stopTheTimer();
    QCOMPARE(poller.priorityList(), (QList<quint32>{0x4169, 0x4167}));
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    runTicks(poller, found, {{"4167", "4169"}});
    QCOMPARE(reportsOf(found), QStringList{"found 4169"});

    QVERIFY(QFile::remove(path));
    AppSettings::reload();
}

void TestCheckDevice::timerStartStopIdempotent()
{
    CheckDevice poller(kMaker, kDefaultList);
    QVERIFY(poller.isTimerActive()); // started by the constructor
    poller.startTheTimer();
    poller.startLoopTimer();
    QCoreApplication::processEvents();
    QVERIFY(poller.isTimerActive());

    // One timer: one tick in the first second, not two.
    QTRY_VERIFY_WITH_TIMEOUT(m_bus->enumerateCount() >= 1, 3000);
    QTest::qWait(300);
    QCOMPARE(m_bus->enumerateCount(), 1);

    poller.stopTheTimer();
    poller.stopTheTimer();
    QVERIFY(!poller.isTimerActive());
    poller.startLoopTimer();
    QTRY_VERIFY(poller.isTimerActive());
    poller.stopLoopTimer();
    poller.stopLoopTimer();
    QTRY_VERIFY(!poller.isTimerActive());
}

void TestCheckDevice::pollerOnItsOwnThread()
{
    m_bus->plug(QStringLiteral("4167"));
    QThread thread;
    auto *poller = new CheckDevice(kMaker, kDefaultList);
    poller->moveToThread(&thread);
    connect(&thread, &QThread::finished, poller, &QObject::deleteLater);

    QObject receiver;
    QList<QVariantList> reports;
    QThread *deliveredOn = nullptr;
    connect(poller, &CheckDevice::sigFound, &receiver,
            [&](bool found, unsigned int productId, unsigned int vendorId) {
                deliveredOn = QThread::currentThread();
                reports.append({found, productId, vendorId});
            });
    thread.start();

    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 5000);
    QCOMPARE(deliveredOn, QThread::currentThread());
    QCOMPARE(reports.first(), (QVariantList{true, 0x4167u, uint(kMaker)}));

    thread.quit();
    QVERIFY(thread.wait(5000));
}

TESSEL_TEST_MAIN(TestCheckDevice)
#include "tst_checkdevice.moc"
