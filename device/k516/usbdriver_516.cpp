/*
 * Drives one mouse of the K516 line over its vendor HID interface. InitDevice picks a product id
 * and opens it. readSettingsBlock fills m_working, which every getter reads. A setter first calls
 * beginChange, which reads the block again into m_readBack, adopts it when nothing was read
 * before, and counts the change in a process-wide counter. The setter then edits m_working, and
 * writeData sends it as two reports, each followed by a reply read. Macros use their own report
 * exchange after the same read-back, and every wait goes through m_clock.
 */
#include "device/k516/usbdriver_516.h"

#include "vocabulary/logging.h"

#include "config/keycodes.h"

#include "common/appsettings.h"
#include "device/k516/k516macro.h"
#include "vocabulary/modeltable.h"

#include <QDebug>

#include <algorithm>
#include <atomic>

using namespace K516;

namespace {

// Shared by every driver instance. Each beginChange increments it and SetReportRate sets it back
// to 0, so a non-zero value means a change has run since the last rate write.
std::atomic<int> s_blockWriteCounter{0};

} // namespace

USBDriver_516::USBDriver_516(DeviceClock &clock, QObject *parent)
    : ZemkoUSBDriver(parent), m_clock(clock)
{
}

USBDriver_516::~USBDriver_516() = default;

int USBDriver_516::blockWriteCounter()
{
    return s_blockWriteCounter.load();
}

void USBDriver_516::resetBlockWriteCounter()
{
    s_blockWriteCounter.store(0);
}

QByteArray USBDriver_516::macroItemsToBytes(const QList<MacroItem> &events, bool ignoreDelays)
{
    return K516::macroItemsToBytes(events, ignoreDelays);
}

bool USBDriver_516::InitDevice()
{
    // An open driver stays open, since nothing in this file clears m_open, so a later SetVidPid
    // does not change the interface in use.
    if (m_open)
        return true;
    // An id given by SetVidPid wins over the application setting; 0 from both means there is
    // nothing to look for, so nothing is tried.
    const USHORT vendorId = m_wantedVendorId ? m_wantedVendorId : AppSettings::current().vendorId;
    if (vendorId == 0)
        return false;
    // The product id the device was reported with; without one, those of
    // the line's supported models, KR64 first. The line's settings block is
    // known only for those: any other model is refused before anything is
    // opened or sent.
    const QList<USHORT> supported = supportedK516ProductIds();
    if (m_wantedProductId && !supported.contains(m_wantedProductId)) {
        qCWarning(lcDevice).noquote()
            << QStringLiteral("product id 0x%1 is not a supported model of the K516 line")
                   .arg(m_wantedProductId, 4, 16, QLatin1Char('0'));
        return false;
    }
    const QList<USHORT> productIds = m_wantedProductId ? QList<USHORT>{m_wantedProductId}
                                                       : supported;
    // The first product id whose interface opens is kept; with no wanted id, the order of the
    // supported list decides which model is tried first.
    for (USHORT productId : productIds) {
        if (m_device.initDevice(vendorId, productId, 0, kVendorUsagePage, 0)) {
            m_open = true;
            // The version is known from the interface as soon as it is open;
            // the facade checks it before the first block read.
            m_versionNumber = m_device.detail().VersionNumber;
            return true;
        }
    }
    return false;
}

void USBDriver_516::UnInitDevice() {}

void USBDriver_516::SetVidPid(USHORT productId, USHORT vendorId)
{
    m_wantedProductId = productId;
    m_wantedVendorId = vendorId;
}

void USBDriver_516::SetWiredWirelessString(const QString &cableText, const QString &)
{
    qCDebug(lcDevice) << "SetWiredWirelessString";
    m_deviceText = cableText;
}

bool USBDriver_516::writeReport(const quint8 *report)
{
    int written = 0;
    // Each transfer is one whole report of kReportLength bytes; only the call's result counts, not
    // the number of bytes written.
    return m_device.write(report, kReportLength, &written, kTransferTimeoutMs);
}

bool USBDriver_516::readReport(Report &report)
{
    // Zeroed first so that a failed or short read leaves no bytes of an earlier report behind.
    report.fill(0);
    int read = 0;
    return m_device.read(report.data(), kReportLength, &read, kTransferTimeoutMs);
}

