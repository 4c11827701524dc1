#pragma once

#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr740testcodec.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Doubles of the KR740 line on the in-memory HID bus: the mouse, reachable
// over its own cable and through its 2.4 GHz receiver, and the receiver with
// its pairing state, and the boot loader the mouse switches into for a
// firmware update (Kr740BootLoaderDouble, at the end).
//
// Transport (both devices): one vendor interface (usage page 0xFF00, usage
// 0x0E, numbered 32-byte reports with the id 0xBA). The host writes 32-byte
// output reports and fetches the answer with a get-input-report request
// (HidConnection::getInputReport, as GetInputReport of
// device/hid/hidparse.h does):
//
//   request  BA 00 00 ... (the host sizes it; hidparse asks for 33 bytes)
//   answer   BA status answer-bytes... (filled up to the request's size)
//
// so that GetInputReport hands the caller status in byte 0 and the answer
// from byte 1. A write that is not 32 bytes long is refused (the host's write
// fails); a report with another id is recorded, noted as a protocol error
// and ignored; a get-input request with another id is refused.
//
// Mouse frames: BA, target (0xFF on the cable, 0xA5 through the receiver),
// command bytes (codes in Kr740Test::Command). Receiver frames: BA, command
// bytes (codes in Kr740Test::ReceiverCommand).
//
// Answers and scripts. A command frame is "pending" until the host reads its
// answer. Each read of a pending frame takes the next scripted reply of that
// command (the queue of the command first, then the queue of kAnyCommand,
// then the command's standing reply, then the standing reply of
// kAnyCommand); with nothing scripted the reply is done:
//
//   done     the command is carried out; status 1 and its answer bytes (a
//            command the device cannot carry out, such as a read past the
//            memory, is answered refused instead and noted as a protocol
//            error). The frame is finished.
//   refused  status 0, nothing carried out; the frame is finished.
//   busy     status 2; the frame stays pending (the next read takes the next
//            reply).
//   status v status v with zero answer bytes; the frame stays pending.
//   stale    the report as it was when the frame arrived (the answer of an
//            earlier command); the frame stays pending.
//   silence  no report: the host's get-input request fails; the frame stays
//            pending.
//   raw      exactly the given payload (status first), e.g. wrong bytes;
//            nothing carried out; the frame is finished.
//
// Reads of a finished frame repeat its report without taking replies; a new
// frame drops a pending one unanswered. A resent frame is a new frame, so a
// queue spans the resends of a transaction: "busy, busy, done" answers one
// send after three reads, "refused, done" answers the resend, and a queue of
// four refusals makes all four sends of a transaction fail. To reach the nth
// frame of a command, put n - 1 done replies in front.
//
// Everything is thread-safe: the host talks on the device thread while the
// test scripts and inspects from its own. Lock order: receiver, then mouse.
//
// Usage:
//     FakeHidBus bus;
//     Kr740MouseDouble mouse(bus, {0x1A2B, KR740});        // cable plugged
//     Kr740ReceiverDouble receiver(bus, {0x1A2B, KR740}, &mouse);
//     mouse.scriptReplies(Kr740Test::Command::ReadMemory,
//                         {Kr740Reply::busy(), Kr740Reply::busy(), Kr740Reply::done()});
//     ... run the driver ...
//     QCOMPARE(mouse.settings(1).reportRateHz, 500);

// One scripted reply (see above).
struct Kr740Reply
{
    enum Kind { Done, Refused, Busy, Status, Stale, Silence, Raw };
    Kind kind = Done;
    quint8 status = 1;   // Status: the status byte
    QByteArray payload;  // Raw: the report's payload, status first

