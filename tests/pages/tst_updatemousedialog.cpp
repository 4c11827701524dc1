// The firmware update dialog as the main window opens and wires it, with
// the real device worker on its thread, the in-memory HID bus, the recording
// program starter and the real warning dialog for the user's answers.

#include "pages/mousewidget.h"
#include "pages/pagedevicewiring.h"
#include "pages/updatemousedialog.h"

#include "common/dataroot.h"
#include "common/programnames.h"
#include "config/firmwarepaths.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "config/templates.h"
#include "device/dcdatahandle.h"

#include "facaderig.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr740double.h"
#include "pagestage.h"
#include "recordinganalytics.h"
#include "recordingprogramstarter.h"
#include "testmain.h"
#include "warninganswers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr quint16 kVendor = FacadeRig::kVendor;
constexpr quint16 kBurned = 0x4219;

// An interface of the burned mouse that takes feature reports, optionally
// slowly (a real wait on the device thread).
class BurnedMouse : public HidDeviceResponder
{
public:
    int featureDelayMs = 0;
    bool outputReport(const QByteArray &, const HidInputQueue &) override { return true; }
    bool setFeatureReport(const QByteArray &) override
    {
        if (featureDelayMs > 0)
            QThread::msleep(featureDelayMs);
        return true;
    }
};

HidDeviceInfo burnedInterface(const QString &path, quint16 usagePage, quint16 usage)
{
    HidCollectionInfo collection;
    collection.usagePage = usagePage;
    collection.usage = usage;
    collection.outputReportLength = 33;
    collection.featureReportLength = 9;
    return FakeHidBus::makeDeviceInfo(path, kVendor, kBurned, {collection});
}

QByteArray report(std::initializer_list<int> head, int length)
{
    QByteArray bytes(length, '\0');
    int i = 0;
    for (int b : head)
        bytes[i++] = char(b);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<int> typesOf(const QList<MouseWidget *> &tiles)
{
    QList<int> types;
    for (const MouseWidget *tile : tiles)
        types << tile->type();
    return types;
}

// What the main window hears from the dialog and the worker.
struct Heard
{
    QStringList events;
    QList<int> warnings;
};

} // namespace

class TestUpdateMouseDialog : public QObject
{
    Q_OBJECT

private:
    FakeDeviceClock m_clock;
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<FacadeRig> m_rig;
    std::unique_ptr<RecordingProgramStarter> m_starter;
    std::unique_ptr<PageStage> m_stage;
    UpdateMouseDialog *m_dialog = nullptr;
    Heard m_heard;

    // The dialog as the main window builds it for a mouse type: the state,
    // the model, and its rows of the connection table.
    UpdateMouseDialog &openDialog(int mouseType, bool isChangeable, bool isLocal)
    {
        m_dialog = new UpdateMouseDialog;
        m_stage = std::make_unique<PageStage>(m_dialog, QSize(1200, 730));
        m_dialog->setUpdateState(isChangeable, isLocal);
        if (mouseType != 0) {
            m_dialog->setUpdateState(false, isLocal);
            m_dialog->switchMouseType(mouseType);
        }
        connectUpdateDialogToDevice(m_dialog, m_rig->facade);
        connect(m_dialog, &UpdateMouseDialog::sig_ShowWarningDialog, this,
                [this](int number) { m_heard.warnings << number; });
        connect(m_rig->facade, &DCDataHandle::sig_ShowWarningDialog, this,
                [this](int number) { m_heard.warnings << number; });
        connect(m_dialog, &UpdateMouseDialog::sig_IsHideMainWindow, this, [this](bool hide) {
            m_heard.events << (hide ? QStringLiteral("hide window") : QStringLiteral("show window"));
        });
        connect(m_dialog, &UpdateMouseDialog::sig_ReloadMouse, this,
                [this] { m_heard.events << QStringLiteral("reload mouse"); });
        return *m_dialog;
    }

