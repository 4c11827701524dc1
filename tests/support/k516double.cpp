/*
 * Emulates a mouse of the K516 line on the fake HID bus by registering itself as the responder of
 * one device and turning each output report into state changes and input-report answers. The state
 * is a settings block, written and read back in two report-sized halves, plus one macro memory per
 * id. Every request is recorded as a frame and protocol mistakes are collected as strings. Scripts
 * set by the test (silence, half answers, foreign reports, refusals, read overrides) alter the
 * answers. m_lock guards all of it and is dropped before the bus is called.
 */
#include "k516double.h"

#include "config/factorydefaults.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/modeltable.h"

#include <QMutexLocker>

using namespace K516Test;

namespace {

// Builds a full-size answer with the report id, the command echoed in byte 1, the given bytes from
// byte 2, and zeros after them.
QByteArray reply(quint8 command, const QByteArray &bytes)
{
    QByteArray report(kReportSize, '\0');
    report[0] = char(kReportId);
    report[1] = char(command);
    report.replace(2, bytes.size(), bytes);
    return report;
}

QString hexOf(const QByteArray &report)
{
    return QString::fromLatin1(report.left(8).toHex(' '));
}

} // namespace

// Complete only when the length and packet count are known, the packets came numbered 1, 2, 3 and
// so on without gaps or repeats, and the payload has the size the length implies. With packetCount
// 3, packets [1, 2, 3] pass, while [1, 3, 2] or [1, 2] fail.
bool K516MacroMemory::complete() const
{
    if (declaredLength < 0 || packetCount <= 0 || packets.size() != packetCount)
        return false;
    for (int i = 0; i < packets.size(); ++i) {
        if (packets.at(i) != i + 1)
            return false;
    }
    // The declared length exceeds the payload by kMacroLengthExtra minus kMacroHeadSize.
    return payload.size() == declaredLength - (kMacroLengthExtra - kMacroHeadSize);
}

K516Double::K516Double(FakeHidBus &bus, const Identity &identity, bool present)
    : m_bus(bus), m_identity(identity)
{
    const ModelInfo *model = findModelByType(identity.mouseType);
    Q_ASSERT_X(model && model->line == ModelLine::K516, "K516Double",
               "the mouse type is not one of the K516 line");
    // An explicit product id wins; otherwise the model's cable product id is used, or 0 when no
    // model matches the type.
    m_productId = identity.productId ? identity.productId : model ? model->cableProductId : 0;
    if (m_identity.path.isEmpty())
        m_identity.path = QStringLiteral("fake-k516-") + getMouseTypeFolderName(identity.mouseType);
    if (m_identity.productString.isEmpty() && model)
        m_identity.productString = QString::fromLatin1(model->modelName);
    // Starts from the factory settings of the mouse type. The destructor unregisters the device,
    // so the bus never calls a destroyed double.
    m_block = encodeBlock(factoryConfigRecord(identity.mouseType));
    m_bus.addDevice(makeInfoLocked(), this, present);
}

K516Double::~K516Double()
{
    m_bus.removeDevice(path());
}

QString K516Double::path() const
{
    QMutexLocker locker(&m_lock);
    return m_identity.path;
}

int K516Double::mouseType() const
{
    QMutexLocker locker(&m_lock);
    return m_identity.mouseType;
}

quint16 K516Double::productId() const
{
    QMutexLocker locker(&m_lock);
    return m_productId;
}

HidDeviceInfo K516Double::deviceInfo() const
{
    QMutexLocker locker(&m_lock);
    return makeInfoLocked();
}

// The caller holds m_lock. The only collection uses numbered reports of kReportSize in both
// directions, and the firmware version goes out as the release number.
HidDeviceInfo K516Double::makeInfoLocked() const
{
    HidCollectionInfo collection;
    collection.usagePage = 0xFF00;
    collection.usage = 0;
    collection.inputReportLength = kReportSize;
    collection.outputReportLength = kReportSize;
    collection.numberedReports = true;
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(m_identity.path, m_identity.vendorId,
                                                    m_productId, {collection});
    info.releaseNumber = m_identity.firmwareVersion;
    info.productString = m_identity.productString;
    return info;
}

void K516Double::setFirmwareVersion(quint16 version)
{
    // The bus cannot change a registered device's data, so the device is removed and added again
    // with its presence kept. By the bus's rules, connections opened before then fail and the
    // device moves to the end of enumeration order.
    HidDeviceInfo info;
    {
        QMutexLocker locker(&m_lock);
        m_identity.firmwareVersion = version;
        info = makeInfoLocked();
    }
    const bool present = m_bus.isPresent(info.path);
    m_bus.removeDevice(info.path);
    m_bus.addDevice(info, this, present);
}

