#pragma once

#include "fakehidbus.h"
#include "k516testcodec.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

// A mouse of the K516 line (mouse types 2 to 8) on the in-memory HID bus.
//
// The double registers itself on a FakeHidBus under the line's HID identity
// (maker's vendor id, the model's cable product id, release number = firmware
// version, one collection: usage page 0xFF00, usage 0, numbered 64-byte input
// and output reports with id 0x04) and answers the host's output reports as
// the mouse does:
//
// - read request 04 A0 01 01: two input reports, the settings block's bytes
//   0-63 and 64-127. The block's own bytes 0-4 and 64-68 are the reply
//   headers, normally 04 A0 01 01 01 and 04 A0 01 01 02.
// - block write (04 A0 .. 02): byte 4 carries the part number as the mouse
//   sent it; part 1 lands in bytes 5-63, part 2 in bytes 69-127 (header
//   bytes 0-4 / 64-68 are not stored). With any other part byte the order
//   decides: the first write after any other request (or after a second
//   half) is the first half, the next one the second. Each half is applied
//   at once and acknowledged with 04 A0 01 02 <half 1 or 2>.
// - macro open 04 AA id: starts a new transfer for the id (the id's macro
//   memory is emptied); answered 04 AA id 01.
// - macro length 04 A7 id Lhi Llo: keeps L; answered 04 A7 id 01 (byte 3 = 0
//   when refused).
// - macro data 04 A8 id 00 i N len payload: appends the payload (bytes 7 to
//   7 + len - 1) to the id's memory; answered 04 A8 id 01 i N (byte 3 = 0 and
//   nothing kept when refused).
// - anything else is recorded, noted as a protocol error and not answered.
//   A report that is not 64 bytes long is refused (the host's write fails),
//   as on a device whose output reports are 64 bytes.
//
// The mouse starts with the factory settings of its model
// (factoryConfigRecord), encoded by the test-side code of k516testcodec.h.
//
// Failure injection works per request ("transfer") and is consumed as the
// requests arrive; bus-level failures (a write or read that fails, an unplug)
// are injected on the FakeHidBus as usual (an injected HidOp::Read failure
// after a write stands for a request the mouse applied but whose answer was
// lost). Everything is thread-safe: the host talks on the device thread
// while the test arranges and inspects from its own.
//
// Usage:
//     FakeHidBus bus;
//     K516Double mouse(bus, {0x1A2B, KR64});
//     mouse.queueForeignReports(3);          // before the next read's answer
//     ... run the driver ...
//     QCOMPARE(mouse.settings().reportRateHz, 1000);

// The kinds of request the host sends.
enum class K516Request {
    BlockRead,   // 04 A0 xx 01
    BlockWrite,  // 04 A0 xx 02 (either half)
    MacroOpen,   // 04 AA id
    MacroLength, // 04 A7 id L
    MacroData,   // 04 A8 id 00 i N len payload
    Unknown,     // anything else (wrong id, command or length)
};

// One report the double received, in arrival order.
struct K516Frame
{
    K516Request kind;
    QByteArray bytes;
};

// What the mouse keeps of the last transfer of one macro id.
struct K516MacroMemory
{
    int declaredLength = -1;  // L of the length report; -1 before it
    int packetCount = 0;      // N of the packets received
    QList<int> packets;       // packet numbers i kept, in arrival order
    QByteArray payload;       // the kept payloads, joined (head + stream)

    // The payload without the 31-byte head.
    QByteArray stream() const { return payload.mid(K516Test::kMacroHeadSize); }
    // The head of the first packet (byte 1 then 30 zeros when well formed).
    QByteArray head() const { return payload.left(K516Test::kMacroHeadSize); }
    // Length announced, packets 1..N arrived in order and the payload is as
    // long as the length report said (L - 5 = head + stream).
    bool complete() const;
};

class K516Double : public HidDeviceResponder
{
public:
    // Where to put the answer of a request with foreign reports.
    enum class ForeignPlacement { BeforeAnswer, InsteadOfAnswer };

    struct Identity
    {
        quint16 vendorId = 0;    // the maker's vendor id the test configured
        int mouseType = 7;       // 2 to 8 (KR64 by default)
        quint16 firmwareVersion = 0x0210; // the release number
        QString path;            // empty: "fake-k516-<model folder>"
        QString productString;   // empty: the model name ("KR64")
        // 0: the type's cable product id. Another id lets a test run the
        // manager of a model the driver does not open (its settings, its
        // branches) on a mouse that answers under a supported id.
        quint16 productId = 0;
    };

    // Registers the mouse on the bus (present or not) with the factory
    // settings of its type; the destructor removes it from the bus.
    K516Double(FakeHidBus &bus, const Identity &identity, bool present = true);
    ~K516Double() override;
    K516Double(const K516Double &) = delete;
    K516Double &operator=(const K516Double &) = delete;

    QString path() const;
    int mouseType() const;
    quint16 productId() const;
    HidDeviceInfo deviceInfo() const;
    // Changes the release number; the device is registered anew (keeping its
    // presence), so connections opened before fail, as after a re-plug.
    void setFirmwareVersion(quint16 version);

