/*
 * Builds the short command-channel requests and the data-channel write bodies, and reads the
 * data-channel replies of the KR610 feature protocol. Request arguments are zero-padded to the
 * lengths the protocol table gives. isReplyTo checks the report id and the echoed command.
 * statusOf applies that check itself, but replyBlock and decodeMacroReply only check lengths.
 * Macros and monochrome screen pictures are turned into 1024-byte blocks for the block writes.
 */
#include "device/kr610/kr610protocol.h"

#include "device/kr610/kr610profile.h"

#include <QtEndian>

namespace Kr610 {

namespace {

constexpr quint8 kEndPair = 0x00;

quint8 byteAt(const QByteArray &bytes, int index)
{
    return quint8(bytes.at(index));
}

} // namespace

QByteArray statusRequest()
{
    return QByteArray(1, char(CmdStatus));
}

QByteArray readProfileRequest()
{
    // The zero second byte is the 00 of "83 00".
    QByteArray request(2, '\0');
    request[0] = char(CmdReadProfile);
    return request;
}

QByteArray readMacroRequest(quint8 macroIndex)
{
    // Three bytes: command, index and a trailing zero.
    QByteArray request(3, '\0');
    request[0] = char(CmdReadMacro);
    request[1] = char(macroIndex);
    return request;
}

QByteArray readPictureRequest()
{
    QByteArray request(2, '\0');
    request[0] = char(CmdReadPicture);
    request[1] = char(kPictureArgument);
    return request;
}

bool isReplyTo(const QByteArray &reply, quint8 command)
{
    // Requires at least two bytes before reading bytes 0 and 1.
    return reply.size() > ReplyCommand && byteAt(reply, ReplyReportId) == kReplyReportId
        && byteAt(reply, ReplyCommand) == command;
}

std::optional<quint8> statusOf(const QByteArray &reply, int statusIndex, bool firstQuery)
{
    // Requiring more than 7 bytes keeps byte 7 readable. Index 1 to 3 maps to bytes 2 to 4.
    if (statusIndex < StatusProfile || statusIndex > StatusPicture
        || reply.size() <= ReplyNotReady || !isReplyTo(reply, CmdStatus))
        return std::nullopt;
    // Only the first query of a wait treats byte 7 equal to 1 as not ready; later queries ignore
    // that byte.
    if (firstQuery && byteAt(reply, ReplyNotReady) == 1)
        return std::nullopt;
    return byteAt(reply, ReplyStatusBase + statusIndex);
}

QByteArray replyBlock(const QByteArray &reply)
{
    // Needs at least 1032 bytes, a whole data report.
    if (reply.size() < ReplyBlock + kBlockLength)
        return QByteArray();
    return reply.mid(ReplyBlock, kBlockLength);
}

QByteArray profileWriteBody(const QByteArray &image)
{
    if (image.size() < kSentImageLength)
        return QByteArray();
    // 512 bytes: a 7-byte header, image bytes 0 to 503 at 7 to 510, and byte 511 left zero. The
    // length 512 goes into bytes 2 and 3 as 00 02.
    QByteArray body(kProfileWriteBodyLength, '\0');
    body[HeaderCommand] = char(CmdWriteProfile);
    qToLittleEndian<quint16>(quint16(kProfileWriteBodyLength),
                             reinterpret_cast<uchar *>(body.data()) + HeaderLengthLow);
    body.replace(kWriteHeaderLength, kSentImageLength, image.left(kSentImageLength));
    return body;
}

QByteArray blockWriteBody(quint8 command, quint8 argument, const QByteArray &block)
{
    if (block.size() != kBlockLength)
        return QByteArray();
    // The length 1024 is written as 00 04. The result is 7 + 1024 = 1031 bytes.
    QByteArray body(kWriteHeaderLength, '\0');
    body[HeaderCommand] = char(command);
    body[HeaderArgument] = char(argument);
    qToLittleEndian<quint16>(quint16(kBlockLength),
                             reinterpret_cast<uchar *>(body.data()) + HeaderLengthLow);
    return body + block;
}

std::optional<QByteArray> encodeMacroBlock(const GunShootMacro &macro)
{
    // 511 items fill bytes 2 to 1023 exactly. With fewer items, the zero-filled tail reads as the
    // end pair even if the macro has none.
    if (macro.items.size() > kMaxMacroItems)
        return std::nullopt;
    QByteArray block(kBlockLength, '\0');
    block[MacroRepeatHigh] = char(macro.repeatTimes >> 8);
    block[MacroRepeatLow] = char(macro.repeatTimes & 0xFF);
    int position = MacroFirstItem;
    for (const GunShootMacroItem &item : macro.items) {
        block[position++] = char(item.first);
        block[position++] = char(item.second);
    }
    return block;
}

std::optional<GunShootMacro> decodeMacroReply(const QByteArray &reply)
{
    const int repeatHigh = ReplyBlock + MacroRepeatHigh;
    const int repeatLow = ReplyBlock + MacroRepeatLow;
    if (reply.size() <= repeatLow)
        return std::nullopt;
    // An empty slot is refused whatever items follow.
    if (byteAt(reply, repeatHigh) == 0 && byteAt(reply, repeatLow) == 0)
        return std::nullopt;
    GunShootMacro macro;
    macro.repeatTimes = quint16(byteAt(reply, repeatHigh) << 8 | byteAt(reply, repeatLow));
    // With no 00 00 pair, items run to the end of the report. A final odd byte is not read.
    for (int i = ReplyBlock + MacroFirstItem; i + 1 < reply.size(); i += 2) {
        const GunShootMacroItem item{byteAt(reply, i), byteAt(reply, i + 1)};
        if (item.first == kEndPair && item.second == kEndPair)
            break;
        macro.items.append(item);
    }
    // A repeat count with no items is also refused.
    if (macro.items.isEmpty())
        return std::nullopt;
    return macro;
}

std::optional<QByteArray> screenBytesOfImage(const QImage &picture)
{
    const bool oneBit = picture.format() == QImage::Format_Mono
                        || picture.format() == QImage::Format_MonoLSB;
    if (!oneBit || picture.width() != kScreenWidth || picture.height() != kScreenHeight)
        return std::nullopt;
    QByteArray bytes(kScreenBytes, '\0');
    for (int y = 0; y < kScreenHeight; ++y) {
        // Pixel row y = 13 gives page 1 and row 5, so bit 0x80 >> 5 = 0x04 of byte 128 + x is set.
        const int page = y / kScreenPageRows;
        const int row = y % kScreenPageRows;
        for (int x = 0; x < kScreenWidth; ++x) {
            // Only colour index 0 sets a bit; every other pixel leaves it clear.
            if (picture.pixelIndex(x, y) == 0)
                bytes[page * kScreenWidth + x] = char(bytes.at(page * kScreenWidth + x) | (0x80 >> row));
        }
    }
    return bytes;
}

QByteArray pictureBlock(const QByteArray &screenBytes)
{
    if (screenBytes.size() != kScreenBytes)
        return QByteArray();
    // The 512 screen bytes are repeated to fill the 1024-byte block.
    return screenBytes + screenBytes;
}

} // namespace Kr610