QByteArray K516Double::settingsBlock() const
{
    QMutexLocker locker(&m_lock);
    return m_block;
}

void K516Double::setSettingsBlock(const QByteArray &block)
{
    Q_ASSERT(block.size() == kBlockSize);
    QMutexLocker locker(&m_lock);
    m_block = block.leftJustified(kBlockSize, '\0', true);
}

void K516Double::restoreFactorySettings()
{
    QMutexLocker locker(&m_lock);
    // Also forgets a half-finished write and the pre-write copy used for stale reads, and drops
    // every macro.
    m_block = encodeBlock(factoryConfigRecord(m_identity.mouseType));
    m_blockBeforeWrite.clear();
    m_expectSecondHalf = false;
    m_macros.clear();
}

quint8 K516Double::blockByte(int index) const
{
    QMutexLocker locker(&m_lock);
    return quint8(m_block.at(index));
}

void K516Double::setBlockByte(int index, quint8 value)
{
    QMutexLocker locker(&m_lock);
    m_block[index] = char(value);
}

KeyRecord K516Double::keyRecord(int k) const
{
    QMutexLocker locker(&m_lock);
    return keyRecordAt(m_block, k);
}

void K516Double::setKeyRecord(int k, const KeyRecord &record)
{
    QMutexLocker locker(&m_lock);
    setKeyRecordAt(m_block, k, record);
}

Settings K516Double::settings() const
{
    return decodeBlock(settingsBlock());
}

MouseKeyRecord K516Double::button(int buttonNumber) const
{
    return decodeButton(settingsBlock(), buttonNumber);
}

K516MacroMemory K516Double::macroMemory(int id) const
{
    QMutexLocker locker(&m_lock);
    return m_macros.value(id);
}

QList<int> K516Double::macroIds() const
{
    QMutexLocker locker(&m_lock);
    return m_macros.keys();
}

QList<K516Frame> K516Double::receivedFrames() const
{
    QMutexLocker locker(&m_lock);
    return m_frames;
}

QList<QByteArray> K516Double::framesOf(K516Request kind) const
{
    QList<QByteArray> frames;
    for (const K516Frame &frame : receivedFrames()) {
        if (frame.kind == kind)
            frames.append(frame.bytes);
    }
    return frames;
}

QList<QByteArray> K516Double::sentReports() const
{
    QMutexLocker locker(&m_lock);
    return m_sent;
}

QStringList K516Double::protocolErrors() const
{
    QMutexLocker locker(&m_lock);
    return m_errors;
}

void K516Double::clearRecords()
{
    QMutexLocker locker(&m_lock);
    m_frames.clear();
    m_sent.clear();
    m_errors.clear();
}

void K516Double::setSilent(bool silent)
{
    QMutexLocker locker(&m_lock);
    m_silent = silent;
}

void K516Double::silenceNext(K516Request kind, int count)
{
    QMutexLocker locker(&m_lock);
    // Counts add up, so two calls with 1 silence the next two requests of that kind.
    m_silenceNext[int(kind)] += count;
}

void K516Double::answerFirstHalfOnly(int count)
{
    QMutexLocker locker(&m_lock);
    m_firstHalfOnly += count;
}

void K516Double::queueForeignReports(int count, K516Request kind, ForeignPlacement placement)
{
    QMutexLocker locker(&m_lock);
    m_foreign.append(ForeignBatch{kind, count, placement});
}

void K516Double::refuseMacroPacket(int index, int times)
{
    QMutexLocker locker(&m_lock);
    // Keyed by packet index, not macro id, so a refusal applies to the next packet with that index
    // in any macro.
    m_refusedPackets[index] += times;
}

void K516Double::refuseMacroLength(int count)
{
    QMutexLocker locker(&m_lock);
    m_refusedLengths += count;
}

void K516Double::answerNextReadWith(const QByteArray &block, int count)
{
    Q_ASSERT(block.size() == kBlockSize);
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < count; ++i)
        m_readOverrides.append(block.leftJustified(kBlockSize, '\0', true));
}

void K516Double::answerNextReadStale(int count)
{
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < count; ++i)
        m_readOverrides.append(QByteArray());
}

void K516Double::setInstantTimeouts(bool instant)
{
    QMutexLocker locker(&m_lock);
    m_instantTimeouts = instant;
}

// Leaves the records, the instant time-out flag and the foreign-report serial as they are.
void K516Double::clearFailures()
{
    QMutexLocker locker(&m_lock);
    m_silent = false;
    m_silenceNext.clear();
    m_firstHalfOnly = 0;
    m_foreign.clear();
    m_refusedPackets.clear();
    m_refusedLengths = 0;
    m_readOverrides.clear();
}

