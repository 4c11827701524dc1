/*
 * Turns a model table row into new manager and driver objects through two switches on the row's
 * class columns, and createManagerWithDriver joins the two. The manager is built for the row's
 * mouse type. Both objects keep the caller's clock reference. A None class, or an enumerator that
 * no case handles, gives null.
 */
#include "device/modellinefactory.h"

#include "device/k516/usbdriver_516.h"
#include "device/k516/usbdrivermanger_516.h"
#include "device/kr610/usbdriver_610.h"
#include "device/kr610/usbdrivermanger_610.h"
#include "device/kr740/usbdriver740.h"
#include "device/kr740/usbdrivermanger740.h"
#include "device/kr740/usbdrivermanger740variants.h"
#include "device/usbdrivermanger.h"

#include <memory>

USBDriverManger *createManagerForModel(const ModelInfo &model, DeviceClock &clock)
{
    switch (model.manager) {
    case ManagerClass::Manager516:
        return new UsbDriverManger_516(model.mouseType, clock);
    case ManagerClass::Manager610:
        return new UsbDriverManger_610(model.mouseType, clock);
    case ManagerClass::Manager740:
        // The KR740 and KR740Q rows both end here. The 160 and 740C variants differ from this
        // class only in translator and CPI list writing.
        return new UsbDriverManger740(model.mouseType, clock);
    case ManagerClass::Manager160:
        return new UsbDriverManger160(model.mouseType, clock);
    case ManagerClass::Manager740C:
        return new UsbDriverManger740C(model.mouseType, clock);
    case ManagerClass::None:
        break;
    }
    return nullptr;
}

ZemkoUSBDriver *createDriverForModel(const ModelInfo &model, DeviceClock &clock)
{
    switch (model.driver) {
    case DriverClass::Driver516:
        return new USBDriver_516(clock);
    case DriverClass::Driver740:
        return new USBDriver740(clock);
    case DriverClass::Driver610:
        return new USBDriver_610(clock);
    case DriverClass::None:
        break;
    }
    return nullptr;
}

USBDriverManger *createManagerWithDriver(const ModelInfo &model, DeviceClock &clock)
{
    // Both results are held in unique_ptr, so when only one of them is made the other is deleted
    // on return. The driver passes to the manager only after both exist.
    std::unique_ptr<USBDriverManger> manager(createManagerForModel(model, clock));
    std::unique_ptr<ZemkoUSBDriver> driver(createDriverForModel(model, clock));
    if (!manager || !driver)
        return nullptr;
    manager->SetUSBDriver(driver.release());
    return manager.release();
}
