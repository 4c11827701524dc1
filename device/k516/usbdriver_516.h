#pragma once

#include "common/deviceclock.h"
#include "config/records.h"
#include "device/hid/khid.h"
#include "device/k516/k516keyrecords.h"
#include "device/k516/k516settingsblock.h"
#include "device/zemkousbdriver.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The driver of the K516 line (K516C, K81S, K58S, K47S, K372, KR64, K420).
// It opens only the line's supported models, the KR64 and the K420
// (supportedK516ProductIds()).
// The mouse is reached over its vendor interface (usage page 0xFF00) with
// 64-byte reports whose byte 0 is the report id 0x04, and keeps all its
// settings in one 128-byte block. Every setting change is a
// read-modify-write: the block is read back, the setting's bytes change in
// the driver's working copy, and the whole working copy is written.
//
// Every wait goes through the injected DeviceClock; every read has a
// time-out and every wait for a particular reply a bound, so a silent or
// chatty mouse cannot hold the device thread. Used only on the device
// worker thread by its manager.
class USBDriver_516 : public ZemkoUSBDriver
{
    Q_OBJECT

public:
    // The usage page of the line's vendor interface.
    static constexpr USHORT kVendorUsagePage = 0xFF00;
    // Wait before each block request, block read and block write.
    static constexpr int kBlockDelayMs = 100;
    // Wait before each report of a macro transfer and before its reply.
    static constexpr int kMacroDelayMs = 150;
    // Reports other than the block's first part tolerated while waiting for
    // it; one more ends the read with failure.
    static constexpr int kMaxForeignReports = 16;
    // Longest wait for one report, either way; a report that runs out of it
    // fails the operation.
    static constexpr int kTransferTimeoutMs = kHidTransferTimeoutMs;

    // A null clock means the real one.
    explicit USBDriver_516(DeviceClock &clock = DeviceClock::system(), QObject *parent = nullptr);
    ~USBDriver_516() override;

    // Changes of the block counted over all drivers of the process; a rate
    // change right after another change writes without reading back, and
    // sets the count back to 0.
    static int blockWriteCounter();
    static void resetBlockWriteCounter();

    bool isOpen() const { return m_open; }
    // The version number of the opened interface; 0 before the first block
    // read.
    USHORT GetVersionNumber() const { return m_versionNumber; }

    // How a macro assignment is written when the mouse holds no key record
    // for its macro id: macro type 4 (while held), 2 (toggle) or any other
    // (repeated, with the repeat count). The manager sets them before a key
    // write that may carry a macro.
    int macroType() const { return m_macros.macroType; }
    void setMacroType(int type) { m_macros.macroType = type; }
    int repeatTimes() const { return m_macros.repeatTimes; }
    void setRepeatTimes(int times) { m_macros.repeatTimes = times; }
    // The macro key records by macro id that key writes reuse.
    const K516::MacroRecordMap &macroRecords() const { return m_macros.records; }
    void clearMacroRecords() { m_macros.records.clear(); }
    void setMacroRecord(quint8 id, const K516::DeviceKeyRecord &record)
    {
        m_macros.records.insert(id, record);
    }

    // The macro byte stream of a list of events.
    static QByteArray macroItemsToBytes(const QList<MacroItem> &events, bool ignoreDelays);

    // Reads the block into the working copy. The getters read only that
    // copy and fail until a block has been read.
    bool readSettingsBlock();
    // Light mode, brightness and breathing-speed code of the working copy.
    bool getLightEffect(quint8 &mode, quint8 &brightness, quint8 &speed);
    bool setLightEffect(quint8 mode, quint8 brightness, quint8 speed);
    // Rebuilds the macro key records from the working copy.
    void collectMacroRecords();
    // Writes one macro into the mouse's macro memory under the id; a macro
    // the mouse cannot take (K516::macroRefusal: a key without a usage, a
    // delay beyond 65535 ms, a stream beyond the memory's limit) is refused
    // without traffic.
    bool writeMacro(quint8 id, const QList<MacroItem> &events, bool ignoreDelays);
    // The macro-block write of the models without macro memory: succeeds
    // and sends nothing.
    bool writeMacroBlock(quint8 id, const quint8 *buffer, int length, bool flag);

public slots:
    // Opens the interface of the product id given by SetVidPid (without one,
    // the first supported model present); refused without any traffic for a
    // model of the line that is not supported.
    bool InitDevice() override;
    // The interface stays open until the driver goes.
    void UnInitDevice() override;
    void SetVidPid(USHORT productId, USHORT vendorId) override;
    void SetWiredWirelessString(const QString &cableText, const QString &receiverText) override;

    bool GetReportRate(DWORD &pollIntervalMs, int profile) override;
    // Polling interval of 1 ms or more.
    bool SetReportRate(DWORD pollIntervalMs, int profile) override;
    // Stage values (CPI / 100 - 1; 0 not in use; 0xFF ends the list), at
    // most seven and at most length of them.
    bool GetCpiList(quint8 *list, int length, int profile) override;
    bool SetCpiList(quint8 *list, int length, int profile) override;
    // The mouse is not asked: always stage 1.
    bool GetDpiStage(quint8 &stage, int profile) override;
    // The line has no way to set the current stage: always fails.
    bool SetDpiStage(quint8 stage, int profile) override;
    bool GetLedColor(COLORREF &colour, int entryOffset, int profile) override;
    bool SetLedColor(COLORREF colour, int entryOffset, int profile) override;
    // The 64-byte key matrix; at most length bytes are read or written.
    bool ReadConfigBlock(quint8 *buffer, int length, int profile) override;
    bool WriteConfigBlock(const quint8 *buffer, int length, int profile) override;

private:
    bool hasBlock() const { return m_open && m_blockRead; }
    bool readBlock(K516::SettingsBlock &block);
    bool readBackSettingsBlock();
    // Reads the block back and counts the change; false ends the change.
    bool beginChange();
    bool writeData();
    bool writeReport(const quint8 *report);
    bool readReport(K516::Report &report);
    // One macro report and its reply; an acknowledged report needs a
    // non-zero byte 3 in the reply.
    bool exchangeMacroReport(const K516::Report &report, bool acknowledged);

    DeviceClock &m_clock;
    KHID::KUSBDevice m_device;
    bool m_open = false;
    bool m_blockRead = false;
    K516::SettingsBlock m_working{};
    K516::SettingsBlock m_readBack{};
    quint8 m_savedByte7 = 0;
    USHORT m_versionNumber = 0;
    QString m_deviceText;
    USHORT m_wantedVendorId = 0;
    USHORT m_wantedProductId = 0;
    K516::MacroKeySettings m_macros;
};
