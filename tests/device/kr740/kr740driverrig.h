#pragma once

// A KR740 with its receiver on the in-memory bus and a driver on a fake
// clock. Shared by the driver's tests.

#include "device/kr740/usbdriver740.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"

#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr740double.h"
#include "testvalues.h"

#include <memory>

struct Kr740DriverRig
{
    explicit Kr740DriverRig(USBDriver740::ConnectionType type)
    {
        const ModelInfo &model = *findModelByType(KR740);
        driver.SetWiredWirelessString(cableDeviceText(model, kTestVendorId),
                                      receiverDeviceText(model, kTestVendorId));
        driver.setConnectionType(type);
    }

    // A rig whose driver opened the double of its connection.
    static std::unique_ptr<Kr740DriverRig> opened(USBDriver740::ConnectionType type)
    {
        auto rig = std::make_unique<Kr740DriverRig>(type);
        if (!rig->driver.InitDevice())
            qFatal("the driver did not open the double");
        return rig;
    }

    FakeHidBus bus;
    Kr740MouseDouble mouse{bus, {kTestVendorId, KR740}};
    Kr740ReceiverDouble receiver{bus, {kTestVendorId, KR740}, &mouse};
    FakeDeviceClock clock;
    USBDriver740 driver{clock};
};
