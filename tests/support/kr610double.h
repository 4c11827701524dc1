#pragma once

#include "fakehidbus.h"
#include "kr610testcodec.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// A mouse of the KR610 line (mouse types 9, 10, 13, 14, 15) on the in-memory
// HID bus.
//
// Channels. The mouse shows a command channel (feature reports of 6 bytes,
// report id Identity::commandReportId) and a data channel (1032 bytes,
// report id 6), both in a collection of usage page 0xFF00, usage 1, either
// as two interfaces of one USB device (Layout::TwoInterfaces; paths
// "<base>-cmd" and "<base>-data", HidDeviceInfo::usbDevice the same) or as
// one node with both collections (Layout::OneNode; path "<base>"). A mouse
// may show only one of them (Identity::channels) to stand for a broken or
// half-enumerated device. Release number = firmware version.
//
// Protocol, as the mouse answers it:
// - command channel set-feature: 82 status query; 83 00 read profile;
//   84 i 00 read macro index i; 85 80 read picture. Each sets the data
//   channel's report to its reply: 06 82 s1 s2 s3 00 00 00 (status bytes of
//   profile, macro, picture writes), 06 83 00 + image, 06 84 i 00 + macro
//   block, 06 85 80 + picture block.
// - data channel get-feature: returns the current report of the channel.
// - data channel set-feature: 03 00 00 02 + image bytes 0 to 503 + 00 (the
//   profile write: taken only with a correct seal for the mouse's
//   adjustment, its own model region and echo bytes, otherwise noted as a
//   protocol error and its status stays nonzero); 04 i 00 04 + macro block;
//   05 80 00 04 + picture block. A taken write sets its status byte to 0.
// Reports of the wrong length or id are refused and noted.
//
// The mouse starts from the factory settings of its model
// (factoryConfigRecord), encoded by the test-side code of kr610testcodec.h,
// with a model region, adjustment bytes, echo bytes and trailing bytes of
// its own (all non-zero, so a byte that goes astray shows), a sealed image,
// empty macro slots and an empty picture block.
//
// Failure injection works per request ("transfer"): faults are queued per
// request kind and taken as those requests arrive. Bus-level faults are
// injected on the FakeHidBus as usual. Thread-safe: the host talks on the
// device thread while the test arranges and inspects.
//
// Usage:
//     FakeHidBus bus;
//     Kr610Double mouse(bus, {0x1A2B, KR610});
//     mouse.injectFault(Kr610Test::Request::WriteProfile, Kr610Fault::busy(2));
//     ... run the driver ...
//     QCOMPARE(mouse.settings().rate, 3);

struct Kr610Fault
{
    enum Kind {
        // Nothing goes wrong (to reach the nth request of a kind).
        None,
        // The host's set-feature of the request fails; nothing is taken.
        Refused,
        // Reads and status: the request is taken, the reply read fails.
        NoAnswer,
        // Writes: taken, but the status byte stays nonzero for n queries.
        Busy,
        // Writes: not taken; the status byte stays nonzero until the next
        // write of that kind is taken.
        StatusError,
        // Status: byte 7 of the reply is 1.
        NotReady,
        // Reads and status: the reply read returns the report as it was
        // before the request (the answer to an earlier one).
        Stale,
        // Reads and status: the reply's report id byte is wrong (0x16).
        WrongReportId,
        // Reads and status: the reply repeats another command (byte 1 + 1).
        WrongCommand,
    };
    Kind kind = Refused;
    int queries = 0; // Busy: the number of nonzero status queries

    static Kr610Fault none() { return {None, 0}; }
    static Kr610Fault refused() { return {Refused, 0}; }
    static Kr610Fault noAnswer() { return {NoAnswer, 0}; }
    static Kr610Fault busy(int queries) { return {Busy, queries}; }
    static Kr610Fault statusError() { return {StatusError, 0}; }
    static Kr610Fault notReady() { return {NotReady, 0}; }
    static Kr610Fault stale() { return {Stale, 0}; }
    static Kr610Fault wrongReportId() { return {WrongReportId, 0}; }
    static Kr610Fault wrongCommand() { return {WrongCommand, 0}; }
};

// One report the mouse received, in arrival order.
struct Kr610Frame
{
    bool dataChannel = false;
    bool get = false;          // a get-feature request (else a set-feature)
    Kr610Test::Request request = Kr610Test::Request::Unknown;
    QByteArray report;
};

