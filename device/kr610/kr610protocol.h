#pragma once

#include "config/oldformats.h"

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <optional>

// The feature-report protocol of the KR610-line mice. A mouse offers two
// feature channels: the command channel (6-byte reports) takes every
// request; the data channel (1032-byte reports) carries every reply, every
// status report and every data block. Byte 0 of each report is the
// channel's report id; the bodies below are the bytes after it.
//
// Requests on the command channel (answered on the data channel):
//   82        status query        reply 06 82, status bytes 2 to 7
//   83 00     read the profile    reply 06 83, the 1024-byte image from byte 8
//   84 i 00   read macro index i  reply 06 84, the macro block from byte 8
//   85 80     read the picture    reply 06 85, the 1024-byte block from byte 8
// Writes on the data channel: a 7-byte header (command, argument, length of
// what follows as 16-bit little-endian, three zeros) and the data:
//   03 00 00 02 ...  the profile, 512 bytes of body in all (status byte 1)
//   04 i  00 04 ...  the macro block of index i (status byte 2)
//   05 80 00 04 ...  the picture block (status byte 3)
// A reply belongs to a request only when byte 0 is 6 and byte 1 repeats the
// request's command; anything else (a stale reply among them) is refused.
//
// The functions below build and read these reports; they are pure.
namespace Kr610 {

inline constexpr int kCommandReportLength = 6;
inline constexpr int kDataReportLength = 1032;
inline constexpr int kBlockLength = 1024;
inline constexpr quint8 kReplyReportId = 6;

enum Command : quint8 {
    CmdWriteProfile = 0x03,
    CmdWriteMacro = 0x04,
    CmdWritePicture = 0x05,
    CmdStatus = 0x82,
    CmdReadProfile = 0x83,
    CmdReadMacro = 0x84,
    CmdReadPicture = 0x85,
};

// The argument of both picture requests.
inline constexpr quint8 kPictureArgument = 0x80;

// Positions within a data-channel report (report id included).
enum DataReportByte : int {
    ReplyReportId = 0,
    ReplyCommand = 1,
    // Status index k (1 to 3) of a status reply lies at byte 1 + k.
    ReplyStatusBase = 1,
    // 1 on the first status reply means the mouse is not ready.
    ReplyNotReady = 7,
    ReplyBlock = 8,
};

// What a status index reports on.
enum StatusIndex : int { StatusProfile = 1, StatusMacro = 2, StatusPicture = 3 };

// Write bodies: header positions and lengths.
enum WriteHeaderByte : int {
    HeaderCommand = 0,
    HeaderArgument = 1,
    HeaderLengthLow = 2,
    HeaderLengthHigh = 3,
};
inline constexpr int kWriteHeaderLength = 7;
inline constexpr int kProfileWriteBodyLength = 512;
inline constexpr int kBlockWriteBodyLength = kWriteHeaderLength + kBlockLength;

// A macro block: repeat count high and low byte, then up to 511 two-byte
// items; the pair 00 00 (or the end of the block) ends them.
enum MacroBlockByte : int { MacroRepeatHigh = 0, MacroRepeatLow = 1, MacroFirstItem = 2 };
inline constexpr int kMaxMacroItems = (kBlockLength - MacroFirstItem) / 2;

// --- Requests ---------------------------------------------------------------

QByteArray statusRequest();
QByteArray readProfileRequest();
QByteArray readMacroRequest(quint8 macroIndex);
QByteArray readPictureRequest();

// --- Replies ----------------------------------------------------------------

// Whether a data-channel report is the reply to a request with the command.
bool isReplyTo(const QByteArray &reply, quint8 command);

// The status byte of index 1 to 3 in a status reply; nothing when the report
// is not a status reply, or (on the first query of a status wait) when byte
// 7 says the mouse is not ready.
std::optional<quint8> statusOf(const QByteArray &reply, int statusIndex, bool firstQuery);

// The data block of a reply (1024 bytes from byte 8); empty when the report
// is shorter.
QByteArray replyBlock(const QByteArray &reply);

// --- Writes -----------------------------------------------------------------

// The body of a profile write: header 03 00 00 02 00 00 00, image bytes 0 to
// 503, one zero byte. Empty when the image is shorter than 504 bytes.
QByteArray profileWriteBody(const QByteArray &image);
// The body of a block write: header (command, argument, 00 04, zeros) and the
// 1024-byte block. Empty when the block is not 1024 bytes long.
QByteArray blockWriteBody(quint8 command, quint8 argument, const QByteArray &block);

// --- Macro blocks -------------------------------------------------------------

// The block of a macro; nothing when its items do not fit (more than 511,
// the end pair counted).
std::optional<QByteArray> encodeMacroBlock(const GunShootMacro &macro);
// The macro of a macro reply (its block from byte 8): repeat count from
// bytes 8 and 9, items from byte 10 up to the first 00 00 pair or the end of
// the report. Nothing for an empty slot (bytes 8 and 9 both 0, whatever
// follows) or a block without items.
std::optional<GunShootMacro> decodeMacroReply(const QByteArray &reply);

// --- Screen pictures ----------------------------------------------------------

inline constexpr int kScreenWidth = 128;
inline constexpr int kScreenHeight = 32;
inline constexpr int kScreenPageRows = 8;
inline constexpr int kScreenBytes = kScreenWidth * kScreenHeight / 8;

// The screen bytes of a 128 x 32 one-bit picture: byte 128p + x holds column
// x of page p (pixel rows 8p to 8p + 7), the page's top row in bit 7; a bit
// is set where the pixel has colour index 0. Nothing for a picture of
// another size or format.
std::optional<QByteArray> screenBytesOfImage(const QImage &picture);
// The picture block: the 512 screen bytes twice. Empty for another length.
QByteArray pictureBlock(const QByteArray &screenBytes);

} // namespace Kr610
