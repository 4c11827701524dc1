/*
 * Builds and reads the 65-byte reports of the boot loader. The body helpers fill a zeroed 56-byte
 * body. packet() lays the command, the number and the body into a zeroed report. packetChecksum()
 * sums the report's 64 payload bytes, which is the value parseAcknowledgement() later reads back
 * from the loader's answer. Every 32-bit field goes through the little-endian helpers, which need
 * offset plus four to lie inside the array.
 */
#include "device/firmware/bootprotocol.h"

#include <QtEndian>

namespace BootProtocol {

namespace {

void putLe32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, reinterpret_cast<uchar *>(bytes.data() + offset));
}

quint32 getLe32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + offset));
}

} // namespace

quint16 checksum16(const QByteArray &bytes)
{
    quint16 sum = 0;
    // The sum wraps modulo 65536 and each byte counts unsigned, so 0xFF adds 255 rather than -1.
    for (char byte : bytes)
        sum = quint16(sum + quint8(byte));
    return sum;
}

QByteArray emptyBody()
{
    return QByteArray(kBodySize, '\0');
}

QByteArray syncBody(quint32 packetNumber)
{
    QByteArray body = emptyBody();
    putLe32(body, 0, packetNumber);
    return body;
}

QByteArray startBody(quint32 startAddress, quint32 imageSize, const QByteArray &firstBytes)
{
    QByteArray body = emptyBody();
    putLe32(body, kStartAddressOffset, startAddress);
    putLe32(body, kStartSizeOffset, imageSize);
    const QByteArray image = firstBytes.left(kStartImageBytes);
    // A replace of equal length overwrites in place, so the body stays 56 bytes; ten image bytes
    // fill offsets 8..17 and the rest stays zero.
    body.replace(kStartImageOffset, image.size(), image);
    return body;
}

QByteArray packet(quint32 command, quint32 packetNumber, const QByteArray &body)
{
    QByteArray report(kReportSize, '\0');
    putLe32(report, kCommandOffset, command);
    putLe32(report, kNumberOffset, packetNumber);
    // Cutting the body to 56 bytes keeps the equal-length replace inside the 65-byte report; a
    // shorter body leaves its tail zero.
    const QByteArray payload = body.left(kBodySize);
    report.replace(kBodyOffset, payload.size(), payload);
    return report;
}

quint16 packetChecksum(const QByteArray &packet)
{
    // Report id byte 0 is left out of the sum.
    return checksum16(packet.mid(kPayloadOffset, kPayloadSize));
}

std::optional<Acknowledgement> parseAcknowledgement(const QByteArray &report)
{
    // The size check guards the reads at offsets 1..2 and 5..8.
    if (report.size() < kReportSize)
        return std::nullopt;
    Acknowledgement ack;
    ack.checksum = qFromLittleEndian<quint16>(
        reinterpret_cast<const uchar *>(report.constData() + kAckChecksumOffset));
    ack.number = getLe32(report, kAckNumberOffset);
    return ack;
}

} // namespace BootProtocol
