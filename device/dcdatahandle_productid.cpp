// The device worker's product id write after the firmware burner (the rest
// of the class is in dcdatahandle.cpp and dcdatahandle_settings.cpp).

#include "device/dcdatahandle.h"

#include "common/appsettings.h"
#include "device/firmware/productidwrite.h"

void DCDataHandle::slot_WriteProductId(USHORT productId)
{
    const ProductIdWrite::Result result =
        ProductIdWrite::writeProductId(AppSettings::current().vendorId, productId);
    emit sig_ProductIdWritten(result == ProductIdWrite::Result::Written);
}