bool USBDriver_516::readBlock(SettingsBlock &block)
{
    // One request report asks for the block, and the mouse answers with its two halves as separate
    // reports.
    const Report request = readRequest();
    const bool written = writeReport(request.data());
    qCDebug(lcDevice) << "[Info] write file:" << written;
    if (!written)
        return false;

    // Other reports may come before the block's first part; they are dropped,
    // but only so many of them.
    Report first;
    // The limit is checked before each read, so up to kMaxForeignReports + 1 reports are read.
    // With 16, a seventeenth non-block report makes foreign 17 and the read fails. A failed read
    // ends the loop at once.
    for (int foreign = 0;; ++foreign) {
        if (foreign > kMaxForeignReports) {
            qCWarning(lcDevice) << "no settings block among" << foreign << "reports";
            return false;
        }
        m_clock.sleep(kBlockDelayMs);
        const bool read = readReport(first);
        qCDebug(lcDevice) << "[Info] read file 1" << read;
        if (!read)
            return false;
        if (isBlockReply(first))
            break;
    }

    // The second half is taken as it arrives, without the isBlockReply check the first half needs.
    Report second;
    m_clock.sleep(kBlockDelayMs);
    const bool read = readReport(second);
    qCDebug(lcDevice) << "[Info] read file 2" << read;
    if (!read)
        return false;

    // The first report fills bytes 0 to kReportLength - 1 and the second fills the rest, so the
    // block holds exactly two reports.
    std::copy(first.begin(), first.end(), block.begin());
    std::copy(second.begin(), second.end(), block.begin() + kReportLength);
    m_versionNumber = m_device.detail().VersionNumber;
    return true;
}

bool USBDriver_516::readSettingsBlock()
{
    // m_working and the saved byte change only after a successful read; a failed read keeps the
    // earlier working copy.
    if (!m_open)
        return false;
    SettingsBlock block;
    if (!readBlock(block))
        return false;
    m_working = block;
    m_blockRead = true;
    m_savedByte7 = m_working[ByteKept7];
    return true;
}

bool USBDriver_516::readBackSettingsBlock()
{
    if (!m_open)
        return false;
    m_clock.sleep(kBlockDelayMs);
    SettingsBlock block;
    if (!readBlock(block))
        return false;
    // Only m_readBack is replaced, so edits pending in the working copy survive the read-back.
    m_readBack = block;
    m_savedByte7 = m_working[ByteKept7];
    return true;
}

bool USBDriver_516::beginChange()
{
    // Every setter in this file calls this first, except a rate write that runs right after
    // another change.
    if (!readBackSettingsBlock())
        return false;
    // Without a block read before, the block just read back is the working
    // copy: a write must never send bytes the mouse did not give.
    if (!m_blockRead) {
        m_working = m_readBack;
        m_blockRead = true;
        m_savedByte7 = m_working[ByteKept7];
    }
    // Byte ByteKept7 always takes the mouse's current value, whatever the working copy held
    // before.
    m_working[ByteKept7] = m_readBack[ByteKept7];
    ++s_blockWriteCounter;
    return true;
}

bool USBDriver_516::writeData()
{
    if (!m_open)
        return false;
    // Done before either half is sent, so both halves come from the same prepared copy.
    prepareForWrite(m_working, m_readBack, m_savedByte7);

    // Each half is followed by one reply read; the reply's content is not looked at, only that a
    // report arrived within the time-out.
    Report reply;
    m_clock.sleep(kBlockDelayMs);
    if (!writeReport(m_working.data())) {
        qCWarning(lcDevice) << "the first half of the settings block was not written";
        return false;
    }
    m_clock.sleep(kBlockDelayMs);
    if (!readReport(reply))
        return false;
    m_clock.sleep(kBlockDelayMs);
    if (!writeReport(m_working.data() + kReportLength)) {
        qCWarning(lcDevice) << "the second half of the settings block was not written";
        return false;
    }
    m_clock.sleep(kBlockDelayMs);
    return readReport(reply);
}

bool USBDriver_516::GetReportRate(DWORD &pollIntervalMs, int)
{
    if (!hasBlock())
        return false;
    // Reads the working copy only, so the value is as fresh as the last block read or change.
    pollIntervalMs = DWORD(pollIntervalOf(m_working));
    return true;
}

bool USBDriver_516::SetReportRate(DWORD pollIntervalMs, int)
{
    // An interval of 0 is refused before any traffic.
    if (!m_open || pollIntervalMs == 0)
        return false;
    // Right after another change the working copy is fresh: no read-back.
    if (s_blockWriteCounter.load() == 0 || !m_blockRead) {
        if (!beginChange())
            return false;
    }
    applyPollInterval(m_working, pollIntervalMs);
    // Reset before the write, whether or not it succeeds, so the next rate write reads the block
    // back.
    s_blockWriteCounter.store(0);
    return writeData();
}

bool USBDriver_516::GetCpiList(quint8 *list, int length, int)
{
    if (!hasBlock() || !list)
        return false;
    // length bounds how many stage values are stored into list.
    readStageValues(m_working, list, length);
    return true;
}

