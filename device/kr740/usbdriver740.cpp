/*
 * Implements the driver's connection handling, its report transport and the single commands built
 * on it. Calls go runCommand → transact → send and receive → writeReport and readReport.
 * writeReport and readReport time each transfer with the injected clock and report it to
 * noteTransfer. noteTransfer's counter, m_unansweredInRow, drives deviceSilent(), which send,
 * sendDongle, receiveDongle, receive and transact all check. The counter goes back to 0 after an
 * answered transfer, or through a queued call that runs once the thread is back in its event loop.
 * InitDevice must open the device first: send, sendDongle and receiveDongle refuse a null handle,
 * and receive skips reading without one.
 */
#include "device/kr740/usbdriver740.h"

#include "vocabulary/logging.h"

#include "device/hid/hidparse.h"

#include <QDebug>
#include <QMetaObject>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

// The driver's construction, connection, transport and single commands.
// Memory transfers and items: usbdriver740_memory.cpp; the settings items:
// _settings.cpp; profile transfers, the mouse id and macros: _profile.cpp.

namespace {

constexpr quint16 kVendorUsagePage = 0xFF00;
constexpr quint16 kVendorUsage = 0x0E;

} // namespace

// Read right after a failed HID call, so the value logged is that call's errno on this thread.
int USBDriver740::lastErrorCode()
{
    return errno;
}

USBDriver740::USBDriver740(DeviceClock &clock, QObject *parent)
    : ZemkoUSBDriver(parent), m_clock(clock)
{
}

USBDriver740::~USBDriver740()
{
    // Destroying the driver closes any open handle.
    UnInitDevice();
}

// --- connection -----------------------------------------------------------

bool USBDriver740::InitDevice()
{
    qCDebug(lcDevice) << "FindHIDDevice";
    // Closing first means a repeated InitDevice never keeps the old handle; if the new opening
    // fails, the driver stays closed.
    UnInitDevice();
    QString identifier;
    // Any connection type other than Cable uses the receiver's identifier text.
    if (m_connectionType == Cable) {
        qCDebug(lcDevice) << "DeviceWiredDefault";
        identifier = m_cableText;
    } else {
        qCDebug(lcDevice) << "DeviceWireless24G";
        identifier = m_receiverText;
    }
    m_device = OpenHidDevice(kVendorUsagePage, kVendorUsage, identifier, 0, 0);
    return m_device != nullptr;
}

void USBDriver740::UnInitDevice()
{
    qCDebug(lcDevice) << "USBDriver740::UnInitDevice()";
    if (m_device) {
        m_device.reset();
        qCDebug(lcDevice) << "UnInitDevice CloseHandle";
    }
}

void USBDriver740::SetWiredWirelessString(const QString &cableText, const QString &receiverText)
{
    m_cableText = cableText;
    m_receiverText = receiverText;
}

// --- transport --------------------------------------------------------------

quint8 USBDriver740::target() const
{
    return m_connectionType == Cable ? kCableTarget : kReceiverTarget;
}

void USBDriver740::noteTransfer(bool answered, qint64 startedMs)
{
    if (answered) {
        m_unansweredInRow = 0;
        return;
    }
    // A failure that returned before the time-out does not count. Example: with 3000 ms, a write
    // failing after 40 ms leaves the counter as it is, while one failing after 3000 ms adds 1.
    if (m_clock.elapsedMs() - startedMs < m_transferTimeoutMs)
        return;
    ++m_unansweredInRow;
    // A reset is queued for the end of the current request, so the silence lasts only until the
    // thread returns to its event loop.
    endUnansweredRunLater();
    // The warning is logged once, when the count reaches the limit; counts past it log nothing.
    if (m_unansweredInRow == kUnansweredLimit)
        qCWarning(lcDevice) << "the device left" << m_unansweredInRow
                            << "requests in a row unanswered for" << m_transferTimeoutMs
                            << "ms each; no more are sent in this request";
    else if (m_unansweredInRow < kUnansweredLimit)
        qCDebug(lcDevice) << "a request ran out of its" << m_transferTimeoutMs
                          << "ms; the device gets one more";
}

