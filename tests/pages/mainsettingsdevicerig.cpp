#include "mainsettingsdevicerig.h"

#include "common/appsettings.h"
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
        settings.setValue(QStringLiteral("Device/VendorId"),
                          QStringLiteral("0x%1").arg(kVendor, 4, 16, QLatin1Char('0')));
        settings.sync();
    }
    AppSettings::reload();
    facade = new DCDataHandle(clock);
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
    facade->deleteLater();
    thread.quit();
    thread.wait();
    mouse.reset();
}

K516Double &MainSettingsDeviceRig::plugK516(int mouseType)
{
    mouse = std::make_unique<K516Double>(bus, K516Double::Identity{kVendor, mouseType, 0x0210, {}, {}});
    mouse->setInstantTimeouts(true);
    return *mouse;
}

void MainSettingsDeviceRig::run(const std::function<void(DCDataHandle &)> &request)
{
    DCDataHandle *target = facade;
    QMetaObject::invokeMethod(
        target, [target, request] { request(*target); }, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents();
}

void MainSettingsDeviceRig::sync()
{
    run([](DCDataHandle &) {});
}

void MainSettingsDeviceRig::openKeepingMouseSettings()
{
    const quint16 productId = mouse->productId();
    run([productId](DCDataHandle &f) {
        f.slot_OpenDevice(productId, kVendor);
        f.slot_SaveProfileToConfig1();
    });
}

int MainSettingsDeviceRig::mouseType() const
{
    return mouse ? mouse->mouseType() : 0;
}

int MainSettingsDeviceRig::defaultConfigId() const
{
    return MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, mouseType());
}