    static Kr740Reply done() { return {Done, 1, {}}; }
    static Kr740Reply refused() { return {Refused, 0, {}}; }
    static Kr740Reply busy() { return {Busy, 2, {}}; }
    static Kr740Reply statusValue(quint8 value) { return {Status, value, {}}; }
    static Kr740Reply stale() { return {Stale, 0, {}}; }
    static Kr740Reply silence() { return {Silence, 0, {}}; }
    static Kr740Reply raw(const QByteArray &payload) { return {Raw, 0, payload}; }
    // n copies of a reply, for building queues.
    static QList<Kr740Reply> times(int n, const Kr740Reply &reply);
};

// How a frame reached a device.
enum class Kr740Route {
    Cable,    // written on the mouse's own interface
    Receiver, // written on the receiver's interface
};

// What a frame is.
enum class Kr740FrameKind {
    MouseCommand,    // BA FF ... on the cable, BA A5 ... on the receiver
    ReceiverCommand, // BA A0/A1/A7 ... on the receiver
    BootRequest,     // BA A8 ... on the cable
    Malformed,       // anything else (noted as a protocol error)
};

// One output report a device received, in arrival order.
struct Kr740Frame
{
    Kr740Route route = Kr740Route::Cable;
    Kr740FrameKind kind = Kr740FrameKind::Malformed;
    QByteArray report;       // the 32 bytes as written, id in byte 0
    // Command bytes: after the target byte for mouse commands, after the id
    // for receiver commands and boot requests (30 or 31 bytes with the
    // trailing zeros); empty for malformed frames.
    QByteArray commandBytes;
    // The first command byte (0 for malformed frames).
    quint8 code() const { return commandBytes.isEmpty() ? 0 : quint8(commandBytes.at(0)); }
};

// One answer read by the host, in order.
struct Kr740Read
{
    int command = -1;    // code of the frame it answered; -1 before any frame
    bool silent = false; // no report was given
    QByteArray payload;  // 32 bytes, status first (empty when silent)
    quint8 status() const { return payload.isEmpty() ? 0 : quint8(payload.at(0)); }
};

// A device of the line on the bus: its HID identity and presence, and the
// records of what reached it. The base of every double of the line.
class Kr740BusDevice : public HidDeviceResponder
{
public:
    ~Kr740BusDevice() override;
    Kr740BusDevice(const Kr740BusDevice &) = delete;
    Kr740BusDevice &operator=(const Kr740BusDevice &) = delete;

    QString path() const;
    quint16 vendorId() const;
    quint16 productId() const;
    HidDeviceInfo deviceInfo() const;
    // Presence on the bus (for the mouse: whether its cable is plugged).
    bool isPresent() const;
    void plug();
    void unplug();

    // Every frame received, and the frames of one kind or command code.
    QList<Kr740Frame> frames() const;
    QList<Kr740Frame> framesOf(Kr740FrameKind kind) const;
    QList<Kr740Frame> commandFrames(quint8 code) const; // mouse and receiver commands
    // Reports that broke the line's layout or that the device could not carry
    // out (empty on a clean run).
    QStringList protocolErrors() const;
    // Clears frames, reads and protocol errors (not the device's state).
    virtual void clearRecords();

protected:
    Kr740BusDevice(FakeHidBus &bus, const HidDeviceInfo &info);
    // Registers the device with this object as its responder; derived
    // constructors call it last. unregister() is called by derived
    // destructors first, so no call arrives during destruction.
    void registerOnBus(bool present);
    void unregister();
    void recordFrameLocked(const Kr740Frame &frame);
    void noteErrorLocked(const QString &error);
    FakeHidBus &bus() const { return m_bus; }

    mutable QMutex m_lock;

private:
    FakeHidBus &m_bus;
    HidDeviceInfo m_info;
    bool m_registered = false;
    QList<Kr740Frame> m_frames;
    QStringList m_errors;
};

// A device of the line that answers command frames with 32-byte input
// reports and takes scripted replies: the mouse and the receiver.
class Kr740CommandDevice : public Kr740BusDevice
{
public:
    // Scripts for any command.
    static constexpr int kAnyCommand = -1;

