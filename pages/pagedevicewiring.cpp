/*
 * Connects the device worker to the firmware dialog, the support page and the lighting page with
 * plain QObject::connect calls. Each page's request signal reaches a DCDataHandle slot, and the
 * worker's answers reach the page's slots. The functions keep no state. Calling one twice for the
 * same pair doubles every connection, so each signal is then delivered twice.
 */
#include "pages/pagedevicewiring.h"

#include "device/dcdatahandle.h"
#include "pages/lightmain.h"
#include "pages/supportwidget.h"
#include "pages/updatemousedialog.h"

// The dialog sends two requests: the firmware write and the product id write. The worker answers
// with a close and a written-id notice.
void connectUpdateDialogToDevice(UpdateMouseDialog *dialog, DCDataHandle *device)
{
    QObject::connect(dialog, &UpdateMouseDialog::sig_UpdateFirmwareZemko, device,
                     &DCDataHandle::slot_UpdateFirmwareZemko);
    // The dialog is closed by the worker's signal, so the worker decides when the update has
    // ended.
    QObject::connect(device, &DCDataHandle::sig_CloseUpdateMouseDialog, dialog,
                     &UpdateMouseDialog::close);
    QObject::connect(dialog, &UpdateMouseDialog::sig_WriteProductId, device,
                     &DCDataHandle::slot_WriteProductId);
    QObject::connect(device, &DCDataHandle::sig_ProductIdWritten, dialog,
                     &UpdateMouseDialog::slot_ProductIdWritten);
}

// The only traffic is one way: the version read from the mouse goes to the page.
void connectSupportPageToDevice(SupportWidget *page, DCDataHandle *device)
{
    QObject::connect(device, &DCDataHandle::sig_VersionNumber, page,
                     &SupportWidget::setVersionNumber);
}

void connectLightPageToDevice(LightMain *page, DCDataHandle *device)
{
    QObject::connect(page, &LightMain::sig_MouseColor, device, &DCDataHandle::slot_SetMouseColor);
    QObject::connect(page, &LightMain::sig_MouseLightMode, device,
                     &DCDataHandle::slot_setMouseLightMode);
    QObject::connect(page, &LightMain::sig_MouseContinueLightDegree, device,
                     &DCDataHandle::slot_MouseContinueLightDegree);
    QObject::connect(page, &LightMain::sig_MouseBreathSpeed, device,
                     &DCDataHandle::slot_MouseBreathSpeed);
    // From here on the worker pushes the values it read back to the page, so the page shows the
    // mouse's state and not only its own last choice.
    QObject::connect(device, &DCDataHandle::sig_SetLightParameterOnPage, page,
                     &LightMain::slot_SetLightParameter);
    QObject::connect(device, &DCDataHandle::sig_RefreashMouseLightModeOnPage, page,
                     &LightMain::slot_RefreashMouseLightModeOnPage);
    QObject::connect(device, &DCDataHandle::sig_RefreashMouseContinueLightDegreeOnPage, page,
                     &LightMain::slot_RefreashMouseContinueLightDegreeOnPage);
    QObject::connect(device, &DCDataHandle::sig_RefreashMouseBreathRateOnPage, page,
                     &LightMain::slot_RefreashMouseBreathRateOnPage);
    QObject::connect(device, &DCDataHandle::sig_RefreashMouseColorOnPage, page,
                     &LightMain::slot_RefreashMouseColorOnPage);
}
