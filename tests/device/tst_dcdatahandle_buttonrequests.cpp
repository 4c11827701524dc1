// Button assignments and other requests through the device worker on its
// thread, one mouse of each model line on its double (the K516 line's KR64,
// the KR610, the KR740 by cable): a button set to a modifier key alone
// reaches each mouse as its line's keyboard record and the configuration
// file, and reads back as stored; a request a manager refuses before
// sending anything is logged, not reported as a failed transfer (warning
// 32), and leaves the mouse, the file and the page's assignment as they
// were.

#include "facaderig.h"
#include "testmain.h"
#include "testvalues.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/modelpredicates.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "filetestutils.h"
#include "k516double.h"
#include "k516testcodec.h"
#include "kr610double.h"
#include "kr610testcodec.h"
#include "kr740double.h"
#include "kr740testcodec.h"
#include "macrobuilders.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

constexpr quint16 kVendor = FacadeRig::kVendor;
constexpr int kProfile740 = 1; // the profile the facade works on
constexpr int kVkA = 0x41;

template <typename Record>
QString hexOf(const Record &record)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(record.data()), int(record.size())).toHex(' '));
}

QString warning(int number)
{
    return QStringLiteral("warning %1").arg(number);
}

QString macroPath(const QString &name)
{
    return QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".json");
}

using Request = std::function<void(DCDataHandle &)>;

} // namespace

Q_DECLARE_METATYPE(Request)

class TestDCDataHandleButtonRequests : public QObject
{
    Q_OBJECT

private:
    FakeDeviceClock m_clock;
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<FacadeRig> m_rig;
    std::unique_ptr<K516Double> m_k516;
    std::unique_ptr<Kr610Double> m_kr610;
    std::unique_ptr<Kr740MouseDouble> m_kr740;
    std::unique_ptr<Kr740ReceiverDouble> m_receiver;
    int m_type = 0;

    QStringList &events() { return m_rig->log.events; }

    void plug(int mouseType)
    {
        m_type = mouseType;
        if (isK516Line(mouseType)) {
            m_k516 = std::make_unique<K516Double>(
                *m_bus, K516Double::Identity{kVendor, mouseType, 0x0210, {}, {}});
            m_k516->setInstantTimeouts(true);
        } else if (isKR610Line(mouseType)) {
            m_kr610 = std::make_unique<Kr610Double>(*m_bus,
                                                    Kr610Double::Identity(kVendor, mouseType));
        } else {
            m_kr740 = std::make_unique<Kr740MouseDouble>(
                *m_bus, Kr740MouseDouble::Identity{kVendor, mouseType, 32});
            m_receiver = std::make_unique<Kr740ReceiverDouble>(
                *m_bus, Kr740ReceiverDouble::Identity{kVendor, mouseType}, m_kr740.get());
        }
    }

    void open()
    {
        const quint16 pid = findModelByType(m_type)->cableProductId;
        m_rig->run([pid](DCDataHandle &f) { f.slot_OpenDevice(pid, kVendor); });
    }

    // Opens the mouse by cable with "默认配置" selected; what happened so far
    // is forgotten. The selected id.
    int openWithDefaultSelected(int mouseType)
    {
        plug(mouseType);
        open();
        const int id = MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName,
                                                             mouseType);
        if (id <= 0 || !MouseConfigControl::instance()->setSelectConfigId(id))
            return -1;
        m_rig->run([](DCDataHandle &) {});
        clearRecords();
        return id;
    }

    void clearRecords()
    {
        events().clear();
        if (m_k516)
            m_k516->clearRecords();
        if (m_kr610)
            m_kr610->clearRecords();
        if (m_kr740) {
            m_kr740->clearRecords();
            m_receiver->clearRecords();
        }
    }

    // The button's key record in the mouse's memory, as hexadecimal bytes.
    QString deviceRecord(int button) const
    {
        if (m_k516)
            return hexOf(m_k516->keyRecord(K516Test::keyRecordOfSlot(K516Test::slotOfButton(button))));
        if (m_kr610)
            return hexOf(m_kr610->settings().keys[size_t(Kr610Test::keySlot(button))]);
        return hexOf(m_kr740->keyRecord(kProfile740, Kr740Test::keyRecordOfButton(m_type, button)));
    }

    // Frames the mouse received since the records were cleared.
    int framesReceived() const
    {
        if (m_k516)
            return m_k516->receivedFrames().size();
        if (m_kr610)
            return m_kr610->frames().size();
        return m_kr740->frames().size() + m_receiver->frames().size();
    }

    MouseKeyRecord storedButton(int configId, int button) const
    {
        return JsonHandle::getMouseCommonStructFromConfigFile(m_type, configId)
            .buttons.keys[size_t(button - 1)];
    }

