// The device worker's settings writes, page refreshes, configuration loads
// and firmware updates, on its own thread.

#include "facaderig.h"
#include "macrobuilders.h"
#include "testmain.h"
#include "messagecapture.h"
#include "testhelpers.h"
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
#include "kr740double.h"
#include "recordingtips.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>

#include <memory>

namespace {

using FacadeRequest = std::function<void(DCDataHandle &)>;

// Vendor id shared with the rig; every open in this file passes it together with kKR64Pid to
// slot_OpenDevice.
constexpr quint16 kVendor = FacadeRig::kVendor;
// Cable product id of the KR64, the model that most of these tests open.
const USHORT kKR64Pid = cableProductIdOf(KR64);

// The two log lines a refused read or write adds, in this order. writeFlow and
// loadingAConfiguration append both, while repeatedFailuresOfferARepair uses only the second
// because an offer line falls between them.
const QStringList kReadOrWriteFailure{"warning 32", "usage 读取或写入鼠标数据失败|kr64"};

QString macroPath(const QString &name)
{
    // Macros live under the application directory as macros/<name>.json; init writes the three
    // files the write cases point at, so the worker finds them.
    return QDir(getApplicationDirPath()).filePath(QStringLiteral("macros/%1.json").arg(name));
}

int defaultConfigId()
{
    // The id the default configuration of a KR64 has. openScripted checks that it is selected, and
    // the macro, page and load tests read the stored records under it.
    return MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, KR64);
}

// The page refresh of configuration id as the log shows it, the screen
// values of a scripted manager first.
QStringList pageEvents(int id)
{
    // The expected values are read from the stored configuration, so the expected cpi and rate
    // lines follow the file rather than numbers written into the test.
    QList<DWORD> values;
    QList<BOOL> enables;
    JsonHandle::getDPIPageValue(values, enables, KR64, id);
    // The order is the one the worker logs: overlay, screen, CPI values and enables, report rate,
    // light, the 15 buttons, overlay end.
    return {"show",
            "screen 1 5",
            QStringLiteral("cpi %1 / %2").arg(joined(values), joined(enables)),
            QStringLiteral("rate %1").arg(JsonHandle::getReportRate(KR64, id)),
            "light",
            "buttons 15",
            "end"};
}

// Log tail of a successful KR740 update, with the poller restarting last. A failed one has warning
// 7 and no "update dialog closed" line.
const QStringList kFirmwareResultOk{"updating closed", "warning 8", "update dialog closed",
                                    "usage 固件更新结果|成功_kr740", "poller start"};
const QStringList kFirmwareResultFailed{"updating closed", "warning 7",
                                        "usage 固件更新结果|失败_kr740", "poller start"};

} // namespace

// Registering the callable lets writeFlow_data hold the request itself in a QTest data column.
Q_DECLARE_METATYPE(FacadeRequest)

class TestDCDataHandleSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<RecordingTips> m_tips;
    // init builds the rig on this clock. Being declared before m_rig, it is destroyed after the
    // rig.
    FakeDeviceClock m_clock;
    std::unique_ptr<FacadeRig> m_rig;
    // Holds the firmware images from writeImage; the directory goes away with the test object.
    QTemporaryDir m_images;

    // The rig's log. Tests clear it between steps so each comparison sees only what one request
    // logged.
    QStringList &events() { return m_rig->log.events; }

    // A KR64 opened with a scripted manager and its default configuration
    // selected; the log is empty afterwards.
    void openScripted(bool succeed)
    {
        // The outcome of every scripted operation is fixed here, before the open. Opening and
        // saving to the first configuration in one run leaves the default configuration selected.
        m_rig->useScriptedManagers(succeed);
        m_rig->run([](DCDataHandle &f) {
            f.slot_OpenDevice(kKR64Pid, kVendor);
            f.slot_SaveProfileToConfig1();
        });
        QCOMPARE(MouseConfigControl::instance()->getSelectConfigId(), defaultConfigId());
        // Without this the open's own events would lead every expected list.
        events().clear();
    }

    // Fills size bytes with a fixed pattern, (i*37+5) & 0xFF: byte 0 is 5, byte 1 is 42, byte 7 is
    // 264 & 0xFF = 8. A failed open or a short write ends the run through qFatal.
    QString writeImage(const QString &name, int size)
    {
        QByteArray image(size, '\0');
        for (int i = 0; i < size; ++i)
            image[i] = char((i * 37 + 5) & 0xFF);
        const QString path = m_images.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != size)
            qFatal("cannot write the test image");
        return path;
    }

