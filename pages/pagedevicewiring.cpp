#include "pages/pagedevicewiring.h"

#include "device/dcdatahandle.h"
#include "pages/supportwidget.h"
#include "pages/updatemousedialog.h"

void connectUpdateDialogToDevice(UpdateMouseDialog *dialog, DCDataHandle *device)
{
    QObject::connect(dialog, &UpdateMouseDialog::sig_UpdateFirmwareZemko, device,
                     &DCDataHandle::slot_UpdateFirmwareZemko);
    QObject::connect(device, &DCDataHandle::sig_CloseUpdateMouseDialog, dialog,
                     &UpdateMouseDialog::close);
    QObject::connect(dialog, &UpdateMouseDialog::sig_WriteProductId, device,
                     &DCDataHandle::slot_WriteProductId);
    QObject::connect(device, &DCDataHandle::sig_ProductIdWritten, dialog,
                     &UpdateMouseDialog::slot_ProductIdWritten);
}

void connectSupportPageToDevice(SupportWidget *page, DCDataHandle *device)
{
    QObject::connect(device, &DCDataHandle::sig_VersionNumber, page,
                     &SupportWidget::setVersionNumber);
}
