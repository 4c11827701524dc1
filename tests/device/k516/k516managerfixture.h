#pragma once

// A K516-line manager with its driver, opened on a K516 double, with the
// model selected in the configuration controller and either configuration 1
// or "默认配置" (made from the template) stored and selected. A reopen puts
// a new manager and driver on the same double. Shared by the manager's test
// executables.

#include "../../config/recordtext.h"
#include "testvalues.h"
#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/templates.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modelpredicates.h"
#include "device/k516/usbdriver_516.h"
#include "device/k516/usbdrivermanger_516.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

using ManagerAction = std::function<bool(UsbDriverManger_516 &)>;
using MouseArrangement = std::function<void(K516Double &)>;

class K516ManagerFixture
{
public:
    static constexpr quint16 kVendor = kTestVendorId;
    static constexpr int kSelected = 1;
    // The light the selected configuration holds: breathing, brightness 6,
    // speed 2, so that operations which start from the stored light show it.
    static LightZoneStruct storedLogo() { return makeLightZone(2, 6, 2, 40, 50, 60); }

    // Opens a mouse of the type and reads everything from it. The mouse may
    // be arranged before the manager reads it.
    bool setUp(int mouseType, const MouseArrangement &arrange = {})
    {
        MouseConfigControl *control = MouseConfigControl::instance();
        control->setMouseType(mouseType);
        MouseCommonStruct stored = factoryConfigRecord(mouseType);
        stored.logoLight = storedLogo();
        if (!JsonHandle::createDefaultConfigFile(stored, mouseType, kSelected)
            || !control->setSelectConfigId(kSelected))
            return false;
        return plugAndOpen(mouseType, arrange);
    }

    // As a first start sets up: "默认配置" made from the model's template and
    // selected, then a mouse with its factory settings opened and read.
    bool setUpWithDefaultConfiguration(int mouseType)
    {
        MouseConfigControl *control = MouseConfigControl::instance();
        control->setMouseType(mouseType);
        if (!installTemplates())
            return false;
        const int id =
            control->addConfigFromDefault(MouseConfigControl::kDefaultConfigName, false).localId;
        return id > 0 && control->setSelectConfigId(id) && plugAndOpen(mouseType, {});
    }

    // A new manager and driver on the same mouse, as after unplugging and
    // plugging it in again: opened and read.
    bool reopen()
    {
        manager.reset();
        return openManager();
    }

    void tearDown()
    {
        manager.reset();
        mouse.reset();
        bus.reset();
        USBDriver_516::resetBlockWriteCounter();
        MouseConfigControl::resetInstance();
        QDir(getConfigFilesPath()).removeRecursively();
    }

    static int selectedId() { return MouseConfigControl::instance()->getSelectConfigId(); }

    static QString configPath(int number)
    {
        return getConfigJsonFilePath(MouseConfigControl::instance()->getMouseType(), number);
    }

    static QByteArray fileBytes(int number = kSelected)
    {
        QFile file(configPath(number));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static MouseCommonStruct fileRecord(int number = kSelected)
    {
        return JsonHandle::getConfigRecord(JsonHandle::getJsonObject(configPath(number)));
    }

    // What a record reads as once it has been written to a configuration file.
    static MouseCommonStruct asStored(const MouseCommonStruct &record)
    {
        QJsonObject file;
        JsonHandle::putConfigRecord(file, record, record.mouseType);
        return JsonHandle::getConfigRecord(file);
    }

    QList<K516Request> requestKinds() const
    {
        QList<K516Request> kinds;
        for (const K516Frame &frame : mouse->receivedFrames())
            kinds << frame.kind;
        return kinds;
    }

    // A model the driver does not open answers under the KR64's product id,
    // so that the manager's rules for it still run against the double.
    bool plugAndOpen(int mouseType, const MouseArrangement &arrange)
    {
        bus = std::make_unique<FakeHidBus>();
        const quint16 productId = isSupportedModel(mouseType) ? 0 : cableProductIdOf(KR64);
        mouse = std::make_unique<K516Double>(
            *bus, K516Double::Identity{kVendor, mouseType, 0x0215, {}, {}, productId});
        mouse->setInstantTimeouts(true);
        if (arrange)
            arrange(*mouse);
        return openManager();
    }

    bool openManager()
    {
        manager = std::make_unique<UsbDriverManger_516>(mouse->mouseType(), clock);
        manager->SetUSBDriver(new USBDriver_516(clock));
        manager->SetVidPid(mouse->productId(), kVendor);
        const bool ready = manager->OpenDevice() && manager->ReadAllFromMouse();
        mouse->clearRecords();
        clock.clear();
        return ready;
    }

    std::unique_ptr<FakeHidBus> bus;
    std::unique_ptr<K516Double> mouse;
    FakeDeviceClock clock;
    std::unique_ptr<UsbDriverManger_516> manager;
};

Q_DECLARE_METATYPE(ManagerAction)
Q_DECLARE_METATYPE(MouseArrangement)
