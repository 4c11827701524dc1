// The KR610 line through the device worker on its own thread: each model is
// opened on the KR610 double and written through the facade's slots, on a
// fake clock; the results are what the user would check, the double's
// settings and the configuration file.

#include "facaderig.h"
#include "testmain.h"
#include "testvalues.h"

#include "config/factorypictures.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/templates.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"
#include "vocabulary/warnings.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr610double.h"

#include <memory>

using Kr610Test::Request;

namespace {

constexpr quint16 kVendor = FacadeRig::kVendor;
constexpr quint16 kFirmware = 0x0103;

int defaultConfigId(int mouseType)
{
    return MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, mouseType);
}

QString warning(int number)
{
    return QStringLiteral("warning %1").arg(number);
}

} // namespace

class TestDCDataHandleKr610 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<Kr610Double> m_mouse;
    FakeDeviceClock m_clock;
    std::unique_ptr<FacadeRig> m_rig;

    Kr610Double &plug(int mouseType)
    {
        m_mouse = std::make_unique<Kr610Double>(*m_bus,
                                                Kr610Double::Identity(kVendor, mouseType, kFirmware));
        return *m_mouse;
    }

    void open(int mouseType)
    {
        const quint16 pid = findModelByType(mouseType)->cableProductId;
        m_rig->run([pid](DCDataHandle &f) { f.slot_OpenDevice(pid, kVendor); });
    }

    // Opens the mouse, selects "默认配置" and forgets what happened so far.
    int openWithDefaultSelected(int mouseType)
    {
        plug(mouseType);
        open(mouseType);
        const int id = defaultConfigId(mouseType);
        MouseConfigControl::instance()->selectConfigById(id, false);
        m_rig->run([](DCDataHandle &) {});
        events().clear();
        m_mouse->clearRecords();
        return id;
    }

    QStringList &events() { return m_rig->log.events; }