    // Appends replies to the queue of a command code (or kAnyCommand).
    void scriptReplies(int command, const QList<Kr740Reply> &replies);
    // Every read of the command is answered so while no queue has a reply.
    void setStandingReply(int command, const Kr740Reply &reply);
    void clearStandingReply(int command);
    // Drops every queue and standing reply.
    void clearScripts();
    // Replies still queued for the command.
    int queuedReplies(int command) const;

    // The answers the host read from this device, in order. The answers to
    // frames a receiver forwards are recorded by the mouse.
    QList<Kr740Read> reads() const;
    void clearRecords() override;

    // HidDeviceResponder
    bool getInputReport(QByteArray &report) override;

protected:
    using Kr740BusDevice::Kr740BusDevice;

    // The answer bytes after the status of a command carried out, or nullopt
    // when it cannot be carried out (answered refused; the implementation
    // notes the protocol error). Called with the lock held.
    virtual std::optional<QByteArray> executeLocked(const QByteArray &commandBytes) = 0;

    // getInputReport with the lock held.
    bool getInputReportLocked(QByteArray &report);
    // Starts a new pending frame.
    void acceptCommandLocked(const QByteArray &commandBytes);
    // One read: the payload (status first, 32 bytes) or nullopt (silence).
    std::optional<QByteArray> readAnswerLocked();
    // Validates a get-input request; false (noted) when it is malformed.
    bool checkInputRequestLocked(const QByteArray &report);
    // Writes a payload into a get-input request as the answer.
    static void fillAnswer(QByteArray &report, const QByteArray &payload);
    // A 32-byte payload: the status and the answer bytes, zero-padded.
    static QByteArray payloadOf(quint8 status, const QByteArray &answer = QByteArray());

private:
    Kr740Reply nextReplyLocked(int command);

    QMap<int, QList<Kr740Reply>> m_queues;
    QMap<int, Kr740Reply> m_standing;
    QList<Kr740Read> m_reads;
    QByteArray m_report = QByteArray(Kr740Test::kReportSize, '\0');
    QByteArray m_reportAtArrival = QByteArray(Kr740Test::kReportSize, '\0');
    QByteArray m_pending;     // command bytes of the pending frame
    bool m_hasPending = false;
    int m_lastCommand = -1;
};

class Kr740ReceiverDouble;

// A mouse of the KR740 line. Registered on the bus as its cable interface
// (the model's cable product id); the receiver it is paired with reaches it
// as well while its wireless link is up.
//
// Commands carried out (Kr740Test::Command):
//   A1 p       current profile = p (0 or 1; other values refused)
//   A2         answer: current profile
//   A3         answer: the four firmware version bytes, low byte first
//   A4 n addr  answer: A4, n, low address byte (the three bytes the host
//              skips), then n bytes of memory
//   A5 n addr  n bytes written into memory
//   A9         answer: word A9
//   AA         answer: the battery reading (32-bit); the next of the queued
//              readings when some are queued, the last one kept
// A4 and A5 are refused when n is not 1 to 24, the range leaves the memory,
// or the address lies below 0x1000 and n is not a multiple of 4. Any other
// code is refused and noted. BA A8 on the cable is recorded as a boot request
// and handed to the boot-request hook (nothing else happens without one).
class Kr740MouseDouble : public Kr740CommandDevice
{
public:
    struct Identity
    {
        Identity(quint16 vendor = 0, int type = 11, quint32 firmware = 32)
            : vendorId(vendor), mouseType(type), firmwareVersion(firmware)
        {
        }

        quint16 vendorId;         // the maker's vendor id the test configured
        int mouseType;            // a type of the line (KR740 by default)
        quint32 firmwareVersion;  // v1 | v2 << 8 | v3 << 16 | v4 << 24
        QString path;             // empty: "fake-kr740-<model folder>-cable"
        QString productString;    // empty: the model name in capitals
    };

