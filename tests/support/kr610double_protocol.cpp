// The mouse's side of the feature-report protocol: what the double does
// with each report the host sends and what it answers.

#include "kr610double.h"

#include <QMutexLocker>

using Kr610Test::Request;
namespace Image = Kr610Test::Image;

namespace {

// Status byte values for each write slot. kNotDone is shown while a Busy fault counts down, kError
// is set after a refused or malformed write, and a successful write stores 0.
constexpr quint8 kNotDone = 0x01;
constexpr quint8 kError = 0x02;
// Written over byte 0 of the pending reply by the WrongReportId fault.
constexpr quint8 kWrongReportId = 0x16;

// Maps each write request to slot 1..3 of m_status and m_busy. Every other request falls to slot
// 0, which statusReplyLocked never reports.
int statusIndexOf(Request request)
{
    switch (request) {
    case Request::WriteProfile: return 1;
    case Request::WriteMacro: return 2;
    case Request::WritePicture: return 3;
    default: return 0;
    }
}

} // namespace

// Classifies by byte 1 and, on the command channel, by one argument byte. The lambda reads missing
// bytes as 0, so a short or empty report becomes Unknown instead of indexing past the end.
// Example: {id, 0x84, idx, 0x00} is ReadMacro for any idx, while {id, 0x84, idx, 0x01} is Unknown.
// Data-channel reports can only classify as writes.
Request Kr610Double::classifyLocked(Channel channel, const QByteArray &report) const
{
    const auto byte = [&report](int i) { return i < report.size() ? quint8(report.at(i)) : 0; };
    if (channel == Channel::Command) {
        if (byte(1) == 0x82)
            return Request::Status;
        if (byte(1) == 0x83 && byte(2) == 0x00)
            return Request::ReadProfile;
        if (byte(1) == 0x84 && byte(3) == 0x00)
            return Request::ReadMacro;
        if (byte(1) == 0x85 && byte(2) == 0x80)
            return Request::ReadPicture;
        return Request::Unknown;
    }
    switch (byte(1)) {
    case 0x03: return Request::WriteProfile;
    case 0x04: return Request::WriteMacro;
    case 0x05: return Request::WritePicture;
    default: return Request::Unknown;
    }
}

// Faults are queued per request kind and taken one per matching request, in order. An entry of
// kind None still uses up its turn but yields false, so a test can let the first write pass and
// fail the second.
bool Kr610Double::takeFaultLocked(Request request, Kr610Fault &fault)
{
    QList<Kr610Fault> &queue = m_faults[int(request)];
    if (queue.isEmpty())
        return false;
    fault = queue.takeFirst();
    return fault.kind != Kr610Fault::None;
}

