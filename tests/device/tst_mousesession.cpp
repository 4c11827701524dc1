// One owner of the open mouse's session, followed end to end: a KR64 on the
// K516 double, opened through the device worker on its thread with the K516
// line's real manager and driver, the configuration controller wired to the
// worker as the main window wires it. After every step each holder of the
// mouse type and of the selection says the same, and a settings change lands
// in the selected configuration file and in no other file.

#include "facaderig.h"
#include "testmain.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "device/k516/usbdriver_516.h"
#include "device/k516/usbdrivermanger_516.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "recordingtips.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"

#include <QDir>
#include <QMap>
#include <QPointer>

#include <memory>

namespace {

constexpr quint16 kVendor = FacadeRig::kVendor;
constexpr int kType = KR64;

// Every configuration file of the model, by file name, with its bytes.
QMap<QString, QByteArray> configurationFiles()
{
    QMap<QString, QByteArray> files;
    const QDir folder(MouseConfigControl::getModelFolderPath(kType, MouseConfigControl::kConfigSubFolder));
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        QFile content(file.absoluteFilePath());
        if (content.open(QIODevice::ReadOnly))
            files.insert(file.fileName(), content.readAll());
    }
    return files;
}

// The names of the files that differ between two snapshots.
QStringList changedFiles(const QMap<QString, QByteArray> &before,
                         const QMap<QString, QByteArray> &after)
{
    QStringList changed;
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    for (const QString &name : names) {
        if (before.value(name) != after.value(name))
            changed << name;
    }
    return changed;
}

} // namespace

class TestMouseSession : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeHidBus> m_bus;
    std::unique_ptr<K516Double> m_mouse;
    std::unique_ptr<RecordingTips> m_tips;
    FakeDeviceClock m_clock;
    std::unique_ptr<FacadeRig> m_rig;
    QPointer<UsbDriverManger_516> m_manager;

    // A worker that makes the K516 line's real manager and keeps a guarded
    // pointer to it, with the controller's selections wired to it as the
    // main window wires them: a selection that asks for it is loaded.
    void startWorker()
    {
        m_rig = std::make_unique<FacadeRig>(m_clock);
        FakeDeviceClock *clock = &m_clock;
        QPointer<UsbDriverManger_516> *manager = &m_manager;
        m_rig->run([clock, manager](DCDataHandle &worker) {
            worker.setManagerFactory([clock, manager](int mouseType) {
                auto *made = new UsbDriverManger_516(mouseType, *clock);
                *manager = made;
                return made;
            });
        });
        DCDataHandle *facade = m_rig->facade;
        QObject::connect(MouseConfigControl::instance(), &MouseConfigControl::sig_selectConfigByModel,
                         &m_rig->log, [facade](TransferModel model, bool writeToMouse) {
                             if (!writeToMouse)
                                 return;
                             const int id = model.localId;
                             QMetaObject::invokeMethod(facade, [facade, id] {
                                 facade->slot_LoadLocalConfigFileAndWriteIntoMouse(id);
                             });
                         });
    }

    // Lets the queued requests of a selection reach the worker and finish.
    void settle()
    {
        FacadeRig::deliver();
        m_rig->run([](DCDataHandle &) {});
    }

    // Every holder of the session, in one line: the controller's type and
    // selection, the model's settings file, the worker's copy, and the
    // manager's type and configuration number ("-" without a manager).
    QString holders()
    {
        settle();
        MouseConfigControl *control = MouseConfigControl::instance();
        QString worker;
        m_rig->run([this, &worker](DCDataHandle &f) {
            const QString managerType = m_manager ? QString::number(m_manager->mouseType()) : "-";
            const QString managerId = m_manager ? QString::number(m_manager->configureNumber()) : "-";
            worker = QStringLiteral("worker %1, manager type %2 id %3")
                         .arg(f.configNumber())
                         .arg(managerType, managerId);
        });
        return QStringLiteral("type %1, selected %2, file %3, ")
                   .arg(control->getMouseType())
                   .arg(control->getSelectConfigId())
                   .arg(control->getSelectConfigIdFromIni())
            + worker;
    }

    // What holders() says when every holder has the model and the id.
    static QString agreeing(int id)
    {
        return QStringLiteral("type %1, selected %2, file %2, worker %2, manager type %1 id %2")
            .arg(kType)
            .arg(id);
    }

    // A report-rate change: the files that changed because of it.
    QStringList filesChangedByASetting(int rateIndex)
    {
        const QMap<QString, QByteArray> before = configurationFiles();
        m_rig->run([rateIndex](DCDataHandle &f) { f.slot_ChangeUsbReportRate(rateIndex); });
        return changedFiles(before, configurationFiles());
    }

    void open()
    {
        const quint16 pid = findModelByType(kType)->cableProductId;
        m_rig->run([pid](DCDataHandle &f) { f.slot_OpenDevice(pid, kVendor); });
    }