    // Registers the mouse's cable interface (plugged or not) with the
    // factory memory of its type.
    Kr740MouseDouble(FakeHidBus &bus, const Identity &identity, bool cablePlugged = true);
    ~Kr740MouseDouble() override;

    int mouseType() const;
    quint16 cableProductId() const { return productId(); }

    // The wireless link to the paired receiver (on by default): off, the
    // mouse is switched off or out of range.
    void setLinkUp(bool up);
    bool isLinkUp() const;

    // --- Memory ------------------------------------------------------------
    QByteArray memory() const;
    QByteArray readMemory(quint32 address, int length) const;
    void writeMemory(quint32 address, const QByteArray &bytes);
    void restoreFactoryMemory();
    // Writes a record's key table and settings block into a profile.
    void loadProfile(int profile, const MouseCommonStruct &record);
    QByteArray keyTable(int profile) const;
    QByteArray settingsBlock(int profile) const;
    Kr740Test::Settings settings(int profile) const;
    Kr740Test::KeyRecord keyRecord(int profile, int index) const;
    // The entry a button (1 to 11) of the profile reads as.
    MouseKeyRecord button(int profile, int buttonNumber) const;
    // A macro slot's 4096 bytes and its content.
    QByteArray macroSlot(int slot, bool listSlot) const;
    Kr740Test::MacroBlock macro(int slot, bool listSlot) const;
    // The 384 bytes of a picture slot.
    QByteArray picture(int picture) const;

    // --- Other state -------------------------------------------------------
    int currentProfile() const;        // 0 at the start
    void setCurrentProfile(int profile);
    quint32 firmwareVersion() const;
    void setFirmwareVersion(quint32 version);
    quint16 wordA9() const;            // 0 at the start
    void setWordA9(quint16 word);
    quint32 batteryReading() const;    // 650 at the start
    void setBatteryReading(quint32 reading);
    // Readings for the next battery commands, one each; the last one stays.
    void queueBatteryReadings(const QList<quint32> &readings);
    // The pairing address of the last completed pairing; 0 when never paired.
    quint32 pairingAddress() const;

    // Called, without any lock held, when a boot request arrives on the cable.
    void setBootRequestHook(std::function<void()> hook);

    // HidDeviceResponder (the cable interface)
    bool outputReport(const QByteArray &report, const HidInputQueue &input) override;

protected:
    std::optional<QByteArray> executeLocked(const QByteArray &commandBytes) override;

private:
    friend class Kr740ReceiverDouble;
    // The receiver's side of the link (the receiver holds its own lock).
    bool reachable() const;
    void deliverFromReceiver(const QByteArray &report);
    std::optional<QByteArray> readForReceiver();
    void notePairing(quint32 address);

    std::optional<QByteArray> memoryCommandLocked(const QByteArray &commandBytes, bool write);

    int m_mouseType;
    QByteArray m_memory;
    bool m_linkUp = true;
    int m_currentProfile = 0;
    quint32 m_firmwareVersion;
    quint16 m_wordA9 = 0;
    quint32 m_battery = 650;
    QList<quint32> m_batteryQueue;
    quint32 m_pairingAddress = 0;
    std::function<void()> m_bootHook;
};

// The 2.4 GHz receiver of the line, registered on the bus with the model's
// receiver product id. Frames with the target byte 0xA5 go to the paired
// mouse while its link is up, and the reads after them return the mouse's
// answers; without a reachable mouse such a frame is answered refused.
//
// Its own commands (Kr740Test::ReceiverCommand), answered with status 1 and
// one value byte:
//   A0 81            pairing mode on
//   A1 8F a0..a3     pairing address (32-bit, least significant byte first)
//   A1 81            acknowledged; changes nothing here
//   A7               value: the work mode
// Other forms are refused and noted.
//
// Work mode: kWorkModePaired (0) while paired and not in pairing mode,
// kWorkModePairing while in pairing mode, kWorkModeUnpaired otherwise.
// Pairing completes when the receiver is in pairing mode, has a pairing
// address and a mouse was offered: at the offered number of work-mode
// queries the offered mouse becomes the paired one (its pairing address is
// set), pairing mode ends and the query answers 0.
class Kr740ReceiverDouble : public Kr740CommandDevice
{
public:
    static constexpr quint8 kWorkModePaired = 0;
    static constexpr quint8 kWorkModePairing = 1;
    static constexpr quint8 kWorkModeUnpaired = 2;

