// The support page against the fake cloud over loopback HTTP (the real
// version request and downloader), and its factory reset through the real
// warning dialog and the device worker on its thread with the K516 double.

#include "pages/pagedevicewiring.h"
#include "pages/supportwidget.h"

#include "cloud/backuprequests.h"
#include "cloud/cloudtransport.h"
#include "cloud/filedownloader.h"
#include "cloud/zkaccountmanage.h"
#include "common/appsettings.h"
#include "common/dataroot.h"
#include "config/firmwarepaths.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "config/templates.h"
#include "device/dcdatahandle.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/modeltable.h"

#include "cloudtestutils.h"
#include "facaderig.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "loopbackserver.h"
#include "pagestage.h"
#include "recordingurlopener.h"
#include "testmain.h"
#include "warninganswers.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

// Produces a repeating, non-zero pattern, so a truncated or shifted copy does not compare equal.
// For example, byte 0 is 7, byte 1 is 20, and byte 20 is (267 & 0xFF) = 11.
QByteArray firmwareBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + 7) & 0xFF);
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file fails any comparison
    // with non-empty expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setWebSite(const QString &address)
{
    QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Web/SiteUrl"), address);
    // The value must reach the file before AppSettings::reload reads it back; without sync the
    // page could see the old address.
    settings.sync();
    AppSettings::reload();
}

// What the main window hears from the page.
struct Heard
{
    // Warning numbers in the order they arrive, from both the plain signal and the signal that
    // carries a message.
    QList<int> warnings;
    QStringList messages;
    int closes = 0;
    // One entry per update-dialog request, holding changeable, local, type and now, in that order.
    QList<QVariantList> updateDialogs;
};

} // namespace

class TestSupportWidget : public QObject
{
    Q_OBJECT

private:
    LoopbackServer m_server;
    // cleanup resets the stage first and then clears m_page, so m_page is only used while a stage
    // exists.
    std::unique_ptr<PageStage> m_stage;
    SupportWidget *m_page = nullptr;
    Heard m_heard;

    SupportWidget &openPage()
    {
        // The page gets a real version request and a real downloader, so every check and download
        // below goes over HTTP to m_server.
        m_page = new SupportWidget(nullptr, new LastVersion, std::make_unique<FileDownloader>());
        m_stage = std::make_unique<PageStage>(m_page, QSize(1150, 552));
        connect(m_page, &SupportWidget::sig_ShowWarningWidgetOnSupportWidget, this,
                [this](int number) { m_heard.warnings << number; });
        // A warning that carries a message is also recorded in warnings, so that list keeps the
        // full order of all warnings.
        connect(m_page, &SupportWidget::sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget,
                this, [this](int number, const QString &message) {
                    m_heard.warnings << number;
                    m_heard.messages << message;
                });
        connect(m_page, &SupportWidget::sig_closeUpdateWidget, this, [this] { ++m_heard.closes; });
        connect(m_page, &SupportWidget::sig_ShowUpdateWidget, this,
                [this](bool changeable, bool local, int type, bool now) {
                    m_heard.updateDialogs << QVariantList{changeable, local, type, now};
                });
        return *m_page;
    }

    // Looks the button up by object name; it returns null if the page has no such child.
    QPushButton *button(const char *name) { return m_page->findChild<QPushButton *>(name); }

    void seedFirmware(const QString &model, const QString &version, const QString &address)
    {
        QJsonObject entry{{"version", version}, {"downloadUrl", address}, {"versionDate", "2024-05-01"}};
        // Seeds the version table under the key "<model>-firmware", the same key firmwareCheck
        // later finds in the request body.
        QVERIFY(m_server.seed(QJsonObject{{"versions", QJsonObject{{model + "-firmware", entry}}}}));
    }