private slots:
    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(installFactoryPictures());
        QVERIFY(MouseConfigControl::init());
        m_bus = std::make_unique<FakeHidBus>();
        m_rig = std::make_unique<FacadeRig>(m_clock);
    }

    void cleanup()
    {
        m_rig.reset();
        m_mouse.reset();
        m_bus.reset();
        MouseConfigControl::resetInstance();
    }

    void models_data()
    {
        QTest::addColumn<int>("mouseType");
        for (int type : {int(KR420), int(KR610), int(KR830), int(KR420S), int(KR830S)})
            QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
    }

    // Opened by cable, with its firmware version, a default configuration
    // made from the template; once that is selected the mouse equals it.
    void opens_data() { models_data(); }
    void opens()
    {
        QFETCH(int, mouseType);
        plug(mouseType);
        open(mouseType);
        QVERIFY(events().contains(QStringLiteral("result 1 %1 0").arg(mouseType)));
        QVERIFY(events().contains(QStringLiteral("version %1").arg(kFirmware, 0, 16)));
        const int id = defaultConfigId(mouseType);
        QVERIFY(id > 0);
        QVERIFY(m_mouse->countOf(Request::ReadProfile) > 0);
        QCOMPARE(m_mouse->countOf(Request::WriteProfile), 0);

        MouseConfigControl::instance()->selectConfigById(id, false);
        events().clear();
        open(mouseType);
        QVERIFY(!events().contains(warning(WarningMouseDiffers)));
        QVERIFY(events().contains(QStringLiteral("result 1 %1 0").arg(mouseType)));
        QVERIFY(m_mouse->protocolErrors().isEmpty());
    }

    // A setting reaches the mouse and then the file; a status that stays
    // nonzero gives warning 32 and leaves the file as it was.
    void settingsThroughTheFacade_data() { models_data(); }
    void settingsThroughTheFacade()
    {
        QFETCH(int, mouseType);
        const int id = openWithDefaultSelected(mouseType);

        m_rig->run([](DCDataHandle &f) { f.slot_ChangeUsbReportRate(Hz250); });
        QCOMPARE(m_mouse->settings().rate, int(Hz250));
        QCOMPARE(JsonHandle::getReportRate(mouseType, id), int(Hz250));
        QVERIFY(!events().contains(warning(WarningReadOrWrite)));

        const QByteArray file = JsonHandle::readFile(getConfigJsonFilePath(mouseType, id));
        m_mouse->injectFault(Request::WriteProfile, Kr610Fault::statusError());
        m_rig->run([](DCDataHandle &f) { f.slot_ChangeUsbReportRate(Hz500); });
        QVERIFY(events().contains(warning(WarningReadOrWrite)));
        QCOMPARE(JsonHandle::readFile(getConfigJsonFilePath(mouseType, id)), file);
        QCOMPARE(m_mouse->settings().rate, int(Hz250));

        m_rig->run([](DCDataHandle &f) { f.slot_SetOLEDScreenLightIntensity(55); });
        QCOMPARE(m_mouse->settings().rate, int(Hz250));
        QCOMPARE(m_mouse->settings().screenBrightness, 55);
    }

    // The left-button guard: warning 6, the unchanged record written.
    void onlyLeftButtonThroughTheFacade()
    {
        const int id = openWithDefaultSelected(KR610);
        m_rig->run([](DCDataHandle &f) {
            f.slot_ChangeButtonToKey(LeftKey, 0x41, 0, ChangeTypeKeyCombination);
        });
        QVERIFY(events().contains(warning(WarningOnlyLeftButton)));
        QCOMPARE(m_mouse->countOf(Request::WriteProfile), 1);
        QCOMPARE(JsonHandle::getMouseCommonStructFromConfigFile(KR610, id).buttons.keys[0].code,
                 quint8(LeftKey));
    }

    // A media key reaches the mouse as its media key record and then the
    // file; a change the line has no form for sends nothing, saves nothing
    // and is not reported as a failed transfer.
    void buttonChangesThroughTheFacade_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("changeType");
        QTest::addColumn<QString>("record"); // the key record the mouse holds; empty: refused
        QTest::newRow("media player") << 0 << 0 << int(MediaKeyPlayer) << "03018300";
        QTest::newRow("mute") << 0 << 0 << int(MediaKeyMute) << "0300e200";
        QTest::newRow("unknown change type") << 0 << 0 << 99 << "";
        QTest::newRow("key without a usage") << 0xFF << 0 << int(ChangeTypeKeyCombination) << "";
        QTest::newRow("modifier outside the four")
            << 0x41 << 0x10 << int(ChangeTypeShortcut) << "";
    }
    void buttonChangesThroughTheFacade()
    {
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(int, changeType);
        QFETCH(QString, record);
        const int id = openWithDefaultSelected(KR610);
        const QString path = getConfigJsonFilePath(KR610, id);
        const QByteArray file = JsonHandle::readFile(path);
        const auto keyRecord = [this] {
            return m_mouse->settings().keys[size_t(Kr610Test::keySlot(MidKey))];
        };

        m_rig->run([=](DCDataHandle &f) {
            f.slot_ChangeButtonToKey(MidKey, uint(keyCode), modifiers, changeType);
        });

        const MouseKeyRecord stored =
            JsonHandle::getMouseCommonStructFromConfigFile(KR610, id).buttons.keys[MidKey - 1];
        if (record.isEmpty()) {
            QVERIFY(m_mouse->frames().isEmpty());
            QCOMPARE(JsonHandle::readFile(path), file);
            QVERIFY(!events().contains(warning(WarningReadOrWrite)));
            return;
        }
        const QByteArray sent(reinterpret_cast<const char *>(keyRecord().data()), 4);
        QCOMPARE(QString::fromLatin1(sent.toHex()), record);
        QCOMPARE(int(stored.kind), int(KeyKindMedia));
        QCOMPARE(int(stored.code), changeType);
        QVERIFY(!events().contains(warning(WarningReadOrWrite)));
    }

    // The left-button guard comes before everything else: a change of the
    // only left button gives warning 6, also when the line has no form for
    // the change, and the unchanged record is written and saved.
    void onlyLeftButtonGuardComesFirst_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("changeType");
        QTest::newRow("key A") << 0x41 << 0 << int(ChangeTypeKeyCombination);
        QTest::newRow("unknown change type") << 0 << 0 << 99;
        QTest::newRow("key without a usage") << 0xFF << 0 << int(ChangeTypeKeyCombination);
        QTest::newRow("modifier outside the four") << 0x41 << 0x10 << int(ChangeTypeShortcut);
        QTest::newRow("neither key nor modifier") << 0 << 0 << int(ChangeTypeKeyCombination);
    }
    void onlyLeftButtonGuardComesFirst()
    {
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(int, changeType);
        const int id = openWithDefaultSelected(KR610);
        const auto leftRecord = [this] {
            return m_mouse->settings().keys[size_t(Kr610Test::keySlot(LeftKey))];
        };
        const Kr610Test::KeyRecord before = leftRecord();

        m_rig->run([=](DCDataHandle &f) {
            f.slot_ChangeButtonToKey(LeftKey, uint(keyCode), modifiers, changeType);
        });

        QCOMPARE(events().count(warning(WarningOnlyLeftButton)), 1);
        QVERIFY(!events().contains(warning(WarningReadOrWrite)));
        QCOMPARE(m_mouse->countOf(Request::WriteProfile), 1);
        QCOMPARE(leftRecord(), before);
        QCOMPARE(JsonHandle::getMouseCommonStructFromConfigFile(KR610, id).buttons.keys[0],
                 makeMouseFunctionRecord(LeftKey));
    }

    // A factory reset sends the factory picture with the screen on the CPI.
    void factoryResetSendsTheFactoryPicture()
    {
        openWithDefaultSelected(KR610);
        m_rig->run([](DCDataHandle &f) { f.slot_ResetConfigToOriginal(); });
        QCOMPARE(m_mouse->countOf(Request::WritePicture), 1);
        QCOMPARE(m_mouse->settings().screenCode, Kr610Test::screenCode(ShowDPIValue));
        QVERIFY(m_mouse->pictureBlock().count('\0') < m_mouse->pictureBlock().size());
    }

    // Reading fails four times: the fourth failure offers a firmware repair.
    void repeatedReadFailuresOfferARepair()
    {
        openWithDefaultSelected(KR610);
        m_mouse->injectFault(Request::ReadProfile, Kr610Fault::noAnswer(), 4);
        for (int i = 0; i < 4; ++i)
            m_rig->run([](DCDataHandle &f) { f.slot_GetProfileFromMouse(); });
        QCOMPARE(events().count(warning(WarningReadOrWrite)), 4);
        QCOMPARE(events().filter(QStringLiteral("offer update")).size(), 1);
    }
};

TESSEL_TEST_MAIN(TestDCDataHandleKr610)
#include "tst_dcdatahandle_kr610.moc"