    struct Identity
    {
        Identity(quint16 vendor = 0, int type = 11) : vendorId(vendor), mouseType(type) {}

        quint16 vendorId;
        int mouseType;          // the model whose receiver this is
        QString path;           // empty: "fake-kr740-<model folder>-receiver"
        QString productString;  // empty: the model name + " Receiver"
    };

    // A paired mouse must outlive the pairing (unpair() or the receiver).
    Kr740ReceiverDouble(FakeHidBus &bus, const Identity &identity,
                        Kr740MouseDouble *pairedMouse = nullptr, bool present = true);
    ~Kr740ReceiverDouble() override;

    int mouseType() const;

    // --- Pairing state -------------------------------------------------------
    Kr740MouseDouble *pairedMouse() const;
    // The paired mouse's cable product id; 0 when none.
    quint16 pairedProductId() const;
    void pairWith(Kr740MouseDouble *mouse);
    void unpair();
    bool isPairingMode() const;
    // The address of the last A1 8F; nullopt when none arrived.
    std::optional<quint32> pairingAddress() const;
    quint8 workMode() const;
    // Offers a mouse for pairing: it pairs at the nth work-mode query made
    // while pairing can complete (see above). A null mouse withdraws it.
    void offerForPairing(Kr740MouseDouble *mouse, int atQuery = 1);
    // Work-mode queries answered so far.
    int workModeQueries() const;

    // HidDeviceResponder
    bool outputReport(const QByteArray &report, const HidInputQueue &input) override;
    bool getInputReport(QByteArray &report) override;

protected:
    std::optional<QByteArray> executeLocked(const QByteArray &commandBytes) override;

private:
    quint8 workModeLocked() const;

    int m_mouseType;
    Kr740MouseDouble *m_paired = nullptr;
    bool m_pairingMode = false;
    std::optional<quint32> m_address;
    Kr740MouseDouble *m_offered = nullptr;
    int m_offerAtQuery = 1;
    int m_queriesInPairing = 0;
    int m_workModeQueries = 0;
    // Where the answer of the last frame comes from.
    enum class LastFrame { Own, Forwarded, Undeliverable };
    LastFrame m_last = LastFrame::Own;
};

// The boot loader of the line (Kr740Test::Boot): kBootLoaderProductId under the
// maker's vendor id, product string "<MODEL> Boot Loader", one unnumbered
// vendor collection (usage page 0xFF00, usage 1) with 65-byte reports on the
// bus, id 0 in byte 0 both ways.
//
// Switching into it: attached to a mouse, it takes the mouse's boot-request
// hook. BA A8 on the cable makes the mouse leave the bus at once and the boot
// loader appear once the appearance delay (3000 ms by default, the wait the
// host makes before it looks for the loader) has passed on the fake clock:
// the loader installs the clock's sleep hook and plugs itself in at the first
// sleep that reaches the time. Without a clock it appears at once. It can be
// made openable only from the nth open attempt after it appeared (earlier
// opens are refused through the bus).
//
// Packets: the loader answers sync, start, data and resend with an
// acknowledgement written into its input queue at once, keeps the image it
// received (start announces the size; each data packet adds up to 56 bytes;
// resend drops the chunk of the packet before it), and takes finish as the
// end: no acknowledgement, the loader leaves the bus and the attached mouse
// comes back. Packet numbers: sync sets them; every later packet must carry
// the number of the last acknowledgement plus one. Anything off the protocol
// is noted as a protocol error.
//
// Injected faults, per packet command (or kAnyPacket): scripted
// acknowledgements (a queue is used up first, then the standing one):
//   Normal       as above
//   BadChecksum  the checksum field does not match the packet
//   Stale        the previous acknowledgement again, then the right one
//   Short        the right acknowledgement cut to 64 bytes
//   Silence      no acknowledgement
// and refused writes (the host's write of that packet fails; the loader does
// not see it).
//
// The mouse and the clock must outlive the loader.
class Kr740BootLoaderDouble : public Kr740BusDevice
{
public:
    static constexpr int kAnyPacket = -1;
    static constexpr int kDefaultAppearDelayMs = 3000;

