// The main window with a boot device present, end to end through the real
// presence poller and device worker on their threads, on the in-memory HID
// bus: the firmware update dialog offers only the models of the line the
// boot device takes and updates only through that line's route.

#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"
#include "common/programnames.h"
#include "config/firmwarepaths.h"
#include "config/mouseconfigcontrol.h"
#include "pages/mousewidget.h"
#include "pages/updatemousedialog.h"

#include "filetestutils.h"
#include "kr740double.h"
#include "mainwindowrig.h"
#include "testmain.h"
#include "testvalues.h"

#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// The second brand's mouse in its boot mode: vendor 0x0603, product 0x1022,
// its version number the cable product id of its model. It answers nothing;
// the program only reads its enumeration data.
HidDeviceInfo secondBrandBootDevice(quint16 versionNumber)
{
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(QStringLiteral("second-brand-boot"), kSecondBrandVendorId,
                                                    kSecondBrandBootProductId);
    info.releaseNumber = versionNumber;
    return info;
}

} // namespace

class TestMainWindowBootDevices : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowRig> m_rig;

    // A fresh window on screen, with nothing on the bus yet.
    MainWindow &openShownWindow()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        return window;
    }

private slots:
    void cleanup() { m_rig.reset(); }

    // A mouse of the receiver-and-cable line found in its boot loader is
    // repaired from the window: the firmware dialog offers that line's
    // models (the user picks one when the loader's product string names
    // none) and the device worker writes the image through the boot
    // protocol. The burner is never started.
    void bootLoaderRepairedFromTheWindow_data()
    {
        QTest::addColumn<QString>("productString");
        QTest::addColumn<bool>("userPicks");
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("warnings");
        QTest::newRow("named by its product string")
            << "KR160 Boot Loader" << false << int(KR160)
            << QList<int>{WarningUpdateRunning, WarningUpdateSucceeded};
        QTest::newRow("picked by the user")
            << "Boot Loader" << true << int(KR740Q)
            << QList<int>{WarningConfirmModel, WarningUpdateRunning, WarningUpdateSucceeded};
    }
    void bootLoaderRepairedFromTheWindow()
    {
        QFETCH(QString, productString);
        QFETCH(bool, userPicks);
        QFETCH(int, model);
        QFETCH(QList<int>, warnings);
        openShownWindow();
        Kr740BootLoaderDouble::Identity identity(MainWindowRig::kVendor, model);
        identity.productString = productString;
        Kr740BootLoaderDouble loader(m_rig->bus, identity, nullptr, nullptr, true);
        QByteArray image(300, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 13);
        QVERIFY(FileTest::writeBytes(receiverLineImagePath(model, true), image));
        QList<int> offered;
        m_rig->answerer.setUpdateDialogAction([&](UpdateMouseDialog *dialog) {
            // Never left open when something goes wrong.
            QTimer::singleShot(15000, dialog, &QWidget::close);
            for (const MouseWidget *tile : dialog->tiles())
                offered << tile->type();
            if (!userPicks)
                return;
            // The last model is one step to the right of the first.
            QTest::mouseClick(dialog->findChild<QPushButton *>("MoustToRightButton"), Qt::LeftButton);
            QTest::mouseClick(dialog->rowTiles().value(0)->selectButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->updateButton(), Qt::LeftButton); // 39, answered "就是它"
        });

        m_rig->pollNow();

        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), 10000);
        QCOMPARE(loader.image(), image);
        QTRY_COMPARE(m_rig->answerer.seen(), warnings);
        QVERIFY(m_rig->starter.calls().filter(programName(Program::Burner)).isEmpty());
        // A dialog whose update started at once can be gone before the
        // answerer looks at it; the one that waits for the user is seen.
        if (userPicks)
            QCOMPARE(offered, (QList<int>{KR740, KR160, KR160C, KR160Q, KR740C, KR740Q}));
    }

    // The second brand's mouse found in its boot mode gets only the KR610
    // line's firmware, through that line's updater, whatever its version
    // number says: a version naming a model of the line starts the updater
    // for that model at once; any other version lets the user pick one of
    // the line's models, confirmed (39) and after the update notes (41).
    // The burner never starts; the device worker is never asked (every
    // request of it shows a warning of its own), and the boot device sees
    // no traffic.
    void secondBrandBootDeviceUpdatedFromTheWindow_data()
    {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<bool>("userPicks");
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("warnings");
        const QList<int> picked{WarningConfirmModel, WarningUpdateNotes};
        QTest::newRow("version of the KR830") << cableProductIdOf(KR830) << false << int(KR830) << QList<int>{};
        QTest::newRow("version of the KR420S") << cableProductIdOf(KR420S) << false << int(KR420S)
                                               << QList<int>{};
        QTest::newRow("version of the KR64, picked by the user")
            << cableProductIdOf(KR64) << true << int(KR830S) << picked;
        QTest::newRow("version of the KR740, picked by the user")
            << cableProductIdOf(KR740) << true << int(KR830S) << picked;
        QTest::newRow("version naming no model, picked by the user")
            << quint16(0x0001) << true << int(KR830S) << picked;
    }
    void secondBrandBootDeviceUpdatedFromTheWindow()
    {
        QFETCH(quint16, version);
        QFETCH(bool, userPicks);
        QFETCH(int, model);
        QFETCH(QList<int>, warnings);
        MainWindow &window = openShownWindow();
        const HidDeviceInfo boot = secondBrandBootDevice(version);
        m_rig->bus.addDevice(boot);
        // What the window started before (it ends the restarter as it is built).
        const int startsBefore = m_rig->starter.calls().size();
        QList<int> offered;
        int dialogModel = -1;
        bool changeable = false;
        m_rig->answerer.setUpdateDialogAction([&](UpdateMouseDialog *dialog) {
            // The updater's countdown closes the dialog; shortened here.
            dialog->setCountdownIntervals(10, 50);
            QTimer::singleShot(15000, dialog, &QWidget::close);
            for (const MouseWidget *tile : dialog->tiles())
                offered << tile->type();
            dialogModel = dialog->mouseType();
            changeable = dialog->isChangeable();
            if (!userPicks)
                return;
            // The KR830S is one step to the right of the KR420.
            QTest::mouseClick(dialog->findChild<QPushButton *>("MoustToRightButton"), Qt::LeftButton);
            QTest::mouseClick(dialog->rowTiles().value(0)->selectButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->updateButton(), Qt::LeftButton); // 39 "就是它", 41 "我已阅读"
        });

        m_rig->pollNow();

        QTRY_COMPARE(m_rig->answerer.updateDialogsSeen(), 1);
        QTRY_VERIFY(window.findChildren<UpdateMouseDialog *>().isEmpty());
        m_rig->settle();
        QCOMPARE(window.currentProductId(), USHORT(kSecondBrandBootProductId));
        QCOMPARE(MouseConfigControl::instance()->getMousePid(), kSecondBrandBootProductId);
        QCOMPARE(offered, (QList<int>{KR420, KR610, KR830, KR420S, KR830S}));
        QCOMPARE(dialogModel, userPicks ? 0 : model);
        QCOMPARE(changeable, userPicks);
        QCOMPARE(m_rig->starter.calls().mid(startsBefore),
                 QStringList{QStringLiteral("start ") + programName(Program::Updater) + QStringLiteral(" in ")
                             + modelFirmwareFolder(model, true)});
        QCOMPARE(m_rig->answerer.seen(), warnings);
        QVERIFY(m_rig->bus.transfers(boot.path).isEmpty());
        QCOMPARE(m_rig->bus.openCount(boot.path), 0);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindowBootDevices)
#include "tst_mainwindow_bootdevices.moc"
