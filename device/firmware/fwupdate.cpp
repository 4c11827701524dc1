#include "device/firmware/fwupdate.h"

#include "vocabulary/logging.h"

#include "device/firmware/bootprotocol.h"
#include "device/firmware/firmwareimage.h"
#include "device/hid/hidparse.h"
#include "vocabulary/modeltable.h"

#include <QDebug>

#include <atomic>

using namespace BootProtocol;

namespace {

// The mouse's vendor interface, which takes the request to start the boot
// loader.
constexpr quint16 kMouseUsagePage = 0xFF00;
constexpr quint16 kMouseUsage = 0x0E;
// BA A8 followed by 30 zero bytes.
constexpr int kBootRequestSize = 32;
constexpr char kBootRequestId = char(0xBA);
constexpr char kBootRequestCode = char(0xA8);
// The boot loader writes the image from address 0.
constexpr quint32 kImageStartAddress = 0;
// Progress while the image is sent runs to 80 %; the rest follows the finish.
constexpr int kTransferShareTenths = 8;
constexpr uint kFinishFirstPercent = 80;
constexpr uint kFinishPercentStep = 5;
constexpr uint kFullPercent = 100;

std::atomic<quint32> s_packetNumber{1};

} // namespace

FwUpdate::FwUpdate(DeviceClock &clock, QObject *parent) : QObject(parent), m_clock(clock)
{
}

FwUpdate::~FwUpdate() = default;

void FwUpdate::setDeviceIds(const QString &mouseText, const QString &bootText)
{
    m_mouseText = mouseText;
    m_bootText = bootText;
}

QString FwUpdate::bootLoaderText(quint16 vendorId)
{
    return makeDeviceText(vendorId, kBootLoaderDevicePart);
}

quint32 FwUpdate::packetNumber()
{
    return s_packetNumber.load();
}

void FwUpdate::resetPacketNumber()
{
    s_packetNumber.store(1);
}

void FwUpdate::slotUpdate(const QString &path)
{
    const bool ok = runUpdate(path);
    emit sigUpdateResult(ok);
}

bool FwUpdate::runUpdate(const QString &path)
{
    // The image is checked before the mouse is touched: a refused file sends
    // nothing at all.
    QString error;
    const std::optional<QByteArray> image = loadFirmwareImage(path, &error);
    if (!image) {
        qCDebug(lcDevice) << "firmware image refused:" << path << error;
        return false;
    }
    if (!enterUpdateMode()) {
        qCDebug(lcDevice) << " FW no enter updatemode ";
        closeDevices();
        return false;
    }
    if (!sendImage(*image)) {
        qCDebug(lcDevice) << "update fw file failed";
        closeDevices();
        return false;
    }
    qCDebug(lcDevice) << "update fw file ok";
    const bool finished = writePacket(Finish, emptyBody());
    closeDevices();
    if (!finished) {
        qCDebug(lcDevice) << "firmware finish packet failed";
        return false;
    }
    m_clock.sleep(kAfterFinishWaitMs);
    for (uint percent = kFinishFirstPercent; percent <= kFullPercent; percent += kFinishPercentStep) {
        emit sigPercent(percent);
        m_clock.sleep(kProgressStepWaitMs);
    }
    return true;
}

bool FwUpdate::enterUpdateMode()
{
    if (FindHidDevice(m_bootText)) {
        m_boot = OpenHidDevice(0, 0, m_bootText);
        return m_boot != nullptr;
    }
    if (!FindHidDevice(m_mouseText) || !requestBootLoader())
        return false;
    m_clock.sleep(kBootLoaderFirstWaitMs);
    for (int attempt = 0; attempt < kBootLoaderOpenAttempts; ++attempt) {
        m_clock.sleep(kBootLoaderRetryWaitMs);
        m_boot = OpenHidDevice(0, 0, m_bootText);
        if (m_boot)
            return true;
    }
    return false;
}

bool FwUpdate::requestBootLoader()
{
    const std::unique_ptr<HidConnection> mouse
        = OpenHidDevice(kMouseUsagePage, kMouseUsage, m_mouseText);
    if (!mouse)
        return false;
    QByteArray request(kBootRequestSize, '\0');
    request[0] = kBootRequestId;
    request[1] = kBootRequestCode;
    return mouse->writeOutputReport(request, kHidTransferTimeoutMs);
}

bool FwUpdate::sendImage(const QByteArray &image)
{
    const int size = image.size();
    s_packetNumber.store(1);
    m_lastBody = emptyBody();
    if (!writePacket(Sync, syncBody(s_packetNumber.load())) || !readAck())
        return false;
    const int firstBytes = qMin(kStartImageBytes, size);
    if (!writePacket(Start, startBody(kImageStartAddress, quint32(size), image.left(firstBytes)))
        || !readAck())
        return false;
    int sent = firstBytes;
    // Each pass sends one chunk; a chunk is sent at most kMaxChunkTries
    // times, so the loop ends.
    int chunkOffset = -1;
    int tries = 0;
    while (sent < size) {
        emit sigPercent(uint(sent * 100 / size * kTransferShareTenths / 10));
        if (sent != chunkOffset) {
            chunkOffset = sent;
            tries = 0;
        }
        ++tries;
        const int length = qMin(kDataImageBytes, size - sent);
        // Behind a short last chunk the body keeps the previous packet's bytes.
        QByteArray body = m_lastBody;
        body.replace(0, length, image.mid(sent, length));
        if (!writePacket(Data, body))
            return false;
        if (readAck()) {
            sent += length;
            continue;
        }
        const bool damaged = m_ackStatus == AckShort || m_ackStatus == AckChecksumMismatch;
        if (!damaged || tries >= kMaxChunkTries)
            return false;
        // The loader drops the damaged chunk; the next pass sends it again.
        if (!writePacket(Resend, m_lastBody) || !readAck())
            return false;
    }
    return true;
}

bool FwUpdate::writePacket(quint32 command, const QByteArray &body)
{
    const QByteArray report = packet(command, s_packetNumber.fetch_add(1), body);
    m_lastChecksum = packetChecksum(report);
    m_lastBody = report.mid(kBodyOffset, kBodySize);
    return m_boot && m_boot->writeOutputReport(report, kPacketWriteTimeoutMs);
}

bool FwUpdate::readAck()
{
    m_ackStatus = AckOk;
    if (!m_boot) {
        m_ackStatus = AckTimeOut;
        return false;
    }
    const qint64 start = m_clock.elapsedMs();
    // The budget ends the wait; the bound on polls and skipped reports only
    // guards against a clock that does not move.
    constexpr int kMaxPolls = kAckBudgetMs / kAckPollMs + 1;
    int polls = 0;
    int skipped = 0;
    while (polls <= kMaxPolls && skipped <= kMaxSkippedAcks) {
        QByteArray report;
        if (m_boot->readInputReport(report, 0)) {
            const std::optional<Acknowledgement> ack = parseAcknowledgement(report);
            if (!ack) {
                ++s_packetNumber;
                m_ackStatus = AckShort;
                return false;
            }
            if (ack->number != s_packetNumber.load()) {
                ++skipped; // the answer to an earlier packet
                continue;
            }
            ++s_packetNumber;
            if (ack->checksum != m_lastChecksum) {
                m_ackStatus = AckChecksumMismatch;
                return false;
            }
            return true;
        }
        if (m_clock.elapsedMs() - start >= kAckBudgetMs)
            break;
        m_clock.sleep(kAckPollMs);
        ++polls;
    }
    m_ackStatus = AckTimeOut;
    return false;
}

void FwUpdate::closeDevices()
{
    m_boot.reset();
}
