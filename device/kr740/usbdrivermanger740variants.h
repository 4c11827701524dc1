#pragma once

#include "device/kr740/usbdrivermanger740.h"

// The other managers of the receiver-and-cable line. They keep every
// operation of UsbDriverManger740; their translator brings the model group's
// key layout (key record addresses and factory records) and CPI scale, and a
// CPI list selects at most stage 2.

// KR160, KR160C, KR160Q.
class UsbDriverManger160 : public UsbDriverManger740
{
    Q_OBJECT

public:
    explicit UsbDriverManger160(int mouseType, DeviceClock &clock = DeviceClock::system(),
                                QObject *parent = nullptr);

public slots:
    bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                         int profile) override;

protected:
    TranslateStructZemko *createTranslator() const override;
};

// KR740C: the KR740 key layout with the KR160 family's CPI words.
class UsbDriverManger740C : public UsbDriverManger740
{
    Q_OBJECT

public:
    explicit UsbDriverManger740C(int mouseType, DeviceClock &clock = DeviceClock::system(),
                                 QObject *parent = nullptr);

public slots:
    bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                         int profile) override;

protected:
    TranslateStructZemko *createTranslator() const override;
};