    enum class Ack { Normal, BadChecksum, Stale, Short, Silence };

    struct Identity
    {
        Identity(quint16 vendor = 0, int type = 11) : vendorId(vendor), mouseType(type) {}

        quint16 vendorId;
        int mouseType;          // the model whose loader this is
        QString path;           // empty: "fake-kr740-<model folder>-bootloader"
        QString productString;  // empty: the model name + " Boot Loader"
    };

    Kr740BootLoaderDouble(FakeHidBus &bus, const Identity &identity,
                          FakeDeviceClock *clock = nullptr, Kr740MouseDouble *mouse = nullptr,
                          bool present = false);
    ~Kr740BootLoaderDouble() override;

    // --- Appearing -----------------------------------------------------------
    // Delay from the boot request to the appearance; negative: never appears.
    void setAppearDelayMs(int milliseconds);
    // Only the nth open attempt after the appearance succeeds (1: the first).
    void setOpenableFromAttempt(int attempt);
    // Boot requests the attached mouse received.
    int bootRequests() const;

    // --- Faults ----------------------------------------------------------------
    void scriptAcks(int command, const QList<Ack> &acks);
    void setStandingAck(int command, Ack ack);
    void clearAckScripts();
    // The next `count` writes of the command fail; negative: all of them.
    void refuseWrites(int command, int count = 1);

    // --- What arrived -----------------------------------------------------------
    QList<Kr740Test::Boot::Packet> packets() const;
    QList<Kr740Test::Boot::Packet> packetsOf(quint32 command) const;
    // Reports written into the input queue, in order (stale and short ones
    // included).
    QList<QByteArray> acknowledgements() const;
    // The image received so far, the size the start packet announced, and
    // whether a finish packet ended a complete image.
    QByteArray image() const;
    quint32 announcedSize() const;
    bool isFinished() const;
    void clearRecords() override;

    // HidDeviceResponder
    bool outputReport(const QByteArray &report, const HidInputQueue &input) override;

private:
    void onBootRequest();
    void checkAppearance();
    void appear();
    Ack nextAckLocked(int command);
    // Carries out a packet; false when it gets no acknowledgement.
    bool executeLocked(const Kr740Test::Boot::Packet &packet);

    FakeDeviceClock *m_clock;
    Kr740MouseDouble *m_mouse;
    int m_appearDelayMs = kDefaultAppearDelayMs;
    int m_openableFrom = 1;
    int m_bootRequests = 0;
    bool m_appearing = false;
    qint64 m_appearAt = 0;

    QMap<int, QList<Ack>> m_ackQueues;
    QMap<int, Ack> m_standingAcks;
    QMap<int, int> m_refusals;

    QList<Kr740Test::Boot::Packet> m_packets;
    QList<QByteArray> m_acks;
    QByteArray m_lastAck;
    bool m_synced = false;
    quint32 m_expectedNumber = 0;
    bool m_started = false;
    quint32 m_size = 0;
    QByteArray m_image;
    int m_lastChunk = 0;
    QByteArray m_lastBody;
    bool m_finished = false;
};