void USBDriver740::endUnansweredRunLater()
{
    // m_runEndPosted keeps at most one reset pending; the queued call clears it again.
    if (m_runEndPosted)
        return;
    m_runEndPosted = true;
    // The call is queued to this object, so it runs on the driver's thread only after the current
    // work returns to the event loop, not during the request that started the run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_runEndPosted = false;
            m_unansweredInRow = 0;
        },
        Qt::QueuedConnection);
}

bool USBDriver740::writeReport(const Report &report)
{
    const QByteArray bytes(reinterpret_cast<const char *>(report.data()), kReportSize);
    const qint64 started = m_clock.elapsedMs();
    const bool written = m_device->writeOutputReport(bytes, m_transferTimeoutMs);
    if (!written)
        qCDebug(lcDevice).noquote() << QString::asprintf("WriteFile Failed, Error Code %d\n", lastErrorCode());
    noteTransfer(written, started);
    return written;
}

bool USBDriver740::readReport(Report &report)
{
    // The buffer is cleared and byte 0 holds the report id the read asks for.
    report.fill(0);
    report[0] = kReportId;
    const qint64 started = m_clock.elapsedMs();
    const bool read = GetInputReport(m_device.get(), report.data(), kReportSize, m_transferTimeoutMs);
    if (!read)
        qCDebug(lcDevice).noquote() << QString::asprintf("GetInputReport Failed, Error Code %d\n",
                                                lastErrorCode());
    noteTransfer(read, started);
    return read;
}

bool USBDriver740::send(const quint8 *command, int length)
{
    if (!m_device || deviceSilent() || !command || length < 1 || length > kMaxCommandLength)
        return false;
    // Layout: byte 0 is the report id, byte 1 the target, and the command starts at byte 2. So 30
    // command bytes exactly fill the 32-byte report and the rest stay 0.
    Report report{};
    report[0] = kReportId;
    report[1] = target();
    std::memcpy(report.data() + 2, command, size_t(length));
    return writeReport(report);
}

bool USBDriver740::sendDongle(const quint8 *command, int length)
{
    if (!m_device || deviceSilent() || !command || length < 1
        || length > kMaxReceiverCommandLength)
        return false;
    Report report{};
    report[0] = kReportId;
    // With no target byte the command starts at byte 1, which is why up to 31 bytes fit.
    std::memcpy(report.data() + 1, command, size_t(length));
    return writeReport(report);
}

bool USBDriver740::receiveDongle(quint8 *buffer, int length)
{
    if (!m_device || deviceSilent() || !buffer || length < 1 || length > kReportSize)
        return false;
    Report report;
    if (!readReport(report))
        return false;
    // The copy starts at byte 0 of the report, so the caller also gets the status byte.
    std::memcpy(buffer, report.data(), size_t(length));
    return true;
}

USBDriver740::ReceiveResult USBDriver740::receive(Report &answer, int answerLength)
{
    // Each attempt waits m_readDelayMs before reading: 25 attempts at 10 ms add 250 ms of waits on
    // top of the reads. Without a device an attempt only waits.
    for (int attempt = 0; attempt < m_readAttempts; ++attempt) {
        m_clock.sleep(m_readDelayMs);
        if (!m_device)
            continue;
        Report report;
        if (!readReport(report)) {
            if (deviceSilent())
                return ReceiveResult::Unanswered;
            // A read that failed without silence uses up one attempt, and reading goes on.
            continue;
        }
        // Only answerLength bytes are copied; the rest of answer keeps its earlier content. A busy
        // or non-final status leads to another read.
        std::copy_n(report.begin(), answerLength, answer.begin());
        if (answer[0] == StatusDone)
            return ReceiveResult::Done;
        if (answer[0] == StatusRefused)
            return ReceiveResult::Refused;
    }
    return ReceiveResult::NoFinalAnswer;
}