// Every report is logged in m_frames before any check, so tests also see rejected frames. A wrong
// length or id fails the transfer, and an unknown request is logged but accepted. Data-channel
// writes change the stored state, while command-channel reads build m_dataReport for the next
// getFeature, which an injected fault may then alter.
bool Kr610Double::setFeature(Channel channel, const QByteArray &report)
{
    QMutexLocker lock(&m_lock);
    const bool data = channel == Channel::Data;
    const int length = data ? Kr610Test::kDataReportSize : Kr610Test::kCommandReportSize;
    const quint8 id = data ? Kr610Test::kDataReportId : m_identity.commandReportId;
    const Request request = classifyLocked(channel, report);
    m_frames.append(Kr610Frame{data, false, request, report});
    if (report.size() != length || quint8(report.at(0)) != id) {
        noteErrorLocked(QStringLiteral("%1 channel: report of %2 bytes with id %3")
                            .arg(data ? "data" : "command")
                            .arg(report.size())
                            .arg(report.isEmpty() ? -1 : quint8(report.at(0))));
        return false;
    }
    if (request == Request::Unknown) {
        noteErrorLocked(QStringLiteral("unknown request %1").arg(QString::fromLatin1(report.left(8).toHex())));
        return true;
    }
    Kr610Fault fault;
    // The fault is taken only after the validity checks, so a malformed or unknown report leaves
    // the queue untouched.
    const bool faulty = takeFaultLocked(request, fault);
    // Refused fails the transfer with no state change, and the fault is still consumed.
    if (faulty && fault.kind == Kr610Fault::Refused)
        return false;
    // Dropping the report id makes body index 0 the command byte and body.at(1) the first argument
    // byte.
    const QByteArray body = report.mid(1);
    if (data) {
        const int index = statusIndexOf(request);
        // The write is not applied, so the stored image, macros and picture keep their earlier
        // contents.
        if (faulty && fault.kind == Kr610Fault::StatusError) {
            m_status[size_t(index)] = kError;
            return true;
        }
        applyWriteLocked(request, body);
        // The write is applied first. Then the next fault.queries status replies show kNotDone for
        // this slot.
        if (faulty && fault.kind == Kr610Fault::Busy)
            m_busy[size_t(index)] = fault.queries;
        return true;
    }
    // Skipping answerLocked leaves m_dataReport as it was, so the next getFeature repeats an older
    // reply.
    if (faulty && fault.kind == Kr610Fault::Stale)
        return true; // the data channel keeps the earlier reply
    answerLocked(request, body);
    // These faults corrupt the reply just built, not the request. NoAnswer fails one later
    // get-feature, NotReady sets byte 7, WrongReportId replaces the id, and WrongCommand bumps the
    // command byte, so a ReadProfile reply carries 0x84.
    if (faulty) {
        switch (fault.kind) {
        case Kr610Fault::NoAnswer:
            m_failNextReply = true;
            break;
        case Kr610Fault::NotReady:
            m_dataReport[7] = 1;
            break;
        case Kr610Fault::WrongReportId:
            m_dataReport[0] = char(kWrongReportId);
            break;
        case Kr610Fault::WrongCommand:
            m_dataReport[1] = char(quint8(m_dataReport.at(1)) + 1);
            break;
        default:
            break;
        }
    }
    return true;
}

// Accepts only a data-channel buffer of full size whose byte 0 is the data id. The request buffer
// is logged before it is overwritten. m_dataReport persists, so repeated reads return the same
// reply until another command replaces it.
bool Kr610Double::getFeature(Channel channel, QByteArray &report)
{
    QMutexLocker lock(&m_lock);
    m_frames.append(Kr610Frame{channel == Channel::Data, true, Request::Unknown, report});
    if (channel != Channel::Data || report.size() != Kr610Test::kDataReportSize
        || quint8(report.at(0)) != Kr610Test::kDataReportId) {
        noteErrorLocked(QStringLiteral("get-feature of %1 bytes with id %2 on the %3 channel")
                            .arg(report.size())
                            .arg(report.isEmpty() ? -1 : quint8(report.at(0)))
                            .arg(channel == Channel::Data ? "data" : "command"));
        return false;
    }
    // One-shot failure: clearing the flag lets the following read succeed with the same reply.
    if (m_failNextReply) {
        m_failNextReply = false;
        return false;
    }
    report = m_dataReport;
    return true;
}

// Writes and Unknown leave m_dataReport unchanged.
void Kr610Double::answerLocked(Request request, const QByteArray &body)
{
    switch (request) {
    case Request::Status:
        m_dataReport = statusReplyLocked();
        break;
    case Request::ReadProfile:
        m_dataReport = Kr610Test::replyReport(0x83, QByteArray(1, '\0'), m_image);
        break;
    case Request::ReadMacro: {
        // Report byte 2 is the macro index. setFeature has already checked the full length, so
        // this byte exists. An index with no stored macro replies with an empty block, which
        // replyReport leaves zero-filled.
        const quint8 index = quint8(body.at(1));
        m_dataReport = Kr610Test::replyReport(0x84, QByteArray(1, char(index)) + QByteArray(1, '\0'),
                                              m_macros.value(index));
        break;
    }
    case Request::ReadPicture:
        m_dataReport = Kr610Test::replyReport(0x85, QByteArray(1, char(0x80)), m_picture);
        break;
    default:
        break;
    }
}

