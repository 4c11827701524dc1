/*
 * Builds the byte stream a macro plays and the reports that carry it under a macro id.
 * macroRefusal checks HID usages, step delays and stream length, building the stream only to
 * measure it. macroItemsToBytes turns key and button events into five-byte steps and non-zero
 * moves into eight-byte steps: kind, arguments, repeat 1, then big-endian delay. The open, length
 * and data reports share a head of report id, command and macro id; the data reports split the
 * stream after a fixed first-report head, and patchMacroDataReport rewrites one byte run in a data
 * report.
 */
#include "device/k516/k516macro.h"

#include "config/keycodes.h"
#include "vocabulary/settingmodes.h"

#include <algorithm>

namespace K516 {
namespace {


// The first byte of each step. Key and button steps carry one argument byte, move steps four.
constexpr quint8 kStepKeyPressed = 3;
constexpr quint8 kStepKeyReleased = 2;
constexpr quint8 kStepButtonPressed = 5;
constexpr quint8 kStepButtonReleased = 4;
constexpr quint8 kStepMove = 6;
// Every step is written with a repeat count of 1, placed before the delay bytes.
constexpr quint8 kStepRepeat = 1;

// Mouse buttons arrive as the usages 0xF0 to 0xF8.
constexpr int kFirstButtonUsage = 0xF0;
constexpr int kLastButtonUsage = 0xF8;

constexpr quint8 kMacroOpen = 0xAA;
constexpr quint8 kMacroLength = 0xA7;
constexpr quint8 kMacroData = 0xA8;

// The first data report: a head of 31 bytes (byte 7 = 1, then zeros) and
// the first 26 stream bytes; the length report adds 36 to the stream.
constexpr int kPayloadOffset = 7;
// The stream starts at byte 38 of the first data report, leaving 64 - 7 - 31 = 26 stream bytes
// there and 57 in every later report.
constexpr int kHeadLength = 31;
constexpr int kFirstPacketStreamBytes = kReportLength - kPayloadOffset - kHeadLength;
constexpr int kPacketStreamBytes = kReportLength - kPayloadOffset;
constexpr int kLengthAddition = 36;

constexpr std::array<quint8, 4> kMoveQuirk{0x06, 0xFF, 0xFF, 0x64};
constexpr int kFirstPatchedPosition = 31;

quint8 buttonNumber(int usage)
{
    // F1 gives button 2 and F2 button 3; F0 and every other button usage up to F8 give 1.
    switch (usage) {
    case 0xF1:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

Report macroReportHead(quint8 command, quint8 id)
{
    Report report{};
    report[0] = kReportId;
    report[1] = command;
    report[2] = id;
    return report;
}

// Whether an event gives a step of the stream.
bool givesStep(const MacroItem &event)
{
    // Mirrors the branch conditions in macroItemsToBytes and must stay in step with them, so the
    // delay check covers exactly the steps that get written.
    return event.valueType == MacroValueKey
           || (event.valueType == MacroValueMove && (event.x != 0 || event.y != 0));
}

} // namespace

int macroStepDelay(const MacroItem &event, bool ignoreDelays)
{
    // A negative time lapse passes through here and is refused by macroDelayThatDoesNotFit.
    return (ignoreDelays || event.timeLapse == 0) ? 1 : event.timeLapse;
}

std::optional<int> macroDelayThatDoesNotFit(const QList<MacroItem> &events, bool ignoreDelays)
{
    for (const MacroItem &event : events) {
        const int delay = macroStepDelay(event, ignoreDelays);
        // Events that give no step are skipped, so their delays never cause a refusal.
        if (givesStep(event) && (delay < 0 || delay > kMaxMacroDelayMs))
            return delay;
    }
    return std::nullopt;
}

std::optional<QString> macroRefusal(const QList<MacroItem> &events, bool ignoreDelays)
{
    if (!macroKeysHaveUsages(events))
        return QStringLiteral("a key of the macro has no HID usage");
    if (const std::optional<int> delay = macroDelayThatDoesNotFit(events, ignoreDelays))
        return QStringLiteral("a delay of %1 ms does not fit (at most %2 ms)")
            .arg(*delay)
            .arg(kMaxMacroDelayMs);
    // The stream is built here only to measure its length, after the cheaper checks have passed.
    const int length = macroItemsToBytes(events, ignoreDelays).size();
    if (length > kMaxMacroStreamLength)
        return QStringLiteral("a stream of %1 bytes exceeds %2").arg(length).arg(kMaxMacroStreamLength);
    return std::nullopt;
}

QByteArray macroItemsToBytes(const QList<MacroItem> &events, bool ignoreDelays)
{
    QByteArray stream;
    for (const MacroItem &event : events) {
        const int delay = macroStepDelay(event, ignoreDelays);
        // Big-endian: for example, 1000 ms gives 03 E8.
        const char delayHigh = char((delay >> 8) & 0xFF);
        const char delayLow = char(delay & 0xFF);
        const bool pressed = event.state == kMacroEventPressed;
        if (event.valueType == MacroValueKey) {
            const int usage = vkCodeToHidUsage(event.keyValue);
            if (usage >= kFirstButtonUsage && usage <= kLastButtonUsage) {
                stream.append(char(pressed ? kStepButtonPressed : kStepButtonReleased));
                stream.append(char(buttonNumber(usage)));
            } else {
                stream.append(char(pressed ? kStepKeyPressed : kStepKeyReleased));
                stream.append(char(usage));
            }
            stream.append(char(kStepRepeat));
            stream.append(delayHigh);
            stream.append(delayLow);
        } else if (event.valueType == MacroValueMove && (event.x != 0 || event.y != 0)) {
            stream.append(char(kStepMove));
            // Low byte, then a sign byte of FF for a negative value; for example, x = -5 gives FB
            // FF.
            stream.append(char(event.x & 0xFF));
            stream.append(char(event.x < 0 ? 0xFF : 0x00));
            stream.append(char(event.y & 0xFF));
            stream.append(char(event.y < 0 ? 0xFF : 0x00));
            stream.append(char(kStepRepeat));
            stream.append(delayHigh);
            stream.append(delayLow);
        }
    }
    return stream;
}

Report macroOpenReport(quint8 id)
{
    return macroReportHead(kMacroOpen, id);
}

Report macroLengthReport(quint8 id, int streamLength)
{
    Report report = macroReportHead(kMacroLength, id);
    // Big-endian in bytes 3 and 4: for example, a 100-byte stream gives 136, that is 00 88.
    const int length = streamLength + kLengthAddition;
    report[3] = quint8((length >> 8) & 0xFF);
    report[4] = quint8(length & 0xFF);
    return report;
}

QList<Report> macroDataReports(quint8 id, const QByteArray &stream)
{
    const int total = stream.size();
    const int rest = qMax(0, total - kFirstPacketStreamBytes);
    // For example, 100 bytes give a rest of 74 and 1 + 2 = 3 reports, with chunks of 26, 57 and
    // 17. An empty stream still gives one report.
    const int count = 1 + (rest + kPacketStreamBytes - 1) / kPacketStreamBytes;
    const auto *bytes = reinterpret_cast<const quint8 *>(stream.constData());

    QList<Report> reports;
    int offset = 0;
    for (int number = 1; number <= count; ++number) {
        Report report = macroReportHead(kMacroData, id);
        // Byte 4 holds the report's number counted from 1, and byte 5 holds the total count.
        report[4] = quint8(number);
        report[5] = quint8(count);
        int position = kPayloadOffset;
        int chunk = 0;
        if (number == 1) {
            report[kPayloadOffset] = 1;
            position += kHeadLength;
            chunk = qMin(total, kFirstPacketStreamBytes);
            // Byte 6 of the first report is the stream size plus 31 when it is the only report (20
            // bytes give 51), else the full 57 payload bytes.
            report[6] = quint8(count == 1 ? total + kHeadLength : kReportLength - kPayloadOffset);
        } else {
            chunk = qMin(total - offset, kPacketStreamBytes);
            report[6] = quint8(chunk);
        }
        std::copy(bytes + offset, bytes + offset + chunk, report.begin() + position);
        offset += chunk;
        reports.append(report);
    }
    return reports;
}

void patchMacroDataReport(Report &report, int streamLength)
{
    // The search stops at 60 so the four compared bytes stay inside the report. Only the first
    // match is changed, zeroing the two bytes after the 06.
    const int last = qMin(kFirstPatchedPosition - 1 + streamLength,
                          kReportLength - int(kMoveQuirk.size()));
    for (int position = kFirstPatchedPosition; position <= last; ++position) {
        if (std::equal(kMoveQuirk.begin(), kMoveQuirk.end(), report.begin() + position)) {
            report[size_t(position + 1)] = 0;
            report[size_t(position + 2)] = 0;
            return;
        }
    }
}

} // namespace K516
