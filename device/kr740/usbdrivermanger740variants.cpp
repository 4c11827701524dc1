/*
 * Gives two variants of the receiver-and-cable line their own CPI list writing and translator, and
 * inherits everything else from UsbDriverManger740. Each SetCPIListValue passes the list to the
 * inherited setCPIList with kHundredScaleStageSelector. Each createTranslator returns that
 * variant's TranslateStructZemko subclass.
 */
#include "device/kr740/usbdrivermanger740variants.h"

#include "device/kr740/translatestructzemko.h"

UsbDriverManger160::UsbDriverManger160(int mouseType, DeviceClock &clock, QObject *parent)
    : UsbDriverManger740(mouseType, clock, parent)
{
}

bool UsbDriverManger160::SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                         int profile)
{
    return setCPIList(values, enables, profile, kHundredScaleStageSelector);
}

TranslateStructZemko *UsbDriverManger160::createTranslator() const
{
    // A new object is made on each call, and the caller takes ownership of it.
    return new TranslateStructZemko_160;
}

UsbDriverManger740C::UsbDriverManger740C(int mouseType, DeviceClock &clock, QObject *parent)
    : UsbDriverManger740(mouseType, clock, parent)
{
}

bool UsbDriverManger740C::SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                          int profile)
{
    return setCPIList(values, enables, profile, kHundredScaleStageSelector);
}

TranslateStructZemko *UsbDriverManger740C::createTranslator() const
{
    return new TranslateStructZemko_740C;
}