    // The user's answer to a warning, relayed as the main window relays it.
    void answer(int number, bool ok)
    {
        UpdateMouseDialog *dialog = m_dialog;
        answerWarning(number, ok, [dialog](WarningDialog &warning) {
            connect(&warning, &WarningDialog::sig_UpdateFirmwareNow, dialog,
                    &UpdateMouseDialog::slot_UpdateFirmware);
            connect(&warning, &WarningDialog::sig_UpdateFirmwareNow_Mordai, dialog,
                    &UpdateMouseDialog::slot_runUpdateExe);
            connect(&warning, &WarningDialog::sig_UpdateButtonEnable, dialog,
                    &UpdateMouseDialog::slot_UpdateButtonEnable);
        });
    }

    void clickUpdate() { QTest::mouseClick(m_dialog->updateButton(), Qt::LeftButton); }

    // The three files of a model for the burner, each with its own bytes.
    void shipBurnerFiles(int mouseType, int skip = -1)
    {
        const QStringList names = burnerFileNames();
        for (int i = 0; i < names.size(); ++i) {
            if (i != skip)
                QVERIFY(writeFile(modelFirmwareFolder(mouseType, true) + names.at(i),
                                  "file " + names.at(i).toUtf8()));
        }
    }

    QString burnerCall() const
    {
        return QStringLiteral("child ") + programName(Program::Burner) + QStringLiteral(" in ")
               + burnerWorkFolder();
    }

private slots:
    void initTestCase() { QVERIFY(usePageLook()); }

    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        m_bus = std::make_unique<FakeHidBus>();
        m_rig = std::make_unique<FacadeRig>(m_clock);
        m_starter = std::make_unique<RecordingProgramStarter>();
        m_heard = Heard();
    }

    void cleanup()
    {
        m_stage.reset();
        m_dialog = nullptr;
        m_rig.reset();
        m_starter.reset();
        m_bus.reset();
        MouseConfigControl::resetInstance();
    }

    // The tile row: only positions with remainder 2 (KR64) or 3 (K420) by 5
    // have a tile; the arrows take the shown position's tile out and put the
    // new position's tile in at the row's end.
    void tileRow_data()
    {
        QTest::addColumn<QString>("arrows");
        QTest::addColumn<QList<int>>("row");
        QTest::addColumn<int>("position");
        QTest::newRow("as built") << "" << QList<int>{7} << 9;
        QTest::newRow("right") << "R" << QList<int>{7, 8} << 3;
        QTest::newRow("left") << "L" << QList<int>{7} << 0;
        QTest::newRow("right, right") << "RR" << QList<int>{7} << 2;
        QTest::newRow("right, left") << "RL" << QList<int>{7} << 4;
        QTest::newRow("left, left, left") << "LLL" << QList<int>{7} << 2;
        QTest::newRow("left four times") << "LLLL" << QList<int>{8} << 3;
    }
    void tileRow()
    {
        QFETCH(QString, arrows);
        QFETCH(QList<int>, row);
        QFETCH(int, position);
        UpdateMouseDialog &dialog = openDialog(0, true, true);
        for (QChar arrow : arrows) {
            const char *name = arrow == QLatin1Char('L') ? "MoustToLeftButton" : "MoustToRightButton";
            QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
        }
        QCOMPARE(typesOf(dialog.rowTiles()), row);
        QCOMPARE(dialog.shownPosition(), position);
        for (MouseWidget *tile : dialog.rowTiles())
            QVERIFY(tile->isVisible());
        QCOMPARE(dialog.mouseType(), 0);
    }

    // The model as the main window passes it: a fixed model shows its tile
    // pressed and the other unselectable; a model without a tile keeps the
    // KR64's tile, plain and unselectable; without a model the user picks.
    void modelChoice_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QList<int>>("row");
        QTest::addColumn<QList<bool>>("pressed");
        QTest::addColumn<QList<bool>>("selectable");
        QTest::newRow("KR64") << 7 << QList<int>{7} << QList<bool>{true, false}
                              << QList<bool>{true, false};
        QTest::newRow("K420") << 8 << QList<int>{7, 8} << QList<bool>{false, true}
                              << QList<bool>{false, true};
        QTest::newRow("KR740") << 11 << QList<int>{7} << QList<bool>{false, false}
                               << QList<bool>{false, false};
        QTest::newRow("no model") << 0 << QList<int>{7} << QList<bool>{false, false}
                                  << QList<bool>{true, true};
    }
    void modelChoice()
    {
        QFETCH(int, mouseType);
        QFETCH(QList<int>, row);
        QFETCH(QList<bool>, pressed);
        QFETCH(QList<bool>, selectable);
        UpdateMouseDialog &dialog = openDialog(mouseType, true, true);
        QCOMPARE(typesOf(dialog.rowTiles()), row);
        QCOMPARE(dialog.mouseType(), mouseType);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(dialog.tiles().at(i)->hasPressedLook(), pressed.at(i));
            QCOMPARE(dialog.tiles().at(i)->isSelectable(), selectable.at(i));
            QCOMPARE(dialog.tiles().at(i)->selectButton()->isEnabled(), selectable.at(i));
        }
        QCOMPARE(dialog.tiles().at(0)->nameLabel()->text(), QStringLiteral("KR64"));
    }

    // Picking a tile chooses its model (and the product id the burner route
    // writes) and gives the other tile the plain look. The open mouse's id
    // is read from the configuration controller and stays there.
    void pickingATile()
    {
        MouseConfigControl::instance()->setMousePid(0x4167);
        UpdateMouseDialog &dialog = openDialog(0, true, true);
        QCOMPARE(dialog.openProductId(), quint16(0x4167));
        QTest::mouseClick(dialog.findChild<QPushButton *>("MoustToRightButton"), Qt::LeftButton);
        QTest::mouseClick(dialog.tiles().at(0)->selectButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.tiles().at(1)->selectButton(), Qt::LeftButton);

        QCOMPARE(dialog.mouseType(), 8);
        QCOMPARE(dialog.productId(), quint16(0x4169));
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), quint16(0x4167));
        QVERIFY(dialog.tiles().at(1)->hasPressedLook());
        QVERIFY(!dialog.tiles().at(0)->hasPressedLook());
        QVERIFY(dialog.isChangeable());
        QVERIFY(stageSave("update_dialog_tiles"));
    }

    // With the receiver-and-cable line's boot loader present the tiles are
    // that line's models, one position each, the arrows going round them;
    // no other model can be chosen, and the update starts no program.
    void bootLoaderOffersItsLine()
    {
        MouseConfigControl::instance()->setMousePid(kBootLoaderProductId);
        UpdateMouseDialog &dialog = openDialog(0, true, true);
        const QList<int> line{KR740, KR160, KR160C, KR160Q, KR740C, KR740Q};
        QVERIFY(dialog.isForBootDevice());
        QCOMPARE(typesOf(dialog.tiles()), line);
        QCOMPARE(typesOf(dialog.rowTiles()), QList<int>{KR740});
        QVERIFY(stageSave("update_dialog_bootloader"));
        auto *right = dialog.findChild<QPushButton *>("MoustToRightButton");
        auto *left = dialog.findChild<QPushButton *>("MoustToLeftButton");
        QStringList rows;
        for (QPushButton *arrow : {right, right, left, left, left}) {
            QTest::mouseClick(arrow, Qt::LeftButton);
            rows << getMouseTypeFolderName(dialog.rowTiles().value(0)->type());
        }
        QCOMPARE(rows, (QStringList{"kr740q", "kr740c", "kr740q", "kr740", "kr160"}));

        QVERIFY(!dialog.setCurrentMouseType(KR64));
        QCOMPARE(dialog.mouseType(), 0);
        QTest::mouseClick(dialog.rowTiles().value(0)->selectButton(), Qt::LeftButton);
        QCOMPARE(dialog.mouseType(), int(KR160));
        dialog.switchMouseType(KR740Q);
        QCOMPARE(typesOf(dialog.rowTiles()), QList<int>{KR740Q});
        QSignalSpy requests(&dialog, &UpdateMouseDialog::sig_UpdateFirmwareZemko);
        dialog.slot_UpdateFirmware();
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(1).toString(), QStringLiteral("kr740q"));
        // The worker tried (no image shipped here) and said so.
        QTRY_COMPARE(m_heard.warnings, (QList<int>{13, 7}));
        QVERIFY(m_starter->calls().isEmpty());
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), kBootLoaderProductId);
    }

    // With the second brand's boot device present the tiles are the KR610
    // line's models; no model of another line is chosen, whoever asks, and
    // the update takes that line's route only: the user's pick is confirmed
    // (39), the update notes follow (41), and then the updater starts in the
    // picked model's folder. Neither the burner nor the device worker's
    // boot protocol is asked for.
    void secondBrandBootDeviceOffersItsLine()
    {
        MouseConfigControl::instance()->setMousePid(kSecondBrandBootProductId);
        UpdateMouseDialog &dialog = openDialog(0, true, true);
        const int never = 3600 * 1000;
        dialog.setCountdownIntervals(never, never);
        QVERIFY(dialog.isForBootDevice());
        QCOMPARE(typesOf(dialog.tiles()), (QList<int>{KR420, KR610, KR830, KR420S, KR830S}));
        QCOMPARE(typesOf(dialog.rowTiles()), QList<int>{KR420});
        QVERIFY(stageSave("update_dialog_second_brand_boot"));
        QSignalSpy requests(&dialog, &UpdateMouseDialog::sig_UpdateFirmwareZemko);
        for (int other : {KR64, K420, K516C, KR740, KR160Q}) {
            QVERIFY(!dialog.setCurrentMouseType(other));
            dialog.switchMouseType(other);
        }
        QCOMPARE(dialog.mouseType(), 0);
        QCOMPARE(typesOf(dialog.rowTiles()), QList<int>{KR420});
        dialog.slot_runUpdateExe(); // nothing chosen: nothing starts
        QVERIFY(m_starter->calls().isEmpty());
        QVERIFY(dialog.updateButton()->isEnabled());

        QTest::mouseClick(dialog.findChild<QPushButton *>("MoustToRightButton"), Qt::LeftButton);
        QCOMPARE(typesOf(dialog.rowTiles()), QList<int>{KR830S});
        QTest::mouseClick(dialog.rowTiles().value(0)->selectButton(), Qt::LeftButton);
        QCOMPARE(dialog.mouseType(), int(KR830S));
        clickUpdate();
        answer(39, true); // "就是它"
        QCOMPARE(m_heard.warnings, (QList<int>{39, 41}));
        QVERIFY(m_starter->calls().isEmpty());
        answer(41, true); // "我已阅读"

        QCOMPARE(m_starter->calls(),
                 QStringList{QStringLiteral("start ") + programName(Program::Updater)
                             + QStringLiteral(" in ") + modelFirmwareFolder(KR830S, true)});
        QCOMPARE(requests.count(), 0);
        QVERIFY(dialog.timeLabel()->isVisible());
        QCOMPARE(m_heard.events, QStringList{});
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), kSecondBrandBootProductId);
    }

    // The receiver-and-cable line: the image of the chosen folder goes to
    // the worker, which writes it through the boot loader; success closes
    // the dialog after warning 8, a failure leaves it with warning 7 whose
    // answer gives the button back.
    void receiverLineRoute_data()
    {
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<bool>("imageShipped");
        QTest::newRow("local image written") << true << true;
        QTest::newRow("downloaded image written") << false << true;
        QTest::newRow("image missing") << true << false;
    }
    void receiverLineRoute()
    {
        QFETCH(bool, isLocal);
        QFETCH(bool, imageShipped);
        Kr740BootLoaderDouble loader(*m_bus, {kVendor, KR740}, &m_clock, nullptr, true);
        QByteArray image(4000, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 7);
        const QString path = receiverLineImagePath(KR740, isLocal);
        QCOMPARE(path, getApplicationDirPath() + (isLocal ? "/Update/Local/kr740/Nuc123.bin"
                                                          : "/Update/Clouds/kr740/Nuc123.bin"));
        if (imageShipped)
            QVERIFY(writeFile(path, image));
        UpdateMouseDialog &dialog = openDialog(KR740, false, isLocal);
        QSignalSpy requests(&dialog, &UpdateMouseDialog::sig_UpdateFirmwareZemko);

        clickUpdate();

        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), path);
        QCOMPARE(requests.at(0).at(1).toString(), QStringLiteral("kr740"));
        QVERIFY(!dialog.updateButton()->isEnabled());
        QVERIFY(!dialog.closeButton()->isVisible());
        if (imageShipped) {
            QTRY_VERIFY(!dialog.isVisible());
            QCOMPARE(m_heard.warnings, (QList<int>{13, 8}));
            QVERIFY(loader.isFinished());
            QCOMPARE(loader.image(), image);
            return;
        }
        QTRY_COMPARE(m_heard.warnings, (QList<int>{13, 7}));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.updateButton()->isEnabled());
        answer(7, true);
        QVERIFY(dialog.updateButton()->isEnabled());
        QVERIFY(dialog.closeButton()->isVisible());
    }

    // The burner route: the window hides, the three files are copied, the
    // burner runs in its work folder without arguments, then the device
    // worker writes the chosen model's id into the last interface of the
    // burned mouse (types 3 to 8 only); the window comes back, the mouse is
    // looked for again and the dialog closes.
    void burnerRoute_data()
    {
        QTest::addColumn<int>("openType");   // the type the main window passes
        QTest::addColumn<int>("pickedTile"); // a tile the user picks (0: none)
        QTest::addColumn<int>("sessionType"); // the open mouse's type
        QTest::addColumn<int>("writtenId");   // 0: nothing written
        QTest::newRow("KR64") << 7 << 0 << 7 << 0x4167;
        QTest::newRow("K47S while a KR740 is open") << 5 << 0 << 11 << 0x421B;
        QTest::newRow("K516C: no id") << 2 << 0 << 7 << 0;
        QTest::newRow("K420 picked and confirmed") << 0 << 8 << 11 << 0x4169;
    }
    void burnerRoute()
    {
        QFETCH(int, openType);
        QFETCH(int, pickedTile);
        QFETCH(int, sessionType);
        QFETCH(int, writtenId);
        MouseConfigControl::instance()->setMouseType(sessionType);
        const quint16 openId = findModelByType(sessionType)->cableProductId;
        MouseConfigControl::instance()->setMousePid(openId);
        BurnedMouse first, other, last;
        m_bus->addDevice(burnedInterface("first", 0xFF01, 1), &first);
        m_bus->addDevice(burnedInterface("other usage", 0x0001, 2), &other);
        m_bus->addDevice(burnedInterface("last", 0xFF01, 1), &last);
        const int model = openType != 0 ? openType : pickedTile;
        shipBurnerFiles(model);
        UpdateMouseDialog &dialog = openDialog(openType, true, true);
        if (pickedTile != 0) {
            QTest::mouseClick(dialog.findChild<QPushButton *>("MoustToRightButton"), Qt::LeftButton);
            QTest::mouseClick(dialog.tiles().at(1)->selectButton(), Qt::LeftButton);
            clickUpdate();
            QCOMPARE(m_heard.warnings, QList<int>{39});
            answer(39, false); // "选错了"
            QVERIFY(m_starter->calls().isEmpty());
            QVERIFY(m_heard.events.isEmpty());
            answer(39, true); // "就是它"
        } else {
            clickUpdate();
        }

        QCOMPARE(m_heard.events, QStringList{"hide window"});
        for (const QString &name : burnerFileNames())
            QCOMPARE(readFile(burnerWorkFolder() + name), "file " + name.toUtf8());
        QCOMPARE(m_starter->calls(), QStringList{burnerCall()});
        QVERIFY(dialog.isBurnerRunning());
        QVERIFY(!dialog.updateButton()->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());

        m_starter->lastRun()->finish(0);

        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), openId);
        QCOMPARE(m_heard.events, (QStringList{"hide window", "show window", "reload mouse"}));
        QVERIFY(m_bus->transfers("first").isEmpty());
        QVERIFY(m_bus->transfers("other usage").isEmpty());
        const QList<HidTransfer> written = m_bus->transfers("last");
        if (writtenId == 0) {
            QVERIFY(written.isEmpty());
            return;
        }
        QCOMPARE(written.size(), 2);
        QCOMPARE(written.at(0).op, HidOp::SetFeature);
        QCOMPARE(written.at(0).report, report({0, 0x14, 0x01}, 9));
        QCOMPARE(written.at(1).op, HidOp::Write);
        QCOMPARE(written.at(1).report, report({0, writtenId & 0xFF, writtenId >> 8}, 33));
        QCOMPARE(m_heard.warnings, pickedTile != 0 ? QList<int>{39} : QList<int>{});
    }

    // A source file missing: nothing is burned; the window comes back, the
    // button stays usable and warning 7 tells the user. A burner that cannot
    // start counts as ended without the id write, with warning 7.
    void burnerRouteFailures_data()
    {
        QTest::addColumn<bool>("fileMissing");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("closed");
        QTest::newRow("source file missing") << true << QStringList{"hide window", "show window"}
                                             << false;
        QTest::newRow("burner cannot start")
            << false << QStringList{"hide window", "show window", "reload mouse"} << true;
    }
    void burnerRouteFailures()
    {
        QFETCH(bool, fileMissing);
        QFETCH(QStringList, events);
        QFETCH(bool, closed);
        BurnedMouse mouse;
        m_bus->addDevice(burnedInterface("mouse", 0xFF01, 1), &mouse);
        shipBurnerFiles(KR64, fileMissing ? 1 : -1);
        m_starter->refuseStarts = !fileMissing;
        UpdateMouseDialog &dialog = openDialog(KR64, false, true);

        clickUpdate();

        QTRY_COMPARE(m_heard.events, events);
        QCOMPARE(m_heard.warnings, QList<int>{7});
        QCOMPARE(dialog.isVisible(), !closed);
        QCOMPARE(m_starter->calls().isEmpty(), fileMissing);
        if (fileMissing) {
            QVERIFY(dialog.updateButton()->isEnabled());
            QVERIFY(dialog.closeButton()->isVisible());
        }
        QTest::qWait(50);
        QVERIFY(m_bus->transfers("mouse").isEmpty());
    }

    // The id write runs on the device thread: the user-interface thread
    // keeps running while the mouse takes its time.
    void userInterfaceRunsDuringTheIdWrite()
    {
        BurnedMouse mouse;
        mouse.featureDelayMs = 400;
        m_bus->addDevice(burnedInterface("mouse", 0xFF01, 1), &mouse);
        shipBurnerFiles(KR64);
        UpdateMouseDialog &dialog = openDialog(KR64, false, true);
        clickUpdate();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);

        m_starter->lastRun()->finish(0);
        QVERIFY(dialog.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);

        QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
        QCOMPARE(m_bus->transfers("mouse").size(), 2);
    }

    // The second brand's line: warning 41 first; nothing starts before its
    // "我已阅读". Then the updater starts detached in the model's folder and
    // the dialog counts down and closes itself.
    void secondBrandRoute_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<bool>("isLocal");
        QTest::newRow("KR420") << 9 << true;
        QTest::newRow("KR610") << 10 << false;
        QTest::newRow("KR830") << 13 << true;
        QTest::newRow("KR420S") << 14 << false;
        QTest::newRow("KR830S") << 15 << true;
    }
    void secondBrandRoute()
    {
        QFETCH(int, mouseType);
        QFETCH(bool, isLocal);
        UpdateMouseDialog &dialog = openDialog(mouseType, false, isLocal);
        dialog.setCountdownIntervals(20, 400);

        clickUpdate();
        QCOMPARE(m_heard.warnings, QList<int>{41});
        QVERIFY(m_starter->calls().isEmpty());
        QVERIFY(!dialog.timeLabel()->isVisible());
        answer(41, true);

        QCOMPARE(m_starter->calls(),
                 QStringList{QStringLiteral("start ") + programName(Program::Updater)
                             + QStringLiteral(" in ") + modelFirmwareFolder(mouseType, isLocal)});
        QVERIFY(dialog.timeLabel()->isVisible());
        QVERIFY(!dialog.updateButton()->isEnabled());
        // The tick timer counts down before the close timer ends the dialog.
        QTRY_VERIFY(dialog.timeLabel()->text() != QStringLiteral("20s"));
        QTRY_VERIFY(!dialog.isVisible());
    }

    // An updater that cannot be started updates nothing: warning 7, the
    // countdown stops and the dialog stays with its button usable again.
    void secondBrandUpdaterMissing()
    {
        m_starter->refuseStarts = true;
        UpdateMouseDialog &dialog = openDialog(KR610, false, true);
        dialog.setCountdownIntervals(20, 200);

        clickUpdate();
        answer(41, true);

        QCOMPARE(m_heard.warnings, (QList<int>{41, 7}));
        QVERIFY(dialog.updateButton()->isEnabled());
        QVERIFY(dialog.closeButton()->isVisible());
        QVERIFY(!dialog.timeLabel()->isVisible());
        QTest::qWait(400);
        QVERIFY(dialog.isVisible());
    }

    // The KR610 with firmware 3 starts its update when the version is set:
    // "20s", then at each tick the remaining count. The ticks are driven
    // here one by one (the timers held back), so a loaded machine cannot
    // skip a text; the timers' own run is the second-brand route above.
    void updaterCountdown()
    {
        UpdateMouseDialog &dialog = openDialog(KR610, false, true);
        const int never = 3600 * 1000;
        dialog.setCountdownIntervals(never, never);

        dialog.setFirmwareVersion(QStringLiteral("3"));

        QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("0.0.3"));
        QCOMPARE(dialog.timeLabel()->text(), QStringLiteral("20s"));
        QVERIFY(dialog.findChild<QLabel *>("closeWidgetLabel")->isVisible());
        QCOMPARE(m_starter->calls().size(), 1);
        QStringList texts;
        for (int tick = 0; tick < 3; ++tick) {
            QVERIFY(QMetaObject::invokeMethod(&dialog, "slot_shortTimeOut"));
            texts << dialog.timeLabel()->text();
        }
        QCOMPARE(texts, (QStringList{"19s", "18s", "17s"}));
        QVERIFY(stageSave("update_dialog_countdown"));
        QVERIFY(dialog.isVisible());
        QVERIFY(QMetaObject::invokeMethod(&dialog, "slot_longTimeOut"));
        QVERIFY(!dialog.isVisible());
    }

    void versionWithoutAnUpdate_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("KR610, version 12") << 10 << "12" << "0.0.12";
        QTest::newRow("KR420, version 3") << 9 << "3" << "0.0.3";
        QTest::newRow("KR64, version 3") << 7 << "3" << "0.0.3";
    }
    void versionWithoutAnUpdate()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, version);
        QFETCH(QString, shown);
        UpdateMouseDialog &dialog = openDialog(mouseType, false, true);
        QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("unknown"));
        dialog.setFirmwareVersion(version);
        QCOMPARE(dialog.versionLabel()->text(), shown);
        QVERIFY(m_starter->calls().isEmpty());
        QVERIFY(dialog.updateButton()->isEnabled());
    }

    // Escape closes an idle dialog; the close button closes it with its
    // usage event.
    void closingAnIdleDialog()
    {
        RecordingAnalytics analytics;
        UpdateMouseDialog &dialog = openDialog(KR64, false, true);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(analytics.events().size(), 1);
        QCOMPARE(analytics.events().at(0).action, QStringLiteral("关闭按钮"));
        QCOMPARE(analytics.events().at(0).extra, QStringLiteral("更新界面"));
    }

private:
    bool stageSave(const QString &name) { return m_stage->save(name); }
};

TESSEL_GUI_TEST_MAIN(TestUpdateMouseDialog)
#include "tst_updatemousedialog.moc"
