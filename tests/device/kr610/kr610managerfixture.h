/*
 * Call setUp before any other member and tearDown after each test. setUp stores configuration 1
 * from the factory record and selects it, then builds the bus, the double and a manager whose
 * driver shares the fixture's fake clock, and opens and reads the mouse. It then clears the
 * double's records and the clock, so a test sees only the requests and waits of its own action.
 * The file accessors read the stored JSON for a configuration number, by default the selected one.
 */
#pragma once

// A KR610-line manager with its driver, opened on a KR610 double and read,
// with the model selected in the configuration controller and configuration
// 1 (the model's factory record) stored and selected. Shared by the
// manager's test executables.

#include "testvalues.h"
#include "config/factorydefaults.h"
#include "config/factorypictures.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/templates.h"
#include "device/kr610/usbdriver_610.h"
#include "device/kr610/usbdrivermanger_610.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "filetestutils.h"
#include "kr610double.h"

#include <QDir>

#include <functional>
#include <memory>

using Kr610Action = std::function<bool(UsbDriverManger_610 &)>;

class Kr610ManagerFixture
{
public:
    static constexpr int kSelected = 1;

    // arrange runs after the double exists but before the manager opens it, so macro blocks or
    // faults it sets are met by the open and the full read. When a configuration step fails, the
    // function returns before anything is built.
    bool setUp(int mouseType, const std::function<void(Kr610Double &)> &arrange = {})
    {
        MouseConfigControl *control = MouseConfigControl::instance();
        control->setMouseType(mouseType);
        if (!installTemplates() || !installFactoryPictures()
            || !JsonHandle::createDefaultConfigFile(factoryConfigRecord(mouseType), mouseType,
                                                   kSelected)
            || !control->setSelectConfigId(kSelected))
            return false;
        bus = std::make_unique<FakeHidBus>();
        Kr610Double::Identity identity(kTestVendorId, mouseType);
        mouse = std::make_unique<Kr610Double>(*bus, identity);
        if (arrange)
            arrange(*mouse);
        manager = std::make_unique<UsbDriverManger_610>(mouseType, clock);
        manager->SetUSBDriver(new USBDriver_610(clock));
        manager->SetVidPid(mouse->productId(), kTestVendorId);
        const bool ready = manager->OpenDevice() && manager->ReadAllFromMouse();
        // Records and the clock are cleared even when the open or read failed; the return value
        // alone reports that.
        mouse->clearRecords();
        clock.clear();
        return ready;
    }

    void tearDown()
    {
        // Objects are released in the reverse order of creation; the double was built on a
        // reference to the bus, so the bus must outlive it. Resetting the controller and deleting
        // the configuration folder lets the next setUp start from nothing.
        manager.reset();
        mouse.reset();
        bus.reset();
        MouseConfigControl::resetInstance();
        QDir(getConfigFilesPath()).removeRecursively();
    }

    // Reads the type from the double, so it is only valid after setUp has built it.
    int mouseType() const { return mouse->mouseType(); }

    QString configPath(int number = kSelected) const
    {
        return getConfigJsonFilePath(mouseType(), number);
    }

    QByteArray fileBytes(int number = kSelected) const { return FileTest::readBytes(configPath(number)); }

    MouseCommonStruct fileRecord(int number = kSelected) const
    {
        return JsonHandle::getMouseCommonStructFromConfigFile(mouseType(), number);
    }

    MacroCommonStruct fileMacro(int button, int number = kSelected) const
    {
        return JsonHandle::getMacroCommonStructFromConfig(button, mouseType(), number);
    }

    std::unique_ptr<FakeHidBus> bus;
    std::unique_ptr<Kr610Double> mouse;
    // Not reset by tearDown; setUp clears it instead, and both the manager and its driver get it.
    FakeDeviceClock clock;
    std::unique_ptr<UsbDriverManger_610> manager;
};

Q_DECLARE_METATYPE(Kr610Action)
