/*
 * Checks the device poller against an in-memory HID bus on which init adds mice, a receiver, an
 * unlisted id of the maker and three boot devices under fixed names. Most tests build a poller
 * from a vendor id and a priority list of product ids and stop its timer. They script which names
 * are present per tick, call pollOnce once per snapshot, and compare the found/lost reports and
 * the final priority list. Other tests cover boot descriptors, vendor 0, skipped models, ids read
 * from the settings file, timer start and stop, and delivery of reports from the poller's own
 * thread.
 */
#include "testmain.h"
#include "testvalues.h"
#include "vocabulary/mousetype.h"

#include "common/appsettings.h"
#include "common/dataroot.h"
#include "device/checkdevice.h"
#include "fakehidbus.h"
#include "messagecapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

// Every poller here except two is built with this vendor, and runTicks requires it as the third
// argument of every sigFound, boot devices of the second brand included.
constexpr quint16 kMaker = kTestVendorId;
// Product ids from the model table, and their names in the reports.
const quint16 kKR64 = cableProductIdOf(KR64);
const quint16 kK420 = cableProductIdOf(K420);
const quint16 kKR740Cable = cableProductIdOf(KR740);
const quint16 kKR740Receiver = receiverProductIdOf(KR740);
// A device's name on the bus is its product id in lowercase hex, so snapshots list mice by these
// strings; reportsOf pads ids to four digits, which is why id 0 reads "0000".
const QString kKR64Name = QString::number(kKR64, 16);
const QString kK420Name = QString::number(kK420, 16);
const QString kKR740CableName = QString::number(kKR740Cable, 16);
const QString kKR740ReceiverName = QString::number(kKR740Receiver, 16);
const QString kBootName = QString::number(kBootLoaderProductId, 16);
const QString kBrandBootName = QString::number(kSecondBrandBootProductId, 16);
// The poller's default priority list; the first row of unsupportedModelsAreNotLookedFor requires
// it to be taken unchanged.
const QList<quint16> kDefaultList = defaultPollerProductIds();

// "found " + kKR64Name / "lost " + kKR64Name for each sigFound, in order.
QStringList reportsOf(const QSignalSpy &spy)
{
    // Argument 0 is the found flag and argument 1 the product id, so (true, 0x12) gives "found
    // 0012" and (false, 0) gives "lost 0000".
    QStringList reports;
    for (const QList<QVariant> &args : spy) {
        reports.append(QStringLiteral("%1 %2")
                           .arg(args.at(0).toBool() ? QStringLiteral("found") : QStringLiteral("lost"))
                           .arg(args.at(1).toUInt(), 4, 16, QLatin1Char('0')));
    }
    return reports;
}

// Builds a run of ticks that all see the same devices: repeated(3, {a}) gives {{a}, {a}, {a}}.
QList<QStringList> repeated(int ticks, const QStringList &present)
{
    QList<QStringList> result;
    for (int i = 0; i < ticks; ++i)
        result.append(present);
    return result;
}

// priorityList returns quint32 ids, so expected quint16 lists are widened here for QCOMPARE.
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
    void unsupportedModelsAreNotLookedFor_data();
    void unsupportedModelsAreNotLookedFor();
    void settingsGiveVendorAndList();
    void timerStartStopIdempotent();
    void pollerOnItsOwnThread();

private:
    void addDevice(const QString &name, quint16 vendorId, quint16 productId,
                   const QString &productString = QString(), quint16 release = 0);
    // Runs one tick per snapshot of present device names; every sigFound
    // must carry the maker's vendor id and no tick may open a device.
    void runTicks(CheckDevice &poller, QSignalSpy &found, const QList<QStringList> &snapshots);

    // Made anew in init and dropped in cleanup, so plugged devices and scripted snapshots never
    // carry over between rows.
    std::unique_ptr<FakeHidBus> m_bus;
};

