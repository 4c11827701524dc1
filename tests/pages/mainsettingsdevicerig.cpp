/*
 * Drives the main settings page against the device worker on its own thread. The constructor
 * stores the vendor id in the settings file, creates the worker, moves it to the thread, wires the
 * page and starts the thread. A plug method puts a mouse double on the bus and records the model
 * and product id that openKeepingMouseSettings then opens. run and sync hand work to the worker
 * and return once it is done, with its queued signals delivered on the main thread.
 */
#include "mainsettingsdevicerig.h"

#include "common/appsettings.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "device/dcdatahandle.h"
#include "pages/mainsettingwidget.h"
#include "pages/mainsettingwiring.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSettings>

MainSettingsDeviceRig::MainSettingsDeviceRig(MainSettingWidget &page)
    : m_page(page)
{
    {
        QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
        // Written as "0x" plus four lowercase hex digits, zero-padded: 0x1A2B becomes "0x1a2b".
        settings.setValue(QStringLiteral("Device/VendorId"),
                          QStringLiteral("0x%1").arg(kVendor, 4, 16, QLatin1Char('0')));
        settings.sync();
    }
    // Without the reload, AppSettings would not see the vendor id just written to the file.
    AppSettings::reload();
    facade = new DCDataHandle(clock);
    // The worker is moved before the thread starts, so its slots run on the worker thread from the
    // first request on.
    facade->moveToThread(&thread);
    connectMainSettingPageToDevice(&page, facade);
    QObject::connect(facade, &DCDataHandle::sig_OpenDeviceResult, &page,
                     [&page](bool result, int mouseType, bool) {
                         if (result)
                             page.setMouseType(mouseType);
                     });
    thread.start();
}

MainSettingsDeviceRig::~MainSettingsDeviceRig()
{
    // The rig drops the mouse doubles only after the worker's thread has stopped.
    facade->deleteLater();
    thread.quit();
    thread.wait();
    mouse.reset();
    kr610.reset();
    kr740.reset();
}

K516Double &MainSettingsDeviceRig::plugK516(int mouseType)
{
    mouse = std::make_unique<K516Double>(bus, K516Double::Identity{kVendor, mouseType, 0x0210, {}, {}});
    mouse->setInstantTimeouts(true);
    m_mouseType = mouseType;
    m_productId = mouse->productId();
    return *mouse;
}

Kr610Double &MainSettingsDeviceRig::plugKr610(int mouseType)
{
    kr610 = std::make_unique<Kr610Double>(bus, Kr610Double::Identity(kVendor, mouseType));
    m_mouseType = mouseType;
    m_productId = kr610->productId();
    return *kr610;
}

Kr740MouseDouble &MainSettingsDeviceRig::plugKr740(int mouseType)
{
    kr740 = std::make_unique<Kr740MouseDouble>(bus, Kr740MouseDouble::Identity{kVendor, mouseType});
    m_mouseType = mouseType;
    // The KR740 line is opened through the product id of its cable.
    m_productId = kr740->cableProductId();
    return *kr740;
}

void MainSettingsDeviceRig::run(const std::function<void(DCDataHandle &)> &request)
{
    DCDataHandle *target = facade;
    // BlockingQueuedConnection makes this call wait until the request has run on the worker
    // thread. Calling run from the worker thread itself would deadlock.
    QMetaObject::invokeMethod(
        target, [target, request] { request(*target); }, Qt::BlockingQueuedConnection);
    // Delivers the signals the worker queued for main-thread objects, such as the page, during the
    // request.
    QCoreApplication::sendPostedEvents();
}

void MainSettingsDeviceRig::sync()
{
    // Requests run in the order they were queued, so this empty one returns only after every
    // earlier request has finished.
    run([](DCDataHandle &) {});
}

void MainSettingsDeviceRig::openKeepingMouseSettings()
{
    // The lambda gets a copy of the product id, so the worker thread does not read the rig's
    // member.
    const quint16 productId = m_productId;
    run([productId](DCDataHandle &f) {
        f.slot_OpenDevice(productId, kVendor);
        f.slot_SaveProfileToConfig1();
    });
    // This runs on the main thread after run returns, once the worker has opened the mouse and
    // saved its profile.
    m_page.setMainSettingConfigNumber(QString::number(defaultConfigId()));
}

int MainSettingsDeviceRig::mouseType() const
{
    return m_mouseType;
}

int MainSettingsDeviceRig::defaultConfigId() const
{
    return MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, mouseType());
}

void MainSettingsDeviceStage::init()
{
    world.init();
    page = std::make_unique<MainSettingWidget>();
    page->show();
    rig = std::make_unique<MainSettingsDeviceRig>(*page);
}

void MainSettingsDeviceStage::cleanup()
{
    rig.reset();
    page.reset();
    world.cleanup();
}

CpiLevels fileCpiLevels(int mouseType, int configId)
{
    CpiLevels levels;
    JsonHandle::getDPIPageValue(levels.values, levels.flags, mouseType, configId);
    return levels;
}
