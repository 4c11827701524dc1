/*
 * Connects the main settings page to the device worker in both directions. The worker's reports of
 * CPI levels, report rate, screen settings and button assignments reach the page's slots, and the
 * page's changes reach the worker's slots.
 */
#include "pages/mainsettingwiring.h"

#include "device/dcdatahandle.h"
#include "pages/mainsettingwidget.h"

void connectMainSettingPageToDevice(MainSettingWidget *page, DCDataHandle *facade)
{
    using Page = MainSettingWidget;
    using Facade = DCDataHandle;
    // These are default automatic connections, so when the worker's thread differs from the
    // page's, each call is queued and its arguments are copied.
    QObject::connect(facade, &Facade::sig_SetCurrentDPIListValue, page, &Page::slot_SetCurrentDPIListValue);
    QObject::connect(page, &Page::sig_OLEDScreenParameter, facade, &Facade::slot_SetOLEDScreenpParameter);
    QObject::connect(page, &Page::sig_OLEDScreenLightIntensity, facade,
                     &Facade::slot_SetOLEDScreenLightIntensity);
    QObject::connect(page, &Page::sig_SetImageOnMouse, facade, &Facade::slot_WriteImageToMouse);
    QObject::connect(facade, &Facade::sig_SetCurrentReportRate, page, &Page::slot_SetUSBReportRateOnPage);
    QObject::connect(facade, &Facade::sig_SetOLEDPointerAndLightIntensityOnPage, page,
                     &Page::slot_SetOLEDParameterOnPage);
    QObject::connect(page, &Page::sig_ChangeCPIListValue, facade, &Facade::slot_setCPIListValueOnMouse);
    QObject::connect(page, &Page::sig_ChangeUSBReportRate, facade, &Facade::slot_ChangeUsbReportRate);
    QObject::connect(facade, &Facade::sig_RefreashMouseButtonDataList, page,
                     &Page::slot_RefreashMouseButtonDataList);
}