// Sends slots 1..3 as three argument bytes. Each status reply decrements a busy counter, so Busy
// with queries 2 shows kNotDone twice and the stored status on the third reply.
QByteArray Kr610Double::statusReplyLocked()
{
    QByteArray statuses(3, '\0');
    for (int k = 1; k <= 3; ++k) {
        quint8 value = m_status[size_t(k)];
        if (m_busy[size_t(k)] > 0) {
            --m_busy[size_t(k)];
            value = kNotDone;
        }
        statuses[k - 1] = char(value);
    }
    QByteArray reply = Kr610Test::replyReport(0x82, statuses, QByteArray());
    return reply;
}

// The header is body bytes 1..6, and the payload starts at kBlockStart in the full report. Any
// rejection sets the slot to kError and keeps the stored data, while success sets it to 0.
void Kr610Double::applyWriteLocked(Request request, const QByteArray &body)
{
    const int index = statusIndexOf(request);
    const QByteArray header = body.mid(1, 6);
    const QByteArray payload = body.mid(Kr610Test::kBlockStart - 1);
    if (request == Request::WriteProfile) {
        // Only payload bytes 0..EchoLast count as the profile image. Every byte after them must be
        // zero, which is checked by counting zeros in the tail against the tail's length.
        const QByteArray sent = payload.left(Image::EchoLast + 1);
        const bool padding = payload.mid(sent.size()).count('\0') == payload.size() - sent.size();
        if (header != QByteArray::fromHex("000002000000") || !padding) {
            noteErrorLocked(QStringLiteral("profile write with header %1 or bytes after 503")
                                .arg(QString::fromLatin1(header.toHex())));
            m_status[size_t(index)] = kError;
            return;
        }
        if (!profileWriteAcceptableLocked(sent)) {
            m_status[size_t(index)] = kError;
            return;
        }
        // Only the first sent.size() bytes of m_image are replaced, and any later bytes are kept.
        m_image.replace(0, sent.size(), sent);
    } else {
        // Header byte 0 is the macro index, or 0x80 for a picture. The other five bytes must match
        // the fixed value.
        const quint8 argument = quint8(header.at(0));
        if (header.mid(1) != QByteArray::fromHex("0004000000")
            || (request == Request::WritePicture && argument != 0x80)) {
            noteErrorLocked(QStringLiteral("%1 with header %2")
                                .arg(Kr610Test::requestName(request),
                                     QString::fromLatin1(header.toHex())));
            m_status[size_t(index)] = kError;
            return;
        }
        if (request == Request::WriteMacro) {
            // Writing the same index again replaces the stored block. m_written records indexes in
            // first-write order without duplicates.
            m_macros.insert(argument, payload);
            if (!m_written.contains(argument))
                m_written << argument;
        } else {
            m_picture = payload;
        }
    }
    m_status[size_t(index)] = 0;
}

// Checks the sent image against the current m_image. The seal is verified with the adjust sign and
// value of the stored image, not the sent one. Every failed check is joined into a single error.
bool Kr610Double::profileWriteAcceptableLocked(const QByteArray &image)
{
    const quint8 sign = quint8(m_image.at(Image::AdjustSign));
    const quint8 value = quint8(m_image.at(Image::AdjustValue));
    QStringList faults;
    if (!Kr610Test::isSealed(image, sign, value))
        faults << QStringLiteral("seal");
    if (image.mid(Image::ModelFirst, Image::ModelLast) != m_image.mid(Image::ModelFirst, Image::ModelLast))
        faults << QStringLiteral("model region");
    const int echoLength = Image::EchoLast - Image::EchoFirst + 1;
    if (image.mid(Image::EchoFirst, echoLength) != m_image.mid(Image::EchoFirst, echoLength))
        faults << QStringLiteral("echo bytes");
    if (faults.isEmpty())
        return true;
    noteErrorLocked(QStringLiteral("profile write refused: ") + faults.join(QStringLiteral(", ")));
    return false;
}

// Errors only accumulate here, and nothing in this protocol code clears them.
void Kr610Double::noteErrorLocked(const QString &error)
{
    m_errors << error;
}