private slots:
    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        m_tips = std::make_unique<RecordingTips>();
        m_bus = std::make_unique<FakeHidBus>();
        m_mouse = std::make_unique<K516Double>(
            *m_bus, K516Double::Identity{kVendor, kType, 0x0210, {}, {}});
        m_mouse->setInstantTimeouts(true);
        startWorker();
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

    void everyHolderAgreesAfterEveryStep()
    {
        MouseConfigControl *control = MouseConfigControl::instance();

        // Open on a fresh data root: the model, nothing selected yet.
        open();
        QCOMPARE(holders(), agreeing(-1));
        QCOMPARE(filesChangedByASetting(Hz500), QStringList());

        // "保留": the mouse's settings become the default configuration,
        // which is selected.
        m_rig->run([](DCDataHandle &f) { f.slot_SaveProfileToConfig1(); });
        const int defaultId =
            MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, kType);
        QVERIFY(defaultId > 0);
        QCOMPARE(holders(), agreeing(defaultId));

        // Select from the list (loaded into the mouse), then switch.
        const int first = control->addNewConfig().localId;
        const int second = control->addNewConfig().localId;
        QVERIFY(first > 0 && second > 0);
        control->selectConfigById(first, true);
        QCOMPARE(holders(), agreeing(first));
        QCOMPARE(filesChangedByASetting(Hz250), QStringList{configFileName(first)});
        QCOMPARE(JsonHandle::getReportRate(kType, first), int(Hz250));

        control->selectConfigById(second, true);
        QCOMPARE(holders(), agreeing(second));
        QCOMPARE(filesChangedByASetting(Hz125), QStringList{configFileName(second)});

        // Loading through the worker selects what it loads.
        m_rig->run([first](DCDataHandle &f) { f.slot_LoadLocalConfigFileAndWriteIntoMouse(first); });
        QCOMPARE(holders(), agreeing(first));

        // A factory reset rewrites configurations 1 to 5; the choice stays.
        m_rig->run([](DCDataHandle &f) { f.slot_ResetConfigToOriginal(); });
        QCOMPARE(holders(), agreeing(first));
        QCOMPARE(filesChangedByASetting(Hz500), QStringList{configFileName(first)});

        // "不保留": back to the configuration the model's settings remember.
        control->selectConfigById(second, false);
        control->selectConfigFromIni(true, true);
        QCOMPARE(holders(), agreeing(second));

        // The selected configuration deleted: nothing is selected, and a
        // change is saved into no file (the deleted one is not made again).
        QVERIFY(control->deleteConfigById(second, true));
        QCOMPARE(holders(), agreeing(-1));
        QCOMPARE(filesChangedByASetting(Hz500), QStringList());

        // Released: no model, no selection, no manager; the model's
        // settings file keeps what was last selected for it.
        control->selectConfigById(defaultId, true);
        QCOMPARE(holders(), agreeing(defaultId));
        m_rig->run([](DCDataHandle &f) { f.destroyUselessThings(); });
        QCOMPARE(holders(), QStringLiteral("type 0, selected -1, file -1, worker -1, manager type - id -"));
        control->setMouseType(kType);
        QCOMPARE(control->getSelectConfigIdFromIni(), defaultId);
    }

    // A second worker on the same data root, after a restart, opens the
    // mouse into the selection the first one left.
    void aSecondWorkerSeesTheSameSelection()
    {
        open();
        MouseConfigControl *control = MouseConfigControl::instance();
        const int chosen = control->addNewConfig().localId;
        control->selectConfigById(chosen, true);
        QCOMPARE(holders(), agreeing(chosen));

        m_rig.reset();
        MouseConfigControl::resetInstance();
        QVERIFY(MouseConfigControl::init());
        startWorker();
        open();

        QCOMPARE(holders(), agreeing(chosen));
        QCOMPARE(filesChangedByASetting(Hz250), QStringList{configFileName(chosen)});
    }
};

TESSEL_TEST_MAIN(TestMouseSession)
#include "tst_mousesession.moc"
