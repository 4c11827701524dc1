#pragma once

#include "common/deviceclock.h"
#include "device/kr740/kr740memorymap.h"
#include "device/kr740/kr740settingsblock.h"
#include "device/zemkousbdriver.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "device/hid/hidbackend.h"

// The driver of the receiver-and-cable line. The mouse is reached over its
// own cable or through its 2.4 GHz receiver; both offer a vendor interface
// (usage page 0xFF00, usage 0x0E) with 32-byte reports:
//
// - to the mouse: 0xBA, target (0xFF by cable, 0xA5 through the receiver),
//   up to 30 command bytes, zeros;
// - to the receiver itself: 0xBA, up to 31 command bytes, zeros;
// - answers are read as input report 0xBA: status in byte 0 (1 done,
//   0 refused, 2 busy, anything else not final), the answer from byte 1.
//
// Every command runs as a transaction: up to four passes, each sending the
// command (after a refusal or at the start) or reading on (after a busy
// answer), and reading up to 25 answers 10 ms apart. The mouse's memory is
// moved in chunks of 24 bytes with the commands 0xA4 (read) and 0xA5 (write);
// its map is Kr740Map.
//
// Late answers. A receiver busy with its link or a mouse writing its memory
// can take well over a second to take a report or to answer, so each write
// and read waits up to kTransferTimeoutMs. One transfer that runs out of it
// is not yet a failure:
// - a write that ran out of time may still reach the mouse, or may not: the
//   command is sent again, never its answer read, because the report read
//   then would still be the answer to the command before it. The backend
//   starts the new write only after the late one has ended, so the two
//   arrive in order, and every command of the line may safely arrive twice
//   (reads, and writes of the same bytes to the same place);
// - the answer to a read that ran out of time is dropped by the HID backend
//   with that read; the next read asks the device afresh.
// A device that leaves kUnansweredLimit transfers in a row unanswered has
// stopped answering: the transfer ends its transaction, and every transfer
// after it fails at once, without traffic, until the thread is back in its
// event loop, that is until the request the thread is working on has ended
// (requests queued before the first of those time-outs still belong to the
// same run). So a silent mouse or receiver fails a request after about
// kUnansweredLimit time-outs however many transactions the request makes;
// the next request tries the device anew. A write left running when the
// request failed may still reach the mouse afterwards: nothing can call it
// back.
//
// Used only on the device worker thread (the thread the driver belongs to,
// whose event loop ends the silence); every wait goes through the injected
// DeviceClock.
class USBDriver740 : public ZemkoUSBDriver
{
    Q_OBJECT

public:
    enum ConnectionType { Cable = 0, Receiver = 1 };

    // One report buffer; every command and every answer fits into it.
    static constexpr int kReportSize = 32;
    using Report = std::array<quint8, kReportSize>;

    static constexpr quint8 kReportId = 0xBA;
    static constexpr quint8 kCableTarget = 0xFF;
    static constexpr quint8 kReceiverTarget = 0xA5;
    static constexpr int kMaxCommandLength = 30;
    static constexpr int kMaxReceiverCommandLength = 31;
    static constexpr int kChunkSize = 24;
    // The longest wait for one write or read.
    static constexpr int kTransferTimeoutMs = 3000;
    // Transfers in a row that run out of their time-out before the device is
    // taken as silent.
    static constexpr int kUnansweredLimit = 2;

    enum Status : quint8 { StatusRefused = 0, StatusDone = 1, StatusBusy = 2 };

    enum Command : quint8 {
        CmdSetProfile = 0xA1,
        CmdGetProfile = 0xA2,
        CmdFirmwareVersion = 0xA3,
        CmdMemoryRead = 0xA4,
        CmdMemoryWrite = 0xA5,
        CmdWordA9 = 0xA9,
        CmdBattery = 0xAA,
    };

    explicit USBDriver740(DeviceClock &clock = DeviceClock::system(), QObject *parent = nullptr);
    ~USBDriver740() override;

    // --- connection ---------------------------------------------------
    // Opens the vendor interface of the current connection type (closing a
    // previous opening first).
    bool InitDevice() override;
    void UnInitDevice() override;
    void SetWiredWirelessString(const QString &cableText, const QString &receiverText) override;

    void setConnectionType(ConnectionType type) { m_connectionType = type; }
    ConnectionType connectionType() const { return m_connectionType; }
    bool isOpen() const { return m_device != nullptr; }
    QString cableText() const { return m_cableText; }
    QString receiverText() const { return m_receiverText; }