void TestCheckDevice::init()
{
    m_bus = std::make_unique<FakeHidBus>();
    // Mice by product id, the receiver kKR740Receiver of cable kKR740Cable, boot devices.
    for (quint16 id : {kKR64, kK420, kKR740Cable, kKR740Receiver, quint16(0x9999)})
        addDevice(QString::number(id, 16), kMaker, id);
    // The boot loader of the maker, named "KR740 Boot"; foreignBoot has the same product id under
    // another vendor to show that the vendor counts; brandBoot's release number is KR830's cable
    // id.
    addDevice(QStringLiteral("boot"), kMaker, kBootLoaderProductId, QStringLiteral("KR740 Boot"));
    addDevice(QStringLiteral("foreignBoot"), 0x5555, kBootLoaderProductId, QStringLiteral("KR740 Boot"));
    addDevice(QStringLiteral("brandBoot"), kSecondBrandVendorId, kSecondBrandBootProductId, QString(), cableProductIdOf(KR830));
}

void TestCheckDevice::cleanup()
{
    m_bus.reset();
}

void TestCheckDevice::addDevice(const QString &name, quint16 vendorId, quint16 productId,
                                const QString &productString, quint16 release)
{
    // makeDeviceInfo fills name, vendor and product; the product string and release number default
    // to empty and 0.
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(name, vendorId, productId);
    info.productString = productString;
    info.releaseNumber = release;
    m_bus->addDevice(info, nullptr, false);
}

void TestCheckDevice::runTicks(CheckDevice &poller, QSignalSpy &found,
                               const QList<QStringList> &snapshots)
{
    // Each pollOnce consumes one scripted snapshot, and the pending count of 0 below proves the
    // ticks used all of them.
    m_bus->scriptPresence(snapshots);
    for (int tick = 0; tick < snapshots.size(); ++tick)
        poller.pollOnce();
    QCOMPARE(m_bus->pendingSnapshots(), 0);
    for (const QList<QVariant> &args : found)
        QCOMPARE(args.at(2).toUInt(), uint(kMaker));
    // Polling only enumerates: no tick in any test may try to open a device.
    QCOMPARE(m_bus->openAttempts(), 0);
}

void TestCheckDevice::reportStates_data()
{
    QTest::addColumn<QList<QStringList>>("ticks");
    QTest::addColumn<QStringList>("reports");

    using Ticks = QList<QStringList>;
    QTest::newRow("nothing found") << Ticks{{}, {}} << QStringList{};
    // Reports are edge-triggered: one found on the first tick with the mouse, one lost on the
    // first tick without it, and silence on the repeats.
    QTest::newRow("plugged, kept, unplugged")
        << Ticks{{}, {kKR64Name}, {kKR64Name}, {}, {}} << QStringList{"found " + kKR64Name, "lost " + kKR64Name};
    QTest::newRow("boot loader wins over a mouse")
        << Ticks{{kKR64Name, "boot"}} << QStringList{"found " + kBootName};
    // On tick two the K420 replaces the KR64, but that tick only reports the loss; the new id is
    // found on tick three.
    QTest::newRow("another id: old one lost, new one found next tick")
        << Ticks{{kKR64Name}, {kK420Name}, {kK420Name}, {kK420Name}}
        << QStringList{"found " + kKR64Name, "lost " + kKR64Name, "found " + kK420Name};
    // 9999 has the maker's vendor but is not in the list, so it is never reported.
    QTest::newRow("maker's id outside the list") << Ticks{{"9999"}, {"9999"}} << QStringList{};
    QTest::newRow("boot loader of another vendor") << Ticks{{"foreignBoot"}} << QStringList{};
    // The second brand's boot device ranks ahead of the KR64; when the KR64 goes on tick two
    // nothing changes, as the reported device is still present.
    QTest::newRow("second brand's boot device, maker's vendor")
        << Ticks{{"brandBoot", kKR64Name}, {"brandBoot"}} << QStringList{"found " + kBrandBootName};
}