class Kr610Double
{
public:
    enum class Layout { TwoInterfaces, OneNode };
    enum Channels { CommandOnly = 1, DataOnly = 2, BothChannels = 3 };

    struct Identity
    {
        Identity(quint16 vendor = 0, int type = 10, quint16 firmware = 0x0103,
                 Layout nodeLayout = Layout::TwoInterfaces)
            : vendorId(vendor), mouseType(type), firmwareVersion(firmware), layout(nodeLayout)
        {
        }

        quint16 vendorId;
        int mouseType;                      // 9, 10 (KR610), 13, 14, 15
        quint16 firmwareVersion;            // the release number
        Layout layout;
        Channels channels = BothChannels;
        quint8 commandReportId = Kr610Test::kDefaultCommandReportId;
        QString pathBase;                   // empty: "fake-kr610-<model folder>"
        QString usbDevice;                  // empty: "usb-" + pathBase
    };

    Kr610Double(FakeHidBus &bus, const Identity &identity, bool present = true);
    ~Kr610Double();
    Kr610Double(const Kr610Double &) = delete;
    Kr610Double &operator=(const Kr610Double &) = delete;

    int mouseType() const { return m_identity.mouseType; }
    quint16 productId() const;
    QString commandPath() const;
    QString dataPath() const;
    // Registered paths (one or two).
    QStringList paths() const;
    void plug();
    void unplug();

    // --- The mouse's memory -----------------------------------------------
    QByteArray image() const;                 // 1024 bytes
    void setImage(const QByteArray &image);   // taken as given
    quint8 imageByte(int index) const;
    void setImageByte(int index, quint8 value); // the image is sealed again
    QByteArray region() const;                // the 234-byte settings region
    Kr610Test::Settings settings() const;
    quint8 adjustmentSign() const;
    quint8 adjustmentValue() const;
    // Sets the adjustment and seals the image with it.
    void setAdjustment(quint8 sign, quint8 value);
    // The macro block of an index (1024 zero bytes when never written) and
    // the indexes written by the host so far, ascending.
    QByteArray macroBlock(quint8 index) const;
    void setMacroBlock(quint8 index, const QByteArray &block);
    QList<int> writtenMacroIndexes() const;
    QByteArray pictureBlock() const;
    void setPictureBlock(const QByteArray &block);
    // Status bytes 1 to 3 as the next query reports them (busy counts aside).
    quint8 statusByte(int index) const;

    // --- Records ------------------------------------------------------------
    QList<Kr610Frame> frames() const;
    // The set-feature reports of one request kind, in order.
    QList<QByteArray> requestsOf(Kr610Test::Request request) const;
    int countOf(Kr610Test::Request request) const { return requestsOf(request).size(); }
    QStringList protocolErrors() const;
    void clearRecords();

    // --- Failure injection ----------------------------------------------------
    void injectFault(Kr610Test::Request request, const Kr610Fault &fault, int times = 1);
    void clearFaults();

private:
    class ChannelResponder;
    enum class Channel { Command, Data };

    HidDeviceInfo infoOf(Channels channels, const QString &path) const;
    bool setFeature(Channel channel, const QByteArray &report);
    bool getFeature(Channel channel, QByteArray &report);
    Kr610Test::Request classifyLocked(Channel channel, const QByteArray &report) const;
    bool takeFaultLocked(Kr610Test::Request request, Kr610Fault &fault);
    void answerLocked(Kr610Test::Request request, const QByteArray &body);
    void applyWriteLocked(Kr610Test::Request request, const QByteArray &body);
    bool profileWriteAcceptableLocked(const QByteArray &image);
    QByteArray statusReplyLocked();
    void noteErrorLocked(const QString &error);

    FakeHidBus &m_bus;
    Identity m_identity;
    mutable QMutex m_lock;
    QByteArray m_image;
    QMap<int, QByteArray> m_macros;
    QList<int> m_written;
    QByteArray m_picture;
    QByteArray m_dataReport;
    // The next reply read fails (a request answered with silence).
    bool m_failNextReply = false;
    // Status bytes and busy counts, by status index 1 to 3.
    std::array<quint8, 4> m_status{};
    std::array<int, 4> m_busy{};
    QList<Kr610Frame> m_frames;
    QStringList m_errors;
    QMap<int, QList<Kr610Fault>> m_faults;
    std::vector<std::unique_ptr<ChannelResponder>> m_responders;
};