K516Request K516Double::classify(const QByteArray &report)
{
    // A report of any other length or report id is Unknown. A block command tells read from write
    // by byte 3.
    if (report.size() != kReportSize || quint8(report.at(0)) != kReportId)
        return K516Request::Unknown;
    switch (quint8(report.at(1))) {
    case kBlockCommand:
        if (report.at(3) == 0x01)
            return K516Request::BlockRead;
        if (report.at(3) == 0x02)
            return K516Request::BlockWrite;
        return K516Request::Unknown;
    case kMacroOpenCommand:
        return K516Request::MacroOpen;
    case kMacroLengthCommand:
        return K516Request::MacroLength;
    case kMacroDataCommand:
        return K516Request::MacroData;
    default:
        return K516Request::Unknown;
    }
}

bool K516Double::outputReport(const QByteArray &report, const HidInputQueue &input)
{
    QList<QByteArray> out;
    bool timeOutAtOnce = false;
    QString devicePath;
    {
        QMutexLocker locker(&m_lock);
        const K516Request kind = classify(report);
        // Every report is recorded, including one of the wrong size that is refused just below.
        m_frames.append(K516Frame{kind, report});
        if (report.size() != kReportSize) {
            noteErrorLocked(QStringLiteral("report of %1 bytes refused").arg(report.size()));
            return false;
        }
        // A silenced request changes no state and gets no answer, yet the host still sees a
        // successful write. The per-kind count runs down only while the global flag is off.
        int &silenced = m_silenceNext[int(kind)];
        if (m_silent || silenced > 0) {
            if (!m_silent)
                --silenced;
            // With instant time-outs, the host's next read fails at once through the bus instead
            // of waiting for an answer that never comes.
            timeOutAtOnce = m_instantTimeouts;
            devicePath = m_identity.path;
        } else {
            out = respondLocked(kind, report);
            m_sent += out;
        }
    }
    // Outside the double's lock: the bus takes its own.
    if (timeOutAtOnce)
        m_bus.injectFailure(devicePath, HidOp::Read, 1);
    for (const QByteArray &inputReport : qAsConst(out))
        input.push(inputReport);
    return true;
}

QList<QByteArray> K516Double::respondLocked(K516Request kind, const QByteArray &report)
{
    // Any request other than a block write ends a half-finished write, so the next write with an
    // unclear part byte starts at the first half again.
    if (kind != K516Request::BlockWrite)
        m_expectSecondHalf = false;
    // Applied before foreign reports are considered, so a request takes effect even when its
    // answer is replaced.
    const QList<QByteArray> answer = answerLocked(kind, report);

    QList<QByteArray> out;
    bool answerReplaced = false;
    // Only the first batch queued for this kind is used. For a batch of 2 on a block read,
    // InsteadOfAnswer yields just the two foreign reports; any other placement yields them
    // followed by the two block halves.
    for (int i = 0; i < m_foreign.size(); ++i) {
        const ForeignBatch batch = m_foreign.at(i);
        if (batch.kind != kind)
            continue;
        m_foreign.removeAt(i);
        for (int n = 0; n < batch.count; ++n)
            out.append(nextForeignReportLocked());
        answerReplaced = batch.placement == ForeignPlacement::InsteadOfAnswer;
        break;
    }
    if (!answerReplaced)
        out += answer;
    return out;
}

QList<QByteArray> K516Double::answerLocked(K516Request kind, const QByteArray &report)
{
    switch (kind) {
    case K516Request::BlockRead:
        return answerReadLocked();
    case K516Request::BlockWrite:
        return applyBlockWriteLocked(report);
    case K516Request::MacroOpen:
    case K516Request::MacroLength:
    case K516Request::MacroData:
        return applyMacroLocked(kind, report);
    case K516Request::Unknown:
        break;
    }
    // Unknown requests are noted and get no answer.
    noteErrorLocked(QStringLiteral("unknown request %1").arg(hexOf(report)));
    return {};
}

QList<QByteArray> K516Double::answerReadLocked()
{
    // A queued override replaces this one answer. An empty entry stands for a stale read and falls
    // back to the block as it was before the last write, or to the current block if nothing was
    // written.
    QByteArray block = m_block;
    if (!m_readOverrides.isEmpty()) {
        const QByteArray override = m_readOverrides.takeFirst();
        if (!override.isEmpty())
            block = override;
        else if (!m_blockBeforeWrite.isEmpty())
            block = m_blockBeforeWrite;
    }
    // Each answerFirstHalfOnly count drops the second piece from one read.
    QList<QByteArray> answer{block.left(kReportSize)};
    if (m_firstHalfOnly > 0)
        --m_firstHalfOnly;
    else
        answer.append(block.mid(kReportSize, kReportSize));
    return answer;
}