bool USBDriver_516::SetCpiList(quint8 *list, int length, int)
{
    if (!m_open || !list)
        return false;
    if (!beginChange())
        return false;
    // When stageValueCount finds no usable value, the change ends after the read-back, which has
    // already been counted, and nothing is written.
    const int count = stageValueCount(list, length);
    if (count == 0)
        return false;
    applyStageValues(m_working, list, count);
    return writeData();
}

bool USBDriver_516::GetDpiStage(quint8 &stage, int)
{
    stage = 1;
    return true;
}

bool USBDriver_516::SetDpiStage(quint8, int)
{
    return false;
}

bool USBDriver_516::GetLedColor(COLORREF &colour, int, int)
{
    if (!hasBlock())
        return false;
    colour = colourOf(m_working);
    return true;
}

bool USBDriver_516::SetLedColor(COLORREF colour, int, int)
{
    // There is no open check here: beginChange fails through readBackSettingsBlock when the
    // interface is not open.
    if (!beginChange())
        return false;
    applyColour(m_working, colour);
    return writeData();
}

bool USBDriver_516::getLightEffect(quint8 &mode, quint8 &brightness, quint8 &speed)
{
    if (!hasBlock())
        return false;
    mode = m_working[ByteLightMode];
    brightness = m_working[ByteBrightness];
    speed = m_working[ByteBreathSpeed];
    return true;
}

bool USBDriver_516::setLightEffect(quint8 mode, quint8 brightness, quint8 speed)
{
    if (!beginChange())
        return false;
    applyLightEffect(m_working, mode, brightness, speed);
    return writeData();
}

bool USBDriver_516::ReadConfigBlock(quint8 *buffer, int length, int)
{
    if (!hasBlock() || !buffer)
        return false;
    const KeyMatrix matrix = readKeyMatrix(m_working);
    // At most kKeyMatrixLength bytes are copied; a negative length copies none and still returns
    // true.
    std::copy_n(matrix.begin(), qBound(0, length, kKeyMatrixLength), buffer);
    return true;
}

bool USBDriver_516::WriteConfigBlock(const quint8 *buffer, int length, int)
{
    if (!m_open || !buffer)
        return false;
    if (!beginChange())
        return false;
    // Bytes past length stay 0 in the matrix that is applied.
    KeyMatrix matrix{};
    std::copy_n(buffer, qBound(0, length, kKeyMatrixLength), matrix.begin());
    // m_macros supplies the records by macro id, and the macro type and repeat count, for buttons
    // that carry a macro.
    applyKeyMatrix(m_working, matrix, m_macros);
    return writeData();
}

void USBDriver_516::collectMacroRecords()
{
    // Replaces every record with those found in the working copy, so records set earlier with
    // setMacroRecord are dropped.
    m_macros.records = K516::collectMacroRecords(m_working);
}

bool USBDriver_516::exchangeMacroReport(const Report &report, bool acknowledged)
{
    m_clock.sleep(kMacroDelayMs);
    if (!writeReport(report.data()))
        return false;
    m_clock.sleep(kMacroDelayMs);
    Report reply;
    if (!readReport(reply))
        return false;
    // An unacknowledged exchange succeeds on any reply; an acknowledged one needs a non-zero
    // operation byte.
    return !acknowledged || reply[ByteOperation] != 0;
}

bool USBDriver_516::writeMacro(quint8 id, const QList<MacroItem> &events, bool ignoreDelays)
{
    if (!m_open)
        return false;
    // The check comes before any traffic, so a refused macro leaves both the mouse and the change
    // counter untouched.
    if (const std::optional<QString> refusal = K516::macroRefusal(events, ignoreDelays)) {
        qCWarning(lcDevice).noquote() << "writeMacro: macro" << id << "refused:" << *refusal;
        return false;
    }
    const QByteArray stream = K516::macroItemsToBytes(events, ignoreDelays);
    // The read-back counts a change, but a macro transfer sends only macro reports, never the
    // settings block.
    if (!beginChange())
        return false;

    // The opening report's reply is accepted as it is; the length report after it must be
    // acknowledged.
    if (!exchangeMacroReport(macroOpenReport(id), false))
        return false;
    if (!exchangeMacroReport(macroLengthReport(id, stream.size()), true))
        return false;
    const QList<Report> packets = macroDataReports(id, stream);
    // Each packet is a copy, so patching it in the stream size leaves the list as it was. The
    // first unacknowledged packet stops the transfer, and the packets before it stay sent.
    for (Report packet : packets) {
        patchMacroDataReport(packet, stream.size());
        if (!exchangeMacroReport(packet, true))
            return false;
    }
    return true;
}

bool USBDriver_516::writeMacroBlock(quint8, const quint8 *, int, bool)
{
    return true;
}
