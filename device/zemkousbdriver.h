#pragma once

#include "common/windowstypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>

// A four-byte device key record (kind or function code and three argument
// bytes), the form one button takes in the key tables of the mice.
using DeviceKeyRecord4 = std::array<quint8, 4>;

// The driver of one model line: speaks the line's HID protocol for its
// manager. Every operation has a default body that does nothing and reports
// success (true), except opening, which every line implements; a line
// overrides what its protocol offers. Callers therefore cannot tell an
// operation a line does not support from a successful one.
//
// Drivers live on the device worker thread and are used only there; the
// "profile" arguments name the device profile an operation works on (lines
// with a single settings block ignore them).
class ZemkoUSBDriver : public QObject
{
    Q_OBJECT

public:
    explicit ZemkoUSBDriver(QObject *parent = nullptr);
    ~ZemkoUSBDriver() override;

public slots:
    // Finds and opens the mouse; success flag.
    virtual bool InitDevice() = 0;
    // Closes the device.
    virtual void UnInitDevice();
    // The ids to look for.
    virtual void SetVidPid(USHORT productId, USHORT vendorId);

    virtual bool WriteMacroBlocks(const QList<QByteArray> &blocks);
    virtual bool WriteDataBlock(const QByteArray &block);
    virtual bool ReadDataBlock(QByteArray &block);
    virtual bool GetProfileData(QByteArray &profile);
    virtual bool SetProfileData(const QByteArray &profile);
    virtual bool SetCurrentProfile(quint8 profile);
    virtual bool GetCurrentProfile(int &profile);
    virtual bool ReadFirmwareVersion(DWORD &version);

    // One-byte commands and raw reads of the receiver-and-cable line.
    virtual bool SendCommandA7();
    virtual bool SendCommandA8();
    virtual bool ReadWordA9(USHORT &word);
    virtual bool GetBatteryLevel(DWORD &level);
    virtual bool SendCommandAB(quint8 value);

    // A whole configuration block of a profile (a key table or key matrix);
    // length is the size of the caller's buffer.
    virtual bool ReadConfigBlock(quint8 *buffer, int length, int profile);
    virtual bool WriteConfigBlock(const quint8 *buffer, int length, int profile);
    // Bytes at an address of a profile.
    virtual bool ReadConfigData(quint8 *buffer, int length, int profile, DWORD address);
    virtual bool WriteConfigData(const quint8 *buffer, int length, int profile, DWORD address);

    virtual bool GetButtonKey(int button, DeviceKeyRecord4 &record, int profile);
    virtual bool SetButtonKey(int button, const DeviceKeyRecord4 &record, int profile);

    // Report rate as the polling interval in milliseconds.
    virtual bool GetReportRate(DWORD &pollIntervalMs, int profile);
    virtual bool SetReportRate(DWORD pollIntervalMs, int profile);

    // Lift-off height.
    virtual bool GetSilentHeight(DWORD &value, int profile);
    virtual bool SetSilentHeight(DWORD value, int profile);

    // CPI levels in the line's own encoding; length is the list's size.
    virtual bool GetCpiList(quint8 *list, int length, int profile);
    virtual bool SetCpiList(quint8 *list, int length, int profile);

    virtual bool GetDpiLedRateLightIntensity(quint8 &stage, quint8 &mode, quint8 &rate,
                                             quint8 &intensity, int profile);
    virtual bool SetDpiLedRateLightIntensity(quint8 stage, quint8 mode, quint8 rate,
                                             quint8 intensity, int profile);

    // Current CPI stage.
    virtual bool GetDpiStage(quint8 &stage, int profile);
    virtual bool SetDpiStage(quint8 stage, int profile);

    virtual bool GetLedMode(quint8 &mode, int profile);
    virtual bool SetLedMode(quint8 mode, int profile);
    virtual bool GetLightRate(quint8 &rate, int profile);
    virtual bool SetLightRate(quint8 rate, int profile);
    virtual bool GetLightIntensity(quint8 &intensity, int profile);
    virtual bool SetLightIntensity(quint8 intensity, int profile);

    // A four-byte settings item of the receiver-and-cable line.
    virtual bool GetSetting49C(DWORD &value, int profile);
    virtual bool SetSetting49C(DWORD value, int profile);

    // Screen brightness and mode.
    virtual bool GetOledLightIntensity(quint8 &intensity, int profile);
    virtual bool SetOledLightIntensity(quint8 intensity, int profile);
    virtual bool SetOledScreenParameter(quint8 content, quint8 offFlag, int profile);

    // One byte of the four-byte item above (the recoil point).
    virtual bool GetSetting49CByte1(quint8 &value, int profile);
    virtual bool SetSetting49CByte1(quint8 value, int profile);

    // Light colour as red | green << 8 | blue << 16.
    virtual bool GetLedColor(COLORREF &colour, int entryOffset, int profile);
    virtual bool SetLedColor(COLORREF colour, int entryOffset, int profile);
    virtual bool SetLedColorMatrixAll(const COLORREF *entries, int count, int profile);

    virtual bool ReadStatusAA(DWORD &status);

    // The device identifier texts of the cable and the receiver connection.
    virtual void SetWiredWirelessString(const QString &cableText, const QString &receiverText);
};