    // --- The mouse's memory -----------------------------------------------
    // The 128-byte settings block (reply headers included).
    QByteArray settingsBlock() const;
    // Replaces the whole block (128 bytes, taken as given, headers included).
    void setSettingsBlock(const QByteArray &block);
    // Back to the factory block of the type; macro memory emptied.
    void restoreFactorySettings();
    quint8 blockByte(int index) const;
    void setBlockByte(int index, quint8 value);
    // Device key record k (0 to 9, bytes 71 + 5k).
    K516Test::KeyRecord keyRecord(int k) const;
    void setKeyRecord(int k, const K516Test::KeyRecord &record);
    // The block as readable values, and one button as the mouse's records
    // give it (button entry {kind, code, p1, ...}).
    K516Test::Settings settings() const;
    MouseKeyRecord button(int buttonNumber) const;
    // The memory of a macro id (empty memory when never opened) and the ids
    // opened so far, ascending.
    K516MacroMemory macroMemory(int id) const;
    QList<int> macroIds() const;

    // --- Records -------------------------------------------------------------
    QList<K516Frame> receivedFrames() const;
    QList<QByteArray> framesOf(K516Request kind) const;
    // Input reports the double pushed, in order (answers and foreign ones).
    QList<QByteArray> sentReports() const;
    // Requests that broke the line's order or layout (empty on a clean run).
    QStringList protocolErrors() const;
    // Clears frames, sent reports and protocol errors (not the memory).
    void clearRecords();

    // --- Failure injection ---------------------------------------------------
    // Silent: every request is recorded but neither applied nor answered.
    void setSilent(bool silent);
    // The next `count` requests of the kind are recorded, not applied, not
    // answered.
    void silenceNext(K516Request kind, int count = 1);
    // The next `count` read requests are answered with the first report
    // only (the second never comes).
    void answerFirstHalfOnly(int count = 1);
    // `count` foreign input reports (same report id, not an answer to any
    // request) go out before, or instead of, the answer of the next request
    // of the kind. Foreign reports cycle through 04 A0 01 02 01 (like a write
    // acknowledgement), 04 A0 01 01 02 (like a second block half) and
    // 04 B5 00 00 00 (unrelated), filled up to 64 bytes with 0xEE so that
    // they never equal a real answer. With InsteadOfAnswer the request is
    // still applied.
    void queueForeignReports(int count, K516Request kind = K516Request::BlockRead,
                             ForeignPlacement placement = ForeignPlacement::BeforeAnswer);
    // The next arrival of data packet `index` (counted from 1) of any macro
    // is refused; repeat the call to refuse it more than once.
    void refuseMacroPacket(int index, int times = 1);
    // The next `count` macro length reports are refused.
    void refuseMacroLength(int count = 1);
    // The next `count` read requests are answered with this block (128
    // bytes, sent exactly as given) instead of the mouse's.
    void answerNextReadWith(const QByteArray &block, int count = 1);
    // The next `count` read requests are answered with the block as it was
    // before the latest block write began (the current block when none).
    // Overrides of both kinds are used in the order they were set.
    void answerNextReadStale(int count = 1);
    // Off by default. When on, a request the double leaves unanswered
    // (setSilent, silenceNext) makes the host's next read fail at once, as a
    // read that ran out of time (through FakeHidBus::injectFailure), instead
    // of waiting out the host's real read time-out.
    void setInstantTimeouts(bool instant);
    // Drops every pending injection and leaves silence (instant time-outs
    // stay as set).
    void clearFailures();

    // HidDeviceResponder
    bool outputReport(const QByteArray &report, const HidInputQueue &input) override;

private:
    static K516Request classify(const QByteArray &report);
    HidDeviceInfo makeInfoLocked() const;
    // The reports that go out for a request the double handles: its answer
    // with the foreign reports queued for its kind.
    QList<QByteArray> respondLocked(K516Request kind, const QByteArray &report);
    QList<QByteArray> answerLocked(K516Request kind, const QByteArray &report);
    QList<QByteArray> answerReadLocked();
    QList<QByteArray> applyBlockWriteLocked(const QByteArray &report);
    QList<QByteArray> applyMacroLocked(K516Request kind, const QByteArray &report);
    QByteArray nextForeignReportLocked();
    void noteErrorLocked(const QString &error);

    FakeHidBus &m_bus;
    mutable QMutex m_lock;
    Identity m_identity;
    quint16 m_productId = 0;
    QByteArray m_block;
    QByteArray m_blockBeforeWrite;
    bool m_expectSecondHalf = false;
    QMap<int, K516MacroMemory> m_macros;
    QList<K516Frame> m_frames;
    QList<QByteArray> m_sent;
    QStringList m_errors;
    int m_foreignSerial = 0;
    bool m_silent = false;
    bool m_instantTimeouts = false;
    QMap<int, int> m_silenceNext;       // request kind -> count
    int m_firstHalfOnly = 0;
    struct ForeignBatch
    {
        K516Request kind;
        int count;
        ForeignPlacement placement;
    };
    QList<ForeignBatch> m_foreign;
    QMap<int, int> m_refusedPackets;    // packet index -> times
    int m_refusedLengths = 0;
    // Blocks for the next reads, in order; an empty entry means stale.
    QList<QByteArray> m_readOverrides;
};