private slots:

    void init()
    {
        // Order matters: the singleton is dropped and the data root emptied before the templates
        // are installed, and MouseConfigControl::init reads those templates.
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        // Each macro is named after its file. macrosAreKeptInTheSelectedConfiguration reads the
        // third value, 2, back as the repeat count.
        for (const char *name : {"宏A", "宏B", "宏C"})
            QVERIFY(!writeMacroFile(macroPath(QString::fromUtf8(name)), {}, {QString::fromUtf8(name), 0, 2})
                         .isEmpty());
        m_tips = std::make_unique<RecordingTips>();
        m_bus = std::make_unique<FakeHidBus>();
        // Hooks from earlier tests capture their locals, so they are removed before the next test.
        m_clock.clear();
        m_clock.setOnSleep({});
        // The bus and tips exist before the rig is built.
        m_rig = std::make_unique<FacadeRig>(m_clock);
    }

    void cleanup()
    {
        // Teardown runs in the reverse order of creation, rig first.
        m_rig.reset();
        m_bus.reset();
        m_tips.reset();
        // The block write counter and the config singleton are reset so the next test starts from
        // zero.
        USBDriver_516::resetBlockWriteCounter();
        MouseConfigControl::resetInstance();
    }

    // Every settings write: overlay, the operation, the failure warning,
    // the usage event, the page refresh, overlay end.
    void writeFlow_data()
    {
        QTest::addColumn<bool>("succeed");
        QTest::addColumn<FacadeRequest>("request");
        QTest::addColumn<QString>("operation");
        // "always" lines follow the failure lines whether the operation succeeds or not;
        // "onSuccess" lines appear only after a success.
        QTest::addColumn<QStringList>("always");
        QTest::addColumn<QStringList>("onSuccess");

        struct Case
        {
            const char *name;
            FacadeRequest request;
            QString operation;
            QStringList always;
            QStringList onSuccess;
        };
        const QString macroA = macroPath("宏A");
        const QStringList macros{macroA, macroPath("宏B"), macroPath("宏C")};
        const QList<Case> cases{
            {"report rate", [](DCDataHandle &f) { f.slot_ChangeUsbReportRate(2); },
             "SetReportRate 2 1", {"usage 改USB报告率|Hz500"}, {}},
            {"report rate out of range", [](DCDataHandle &f) { f.slot_ChangeUsbReportRate(9); },
             "SetReportRate 9 1", {"usage 改USB报告率|Hz125"}, {}},
            {"CPI levels",
             [](DCDataHandle &f) {
                 // Seven CPI slots, each with its own enable flag.
                 f.slot_setCPIListValueOnMouse({800, 1600, 2400, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0});
             },
             "SetCPIListValue 800,1600,2400,0,0,0,0 / 1,1,0,0,0,0,0 1", {}, {}},
            {"wheel colour", [](DCDataHandle &f) { f.slot_SetMouseColor(true, 0x00332211); },
             "SetMouseColor 1 332211 1", {"usage 改颜色_滚轮|(17,34,51)", "colour 1 332211"}, {}},
            {"logo light mode", [](DCDataHandle &f) { f.slot_setMouseLightMode(false, 3); },
             "SetMouseLightMode 0 3 1", {"usage 改灯光模式_Logo|Apm呼吸模式", "light mode 0 3"}, {}},
            {"unnamed light mode", [](DCDataHandle &f) { f.slot_setMouseLightMode(true, 9); },
             "SetMouseLightMode 1 9 1", {"usage 改灯光模式_滚轮|???", "light mode 1 9"}, {}},
            {"steady brightness", [](DCDataHandle &f) { f.slot_MouseContinueLightDegree(true, 7); },
             "SetMouseContinueLightDegree 1 7 1", {"usage 改灯光常亮亮度_滚轮|7", "brightness 1 7"}, {}},
            {"breathing speed", [](DCDataHandle &f) { f.slot_MouseBreathSpeed(false, 2); },
             "SetMouseBreathSpeed 0 2 1", {"usage 改呼吸速度_Logo|2", "speed 0 2"}, {}},
            {"button key", [](DCDataHandle &f) { f.slot_ChangeButtonToKey(3, 0x41, 1, 22); },
             "ChangeButtonToKey 3 41 1 22 1", {"buttons 15"}, {}},
            {"single macro", [macroA](DCDataHandle &f) { f.slot_WriteSingleMacro(2, macroA); },
             "WriteSingleMacro 2 宏A.json", {}, {"buttons 15"}},
            {"list macro", [macros](DCDataHandle &f) { f.slot_WriteListMacro(macros); },
             "WriteListMacro 3", {}, {"buttons 15", "warning 37"}},
            {"screen picture", [](DCDataHandle &f) { f.slot_WriteImageToMouse("1"); },
             "writeImageToMouse 7 1 0 1", {}, {"screen 1 5"}},
            {"screen mode", [](DCDataHandle &f) { f.slot_SetOLEDScreenpParameter(3); },
             "SetOLEDScreenParameter 3", {}, {}},
            {"screen brightness", [](DCDataHandle &f) { f.slot_SetOLEDScreenLightIntensity(4); },
             "SetOLEDScreenLightIntensity 4", {}, {}},
            // A failed lift-off write is reported like its neighbours.
            {"lift-off height", [](DCDataHandle &f) { f.slotSetMouseSilentHeigh(3); },
             "SetSilentHeight 3 1", {}, {}},
        };
        // 15 cases, each run once succeeding and once failing, give 30 rows.
        for (const Case &c : cases) {
            for (bool succeed : {true, false}) {
                // Rows are named, for example, "report rate, fails".
                QTest::addRow("%s, %s", c.name, succeed ? "succeeds" : "fails")
                    << succeed << c.request << c.operation << c.always << c.onSuccess;
            }
        }
    }
    void writeFlow()
    {
        QFETCH(bool, succeed);
        QFETCH(FacadeRequest, request);
        QFETCH(QString, operation);
        QFETCH(QStringList, always);
        QFETCH(QStringList, onSuccess);
        openScripted(succeed);

        m_rig->run(request);

        // For "report rate, fails" the expected log is: show, op SetReportRate 2 1, warning 32,
        // the read-or-write usage line, usage 改USB报告率|Hz500, end.
        QStringList expected{"show", "op " + operation};
        if (!succeed)
            expected << kReadOrWriteFailure;
        expected << always;
        if (succeed)
            expected << onSuccess;
        expected << "end";
        QCOMPARE(events(), expected);
    }

    // Written macros are kept in the selected configuration: a button's
    // under its number, list macros under 18, 19, ...
    void macrosAreKeptInTheSelectedConfiguration_data()
    {
        QTest::addColumn<bool>("succeed");
        QTest::newRow("written") << true;
        QTest::newRow("refused") << false;
    }
    void macrosAreKeptInTheSelectedConfiguration()
    {
        QFETCH(bool, succeed);
        openScripted(succeed);
        const QStringList list{macroPath("宏A"), macroPath("宏B"), macroPath("宏C")};

        m_rig->run([&list](DCDataHandle &f) {
            // Button 2 gets 宏B first; the list macro that follows must not overwrite that key.
            f.slot_WriteSingleMacro(2, list.at(1));
            // The list lands under 18, 19 and 20 in list order, so 宏A goes under 18.
            f.slot_WriteListMacro(list);
        });

        const int id = defaultConfigId();
        const auto storedName = [id](int key) {
            return JsonHandle::getMacroCommonStructFromConfig(key, KR64, id).name;
        };
        if (succeed) {
            QCOMPARE(storedName(2), QStringLiteral("宏B"));
            QCOMPARE(storedName(18), QStringLiteral("宏A"));
            QCOMPARE(storedName(19), QStringLiteral("宏B"));
            QCOMPARE(storedName(20), QStringLiteral("宏C"));
            // This is the repeat count init gave 宏A.
            QCOMPARE(JsonHandle::getMacroCommonStructFromConfig(18, KR64, id).repeatTimes, 2);
        } else {
            // A refused write stores nothing under any of the keys.
            for (int key : {2, 18, 19, 20})
                QVERIFY(storedName(key).isEmpty());
        }
    }

    // From the fourth failed transfer on a failure also offers a repair.
    void repeatedFailuresOfferARepair()
    {
        openScripted(false);
        // With the count at 4, this failure is taken as a fourth one, and the offer line comes
        // between the warning and the usage event.
        m_rig->lastManager->failureCount = 4;

        m_rig->run([](DCDataHandle &f) { f.slot_ChangeUsbReportRate(1); });

        QCOMPARE(events(), (QStringList{"show", "op SetReportRate 1 1", "warning 32",
                                        "offer update 1 1 7 0", kReadOrWriteFailure.at(1),
                                        "usage 改USB报告率|Hz250", "end"}));
    }

    // What the manager reports on its own reaches the main window.
    void managerSignalsAreRelayed()
    {
        openScripted(true);
        // With the guard set, remapping button 1 logs warning 6 and no op line; the button page is
        // still refreshed.
        m_rig->lastManager->guardLeftButton = true;

        m_rig->run([](DCDataHandle &f) { f.slot_ChangeButtonToKey(1, 0, 0, 0); });
        QCOMPARE(events(), (QStringList{"show", "warning 6", "buttons 15", "end"}));
        events().clear();

        ScriptedManager *manager = m_rig->lastManager;
        // Emitting inside run raises the signal on the worker's thread, the way the manager itself
        // would. The usage line names kr64, the open model.
        m_rig->run([manager](DCDataHandle &) { emit manager->sig_ZemkoMouseUpdateResult(true); });
        QCOMPARE(events(), (QStringList{"updating closed", "warning 8", "update dialog closed",
                                        "usage 固件更新结果|成功_kr64", "poller start"}));
    }

    // Requests that wait in the queue after the device went away do nothing.
    void requestsWithoutADeviceDoNothing()
    {
        const QString macro = macroPath("宏A");
        int brightness = -1;
        // No device is opened first, so every request below arrives without one.
        m_rig->run([&](DCDataHandle &f) {
            f.slot_GetProfileFromMouse();
            f.slot_ChangeUsbReportRate(1);
            f.slot_setCPIListValueOnMouse({400}, {1});
            f.slot_SetMouseColor(false, 0xFF);
            f.slot_setMouseLightMode(false, 1);
            f.slot_MouseContinueLightDegree(false, 1);
            f.slot_MouseBreathSpeed(false, 1);
            f.slot_ChangeButtonToKey(2, 0x41, 0, 22);
            f.slot_WriteSingleMacro(2, macro);
            f.slot_WriteListMacro({macro});
            f.slot_WriteImageToMouse("1");
            f.slot_SetOLEDScreenpParameter(1);
            f.slot_SetOLEDScreenLightIntensity(1);
            f.slotSetMouseSilentHeigh(1);
            f.SetSilentHeightOnPage();
            f.slot_removeOldTxtFile();
            f.setPageData();
            f.slot_LoadLocalConfigFileAndWriteIntoMouse(1);
            f.slot_ResetConfigToOriginal();
            f.slot_SaveProfileToConfig1();
            // With no device the brightness getter answers 0.
            brightness = f.getOLEDScreenLightIntensity();
        });

        QVERIFY2(events().isEmpty(), qPrintable(events().join(", ")));
        QCOMPARE(brightness, 0);
    }

    // No page shows the lift-off height: asking the worker for it on the page
    // reads nothing from the mouse and says nothing.
    void liftOffHeightIsNotReadForThePage()
    {
        openScripted(true);
        m_rig->run([](DCDataHandle &f) { f.SetSilentHeightOnPage(); });
        QCOMPARE(events(), QStringList());
    }

    // A firmware version that cannot be read is not announced as 0 (the
    // window would warn of old firmware); a warning names the version kept.
    void unreadableFirmwareVersionIsNotAnnounced()
    {
        MessageCapture log;
        m_rig->run([this](DCDataHandle &f) {
            // The int argument is ignored; each manager the factory makes cannot read its version.
            f.setManagerFactory([this](int) {
                auto *manager = new ScriptedManager(true);
                manager->versionReadable = false;
                return manager;
            });
            f.slot_OpenDevice(kKR64Pid, kVendor);
        });
        QCOMPARE(events().filter(QStringLiteral("version")), QStringList());
        // The opening itself still reports a result.
        QVERIFY(events().contains("result 1 7 0"));
        QCOMPARE(log.lines().filter(QStringLiteral("firmware version")),
                 QStringList{"warning tessel.device: GetProfileFromMouse: the firmware version "
                             "could not be read; keeping 1"});
    }

    // The main window asks for the page data by a queued call; the pages get
    // the selected configuration, nothing without one.
    void pageDataOfTheSelectedConfiguration()
    {
        m_rig->useScriptedManagers(true);
        // This opens without saving, so no configuration is selected.
        m_rig->run([](DCDataHandle &f) { f.slot_OpenDevice(kKR64Pid, kVendor); });
        events().clear();

        QVERIFY(QMetaObject::invokeMethod(m_rig->facade, "setPageData", Qt::QueuedConnection));
        // The empty run is queued behind the invoked call, so when it returns setPageData has been
        // handled on the worker's thread.
        m_rig->run([](DCDataHandle &) {});
        // Without a selected configuration the overlay opens and closes with nothing in between.
        QCOMPARE(events(), (QStringList{"show", "end"}));
        events().clear();

        m_rig->run([](DCDataHandle &f) { f.slot_SaveProfileToConfig1(); });
        events().clear();
        QVERIFY(QMetaObject::invokeMethod(m_rig->facade, "setPageData", Qt::QueuedConnection));
        m_rig->run([](DCDataHandle &) {});

        const int id = defaultConfigId();
        QCOMPARE(events(), pageEvents(id));
        const LightColorParam stored = JsonHandle::getLightStructFromConfigFile(KR64, id);
        // The light struct is compared as raw bytes because no equality operator is used for it.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&m_rig->log.lastLight), sizeof(LightColorParam)),
                 QByteArray(reinterpret_cast<const char *>(&stored), sizeof(LightColorParam)));
        // 15 buttons, matching the "buttons 15" line.
        QCOMPARE(m_rig->log.lastButtons.size(), 15);
    }

    // Loading a configuration into the mouse; a load the mouse refused
    // raises the read-or-write warning. The pages follow the file anyway.
    void loadingAConfiguration_data()
    {
        QTest::addColumn<bool>("succeed");
        QTest::newRow("loaded") << true;
        QTest::newRow("refused") << false;
    }
    void loadingAConfiguration()
    {
        QFETCH(bool, succeed);
        openScripted(succeed);
        const int id = defaultConfigId();

        m_rig->run([id](DCDataHandle &f) { f.slot_LoadLocalConfigFileAndWriteIntoMouse(id); });

        // The load opens a second overlay inside the first and closes both after the page refresh.
        QStringList expected{"show", "show", QStringLiteral("op LoadConfigFileByNumber %1").arg(id)};
        if (!succeed)
            expected << kReadOrWriteFailure;
        // The page events follow the file even after a refused load.
        expected << pageEvents(id) << "end" << "end";
        QCOMPARE(events(), expected);
    }

    // Factory reset with the line's own manager: configurations 1 to 5
    // become the template and lose their pictures; the template stays. When
    // the mouse refuses the template nothing is overwritten.
    void factoryReset_data()
    {
        QTest::addColumn<bool>("mouseAnswers");
        QTest::newRow("mouse takes the template") << true;
        QTest::newRow("mouse silent") << false;
    }
    void factoryReset()
    {
        QFETCH(bool, mouseAnswers);
        // A simulated KR64 on the fake bus. The line's own manager talks to it instead of a
        // scripted one.
        K516Double mouse(*m_bus, K516Double::Identity{kVendor, KR64, 0x0210, {}, {}});
        mouse.setInstantTimeouts(true);
        m_rig->run([](DCDataHandle &f) {
            f.slot_OpenDevice(kKR64Pid, kVendor);
            f.slot_SaveProfileToConfig1();
        });
        MouseCommonStruct custom = JsonHandle::getMouseCommonStructFromConfigFile(KR64, 0);
        custom.reportRate = 1;
        // Configuration 2 differs from the template only in report rate 1, so a reset that took
        // effect shows up there.
        QVERIFY(JsonHandle::createDefaultConfigFile(custom, KR64, 2));
        // A picture of configuration 2 that the reset must delete when the mouse takes the
        // template.
        const QString picture = getCurrentPicturePath(KR64, "2");
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("picture");
        }
        // Taken before the reset to check that the template file stays byte-for-byte the same.
        const QByteArray templateBytes = JsonHandle::readFile(getConfigJsonFilePath(KR64, 0));
        const MouseCommonStruct templateRecord = JsonHandle::getMouseCommonStructFromConfigFile(KR64, 0);
        mouse.setSilent(!mouseAnswers);
        events().clear();

        m_rig->run([](DCDataHandle &f) { f.slot_ResetConfigToOriginal(); });

        // The usage event comes before the overlay opens.
        QCOMPARE(events().first(), QStringLiteral("usage 恢复出厂设置|"));
        QCOMPARE(events().at(1), QStringLiteral("show"));
        QCOMPARE(events().last(), QStringLiteral("end"));
        QCOMPARE(events().contains("warning 32"), !mouseAnswers);
        QCOMPARE(JsonHandle::readFile(getConfigJsonFilePath(KR64, 0)), templateBytes);
        if (mouseAnswers) {
            // Configurations 1 up to the reset count must each equal the template record.
            for (int n = 1; n <= DCDataHandle::kResetConfigurationCount; ++n)
                QVERIFY2(JsonHandle::getMouseCommonStructFromConfigFile(KR64, n) == templateRecord,
                         qPrintable(QString::number(n)));
            QVERIFY(!QFile::exists(picture));
        } else {
            QCOMPARE(JsonHandle::getMouseCommonStructFromConfigFile(KR64, 2).reportRate, quint8(1));
            // Configuration 3 did not exist before, and a refused reset creates nothing.
            QVERIFY(!QFile::exists(getConfigJsonFilePath(KR64, 3)));
            QVERIFY(QFile::exists(picture));
        }
    }

    // Firmware by cable with only the boot loader present (no device open):
    // the poller stops, the engine runs with progress, the result follows
    // and the poller starts again.
    void firmwareUpdate_data()
    {
        QTest::addColumn<bool>("imageExists");
        QTest::newRow("written") << true;
        QTest::newRow("image missing") << false;
    }
    void firmwareUpdate()
    {
        QFETCH(bool, imageExists);
        // Only a boot loader is on the bus; no device is open.
        Kr740BootLoaderDouble loader(*m_bus, {kVendor, KR740}, &m_clock, nullptr, true);
        // Either a 105-byte image or a path to no file.
        const QString path = imageExists ? writeImage("Nuc123.bin", 105) : m_images.filePath("none.bin");
        bool flagDuringUpdate = false;
        // The flag is sampled each time the update sleeps on the fake clock, which proves it is
        // set while the engine runs.
        m_clock.setOnSleep([&](int) { flagDuringUpdate = m_rig->facade->isUpdatingFirmware(); });

        m_rig->run([path](DCDataHandle &f) { f.slot_UpdateFirmwareZemko(path, "kr740"); });

        QCOMPARE(events().mid(0, 2), (QStringList{"poller stop", "warning 13"}));
        const QStringList &result = imageExists ? kFirmwareResultOk : kFirmwareResultFailed;
        // The log is the two opening lines, any progress lines, then the result tail. Progress is
        // whatever lies between them: with 12 events and the 5-line OK tail, it is events 2 to 6.
        QCOMPARE(events().mid(events().size() - result.size()), result);
        const QStringList progress = events().mid(2, events().size() - 2 - result.size());
        if (imageExists) {
            QVERIFY(!progress.isEmpty());
            // A finished write ends on 100 percent, and the loader double saw the whole image.
            QCOMPARE(progress.last(), QStringLiteral("percent 100"));
            QVERIFY(loader.isFinished());
        } else {
            // A missing image fails before any progress is reported.
            QVERIFY(progress.isEmpty());
        }
        QVERIFY(flagDuringUpdate);
        QVERIFY(!m_rig->facade->isUpdatingFirmware());
    }

    // From the 36th request on only warning 14 follows.
    void tooManyUpdateRequests()
    {
        const QString missing = m_images.filePath("none.bin");
        m_rig->run([missing](DCDataHandle &f) {
            // Each request fails on the missing image and logs warning 7, up to the limit.
            for (int i = 0; i < DCDataHandle::kMaxFirmwareUpdateRequests; ++i)
                f.slot_UpdateFirmwareZemko(missing, "kr740");
        });
        QCOMPARE(events().count("warning 7"), DCDataHandle::kMaxFirmwareUpdateRequests);
        events().clear();

        m_rig->run([missing](DCDataHandle &f) { f.slot_UpdateFirmwareZemko(missing, "kr740"); });

        // Beyond the limit only warning 14 is logged: no poller lines, and the flag stays off.
        QCOMPARE(events(), QStringList{"warning 14"});
        QVERIFY(!m_rig->facade->isUpdatingFirmware());
    }

    // Ending the device thread waits for an update in progress; the main
    // window sees the flag from its own thread meanwhile.
    void exitWaitsForAnUpdateInProgress()
    {
        QSemaphore inUpdate;
        QSemaphore goOn;
        // The hook stops the worker in the wait for the update result. inUpdate tells the test
        // thread it got there, and goOn lets it continue.
        m_clock.setOnSleep([&](int milliseconds) {
            if (milliseconds == DCDataHandle::kUpdateResultWaitMs) {
                inUpdate.release();
                goOn.acquire();
            }
        });
        const QString missing = m_images.filePath("none.bin");
        DCDataHandle *facade = m_rig->facade;
        // Queued, so the update runs on the worker's thread while this thread stays free to watch
        // it.
        QMetaObject::invokeMethod(
            facade, [facade, missing] { facade->slot_UpdateFirmwareZemko(missing, "kr740"); },
            Qt::QueuedConnection);
        // The 10 s bound turns a hang into a failure instead of a blocked run.
        QVERIFY(inUpdate.tryAcquire(1, 10000));
        QVERIFY(facade->isUpdatingFirmware());

        m_rig->thread.quit();
        // Asked to quit while the worker is held, the thread must still be running after 200 ms.
        QVERIFY(!m_rig->thread.wait(200));
        goOn.release();
        QVERIFY(m_rig->thread.wait(10000));
        // The log is read only after deliver.
        FacadeRig::deliver();

        QCOMPARE(events().mid(events().size() - kFirmwareResultFailed.size()), kFirmwareResultFailed);
        QVERIFY(!facade->isUpdatingFirmware());
    }

    void uploadRequestIsPassedOn()
    {
        m_rig->run([](DCDataHandle &f) { f.slot_TurnNewFileToOldFile(); });
        // The request logs exactly one "upload" line.
        QCOMPARE(events(), QStringList{"upload"});
    }
};

TESSEL_TEST_MAIN(TestDCDataHandleSettings)
#include "tst_dcdatahandle_settings.moc"
