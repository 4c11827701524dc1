/*
 * Gives the line driver its default bodies. Every operation except opening does nothing and
 * reports success. Getters return true without writing their out arguments, so a caller of a line
 * that does not override one reads back whatever value it put there before the call. A line
 * subclass overrides only the operations its protocol offers, and the manager reaches all of them
 * through the same virtual slots.
 */
#include "device/zemkousbdriver.h"

// The parent is only passed to QObject, so a parented driver is deleted together with its parent.
ZemkoUSBDriver::ZemkoUSBDriver(QObject *parent) : QObject(parent) {}

// The destructor does not call UnInitDevice, so closing the device is left to an explicit call.
ZemkoUSBDriver::~ZemkoUSBDriver() = default;

// Has no effect here, so calling it on a line that keeps no open handle, or calling it twice,
// changes nothing.
void ZemkoUSBDriver::UnInitDevice() {}

// The ids are dropped here; a line that searches by ids must override this to keep them.
void ZemkoUSBDriver::SetVidPid(USHORT, USHORT) {}

// The block list is not read, so even an empty list reports success.
bool ZemkoUSBDriver::WriteMacroBlocks(const QList<QByteArray> &)
{
    return true;
}

bool ZemkoUSBDriver::WriteDataBlock(const QByteArray &)
{
    return true;
}

// The block is left exactly as the caller passed it; an empty array stays empty while the result
// says success.
bool ZemkoUSBDriver::ReadDataBlock(QByteArray &)
{
    return true;
}

bool ZemkoUSBDriver::GetProfileData(QByteArray &)
{
    return true;
}

bool ZemkoUSBDriver::SetProfileData(const QByteArray &)
{
    return true;
}

bool ZemkoUSBDriver::SetCurrentProfile(quint8)
{
    return true;
}

bool ZemkoUSBDriver::GetCurrentProfile(int &)
{
    return true;
}

bool ZemkoUSBDriver::ReadFirmwareVersion(DWORD &)
{
    return true;
}

bool ZemkoUSBDriver::SendCommandA7()
{
    return true;
}

bool ZemkoUSBDriver::SendCommandA8()
{
    return true;
}

bool ZemkoUSBDriver::ReadWordA9(USHORT &)
{
    return true;
}

bool ZemkoUSBDriver::GetBatteryLevel(DWORD &)
{
    return true;
}

bool ZemkoUSBDriver::SendCommandAB(quint8)
{
    return true;
}

// The buffer is never dereferenced and the length is not checked, so a null buffer or any length
// returns true.
bool ZemkoUSBDriver::ReadConfigBlock(quint8 *, int, int)
{
    return true;
}

bool ZemkoUSBDriver::WriteConfigBlock(const quint8 *, int, int)
{
    return true;
}

bool ZemkoUSBDriver::ReadConfigData(quint8 *, int, int, DWORD)
{
    return true;
}

bool ZemkoUSBDriver::WriteConfigData(const quint8 *, int, int, DWORD)
{
    return true;
}

// The record keeps the caller's bytes, so an unset record reads back as a successful key.
bool ZemkoUSBDriver::GetButtonKey(int, DeviceKeyRecord4 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetButtonKey(int, const DeviceKeyRecord4 &, int)
{
    return true;
}

// The interval is not written; a caller that did not preset it reads an indeterminate or stale
// value as success.
bool ZemkoUSBDriver::GetReportRate(DWORD &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetReportRate(DWORD, int)
{
    return true;
}

bool ZemkoUSBDriver::GetSilentHeight(DWORD &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetSilentHeight(DWORD, int)
{
    return true;
}

bool ZemkoUSBDriver::GetCpiList(quint8 *, int, int)
{
    return true;
}

bool ZemkoUSBDriver::SetCpiList(quint8 *, int, int)
{
    return true;
}

bool ZemkoUSBDriver::GetDpiLedRateLightIntensity(quint8 &, quint8 &, quint8 &, quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetDpiLedRateLightIntensity(quint8, quint8, quint8, quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetDpiStage(quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetDpiStage(quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetLedMode(quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetLedMode(quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetLightRate(quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetLightRate(quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetLightIntensity(quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetLightIntensity(quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetSetting49C(DWORD &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetSetting49C(DWORD, int)
{
    return true;
}

bool ZemkoUSBDriver::GetOledLightIntensity(quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetOledLightIntensity(quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::SetOledScreenParameter(quint8, quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetSetting49CByte1(quint8 &, int)
{
    return true;
}

bool ZemkoUSBDriver::SetSetting49CByte1(quint8, int)
{
    return true;
}

bool ZemkoUSBDriver::GetLedColor(COLORREF &, int, int)
{
    return true;
}

bool ZemkoUSBDriver::SetLedColor(COLORREF, int, int)
{
    return true;
}

// Neither the entries nor the count are read.
bool ZemkoUSBDriver::SetLedColorMatrixAll(const COLORREF *, int, int)
{
    return true;
}

bool ZemkoUSBDriver::ReadStatusAA(DWORD &)
{
    return true;
}

// Both texts are dropped; only a line that matches its connection by these texts stores them.
void ZemkoUSBDriver::SetWiredWirelessString(const QString &, const QString &) {}