void TestCheckDevice::reportStates()
{
    QFETCH(QList<QStringList>, ticks);
    QFETCH(QStringList, reports);
    CheckDevice poller(kMaker, kDefaultList);
    // With the timer stopped only explicit pollOnce calls tick, so snapshots and reports line up
    // one to one.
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
    // After the K420 is reported it moves to just behind the boot loader id, ahead of the KR64
    // that came later, and the second brand's boot id ends up last.
    QTest::newRow("reported id keeps its place ahead of a newcomer")
        << Ids{kBootLoaderProductId, kSecondBrandBootProductId, kKR64, kK420}
        << Ticks{{kK420Name}, {kK420Name, kKR64Name}, {kK420Name, kKR64Name}}
        << QStringList{"found " + kK420Name} << Ids{kBootLoaderProductId, kK420, kKR64, kSecondBrandBootProductId};
    QTest::newRow("two mice, the first of the list stays chosen")
        << Ids{kKR64, kK420} << repeated(6, {kKR64Name, kK420Name}) << QStringList{"found " + kKR64Name}
        << Ids{kKR64, kK420};
    // The reported receiver stays first and its cable is moved right behind it, ahead of the KR64.
    QTest::newRow("receiver first in the list, another mouse present")
        << Ids{kKR740Receiver, kKR64, kKR740Cable} << repeated(6, {kKR740ReceiverName, kKR64Name}) << QStringList{"found " + kKR740ReceiverName}
        << Ids{kKR740Receiver, kKR740Cable, kKR64};
    // Once the cable appears beside the reported receiver, the receiver is lost and the cable is
    // found a tick later; the cable then sits ahead of its receiver, just after the boot loader
    // id.
    QTest::newRow("cable of the reported receiver goes ahead of it")
        << Ids{kBootLoaderProductId, kSecondBrandBootProductId, kKR64, kKR740Cable, kKR740Receiver}
        << Ticks{{kKR740ReceiverName}, {kKR740ReceiverName}, {kKR740ReceiverName, kKR740CableName}, {kKR740ReceiverName, kKR740CableName}, {kKR740ReceiverName, kKR740CableName}}
        << QStringList{"found " + kKR740ReceiverName, "lost " + kKR740ReceiverName, "found " + kKR740CableName}
        << Ids{kBootLoaderProductId, kKR740Cable, kKR740Receiver, kSecondBrandBootProductId, kKR64};
    // Only the cable moves: it is put right before its receiver, and the KR64 keeps first place.
    QTest::newRow("receiver in second place moves behind its cable only")
        << Ids{kKR64, kKR740Receiver, kK420, kKR740Cable} << repeated(4, {kKR740ReceiverName, kK420Name})
        << QStringList{"found " + kKR740ReceiverName} << Ids{kKR64, kKR740Cable, kKR740Receiver, kK420};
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
    runTicks(poller, found, {{kKR64Name}});
    // After the reload the next three ticks report id 0 as lost and then the KR64 as found again.
    poller.slot_ReloadMouse();
    runTicks(poller, found, {{kKR64Name}, {kKR64Name}, {kKR64Name}});
    QCOMPARE(reportsOf(found), (QStringList{"found " + kKR64Name, "lost 0000", "found " + kKR64Name}));

    // After the device went: one report of id 0, then silence.
    found.clear();
    runTicks(poller, found, {{}});
    poller.slot_ReloadMouse();
    runTicks(poller, found, {{}, {}, {}});
    // The reload after the loss gives one lost report of id 0, and the three following empty ticks
    // add nothing.
    QCOMPARE(reportsOf(found), (QStringList{"lost " + kKR64Name, "lost 0000"}));
}

