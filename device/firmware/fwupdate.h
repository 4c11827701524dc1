#pragma once

#include "common/deviceclock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class HidConnection;

// Writes a firmware image into a mouse of the receiver-and-cable line
// through its boot loader (device/firmware/bootprotocol.h).
//
// One update (slotUpdate) checks the image, switches the mouse into its boot
// loader when the loader is not present yet (BA A8 on the mouse's vendor
// interface, then the loader is looked for five times), sends sync, start and
// data packets, each acknowledged by the loader, and ends with the finish
// packet. Progress goes out by sigPercent, the outcome by sigUpdateResult.
//
// The update blocks the calling thread (the device worker thread) until it
// ends; every wait and the acknowledgement budget go through the injected
// DeviceClock. Only one update runs at a time: the packet number is shared
// by the whole process.
class FwUpdate : public QObject
{
    Q_OBJECT

public:
    // Waits of the switch into the boot loader.
    static constexpr int kBootLoaderFirstWaitMs = 3000;
    static constexpr int kBootLoaderRetryWaitMs = 2000;
    static constexpr int kBootLoaderOpenAttempts = 5;
    // Longest wait for one packet to be written.
    static constexpr int kPacketWriteTimeoutMs = 5000;
    // Time an acknowledgement may take, from the start of its read.
    static constexpr int kAckBudgetMs = 20000;
    // Pause between two looks for an acknowledgement.
    static constexpr int kAckPollMs = 2;
    // Reports of other packets skipped while waiting for one acknowledgement,
    // at most.
    static constexpr int kMaxSkippedAcks = 64;
    // Sends of one image chunk as a data packet, at most.
    static constexpr int kMaxChunkTries = 3;
    // Waits after the finish packet.
    static constexpr int kAfterFinishWaitMs = 2000;
    static constexpr int kProgressStepWaitMs = 100;

    // Status of the last acknowledgement read.
    enum AckStatus {
        AckOk = 0,
        AckShort = -1,
        AckChecksumMismatch = -2,
        AckTimeOut = -3,
    };

    explicit FwUpdate(DeviceClock &clock = DeviceClock::system(), QObject *parent = nullptr);
    ~FwUpdate() override;

    // Identifier texts "VID_xxxx&PID_xxxx" of the mouse's cable interface and
    // of its boot loader.
    void setDeviceIds(const QString &mouseText, const QString &bootText);
    QString mouseText() const { return m_mouseText; }
    QString bootText() const { return m_bootText; }

    // The boot loader's identifier text under the maker's vendor id.
    static QString bootLoaderText(quint16 vendorId);

    // The process-wide packet number: 1 at the start of every transfer.
    static quint32 packetNumber();
    static void resetPacketNumber();

    AckStatus lastAckStatus() const { return m_ackStatus; }

signals:
    void sigUpdateResult(bool ok);
    void sigPercent(uint percent);

public slots:
    // The whole update of the image file at path.
    void slotUpdate(const QString &path);

private:
    bool runUpdate(const QString &path);
    bool enterUpdateMode();
    bool requestBootLoader();
    bool sendImage(const QByteArray &image);
    bool sendDataChunk(const QByteArray &image, int offset, int length, bool *resent);
    bool writePacket(quint32 command, const QByteArray &body);
    bool readAck();
    void closeDevices();

    DeviceClock &m_clock;
    QString m_mouseText;
    QString m_bootText;
    std::unique_ptr<HidConnection> m_boot;
    // The body (bytes 9..64) of the last packet written; a data packet keeps
    // its bytes behind a short last chunk.
    QByteArray m_lastBody;
    quint16 m_lastChecksum = 0;
    AckStatus m_ackStatus = AckOk;
};