private slots:
    void init()
    {
        QVERIFY(FacadeRig::prepareDataRoot());
        m_bus = std::make_unique<FakeHidBus>();
        m_rig = std::make_unique<FacadeRig>(m_clock);
    }

    void cleanup()
    {
        m_rig.reset();
        m_receiver.reset();
        m_kr740.reset();
        m_kr610.reset();
        m_k516.reset();
        m_bus.reset();
        MouseConfigControl::resetInstance();
    }

    // Key 0 with modifier bits, as the key dialog sends Ctrl, Shift, Alt or
    // Win alone: each line writes its keyboard record with usage 0 (the
    // KR740 line with its own modifier bits, Ctrl and Shift exchanged), the
    // file keeps key 0 with the bits, and opening the mouse again finds it
    // equal to the file.
    void modifierAlone_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("record");

        struct Modifier
        {
            const char *name;
            int bits;
            const char *k516;
            const char *kr610;
            const char *kr740;
        };
        const Modifier modifiers[] = {
            {"Ctrl", ModifierCtrl, "fc 01 00 00 00", "00 01 00 00", "02 00 02 00"},
            {"Shift", ModifierShift, "fc 02 00 00 00", "00 02 00 00", "02 00 01 00"},
            {"Alt", ModifierAlt, "fc 04 00 00 00", "00 04 00 00", "02 00 04 00"},
            {"Win", ModifierWin, "fc 08 00 00 00", "00 08 00 00", "02 00 08 00"},
            {"Ctrl+Alt", ModifierCtrl | ModifierAlt, "fc 05 00 00 00", "00 05 00 00",
             "02 00 06 00"},
        };
        for (const Modifier &modifier : modifiers) {
            const auto row = [&](int type, const char *record) {
                QTest::newRow(qPrintable(getMouseTypeFolderName(type) + QLatin1Char(' ')
                                         + QLatin1String(modifier.name)))
                    << type << modifier.bits << QString::fromLatin1(record);
            };
            row(KR64, modifier.k516);
            row(KR610, modifier.kr610);
            row(KR740, modifier.kr740);
        }
    }
    void modifierAlone()
    {
        QFETCH(int, mouseType);
        QFETCH(int, modifiers);
        QFETCH(QString, record);
        const int id = openWithDefaultSelected(mouseType);
        QVERIFY(id > 0);

        m_rig->run([modifiers](DCDataHandle &f) {
            f.slot_ChangeButtonToKey(MidKey, 0, modifiers, ChangeTypeKeyCombination);
        });

        QVERIFY(!events().contains(warning(WarningReadOrWrite)));
        QCOMPARE(deviceRecord(MidKey), record);
        QCOMPARE(storedButton(id, MidKey), makeKeyboardKeyRecord(0, quint8(modifiers)));
        QCOMPARE(m_rig->log.lastButtons.value(MidKey - 1).state, int(MouseKeyStateCombination));

        events().clear();
        open();
        QVERIFY(events().contains(QStringLiteral("result 1 %1 0").arg(mouseType)));
        QVERIFY(!events().contains(warning(WarningMouseDiffers)));
    }

    // Changes a manager refuses before sending anything: no warning 32 and no
    // usage event of a failed transfer; the mouse got nothing, the file is as
    // it was and the page is refreshed with the unchanged assignment.
    void refusedWithoutTraffic_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("changeType");

        for (int type : {int(KR64), int(KR610), int(KR740)}) {
            const QString line = getMouseTypeFolderName(type) + QLatin1Char(' ');
            QTest::newRow(qPrintable(line + "key without a usage"))
                << type << 0x07 << 0 << int(ChangeTypeKeyCombination);
            QTest::newRow(qPrintable(line + "modifier bit beyond the four"))
                << type << kVkA << 0x10 << int(ChangeTypeKeyCombination);
            QTest::newRow(qPrintable(line + "neither key nor modifier"))
                << type << 0 << 0 << int(ChangeTypeKeyCombination);
        }
        QTest::newRow("kr610 change type without a form") << int(KR610) << 0 << 0 << 99;
        QTest::newRow("kr740 change type without a form") << int(KR740) << 0 << 0 << 99;
    }
    void refusedWithoutTraffic()
    {
        QFETCH(int, mouseType);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(int, changeType);
        const int id = openWithDefaultSelected(mouseType);
        QVERIFY(id > 0);
        const QString path = getConfigJsonFilePath(mouseType, id);
        const QByteArray fileBefore = FileTest::readBytes(path);
        const QString recordBefore = deviceRecord(MidKey);
        const QList<MouseKeyStateAndString> pageBefore =
            JsonHandle::getMouseButtonDisplayStringList(mouseType, id);

        m_rig->run([=](DCDataHandle &f) {
            f.slot_ChangeButtonToKey(MidKey, uint(keyCode), modifiers, changeType);
        });

        QVERIFY(!events().contains(warning(WarningReadOrWrite)));
        QVERIFY(events().filter(QStringLiteral("读取或写入鼠标数据失败")).isEmpty());
        QVERIFY(events().filter(QStringLiteral("offer update")).isEmpty());
        QCOMPARE(framesReceived(), 0);
        QCOMPARE(deviceRecord(MidKey), recordBefore);
        QVERIFY(FileTest::readBytes(path) == fileBefore);
        QVERIFY(events().contains(QStringLiteral("buttons 15")));
        QCOMPARE(m_rig->log.lastButtons, pageBefore);
        QCOMPARE(events().first(), QStringLiteral("show"));
        QCOMPARE(events().last(), QStringLiteral("end"));
    }

    // Other requests the K516 and KR610 lines refuse before sending
    // anything (the KR740 line's have a test of their own): no warning 32,
    // nothing sent, the file as it was. A list macro that would take the
    // only left button is told as warning 6 alone.
    void otherRequestsRefusedWithoutTraffic_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<Request>("request");
        QTest::addColumn<QStringList>("warnings");
        const QString small = writeMacroFile(macroPath("small"), {keyEvent(kVkA, 1), keyEvent(kVkA, 0)});
        QList<MacroItem> many;
        for (int i = 0; i < 2000; ++i)
            many << keyEvent(kVkA, 1, 1) << keyEvent(kVkA, 0, 1);
        const QString oversized = writeMacroFile(macroPath("oversized"), many);

        QTest::newRow("kr64 five CPI levels") << int(KR64) << Request([](DCDataHandle &f) {
            f.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 6400}, {1, 1, 1, 1, 1});
        }) << QStringList{};
        QTest::newRow("kr64 no CPI level enabled") << int(KR64) << Request([](DCDataHandle &f) {
            f.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 6400, 400, 800},
                                          {0, 0, 0, 0, 0, 0, 0});
        }) << QStringList{};
        QTest::newRow("kr64 oversized macro") << int(KR64) << Request([=](DCDataHandle &f) {
            f.slot_WriteSingleMacro(MidKey, oversized);
        }) << QStringList{};
        QTest::newRow("kr610 no CPI level enabled") << int(KR610) << Request([](DCDataHandle &f) {
            f.slot_setCPIListValueOnMouse({400, 800}, {0, 0});
        }) << QStringList{};
        QTest::newRow("kr610 oversized macro") << int(KR610) << Request([=](DCDataHandle &f) {
            f.slot_WriteSingleMacro(MidKey, oversized);
        }) << QStringList{};
        QTest::newRow("kr610 macro on a button without a key record")
            << int(KR610)
            << Request([=](DCDataHandle &f) { f.slot_WriteSingleMacro(ForwardKeyR, small); })
            << QStringList{};
        QTest::newRow("kr610 list of five") << int(KR610) << Request([=](DCDataHandle &f) {
            f.slot_WriteListMacro({small, small, small, small, small});
        }) << QStringList{};
        QTest::newRow("kr610 list on the only left button")
            << int(KR610)
            << Request([=](DCDataHandle &f) { f.slot_WriteListMacro({small, small}); })
            << QStringList{warning(WarningOnlyLeftButton)};
    }
    void otherRequestsRefusedWithoutTraffic()
    {
        QFETCH(int, mouseType);
        QFETCH(Request, request);
        QFETCH(QStringList, warnings);
        const int id = openWithDefaultSelected(mouseType);
        QVERIFY(id > 0);
        const QString path = getConfigJsonFilePath(mouseType, id);
        const QByteArray fileBefore = FileTest::readBytes(path);

        m_rig->run(request);

        QCOMPARE(events().filter(QStringLiteral("warning ")), warnings);
        QVERIFY(events().filter(QStringLiteral("读取或写入鼠标数据失败")).isEmpty());
        QCOMPARE(framesReceived(), 0);
        QVERIFY(FileTest::readBytes(path) == fileBefore);
    }
};

TESSEL_TEST_MAIN(TestDCDataHandleButtonRequests)
#include "tst_dcdatahandle_buttonrequests.moc"
