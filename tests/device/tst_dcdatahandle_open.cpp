// Opening a mouse through the device worker on its own thread: the K516
// line's manager and driver on the K516 double, on a fake clock.

#include "facaderig.h"
#include "testmain.h"
#include "testvalues.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousekeystate.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "config/records.h"
#include "config/templates.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/modeltable.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "recordingtips.h"

#include <QFile>
#include <QPointer>

#include <memory>

namespace {

constexpr quint16 kVendor = FacadeRig::kVendor;

quint16 productIdOf(int mouseType)
{
    return findModelByType(mouseType)->cableProductId;
}

QString folder(int mouseType)
{
    return getMouseTypeFolderName(mouseType);
}

QString arrived(int mouseType)
{
    return QStringLiteral("usage 设备插入|有线") + folder(mouseType);
}

QString opened(int mouseType)
{
    return QStringLiteral("usage 打开设备成功|有线") + folder(mouseType);
}

QString readFromMouse(int mouseType)
{
    return QStringLiteral("usage 从鼠标读取数据|") + folder(mouseType);
}

QString readOrWriteFailed(int mouseType)
{
    return QStringLiteral("usage 读取或写入鼠标数据失败|") + folder(mouseType);
}

QString result(bool ok, int mouseType)
{
    return QStringLiteral("result %1 %2 0").arg(ok ? 1 : 0).arg(mouseType);
}

QString version(int number)
{
    return QStringLiteral("version %1").arg(number, 0, 16);
}

int defaultConfigId(int mouseType)
{
    return MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, mouseType);
}

} // namespace

class TestDCDataHandleOpen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<K516Double> m_mouse;
    std::unique_ptr<RecordingTips> m_tips;
    FakeDeviceClock m_clock;
    std::unique_ptr<FacadeRig> m_rig;

    K516Double &plugMouse(int mouseType, quint16 firmware = 0x0210)
    {
        m_mouse = std::make_unique<K516Double>(
            *m_bus, K516Double::Identity{kVendor, mouseType, firmware, {}, {}});
        m_mouse->setInstantTimeouts(true);
        return *m_mouse;
    }

    void open(int mouseType)
    {
        const quint16 pid = productIdOf(mouseType);
        m_rig->run([pid](DCDataHandle &f) { f.slot_OpenDevice(pid, kVendor); });
    }

    QStringList &events() { return m_rig->log.events; }