void TestCheckDevice::bootDescriptorEveryTick_data()
{
    QTest::addColumn<quint16>("vendorId");
    QTest::addColumn<quint16>("productId");
    QTest::addColumn<quint16>("release");
    QTest::addColumn<QString>("productString");
    QTest::addColumn<int>("mouseType"); // -1: no descriptor

    const quint16 boot = kBootLoaderProductId;
    // Product strings are matched anywhere in the name and by case: "KR160C Boot" gives 16 though
    // it also holds "KR160" (12), "xKR160Q" still gives 17, and "kr740" names type 0.
    QTest::newRow("KR160C") << kMaker << boot << quint16(0) << QStringLiteral("KR160C Boot") << 16;
    QTest::newRow("KR160Q") << kMaker << boot << quint16(0) << QStringLiteral("xKR160Q") << 17;
    QTest::newRow("KR740C") << kMaker << boot << quint16(0) << QStringLiteral("KR740C") << 18;
    QTest::newRow("KR740Q") << kMaker << boot << quint16(0) << QStringLiteral("KR740Q") << 19;
    QTest::newRow("KR160") << kMaker << boot << quint16(0) << QStringLiteral("KR160") << 12;
    QTest::newRow("KR740") << kMaker << boot << quint16(0) << QStringLiteral("Boot KR740") << 11;
    QTest::newRow("lower case names nothing") << kMaker << boot << quint16(0) << QStringLiteral("kr740") << 0;
    // With no product string, or under a foreign vendor, the boot loader sends no descriptor at
    // all, unlike the lower-case row's type 0.
    QTest::newRow("no product string") << kMaker << boot << quint16(0) << QString() << -1;
    QTest::newRow("another vendor's boot loader id") << quint16(0x5555) << boot << quint16(0)
                                              << QStringLiteral("KR740") << -1;
    const quint16 brand = kSecondBrandVendorId;
    const quint16 brandBoot = kSecondBrandBootProductId;
    // For the second brand's boot device the release number names the model; a release that names
    // none gives type 0.
    QTest::newRow("version of KR420") << brand << brandBoot << cableProductIdOf(KR420) << QString() << 9;
    QTest::newRow("version of KR610") << brand << brandBoot << cableProductIdOf(KR610) << QString() << 10;
    QTest::newRow("version of KR830") << brand << brandBoot << cableProductIdOf(KR830) << QString() << 13;
    QTest::newRow("version of KR420S") << brand << brandBoot << cableProductIdOf(KR420S) << QString() << 14;
    QTest::newRow("version of KR830S") << brand << brandBoot << cableProductIdOf(KR830S) << QString() << 15;
    QTest::newRow("unknown version") << brand << brandBoot << quint16(kKR740Cable) << QString() << 0;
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

    // The descriptor is sent on each of the three ticks while the device stays present, unlike the
    // found report.
    runTicks(poller, found, {{"device"}, {"device"}, {"device"}});
    if (mouseType < 0) {
        QCOMPARE(descriptors.size(), 0);
    } else {
        QCOMPARE(descriptors.size(), 3);
        for (const QList<QVariant> &args : descriptors)
            QCOMPARE(args.at(0).toInt(), mouseType);
    }
    // The found report is edge-triggered; the maker's and the second
    // brand's boot devices are reported once, a foreign kBootLoaderProductId never.
    const bool reported = vendorId != 0x5555;
    QCOMPARE(found.size(), reported ? 1 : 0);
}

void TestCheckDevice::vendorZeroReportsNothing()
{
    addDevice(QStringLiteral("vendorless"), 0, kKR64);
    addDevice(QStringLiteral("vendorlessBoot"), 0, kBootLoaderProductId, QStringLiteral("KR740"));
    // A poller for vendor 0 reports nothing, even for devices whose vendor is 0 and for the
    // maker's devices.
    CheckDevice poller(0, kDefaultList);
    poller.stopTheTimer();
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    QSignalSpy descriptors(&poller, &CheckDevice::sigBlootDescriptor);
    // Plugged devices stay present with no script, so both polls see all five.
    for (const QString &name : {QStringLiteral("vendorless"), QStringLiteral("vendorlessBoot"),
                                kKR64Name, QStringLiteral("boot"), QStringLiteral("brandBoot")})
        m_bus->plug(name);
    poller.pollOnce();
    poller.pollOnce();
    QCOMPARE(found.size(), 0);
    QCOMPARE(descriptors.size(), 0);
}

void TestCheckDevice::unsupportedModelsAreNotLookedFor_data()
{
    const quint16 k516c = cableProductIdOf(K516C);
    const quint16 k81s = cableProductIdOf(K81S);
    QTest::addColumn<QList<quint16>>("list");
    QTest::addColumn<QList<quint32>>("taken");
    QTest::addColumn<QStringList>("skipped");
    QTest::newRow("default list") << kDefaultList << ids(kDefaultList) << QStringList{};
    QTest::newRow("a list naming two of them, one twice")
        << QList<quint16>{k516c, kK420, k81s, k516c, kKR64} << QList<quint32>{kK420, kKR64}
        << QStringList{"poller: product id 0x4117 (K516C) is not supported and is skipped",
                       "poller: product id 0x4219 (K81S) is not supported and is skipped"};
}

