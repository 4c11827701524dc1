// The facade's part for the KR610 line: creating its manager and driver.

#include "device/dcdatahandle.h"

bool DCDataHandle::createAMordaiInitObject(ZemkoUSBDriver *driver, int mouseType)
{
    return installLineObjects(driver, mouseType, nullptr);
}