bool USBDriver740::transact(Report &report, int commandLength, int answerLength)
{
    if (commandLength < 1 || commandLength > kMaxCommandLength || answerLength < 1
        || answerLength > kReportSize || deviceSilent())
        return false;
    // The command is saved because report is overwritten by each answer.
    Report command{};
    std::copy_n(report.begin(), commandLength, command.begin());
    // Seeding byte 0 with StatusRefused makes the first pass send the command.
    report[0] = StatusRefused;
    for (int pass = 0; pass < m_writeAttempts; ++pass) {
        qCDebug(lcDevice) << "ReapeatCount:" << pass << int(report[0]) << m_writeAttempts;
        // Example: pass 0 sends, and receive ends with NoFinalAnswer and status 2, so pass 1 only
        // reads on. After a refusal, or if no read succeeded, byte 0 is still 0 and the next pass
        // sends again.
        if (report[0] == StatusRefused) {
            qCDebug(lcDevice).noquote() << QString::asprintf("write func: %d", command[0]);
            // A write that ran out of time is sent again on the next pass
            // rather than followed by a read (see the header).
            if (!send(command.data(), commandLength)) {
                qCDebug(lcDevice) << "wFunc error";
                if (deviceSilent())
                    return false;
                // A send that failed without silence leaves byte 0 at refused, so the next pass
                // tries the send again.
                continue;
            }
        } else if (report[0] != StatusBusy) {
            // An answer that is neither final nor busy: nothing more is sent.
            break;
        }
        const ReceiveResult received = receive(report, answerLength);
        if (received == ReceiveResult::Done)
            return true;
        if (received == ReceiveResult::Unanswered)
            return false;
    }
    return report[0] == StatusDone;
}

bool USBDriver740::runCommand(std::initializer_list<quint8> command, int answerLength,
                              Report &report)
{
    // The report is zeroed before the command bytes are copied in, so bytes past the command are
    // 0.
    report.fill(0);
    std::copy(command.begin(), command.end(), report.begin());
    return transact(report, int(command.size()), answerLength);
}

// --- single commands --------------------------------------------------------

bool USBDriver740::SetCurrentProfile(quint8 profile)
{
    Report report;
    // The answer is only its status byte.
    return runCommand({CmdSetProfile, profile}, 1, report);
}

bool USBDriver740::GetCurrentProfile(int &profile)
{
    Report report;
    if (!runCommand({CmdGetProfile, 0x00}, 2, report))
        return false;
    // The profile number is in byte 1 and is kept for currentProfile().
    profile = report[1];
    m_currentProfile = report[1];
    return true;
}

bool USBDriver740::ReadFirmwareVersion(DWORD &version)
{
    Report report;
    if (!runCommand({CmdFirmwareVersion, 0x00}, 5, report))
        return false;
    emit sigMsg(QStringLiteral("version: %1 %2 %3 %4")
                    .arg(report[1])
                    .arg(report[2])
                    .arg(report[3])
                    .arg(report[4]));
    // Bytes 1 to 4 are read little-endian: bytes 01 02 03 04 give 0x04030201.
    version = qFromLittleEndian<quint32>(report.data() + 1);
    return true;
}

bool USBDriver740::ReadWordA9(USHORT &word)
{
    Report report;
    if (!runCommand({CmdWordA9}, 3, report))
        return false;
    // Bytes 1 and 2 are read little-endian into the word.
    word = qFromLittleEndian<quint16>(report.data() + 1);
    return true;
}

bool USBDriver740::GetBatteryLevel(DWORD &level)
{
    Report report;
    if (!runCommand({CmdBattery}, 5, report))
        return false;
    // Bytes 1 to 4 are read little-endian into the level.
    level = qFromLittleEndian<quint32>(report.data() + 1);
    return true;
}