private slots:

    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        m_tips = std::make_unique<RecordingTips>();
        m_bus = std::make_unique<FakeHidBus>();
        m_rig = std::make_unique<FacadeRig>(m_clock);
    }

    void cleanup()
    {
        m_rig.reset();
        m_mouse.reset();
        m_bus.reset();
        m_tips.reset();
        USBDriver_516::resetBlockWriteCounter();
        MouseConfigControl::resetInstance();
    }

    // A found mouse on a fresh data root: opened, read, compared (nothing is
    // selected yet, so it differs), the default configuration made, and the
    // open reported.
    void firstOpenOfAFoundMouse()
    {
        K516Double &mouse = plugMouse(KR64);

        open(KR64);

        QCOMPARE(events(), (QStringList{arrived(KR64), version(0x210), "warning 38",
                                        readFromMouse(KR64), result(true, KR64), opened(KR64)}));
        MouseConfigControl *control = MouseConfigControl::instance();
        QCOMPARE(control->getMouseType(), int(KR64));
        QCOMPARE(control->getMousePid(), productIdOf(KR64));
        QVERIFY(MouseConfigControl::configNameExists(MouseConfigControl::kDefaultConfigName, KR64));
        QVERIFY(!mouse.framesOf(K516Request::BlockRead).isEmpty());
        QVERIFY(mouse.framesOf(K516Request::BlockWrite).isEmpty());
        QVERIFY(mouse.protocolErrors().isEmpty());
        QVERIFY(m_tips->tips().isEmpty());
    }

    // A second open compares the mouse with the selected configuration.
    void secondOpenComparesWithTheSelection_data()
    {
        QTest::addColumn<bool>("selectDefault");
        QTest::addColumn<bool>("changeMouse");
        QTest::addColumn<bool>("differs");
        QTest::newRow("default selected, mouse unchanged") << true << false << false;
        QTest::newRow("default selected, mouse changed") << true << true << true;
        QTest::newRow("nothing selected") << false << false << true;
    }
    void secondOpenComparesWithTheSelection()
    {
        QFETCH(bool, selectDefault);
        QFETCH(bool, changeMouse);
        QFETCH(bool, differs);
        K516Double &mouse = plugMouse(KR64);
        open(KR64);
        if (selectDefault)
            QVERIFY(MouseConfigControl::instance()->setSelectConfigId(defaultConfigId(KR64)));
        if (changeMouse)
            mouse.setBlockByte(K516Test::BlockByte::ReportRate, quint8(K516Test::rateCode(500)));
        events().clear();

        open(KR64);

        QCOMPARE(events().contains("warning 38"), differs);
        QCOMPARE(events().last(), opened(KR64));
        QVERIFY(events().contains(result(true, KR64)));
        // Still one default configuration.
        QCOMPARE(MouseConfigControl::getConfigNameList(KR64).count(MouseConfigControl::kDefaultConfigName), 1);
    }

    // The answer that keeps the mouse's settings: they become the default
    // configuration, which is selected; the mouse no longer differs.
    void keepingTheMouseSettings()
    {
        K516Double &mouse = plugMouse(KR64);
        mouse.setBlockByte(K516Test::BlockByte::ReportRate, quint8(K516Test::rateCode(500)));
        open(KR64);
        QVERIFY(events().contains("warning 38"));
        const int id = defaultConfigId(KR64);
        QVERIFY(id > 0);
        events().clear();

        m_rig->run([](DCDataHandle &f) { f.slot_SaveProfileToConfig1(); });

        QCOMPARE(events().mid(0, 3), (QStringList{"show", "show", "screen 1 1"}));
        QCOMPARE(events().mid(4), (QStringList{"rate 2", "light", "buttons 15", "end", "end"}));
        // The configuration holds what the mouse holds.
        QCOMPARE(JsonHandle::getReportRate(KR64, id), 2);
        QList<DWORD> values;
        QList<BOOL> enables;
        JsonHandle::getDPIPageValue(values, enables, KR64, id);
        QList<int> enabledCpi;
        for (int i = 0; i < values.size(); ++i) {
            if (enables.at(i))
                enabledCpi << int(values.at(i));
        }
        QCOMPARE(enabledCpi, mouse.settings().enabledCpi());
        QCOMPARE(MouseConfigControl::getConfigNameById(id, KR64), MouseConfigControl::kDefaultConfigName);
        QCOMPARE(MouseConfigControl::instance()->getSelectConfigIdFromIni(), id);
        QCOMPARE(MouseConfigControl::instance()->getSelectConfigId(), id);
        events().clear();

        open(KR64);

        QVERIFY(!events().contains("warning 38"));
        QCOMPARE(events().last(), opened(KR64));
    }

    // The firmware-too-old rule of the K516 line does not concern the two
    // models the line opens.
    void firmwareCheck_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("firmware");
        QTest::newRow("KR64 0x001") << int(KR64) << 0x001;
        QTest::newRow("K420 0x100") << int(K420) << 0x100;
    }
    void firmwareCheck()
    {
        QFETCH(int, type);
        QFETCH(int, firmware);
        plugMouse(type, quint16(firmware));

        open(type);

        QVERIFY(!events().contains("warning 380"));
        QVERIFY(events().contains(version(firmware)));
        QCOMPARE(events().last(), opened(type));
    }

    // The models of the line that are not supported are refused from the
    // model table: no manager or driver, nothing opened or sent, no model
    // chosen, and the open fails.
    void unsupportedModelsAreRefused_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {K516C, K81S, K58S, K47S, K372})
            QTest::newRow(qPrintable(folder(type))) << type;
    }
    void unsupportedModelsAreRefused()
    {
        QFETCH(int, type);
        K516Double &mouse = plugMouse(type);

        open(type);

        QCOMPARE(events(), QStringList{"result 0 0 0"});
        QCOMPARE(m_bus->openAttempts(), 0);
        QVERIFY(mouse.receivedFrames().isEmpty());
        QCOMPARE(MouseConfigControl::instance()->getMouseType(), int(MouseTypeNone));
        QVERIFY(!MouseConfigControl::configNameExists(MouseConfigControl::kDefaultConfigName, type));
    }

    // A mouse that does not answer: warning 32, and the open still succeeds.
    void failedReadStillOpens()
    {
        plugMouse(KR64).setSilent(true);

        open(KR64);

        QCOMPARE(events(), (QStringList{arrived(KR64), "warning 32", readOrWriteFailed(KR64),
                                        readFromMouse(KR64), result(true, KR64), opened(KR64)}));
    }

    // A mouse that stops answering after it was read: reading it again warns
    // of the failed read, never that the mouse differs (from what the
    // earlier read left behind).
    void mouseFallenSilentWarnsOfTheFailedRead()
    {
        K516Double &mouse = plugMouse(KR64);
        open(KR64);
        QVERIFY(events().contains("warning 38"));
        mouse.setSilent(true);
        events().clear();

        m_rig->run([](DCDataHandle &f) { f.slot_GetProfileFromMouse(); });

        QCOMPARE(events(), (QStringList{"show", "warning 32", readOrWriteFailed(KR64),
                                        readFromMouse(KR64), "end"}));
    }

    // A mouse that cannot be opened fails the open.
    void absentMouseFailsTheOpen()
    {
        open(KR64);

        QCOMPARE(events(), (QStringList{arrived(KR64), "usage 打开设备失败|有线kr64",
                                        result(false, KR64)}));
    }

    // Without its template the default configuration cannot be made: the
    // open ends with a failure the user sees, never with silence.
    void defaultConfigurationThatCannotBeMadeFailsTheOpen()
    {
        plugMouse(KR64);
        QVERIFY(QFile::remove(MouseConfigControl::getTemplateFilePath(KR64)));

        open(KR64);

        QCOMPARE(events(), (QStringList{arrived(KR64), version(0x210), "warning 38",
                                        readFromMouse(KR64), "warning 29", result(false, KR64)}));
        QVERIFY(!MouseConfigControl::configNameExists(MouseConfigControl::kDefaultConfigName, KR64));
    }

    // Product ids that open nothing.
    void productIdsThatOpenNothing_data()
    {
        QTest::addColumn<int>("pid");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("boot loader") << int(kBootLoaderProductId) << QStringList{};
        QTest::newRow("unknown") << 0x1805 << QStringList{"result 0 0 0"};
        QTest::newRow("second brand's boot device")
            << int(kSecondBrandBootProductId) << QStringList{"result 0 0 0"};
    }
    void productIdsThatOpenNothing()
    {
        QFETCH(int, pid);
        QFETCH(QStringList, expected);
        MouseConfigControl::instance()->setMouseType(K58S);

        m_rig->run([pid](DCDataHandle &f) { f.slot_OpenDevice(USHORT(pid), kVendor); });

        QCOMPARE(events(), expected);
        QCOMPARE(MouseConfigControl::instance()->getMouseType(),
                 expected.isEmpty() ? int(K58S) : int(MouseTypeNone));
    }

    // The open-again answer opens the last device under the configured
    // vendor id; every open makes a new manager.
    void openingAgainMakesANewManager()
    {
        m_rig->useScriptedManagers(true);
        open(K420);
        QPointer<ScriptedManager> first = m_rig->lastManager;
        QVERIFY(first);
        events().clear();

        m_rig->run([](DCDataHandle &f) { f.slot_OpenDeviceAgain(); });

        QVERIFY(!first);
        QVERIFY(m_rig->lastManager);
        QCOMPARE(events().last(), opened(K420));
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), productIdOf(K420));
    }

    // The device went away: the manager goes, later requests do nothing.
    void removedDeviceIsReleased()
    {
        m_rig->useScriptedManagers(true);
        open(KR64);
        QPointer<ScriptedManager> manager = m_rig->lastManager;
        events().clear();

        m_rig->run([](DCDataHandle &f) {
            f.destroyUselessThings();
            f.slot_GetProfileFromMouse();
            f.setPageData();
            f.slot_ChangeUsbReportRate(1);
            f.slot_OpenDeviceAgain();
        });

        QVERIFY(!manager);
        // The last product id went with the manager.
        QCOMPARE(events(), (QStringList{"removed", "result 0 0 0"}));
    }

    // Settings writes reach the mouse through the line's manager.
    void writesReachTheMouse_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("hz");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("stored");
        QTest::newRow("125 Hz") << 0 << 125 << "Hz125" << 0;
        QTest::newRow("500 Hz") << 2 << 500 << "Hz500" << 2;
        // Sent as 1000 Hz, stored under the file's word for 1000 Hz.
        QTest::newRow("index 7") << 7 << 1000 << "Hz125" << 3;
    }
    void writesReachTheMouse()
    {
        QFETCH(int, index);
        QFETCH(int, hz);
        QFETCH(QString, word);
        QFETCH(int, stored);
        K516Double &mouse = plugMouse(KR64);
        open(KR64);
        m_rig->run([](DCDataHandle &f) { f.slot_SaveProfileToConfig1(); });
        events().clear();

        m_rig->run([index](DCDataHandle &f) { f.slot_ChangeUsbReportRate(index); });

        QCOMPARE(events(), (QStringList{"show", "usage 改USB报告率|" + word, "end"}));
        QCOMPARE(mouse.settings().reportRateHz, hz);
        QCOMPARE(JsonHandle::getReportRate(KR64, defaultConfigId(KR64)), stored);
    }
};

TESSEL_TEST_MAIN(TestDCDataHandleOpen)
#include "tst_dcdatahandle_open.moc"