    int readDelayMs() const { return m_readDelayMs; }
    int transferTimeoutMs() const { return m_transferTimeoutMs; }
    int readAttempts() const { return m_readAttempts; }
    int writeAttempts() const { return m_writeAttempts; }
    // The profile last answered by the mouse; 0 until then.
    int currentProfile() const { return m_currentProfile; }
    // Whether the device left kUnansweredLimit transfers in a row
    // unanswered in the request the thread is working on.
    bool deviceSilent() const { return m_unansweredInRow >= kUnansweredLimit; }

    // --- transport -----------------------------------------------------
    // One output report to the mouse: refused (nothing written) when the
    // device is closed or silent, the command is absent or its length is not
    // 1 to 30.
    bool send(const quint8 *command, int length);
    // One command with its answer. The report holds the command (first
    // commandLength bytes, 1 to 30) on entry and the answer (first
    // answerLength bytes, 1 to 32, status in byte 0) on return.
    bool transact(Report &report, int commandLength, int answerLength);

    // The receiver's own channel: one output report without target byte
    // (1 to 31 command bytes), and one input-report read whose first length
    // bytes (1 to 32) are copied into the buffer. Both are refused without
    // traffic while the device is silent.
    bool sendDongle(const quint8 *command, int length);
    bool receiveDongle(quint8 *buffer, int length);

    // --- single commands -------------------------------------------------
    bool SetCurrentProfile(quint8 profile) override;
    bool GetCurrentProfile(int &profile) override;
    bool ReadFirmwareVersion(DWORD &version) override;
    bool ReadWordA9(USHORT &word) override;
    bool GetBatteryLevel(DWORD &level) override;

    // --- memory items ----------------------------------------------------
    // Bytes at profile * 0x400 + address (any profile value).
    bool ReadConfigData(quint8 *buffer, int length, int profile, DWORD address) override;
    bool WriteConfigData(const quint8 *buffer, int length, int profile, DWORD address) override;

    // The setters below take profile 0 or 1 and refuse any other value.
    // Profile-relative items go to the named profile; fixed items always to
    // their address in profile 1. A read-modify-write writes nothing when
    // its read fails.
    bool SetReportRate(DWORD pollIntervalMs, int profile) override;
    bool GetSilentHeight(DWORD &value, int profile) override;
    bool SetSilentHeight(DWORD value, int profile) override;
    // With a length of 16 the level byte of the list (byte 14) is taken from
    // the mouse's level-count item when it can be read, and byte 15 becomes
    // 0; the caller's list is changed. The list is then written.
    bool SetCpiList(quint8 *list, int length, int profile) override;
    bool GetDpiLedRateLightIntensity(quint8 &stage, quint8 &mode, quint8 &rate,
                                     quint8 &intensity, int profile) override;
    bool SetDpiLedRateLightIntensity(quint8 stage, quint8 mode, quint8 rate, quint8 intensity,
                                     int profile) override;
    bool SetDpiStage(quint8 stage, int profile) override;
    bool SetLedMode(quint8 mode, int profile) override;
    bool SetLightRate(quint8 rate, int profile) override;
    bool SetLightIntensity(quint8 intensity, int profile) override;
    bool GetSetting49C(DWORD &value, int profile) override;
    bool SetSetting49C(DWORD value, int profile) override;
    bool SetOledLightIntensity(quint8 intensity, int profile) override;
    bool SetOledScreenParameter(quint8 content, quint8 offFlag, int profile) override;
    bool SetSetting49CByte1(quint8 value, int profile) override;
    // Writes count (1 to 3) colour entries of the colour matrix.
    bool SetLedColorMatrixAll(const COLORREF *entries, int count, int profile) override;

    // --- profile transfers -------------------------------------------------
    // The base's byte-buffer form stays in scope (and keeps its default); the
    // line reads its own record.
    using ZemkoUSBDriver::GetProfileData;
    // Reads the current profile number, word A9 and battery reading (their
    // failures are ignored, leaving the preset fields), then the key table
    // and settings block of the current profile.
    bool GetProfileData(DeviceProfile740 &record);
    // Writes the key table to profile 1 and the settings block to the
    // current profile.
    bool WriteProfileData(const DeviceProfile740 &record);