    // The check as the user makes it; waits for the offer.
    void checkAndGetOffer(int mouseType, const QString &address)
    {
        MouseConfigControl::instance()->setMouseType(mouseType);
        // Version 999 differs from the firmware the page holds. The firmwareCheck rows show that
        // any different version, newer or older, gives offer 34.
        seedFirmware(getMouseTypeFolderName(mouseType), QStringLiteral("999"), address);
        QTest::mouseClick(button("CheckUpdateButton"), Qt::LeftButton);
        QTRY_COMPARE(m_heard.warnings, QList<int>{34});
        // The offer keeps the seeded download address, which later slot_StartUpdateFirmWare calls
        // fetch.
        QCOMPARE(m_page->downloadAddress(), address);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(usePageLook());
        QCoreApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));
        // The server runs for the whole test case; init only resets its seeds and records for each
        // test.
        QVERIFY(m_server.start());
        // A 1.5-second transfer time-out lets the 4-second stall in stalledDownload fail well
        // inside its 5-second wait.
        CloudTransport::setTransferTimeoutMs(1500);
    }

    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        // The templates must be installed before MouseConfigControl::init, which builds its
        // configurations from them.
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        QVERIFY(m_server.reset());
        // Points the cloud at this server again; the "-" row of firmwareCheck then redirects it to
        // an unreachable port.
        QVERIFY(useAsCloud(m_server));
        m_heard = Heard();
    }

    void cleanup()
    {
        // The stage is dropped before the controller instance is reset.
        m_stage.reset();
        m_page = nullptr;
        MouseConfigControl::resetInstance();
    }

    // The version answer against the firmware read from the mouse; the
    // check button is off from the click to any answer.
    void firmwareCheck_data()
    {
        QTest::addColumn<QString>("serverVersion"); // empty: none known, "-": no answer
        QTest::addColumn<int>("warning");
        QTest::addColumn<QString>("message");
        // The page holds version 262, so a server version of 262 gives warning 11, while 263 or
        // 200 gives offer 34.
        QTest::newRow("same version") << "262" << 11 << "";
        QTest::newRow("newer version") << "263" << 34 << "";
        QTest::newRow("older version") << "200" << 34 << "";
        QTest::newRow("server knows none") << "" << 9 << "no such version";
        QTest::newRow("server unreachable") << "-" << 9 << ZKAccountManage::networkErrorMessage();
    }
    void firmwareCheck()
    {
        QFETCH(QString, serverVersion);
        QFETCH(int, warning);
        QFETCH(QString, message);
        MouseConfigControl::instance()->setMouseType(KR64);
        const QString address = m_server.url("/files/kr64.MTP").toString();
        // Nothing listens on loopback port 1, so the request fails with a network error and
        // warning 9 carries the network error message.
        if (serverVersion == "-")
            QVERIFY(setCloudBaseUrl(QStringLiteral("http://127.0.0.1:1")));
        else if (!serverVersion.isEmpty())
            seedFirmware("kr64", serverVersion, address);
        SupportWidget &page = openPage();
        page.setVersionNumber(262);

        QTest::mouseClick(button("CheckUpdateButton"), Qt::LeftButton);
        // The button is disabled right after the click, before any answer arrives.
        QVERIFY(!button("CheckUpdateButton")->isEnabled());

        QTRY_COMPARE(m_heard.warnings, QList<int>{warning});
        QVERIFY(button("CheckUpdateButton")->isEnabled());
        QCOMPARE(m_heard.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        // The download address and version date are kept only when the answer is an offer; every
        // other answer leaves them empty.
        QCOMPARE(page.downloadAddress(), warning == 34 ? address : QString());
        QCOMPARE(page.versionDate(), warning == 34 ? QStringLiteral("2024-05-01") : QString());
        // When the server is unreachable it records no request, so the request count is checked
        // only for the other rows.
        if (serverVersion != "-") {
            const QJsonArray requests = m_server.requests("/v1/driver/version");
            QCOMPARE(requests.size(), 1);
            QVERIFY(requests.at(0).toObject().value("body").toString().contains("kr64-firmware"));
        }
    }

    // Accepting an offer downloads the file under the model's fixed name and
    // opens the update dialog with the downloaded files; a download that is
    // not a plausible firmware file writes nothing and gives warning 9.
    void firmwareDownload_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("storedAt"); // below the data root; empty: refused
        // The KR740 accepts images up to 0x20000 = 131072 bytes, and one byte more is refused. The
        // KR610 accepts 100 bytes but refuses 99.
        QTest::newRow("KR740 image") << 11 << 200 << 4000 << "/Update/Clouds/kr740/Nuc123.bin";
        QTest::newRow("KR740 image at the limit") << 11 << 200 << 0x20000 << "/Update/Clouds/kr740/Nuc123.bin";
        QTest::newRow("KR740 image too large") << 11 << 200 << 0x20001 << "";
        QTest::newRow("K47S burner firmware") << 5 << 200 << 300 << "/Update/Local/k47s/new_version/newFirmware.MTP";
        QTest::newRow("K516C burner firmware") << 2 << 200 << 300 << "/Update/Local/k516c/new_version/newFirmware.MTP";
        QTest::newRow("KR610 update data") << 10 << 200 << 100 << "/Update/Clouds/kr610/UpdateCodeTool.mtp";
        QTest::newRow("99 bytes") << 10 << 200 << 99 << "";
        // A 404 answer is refused even though it has a body.
        QTest::newRow("error page") << 11 << 404 << 500 << "";
    }
    void firmwareDownload()
    {
        QFETCH(int, mouseType);
        QFETCH(int, status);
        QFETCH(int, size);
        QFETCH(QString, storedAt);
        const QByteArray bytes = firmwareBytes(size);
        QVERIFY(m_server.script("/files/firmware", ScriptedAnswer{status, {}, bytes, 0, false}));
        openPage();
        checkAndGetOffer(mouseType, m_server.url("/files/firmware").toString());

        // Called directly, as when the user accepts offer 34.
        m_page->slot_StartUpdateFirmWare();

        // Warning 12 arrives before this call returns, so it is checked without waiting; the
        // download's outcome is then awaited.
        QCOMPARE(m_heard.warnings, (QList<int>{34, 12}));
        // The update widget closes exactly once, whether the download succeeds or fails.
        QTRY_COMPARE(m_heard.closes, 1);
        if (storedAt.isEmpty()) {
            QCOMPARE(m_heard.warnings, (QList<int>{34, 12, 9}));
            QVERIFY(m_heard.updateDialogs.isEmpty());
            QVERIFY(!QFile::exists(downloadedFirmwarePath(mouseType)));
            return;
        }
        QCOMPARE(downloadedFirmwarePath(mouseType), getApplicationDirPath() + storedAt);
        QCOMPARE(readFile(getApplicationDirPath() + storedAt), bytes);
        QCOMPARE(m_heard.warnings, (QList<int>{34, 12}));
        // The dialog opens as not changeable, not local and not immediate, for the model that was
        // checked.
        QCOMPARE(m_heard.updateDialogs, (QList<QVariantList>{{false, false, mouseType, false}}));
    }

    // The offer belongs to the model that was checked, even when another
    // mouse is open by the time the user accepts it.
    void offerKeepsItsModel()
    {
        const QByteArray bytes = firmwareBytes(2000);
        QVERIFY(m_server.seedFile("/files/kr740.bin", bytes));
        openPage();
        checkAndGetOffer(KR740, m_server.url("/files/kr740.bin").toString());
        // The open mouse becomes a KR64 after the offer; the download must still go to the KR740's
        // path.
        MouseConfigControl::instance()->setMouseType(KR64);

        m_page->slot_StartUpdateFirmWare();

        QTRY_COMPARE(m_heard.updateDialogs.size(), 1);
        QCOMPARE(m_heard.updateDialogs.first().at(2).toInt(), int(KR740));
        QCOMPARE(readFile(receiverLineImagePath(KR740, false)), bytes);
        QVERIFY(!QFile::exists(downloadedFirmwarePath(KR64)));
    }

    // An address that is not http or https is never fetched; a file that
    // cannot be written gives warning 9 and no update dialog.
    void refusedAddressAndFailedWrite_data()
    {
        QTest::addColumn<bool>("webAddress");
        QTest::newRow("ftp address") << false;
        QTest::newRow("folder in the way of the file") << true;
    }
    void refusedAddressAndFailedWrite()
    {
        QFETCH(bool, webAddress);
        QVERIFY(m_server.seedFile("/files/data.mtp", firmwareBytes(500)));
        const QString address = webAddress ? m_server.url("/files/data.mtp").toString()
                                           : QStringLiteral("ftp://127.0.0.1/data.mtp");
        if (webAddress)
            QVERIFY(QDir().mkpath(downloadedFirmwarePath(KR610))); // a folder where the file goes
        openPage();
        checkAndGetOffer(KR610, address);

        m_page->slot_StartUpdateFirmWare();

        QTRY_COMPARE(m_heard.warnings, (QList<int>{34, 12, 9}));
        QCOMPARE(m_heard.closes, 1);
        QVERIFY(m_heard.updateDialogs.isEmpty());
        // The web address is fetched once; the ftp address never reaches the server.
        QCOMPARE(m_server.requests("/files/data.mtp").size(), webAddress ? 1 : 0);
    }

    // A download that stalls past the time-out fails; the user-interface
    // thread keeps running meanwhile.
    void stalledDownload()
    {
        QVERIFY(m_server.seedFile("/files/slow.bin", firmwareBytes(500)));
        // The 4-second stall exceeds the 1.5-second transfer time-out set in initTestCase.
        QVERIFY(m_server.stall("/files/slow.bin", 4000));
        openPage();
        checkAndGetOffer(KR740, m_server.url("/files/slow.bin").toString());
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        // The ticker counts turns of the user-interface event loop every 20 milliseconds while the
        // download waits.
        ticker.start(20);

        m_page->slot_StartUpdateFirmWare();
        QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings, (QList<int>{34, 12, 9}), 5000);

        // Thirty ticks at 20 milliseconds means at least 600 milliseconds in which the event loop
        // ran during the wait.
        QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
        QVERIFY(m_heard.updateDialogs.isEmpty());
        QVERIFY(!QFile::exists(receiverLineImagePath(KR740, false)));
    }

    // The versions: the driver's at once, the firmware's as the device
    // worker reports it; the software check asks the main window and stays
    // off until it answers.
    void versionsAndSoftwareCheck()
    {
        FakeDeviceClock clock;
        FacadeRig rig(clock);
        SupportWidget &page = openPage();
        // Wires the page to the device worker the way the main window does.
        connectSupportPageToDevice(&page, rig.facade);
        QSignalSpy softwareChecks(&page, &SupportWidget::sig_CheckSoftwareIsLastVersion);

        // A queued emission arrives through the event loop, hence the QTRY wait below.
        QMetaObject::invokeMethod(rig.facade, "sig_VersionNumber", Qt::QueuedConnection,
                                  Q_ARG(int, 262));
        QTRY_COMPARE(page.versionNumber(), 262);
        // Version 262 is shown as 0.0.262.
        QCOMPARE(page.findChild<QLabel *>("VersionLabel")->text(), QStringLiteral("固件版本: 0.0.262"));
        QCOMPARE(page.findChild<QLabel *>("SoftVareLabel")->text(),
                 QStringLiteral("驱动版本: ") + QCoreApplication::applicationVersion());

        QTest::mouseClick(button("CheckSoftwareUpdateButton"), Qt::LeftButton);
        QCOMPARE(softwareChecks.count(), 1);
        // Only setSoftwareCheckButtonEnabled turns the button back on, as the main window does
        // once it answers.
        QVERIFY(!button("CheckSoftwareUpdateButton")->isEnabled());
        page.setSoftwareCheckButtonEnabled(true);
        QVERIFY(button("CheckSoftwareUpdateButton")->isEnabled());
        QVERIFY(!button("FeedBackButton")->isVisible());
        // Texts whole, not cut.
        QCOMPARE(button("OfficialWebsiteButton")->text(), QStringLiteral("官方网站"));
        QCOMPARE(button("ResetToOriginalButton")->text(), QStringLiteral("恢复出厂设置"));
        QVERIFY(m_stage->save("support_page"));
    }

    // The web-site button opens the address of the settings; an empty or
    // non-web one opens nothing.
    void webSite_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://site.example/home" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
    }
    void webSite()
    {
        QFETCH(QString, setting);
        QFETCH(bool, opened);
        RecordingUrlOpener opener;
        setWebSite(setting);
        openPage();
        QTest::mouseClick(button("OfficialWebsiteButton"), Qt::LeftButton);
        // The recording opener captures the URL instead of opening it; the empty and file
        // addresses record nothing.
        QCOMPARE(opener.opened(), opened ? QList<QUrl>{QUrl(setting)} : QList<QUrl>{});
        // The address is cleared again so that later tests start without one.
        setWebSite(QString());
    }

    // Factory reset: warning 0, whose OK rebuilds the default configuration,
    // selects it and has the device worker write it into the mouse; the
    // other configurations stay as they were.
    void factoryReset()
    {
        FakeDeviceClock clock;
        FakeHidBus bus;
        K516Double mouse(bus, K516Double::Identity{FacadeRig::kVendor, KR64, 0x0210, {}, {}});
        mouse.setInstantTimeouts(true);
        const int factoryRate = mouse.settings().reportRateHz;
        // The factory rate must differ from 250, so that the drift set below is visible.
        QVERIFY(factoryRate != 250);
        // The mouse drifted from the factory values; its settings become the
        // default configuration.
        mouse.setBlockByte(K516Test::BlockByte::ReportRate, quint8(K516Test::rateCode(250)));
        FacadeRig rig(clock);
        const quint16 pid = findModelByType(KR64)->cableProductId;
        rig.run([pid](DCDataHandle &f) {
            f.slot_OpenDevice(pid, FacadeRig::kVendor);
            // This saves the drifted settings into configuration 1, so the default configuration
            // no longer matches the factory values.
            f.slot_SaveProfileToConfig1();
        });
        MouseConfigControl *control = MouseConfigControl::instance();
        // The main window's row: a selection to write goes to the worker.
        DCDataHandle *facade = rig.facade;
        // Stands in for the main window: a selection that asks for a write sends that
        // configuration to the worker.
        connect(control, &MouseConfigControl::sig_selectConfigByModel, facade,
                [facade](TransferModel model, bool write) {
                    if (write)
                        facade->slot_LoadLocalConfigFileAndWriteIntoMouse(model.localId);
                });
        const TransferModel other = control->addNewConfig();
        QVERIFY(other.localId > 0);
        // This configuration's file is snapshotted, so the reset can be shown to leave it
        // unchanged.
        const QByteArray otherBefore = JsonHandle::readFile(getConfigJsonFilePath(KR64, other.localId));
        const int defaultId = MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, KR64);
        // The default configuration holds the drifted rate, stored as 1.
        QCOMPARE(JsonHandle::getReportRate(KR64, defaultId), 1);
        // Frames recorded so far are dropped, so the check below sees only the reset's writes.
        mouse.clearRecords();

        openPage();
        QTest::mouseClick(button("ResetToOriginalButton"), Qt::LeftButton);
        QCOMPARE(m_heard.warnings, QList<int>{0});
        // Answers OK to warning 0, which triggers the rebuild, the selection and the write.
        answerWarning(0, true, [](WarningDialog &) {});

        const int newDefault = MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, KR64);
        QVERIFY(newDefault > 0);
        QCOMPARE(control->getSelectConfigId(), newDefault);
        const MouseCommonStruct factory = JsonHandle::getMouseCommonStructFromConfigFile(KR64, 0);
        // The rebuilt default configuration equals the one stored under id 0.
        QVERIFY(JsonHandle::getMouseCommonStructFromConfigFile(KR64, newDefault) == factory);
        // The worker writes on its own thread, so both device checks wait.
        QTRY_VERIFY(!mouse.framesOf(K516Request::BlockWrite).isEmpty());
        QTRY_COMPARE(mouse.settings().reportRateHz, factoryRate);
        QCOMPARE(JsonHandle::readFile(getConfigJsonFilePath(KR64, other.localId)), otherBefore);
        // Resets the static block-write counter so that later tests start from zero.
        USBDriver_516::resetBlockWriteCounter();
    }
};

// Builds the test program's entry point around this test class.
TESSEL_GUI_TEST_MAIN(TestSupportWidget)
#include "tst_supportwidget.moc"