QList<QByteArray> K516Double::applyBlockWriteLocked(const QByteArray &report)
{
    // Bytes 5 to 63 of the report are the block's content; 0 to 4 the header.
    constexpr int headerSize = 5;
    const QByteArray content = report.mid(headerSize);
    // The part byte names the half as the mouse sent it (1 or 2); other
    // values leave it to the order of the reports.
    const quint8 part = quint8(report.at(BlockByte::Part));
    // Example: a part-0 report after a finished write fills the first half and sets
    // m_expectSecondHalf. The next part-0 report fills the second half at kReportSize + 5 and
    // clears the flag. A part byte of 1 or 2 overrides this order.
    const bool firstHalf = part == 1 || (part != 2 && !m_expectSecondHalf);
    int half = 1;
    if (firstHalf) {
        m_blockBeforeWrite = m_block;
        m_block.replace(headerSize, content.size(), content);
        m_expectSecondHalf = true;
    } else {
        m_block.replace(kReportSize + headerSize, content.size(), content);
        m_expectSecondHalf = false;
        half = 2;
    }
    // The acknowledgement ends with the half just written, 1 or 2.
    return {reply(kBlockCommand, QByteArray::fromHex("0102") + char(half))};
}

QList<QByteArray> K516Double::applyMacroLocked(K516Request kind, const QByteArray &report)
{
    const quint8 id = quint8(report.at(2));
    // Taken before any access, because m_macros[id] further down inserts an entry that would hide
    // a missing open.
    const bool opened = m_macros.contains(id);
    if (kind == K516Request::MacroOpen) {
        // An open restarts the macro and drops whatever an earlier transfer with this id left.
        m_macros.insert(id, K516MacroMemory());
        return {reply(kMacroOpenCommand, QByteArray(1, char(id)) + char(1))};
    }

    if (kind == K516Request::MacroLength) {
        // A refused length answers with status 0 after the id and stores nothing.
        if (m_refusedLengths > 0) {
            --m_refusedLengths;
            return {reply(kMacroLengthCommand, QByteArray(1, char(id)) + char(0))};
        }
        if (!opened)
            noteErrorLocked(QStringLiteral("macro %1: length before open").arg(id));
        // Big-endian in bytes 3 and 4: 0x01, 0x2C gives 300.
        m_macros[id].declaredLength = quint8(report.at(3)) << 8 | quint8(report.at(4));
        return {reply(kMacroLengthCommand, QByteArray(1, char(id)) + char(1))};
    }

    const int index = quint8(report.at(4));
    const int count = quint8(report.at(5));
    int length = quint8(report.at(6));
    QByteArray answer = QByteArray(1, char(id)) + char(1) + char(index) + char(count);
    int &refusals = m_refusedPackets[index];
    // A refused packet gets status 0 and is neither stored nor checked, so a retry with the same
    // index is still in order.
    if (refusals > 0) {
        --refusals;
        answer[1] = 0;
        return {reply(kMacroDataCommand, answer)};
    }
    K516MacroMemory &memory = m_macros[id];
    const QString prefix = QStringLiteral("macro %1 packet %2/%3: ").arg(id).arg(index).arg(count);
    // Mistakes are noted, but the packet is still stored, so later checks and complete() see what
    // the host actually sent.
    if (!opened)
        noteErrorLocked(prefix + QStringLiteral("no open report before"));
    if (memory.declaredLength < 0)
        noteErrorLocked(prefix + QStringLiteral("no length report before"));
    if (index != memory.packets.size() + 1)
        noteErrorLocked(prefix + QStringLiteral("out of order"));
    if (memory.packetCount != 0 && memory.packetCount != count)
        noteErrorLocked(prefix + QStringLiteral("packet count changed"));
    if (length > kMacroPacketPayload) {
        noteErrorLocked(prefix + QStringLiteral("payload of %1 bytes").arg(length));
        length = kMacroPacketPayload;
    }
    memory.packets.append(index);
    memory.packetCount = count;
    memory.payload += report.mid(7, length);
    if (memory.declaredLength >= 0
        && memory.payload.size() > memory.declaredLength - (kMacroLengthExtra - kMacroHeadSize))
        noteErrorLocked(prefix + QStringLiteral("more bytes than the length report said"));
    return {reply(kMacroDataCommand, answer)};
}

QByteArray K516Double::nextForeignReportLocked()
{
    static const QByteArray patterns[] = {
        QByteArray::fromHex("04a0010201"),
        QByteArray::fromHex("04a0010102"),
        QByteArray::fromHex("04b5000000"),
    };
    // Cycles through the patterns over the double's life, since clearFailures does not reset the
    // serial. Each pattern is padded to a full report.
    const QByteArray &pattern = patterns[m_foreignSerial++ % 3];
    return pattern + QByteArray(kReportSize - pattern.size(), '\xEE');
}

void K516Double::noteErrorLocked(const QString &error)
{
    m_errors.append(error);
}
