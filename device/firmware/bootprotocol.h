#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Packets of the receiver-and-cable line's boot loader (kBootLoaderProductId).
//
// Every packet and every acknowledgement is a 65-byte report of an
// unnumbered HID device: byte 0 is the report id 0, bytes 1..64 the payload.
// 32-bit fields are little-endian.
//
//   bytes 1..4   command word (BootCommand)
//   bytes 5..8   packet number
//   bytes 9..64  the packet's body (56 bytes):
//       sync    packet number again (4 bytes)
//       start   start address (4), image size (4), the first 48 image bytes
//       data    the next image bytes (up to 56)
//       resend  the body of the data packet it replaces
//       finish  nothing
//
// The acknowledgement carries the 16-bit checksum of the acknowledged
// packet's bytes 1..64 in bytes 1..2 and that packet's number plus one in
// bytes 5..8.
namespace BootProtocol {

constexpr int kReportSize = 65;
constexpr int kPayloadOffset = 1;
constexpr int kPayloadSize = 64;
constexpr int kCommandOffset = 1;
constexpr int kNumberOffset = 5;
constexpr int kBodyOffset = 9;
constexpr int kBodySize = 56;
// Image bytes carried by the start packet and by one data packet, at most.
constexpr int kStartImageBytes = 48;
constexpr int kDataImageBytes = kBodySize;
// Offsets inside the start packet's body.
constexpr int kStartAddressOffset = 0;
constexpr int kStartSizeOffset = 4;
constexpr int kStartImageOffset = 8;

constexpr int kAckChecksumOffset = 1;
constexpr int kAckNumberOffset = 5;

enum BootCommand : quint32 {
    Data = 0x00,
    Start = 0xA0,
    Sync = 0xA4,
    Finish = 0xAB,
    Resend = 0xFF,
};

// The sum of the bytes, kept to 16 bits.
quint16 checksum16(const QByteArray &bytes);

// A 56-byte body of zeros.
QByteArray emptyBody();
QByteArray syncBody(quint32 packetNumber);
// Start address, size and the first image bytes (at most 48 are taken).
QByteArray startBody(quint32 startAddress, quint32 imageSize, const QByteArray &firstBytes);

// The 65-byte report of a packet: id 0, command, number, body (shorter
// bodies are padded with zeros, longer ones cut to 56 bytes).
QByteArray packet(quint32 command, quint32 packetNumber, const QByteArray &body);
// The checksum the boot loader acknowledges a packet with.
quint16 packetChecksum(const QByteArray &packet);

struct Acknowledgement
{
    quint16 checksum = 0;
    quint32 number = 0;
};
// The fields of a whole acknowledgement; nullopt for a report shorter than
// 65 bytes.
std::optional<Acknowledgement> parseAcknowledgement(const QByteArray &report);

} // namespace BootProtocol