    // Level-count item, byte 2 (any profile value).
    bool SetSetting894(quint8 highestLevel, int profile);
    bool SetPictureNumber(DWORD pictureNumber, int profile);
    // Screen-and-recoil item at its fixed address, byte 2.
    bool SetSetting89C(quint8 recoilNumber, int profile);
    // Writes one screen picture (exactly 384 bytes) into a picture slot the
    // program uses (slot 0).
    bool WritePicture(int slot, const QByteArray &picture);

    // --- memory ------------------------------------------------------------
    // Chunked transfers of 24 bytes. Refused when the buffer is absent, the
    // length is not positive, or the address is below 0x1000 and the length
    // not a multiple of 4. A failed chunk ends the transfer; the chunks
    // before it stay (in the buffer or in the mouse).
    bool ReadEEPROM(DWORD address, int length, quint8 *buffer);
    bool WriteEEPROM(DWORD address, int length, const quint8 *data);

    // The paired mouse's product id, low and high byte.
    bool GetMousePid(quint8 &low, quint8 &high);

    // The length word of single-macro slot 0 to 10; 0 for another slot or a
    // failed read.
    quint16 readMacroLength(int slot);
    // The 4096-byte block of a macro slot; all zero for a slot outside the
    // map, a failed read, or a length word of 0 or above 4096 (a read that
    // fails part-way keeps the chunks read before it).
    QByteArray readMacroData(int slot, bool listSlot);
    // The same, telling whether the slot was read whole: false for a slot
    // outside the map or a failed read (the chunks read before it stay);
    // true with an all-zero block for a slot without a macro.
    bool readMacroBlock(int slot, bool listSlot, QByteArray &block);
    // Writes as many bytes of the block as its first 16-bit word says into
    // macro slot 0 to 10 (of the list slots when listSlot). Refused without
    // traffic when the slot is outside the map, the length word is 0 or
    // above 4096, or the block is shorter than its length word.
    bool writeMacroData(int slot, const QByteArray &block, bool listSlot);

signals:
    // One diagnostic line per transfer event.
    void sigMsg(const QString &text);

private:
    enum class ReceiveResult { Done, Refused, NoFinalAnswer, Unanswered };

    // The platform's reason for the last failed HID call, for the logs.
    static int lastErrorCode();

    quint8 target() const;
    // Counts a transfer begun at startedMs: an answered one ends a run of
    // unanswered ones; a failed one that ran out of its time-out lengthens
    // it (one that failed at once leaves it as it is).
    void noteTransfer(bool answered, qint64 startedMs);
    // Ends the run of unanswered transfers (and with it a silence) once the
    // thread is back in its event loop.
    void endUnansweredRunLater();
    bool writeReport(const Report &report);
    bool readReport(Report &report);
    ReceiveResult receive(Report &report, int answerLength);
    // Runs a command whose bytes are given; on success the answer is in
    // report.
    bool runCommand(std::initializer_list<quint8> command, int answerLength, Report &report);

    // One 4-byte item of the memory.
    using Item = Kr740Block::Item;
    bool readItem(DWORD address, Item &item);
    bool writeItem(DWORD address, const Item &item);
    bool readDword(DWORD address, DWORD &value);
    bool writeDword(DWORD address, DWORD value);
    // Reads the item at readAddress, changes it and writes it at
    // writeAddress; nothing is written when the read fails.
    bool updateItem(DWORD readAddress, DWORD writeAddress, const std::function<void(Item &)> &change);
    bool updateItemByte(DWORD readAddress, DWORD writeAddress, int byteIndex, quint8 value);
    // The same for one field of the stage-and-light item: read in the named
    // profile, written at its fixed address. afterRead: a debug line after
    // the read.
    bool updateStageAndLight(quint8 Kr740Block::StageAndLight::*field, quint8 value, int profile,
                             const char *afterRead = nullptr);

    DeviceClock &m_clock;
    std::unique_ptr<HidConnection> m_device; // null while closed
    ConnectionType m_connectionType = Receiver;
    QString m_cableText;
    QString m_receiverText;
    int m_readDelayMs = 10;
    int m_transferTimeoutMs = kTransferTimeoutMs;
    // Transfers in a row that ran out of their time-out in this request.
    int m_unansweredInRow = 0;
    bool m_runEndPosted = false;
    int m_readAttempts = 25;
    int m_writeAttempts = 4;
    int m_currentProfile = 0;
};