// The K516C, K81S, K58S, K47S and K372 are not looked for: the default list
// has none of them, and a list that names one is taken without it, each such
// id logged once. Plugged in, such a mouse is never reported.
void TestCheckDevice::unsupportedModelsAreNotLookedFor()
{
    QFETCH(QList<quint16>, list);
    QFETCH(QList<quint32>, taken);
    QFETCH(QStringList, skipped);
    // Skipped ids are logged while the poller is built, so the capture must exist before the
    // constructor runs; K516C, named twice, is logged once.
    const MessageCapture capture;
    CheckDevice poller(kMaker, list);
    poller.stopTheTimer();
    QCOMPARE(poller.priorityList(), taken);
    QCOMPARE(capture.texts(QtWarningMsg), skipped);

    const QString k516c = QStringLiteral("k516c");
    addDevice(k516c, kMaker, cableProductIdOf(K516C));
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    // The K516C stays unreported on both ticks; only the K420 is found when it joins.
    runTicks(poller, found, {{k516c}, {k516c, kK420Name}});
    QCOMPARE(reportsOf(found), QStringList{"found " + kK420Name});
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
        m_bus->plug(kKR64Name);
        poller.pollOnce();
        QCOMPARE(found.size(), 0);
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The list in the file becomes the priority list in its order, so with both mice present the
    // K420, listed first, is the one reported.
    file.write(QStringLiteral("[Device]\nVendorId=0x%1\nPollerProductIds=0x%2, 0x%3\n")
                   .arg(kTestVendorId, 0, 16)
                   .arg(kK420, 0, 16)
                   .arg(kKR64, 0, 16)
                   .toLatin1());
    file.close();
    AppSettings::reload();

    CheckDevice poller;
    poller.stopTheTimer();
    QCOMPARE(poller.priorityList(), (QList<quint32>{kK420, kKR64}));
    QSignalSpy found(&poller, &CheckDevice::sigFound);
    runTicks(poller, found, {{kKR64Name, kK420Name}});
    QCOMPARE(reportsOf(found), QStringList{"found " + kK420Name});

    // Removing the file and reloading leaves no settings for the tests after this one.
    QVERIFY(QFile::remove(path));
    AppSettings::reload();
}

void TestCheckDevice::timerStartStopIdempotent()
{
    CheckDevice poller(kMaker, kDefaultList);
    // Further starts of either kind must not add a second timer while one runs.
    QVERIFY(poller.isTimerActive()); // started by the constructor
    poller.startTheTimer();
    poller.startLoopTimer();
    QCoreApplication::processEvents();
    QVERIFY(poller.isTimerActive());

    // One timer: one tick in the first second, not two.
    QTRY_VERIFY_WITH_TIMEOUT(m_bus->enumerateCount() >= 1, 3000);
    QTest::qWait(300);
    QCOMPARE(m_bus->enumerateCount(), 1);

    // Stopping twice leaves the timer stopped with no error.
    poller.stopTheTimer();
    poller.stopTheTimer();
    QVERIFY(!poller.isTimerActive());
    poller.startLoopTimer();
    // QTRY polls while processing events, so the loop-timer calls need not take effect at once.
    QTRY_VERIFY(poller.isTimerActive());
    poller.stopLoopTimer();
    poller.stopLoopTimer();
    QTRY_VERIFY(!poller.isTimerActive());
}

void TestCheckDevice::pollerOnItsOwnThread()
{
    // Plugged before the thread starts, so the constructor's timer finds the KR64 on the first
    // tick.
    m_bus->plug(kKR64Name);
    QThread thread;
    auto *poller = new CheckDevice(kMaker, kDefaultList);
    poller->moveToThread(&thread);
    // The poller is deleted on its own thread once that thread finishes.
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
    QCOMPARE(reports.first(), (QVariantList{true, uint(kKR64), uint(kMaker)}));

    // Quitting and waiting lets the poller be deleted before the thread object and the bus go
    // away.
    thread.quit();
    QVERIFY(thread.wait(5000));
}

TESSEL_TEST_MAIN(TestCheckDevice)
#include "tst_checkdevice.moc"
