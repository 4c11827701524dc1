/*
 * Simulates the KR740 line's cable mouse, wireless receiver and boot loader as devices on a fake
 * HID bus, for tests. Kr740BusDevice registers a device on the bus and records its frames and
 * protocol errors under one mutex. Kr740CommandDevice adds the command cycle: an output report
 * leaves a pending command, and the next input report request picks a scripted or standing reply,
 * runs the command through the subclass's executeLocked and answers with a status-prefixed
 * payload. The receiver answers its own commands and forwards mouse commands to a paired,
 * reachable mouse, reading the answer back through it. The boot loader reacts to the mouse's boot
 * request by unplugging the mouse and appearing after a delay on the fake clock; it then collects
 * a firmware image from numbered packets, and on finish unplugs itself and plugs the mouse back
 * in.
 */
#include "kr740double.h"

#include "vocabulary/mousetype.h"

#include <QMutexLocker>

using namespace Kr740Test;

namespace {

// The vendor collection that both the cable mouse and the receiver expose: numbered reports, with
// input and output reports of kReportSize bytes.
HidCollectionInfo vendorCollection()
{
    HidCollectionInfo collection;
    collection.usagePage = 0xFF00;
    collection.usage = 0x0E;
    collection.inputReportLength = kReportSize;
    collection.outputReportLength = kReportSize;
    collection.numberedReports = true;
    return collection;
}

// A bus entry with just the vendor collection; only the product string is set afterwards, the rest
// comes from FakeHidBus::makeDeviceInfo.
HidDeviceInfo lineDeviceInfo(const QString &path, quint16 vendorId, quint16 productId,
                             const QString &productString)
{
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(path, vendorId, productId, {vendorCollection()});
    info.productString = productString;
    return info;
}

// Used when an identity gives no path, so each type and role gets its own path, e.g. role "cable"
// gives "fake-kr740-<folder>-cable".
QString defaultPath(int mouseType, const char *role)
{
    return QStringLiteral("fake-kr740-%1-%2").arg(getMouseTypeFolderName(mouseType), QLatin1String(role));
}

// No zero padding, so 0xBA prints as "0xba" and 5 as "0x5".
QString hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Reads byte 1, the byte after the report id, so the caller must have checked the report size
// first. Byte 1 equal to kReceiverTarget marks a command for the mouse, the three receiver command
// codes mark the receiver's own commands, and anything else is Malformed. BootRequest is never
// returned here.
Kr740FrameKind classifyReceiverFrame(const QByteArray &report)
{
    switch (quint8(report.at(1))) {
    case kReceiverTarget:
        return Kr740FrameKind::MouseCommand;
    case ReceiverCommand::PairingMode:
    case ReceiverCommand::Pairing:
    case ReceiverCommand::WorkMode:
        return Kr740FrameKind::ReceiverCommand;
    default:
        return Kr740FrameKind::Malformed;
    }
}

} // namespace

// A count of zero or less gives an empty list.
QList<Kr740Reply> Kr740Reply::times(int n, const Kr740Reply &reply)
{
    QList<Kr740Reply> replies;
    for (int i = 0; i < n; ++i)
        replies.append(reply);
    return replies;
}

// --- Kr740BusDevice -------------------------------------------------------------

Kr740BusDevice::Kr740BusDevice(FakeHidBus &bus, const HidDeviceInfo &info)
    : m_bus(bus), m_info(info)
{
}

Kr740BusDevice::~Kr740BusDevice()
{
    // Subclass destructors also call unregister; the m_registered guard makes this second call
    // return at once.
    unregister();
}

void Kr740BusDevice::registerOnBus(bool present)
{
    // The present flag is passed on to the bus, which decides whether the device starts plugged or
    // only known.
    m_bus.addDevice(m_info, this, present);
    m_registered = true;
}

void Kr740BusDevice::unregister()
{
    // Makes repeated calls harmless, so the bus removes the path only once.
    if (!m_registered)
        return;
    m_registered = false;
    m_bus.removeDevice(m_info.path);
}

QString Kr740BusDevice::path() const
{
    return m_info.path;
}

quint16 Kr740BusDevice::vendorId() const
{
    return m_info.vendorId;
}

quint16 Kr740BusDevice::productId() const
{
    return m_info.productId;
}

HidDeviceInfo Kr740BusDevice::deviceInfo() const
{
    return m_info;
}

bool Kr740BusDevice::isPresent() const
{
    // Presence is held by the bus for the path, not by the device, so plug and unplug go through
    // the bus too.
    return m_bus.isPresent(m_info.path);
}

void Kr740BusDevice::plug()
{
    m_bus.plug(m_info.path);
}

void Kr740BusDevice::unplug()
{
    m_bus.unplug(m_info.path);
}

QList<Kr740Frame> Kr740BusDevice::frames() const
{
    // Returns a copy taken under the lock, so callers can iterate it without holding the lock.
    QMutexLocker locker(&m_lock);
    return m_frames;
}

QList<Kr740Frame> Kr740BusDevice::framesOf(Kr740FrameKind kind) const
{
    QList<Kr740Frame> result;
    // frames() takes and releases the lock, so the filtering itself runs unlocked on the copy.
    for (const Kr740Frame &frame : frames()) {
        if (frame.kind == kind)
            result.append(frame);
    }
    return result;
}

QList<Kr740Frame> Kr740BusDevice::commandFrames(quint8 code) const
{
    QList<Kr740Frame> result;
    for (const Kr740Frame &frame : frames()) {
        // Only command frames are compared with code(); boot requests and malformed frames are
        // skipped even when their bytes would match.
        const bool command = frame.kind == Kr740FrameKind::MouseCommand
            || frame.kind == Kr740FrameKind::ReceiverCommand;
        if (command && frame.code() == code)
            result.append(frame);
    }
    return result;
}

QStringList Kr740BusDevice::protocolErrors() const
{
    QMutexLocker locker(&m_lock);
    return m_errors;
}

void Kr740BusDevice::clearRecords()
{
    // Clears the recorded frames and errors only; scripted replies and device state stay.
    QMutexLocker locker(&m_lock);
    m_frames.clear();
    m_errors.clear();
}

void Kr740BusDevice::recordFrameLocked(const Kr740Frame &frame)
{
    // The Locked suffix means the caller already holds m_lock; the same holds for noteErrorLocked.
    m_frames.append(frame);
}

void Kr740BusDevice::noteErrorLocked(const QString &error)
{
    m_errors.append(error);
}

// --- Kr740CommandDevice ---------------------------------------------------------

void Kr740CommandDevice::scriptReplies(int command, const QList<Kr740Reply> &replies)
{
    QMutexLocker locker(&m_lock);
    // New replies go after any that are still queued for the command; nextReplyLocked takes them
    // first in, first out.
    m_queues[command] += replies;
}

void Kr740CommandDevice::setStandingReply(int command, const Kr740Reply &reply)
{
    QMutexLocker locker(&m_lock);
    // A standing reply is used each time the queue for the command is empty, and it replaces any
    // earlier standing reply for the same key.
    m_standing[command] = reply;
}

void Kr740CommandDevice::clearStandingReply(int command)
{
    QMutexLocker locker(&m_lock);
    m_standing.remove(command);
}

void Kr740CommandDevice::clearScripts()
{
    QMutexLocker locker(&m_lock);
    // Afterwards every pending command gets the default reply from nextReplyLocked, which is
    // done().
    m_queues.clear();
    m_standing.clear();
}

int Kr740CommandDevice::queuedReplies(int command) const
{
    QMutexLocker locker(&m_lock);
    // QMap::value on a missing key gives an empty list, so an unscripted command counts 0.
    return m_queues.value(command).size();
}

QList<Kr740Read> Kr740CommandDevice::reads() const
{
    QMutexLocker locker(&m_lock);
    return m_reads;
}

void Kr740CommandDevice::clearRecords()
{
    Kr740BusDevice::clearRecords();
    QMutexLocker locker(&m_lock);
    // Clears the read log in addition to the frames and errors cleared by the base.
    m_reads.clear();
}

bool Kr740CommandDevice::getInputReport(QByteArray &report)
{
    QMutexLocker locker(&m_lock);
    // The receiver calls the Locked variant directly from its own getInputReport while it already
    // holds the lock.
    return getInputReportLocked(report);
}

// False when the request buffer lacks the report id, or when the reply is Silence; otherwise the
// buffer becomes the id followed by the payload, at its original size.
bool Kr740CommandDevice::getInputReportLocked(QByteArray &report)
{
    if (!checkInputRequestLocked(report))
        return false;
    const std::optional<QByteArray> payload = readAnswerLocked();
    if (!payload)
        return false;
    fillAnswer(report, *payload);
    return true;
}

void Kr740CommandDevice::acceptCommandLocked(const QByteArray &commandBytes)
{
    // Saves the answer that was current when the command arrived, so a Stale reply can still
    // return it later. A new command replaces any pending one that was never answered; an empty
    // command counts as command 0.
    m_reportAtArrival = m_report;
    m_pending = commandBytes;
    m_hasPending = true;
    m_lastCommand = commandBytes.isEmpty() ? 0 : quint8(commandBytes.at(0));
}

// Starts from the last answer, so with no command pending every read repeats it. Done runs the
// command, and a failed command (nullopt) becomes a Refused status; Refused ends the command
// without running it. Busy and Status answer with the given status but leave the command pending,
// so a later read can still complete it; Stale returns the answer from before the command and
// Silence returns nothing, both keeping it pending. Raw replaces the answer with the given bytes
// cut or zero-padded to kReportSize and ends the command.
std::optional<QByteArray> Kr740CommandDevice::readAnswerLocked()
{
    std::optional<QByteArray> answer = m_report;
    if (m_hasPending) {
        const Kr740Reply reply = nextReplyLocked(m_lastCommand);
        switch (reply.kind) {
        case Kr740Reply::Done: {
            const std::optional<QByteArray> bytes = executeLocked(m_pending);
            m_report = bytes ? payloadOf(Status::Done, *bytes) : payloadOf(Status::Refused);
            m_hasPending = false;
            answer = m_report;
            break;
        }
        case Kr740Reply::Refused:
            m_report = payloadOf(Status::Refused);
            m_hasPending = false;
            answer = m_report;
            break;
        case Kr740Reply::Busy:
        case Kr740Reply::Status:
            m_report = payloadOf(reply.status);
            answer = m_report;
            break;
        case Kr740Reply::Stale:
            answer = m_reportAtArrival;
            break;
        case Kr740Reply::Silence:
            answer.reset();
            break;
        case Kr740Reply::Raw:
            m_report = reply.payload.left(kReportSize);
            m_report.append(QByteArray(kReportSize - m_report.size(), '\0'));
            m_hasPending = false;
            answer = m_report;
            break;
        }
    }
    // Every read is logged with the last command byte, whether it was silent, and the bytes. The
    // command byte stays set after completion, so later repeat reads are logged under it too.
    m_reads.append(Kr740Read{m_lastCommand, !answer, answer.value_or(QByteArray())});
    return answer;
}

bool Kr740CommandDevice::checkInputRequestLocked(const QByteArray &report)
{
    // Needs at least two bytes starting with the report id in the caller's buffer; otherwise the
    // read fails and the bytes are noted as an error.
    if (report.size() < 2 || quint8(report.at(0)) != kReportId) {
        noteErrorLocked(QStringLiteral("input report request without the id 0xBA: %1")
                            .arg(QString::fromLatin1(report.toHex(' '))));
        return false;
    }
    return true;
}

// The result keeps the caller's buffer size: the id, then the payload, zero-padded or cut. The
// payloads from payloadOf are kReportSize bytes long, so with a buffer of kReportSize bytes the
// last payload byte is cut off.
void Kr740CommandDevice::fillAnswer(QByteArray &report, const QByteArray &payload)
{
    const int size = report.size();
    report = QByteArray(1, char(kReportId)) + payload;
    if (report.size() < size)
        report.append(QByteArray(size - report.size(), '\0'));
    report.truncate(size);
}

// Always exactly kReportSize bytes: one status byte, at most kReportSize - 1 answer bytes, then
// zeros. A firmware version answer, for example, gives the status, four little-endian bytes and
// zero padding.
QByteArray Kr740CommandDevice::payloadOf(quint8 status, const QByteArray &answer)
{
    QByteArray payload(1, char(status));
    payload += answer.left(kReportSize - 1);
    payload.append(QByteArray(kReportSize - payload.size(), '\0'));
    return payload;
}

// Looks up in this order: the queue for the command, the queue for kAnyCommand, the standing reply
// for the command, the standing reply for kAnyCommand, and finally done(). So a queued reply
// always beats a standing one, and at each level the command's own entry beats the wildcard.
Kr740Reply Kr740CommandDevice::nextReplyLocked(int command)
{
    for (int key : {command, int(kAnyCommand)}) {
        auto it = m_queues.find(key);
        if (it != m_queues.end() && !it->isEmpty())
            return it->takeFirst();
    }
    for (int key : {command, int(kAnyCommand)}) {
        auto it = m_standing.constFind(key);
        if (it != m_standing.constEnd())
            return it.value();
    }
    return Kr740Reply::done();
}

// --- Kr740MouseDouble -----------------------------------------------------------

namespace {

// The product id comes from the model's cable id, and the product string defaults to the
// upper-case type folder name.
HidDeviceInfo mouseInfo(const Kr740MouseDouble::Identity &identity)
{
    const Model &m = model(identity.mouseType);
    const QString folder = getMouseTypeFolderName(identity.mouseType);
    return lineDeviceInfo(identity.path.isEmpty() ? defaultPath(identity.mouseType, "cable")
                                                  : identity.path,
                          identity.vendorId, m.cableProductId,
                          identity.productString.isEmpty() ? folder.toUpper()
                                                           : identity.productString);
}

} // namespace

// Memory starts as the type's factory image; cablePlugged decides whether the mouse is present on
// the bus from the start.
Kr740MouseDouble::Kr740MouseDouble(FakeHidBus &bus, const Identity &identity, bool cablePlugged)
    : Kr740CommandDevice(bus, mouseInfo(identity)),
      m_mouseType(identity.mouseType),
      m_memory(factoryMemory(identity.mouseType)),
      m_firmwareVersion(identity.firmwareVersion)
{
    registerOnBus(cablePlugged);
}

Kr740MouseDouble::~Kr740MouseDouble()
{
    unregister();
}

int Kr740MouseDouble::mouseType() const
{
    return m_mouseType;
}

void Kr740MouseDouble::setLinkUp(bool up)
{
    // The link flag is what reachable() returns, and the receiver checks it before forwarding a
    // command or reading an answer.
    QMutexLocker locker(&m_lock);
    m_linkUp = up;
}

bool Kr740MouseDouble::isLinkUp() const
{
    QMutexLocker locker(&m_lock);
    return m_linkUp;
}

QByteArray Kr740MouseDouble::memory() const
{
    QMutexLocker locker(&m_lock);
    return m_memory;
}

QByteArray Kr740MouseDouble::readMemory(quint32 address, int length) const
{
    QMutexLocker locker(&m_lock);
    // The range check is a Q_ASSERT, so it is active in debug builds only; the sum of address and
    // length must not pass kMemorySize.
    Q_ASSERT(address + quint32(length) <= kMemorySize);
    return m_memory.mid(int(address), length);
}

void Kr740MouseDouble::writeMemory(quint32 address, const QByteArray &bytes)
{
    QMutexLocker locker(&m_lock);
    Q_ASSERT(address + quint32(bytes.size()) <= kMemorySize);
    // Replacing with a block of the same size keeps the memory at its full size.
    m_memory.replace(int(address), bytes.size(), bytes);
}

void Kr740MouseDouble::restoreFactoryMemory()
{
    QMutexLocker locker(&m_lock);
    m_memory = factoryMemory(m_mouseType);
}

void Kr740MouseDouble::loadProfile(int profile, const MouseCommonStruct &record)
{
    // Works on a copy with the mouse type forced to this double's type, so the encoders produce
    // the layout of this mouse. The key table and the settings block of the profile are written in
    // two separate locked writes.
    MouseCommonStruct typed = record;
    typed.mouseType = quint8(m_mouseType);
    writeMemory(profileAddress(profile, Address::KeyTable), encodeKeyTable(typed));
    writeMemory(profileAddress(profile, Address::SettingsBlock), encodeSettingsBlock(typed));
}

QByteArray Kr740MouseDouble::keyTable(int profile) const
{
    return readMemory(profileAddress(profile, Address::KeyTable), kKeyTableSize);
}

QByteArray Kr740MouseDouble::settingsBlock(int profile) const
{
    return readMemory(profileAddress(profile, Address::SettingsBlock), kSettingsBlockSize);
}

Settings Kr740MouseDouble::settings(int profile) const
{
    // The block is decoded with this double's mouse type.
    return decodeSettingsBlock(settingsBlock(profile), m_mouseType);
}

KeyRecord Kr740MouseDouble::keyRecord(int profile, int index) const
{
    return keyRecordAt(keyTable(profile), index);
}

MouseKeyRecord Kr740MouseDouble::button(int profile, int buttonNumber) const
{
    // Maps the button number to its key record index for this type; a button without a key record
    // trips the assertion.
    const int index = keyRecordOfButton(m_mouseType, buttonNumber);
    Q_ASSERT_X(index >= 0, "Kr740MouseDouble::button", "the button has no key record");
    return entryOfKeyRecord(m_mouseType, buttonNumber, keyRecord(profile, index));
}

QByteArray Kr740MouseDouble::macroSlot(int slot, bool listSlot) const
{
    // Reads MacroSlotSize bytes at the address that macroSlotAddress gives for the slot and the
    // listSlot flag.
    return readMemory(macroSlotAddress(slot, listSlot), int(Address::MacroSlotSize));
}

MacroBlock Kr740MouseDouble::macro(int slot, bool listSlot) const
{
    return decodeMacroBlock(macroSlot(slot, listSlot));
}

QByteArray Kr740MouseDouble::picture(int picture) const
{
    return readMemory(pictureAddress(picture), kPictureSize);
}

int Kr740MouseDouble::currentProfile() const
{
    QMutexLocker locker(&m_lock);
    return m_currentProfile;
}

void Kr740MouseDouble::setCurrentProfile(int profile)
{
    QMutexLocker locker(&m_lock);
    m_currentProfile = profile;
}

quint32 Kr740MouseDouble::firmwareVersion() const
{
    QMutexLocker locker(&m_lock);
    return m_firmwareVersion;
}

void Kr740MouseDouble::setFirmwareVersion(quint32 version)
{
    QMutexLocker locker(&m_lock);
    m_firmwareVersion = version;
}

quint16 Kr740MouseDouble::wordA9() const
{
    QMutexLocker locker(&m_lock);
    return m_wordA9;
}

void Kr740MouseDouble::setWordA9(quint16 word)
{
    QMutexLocker locker(&m_lock);
    m_wordA9 = word;
}

quint32 Kr740MouseDouble::batteryReading() const
{
    QMutexLocker locker(&m_lock);
    return m_battery;
}

void Kr740MouseDouble::setBatteryReading(quint32 reading)
{
    QMutexLocker locker(&m_lock);
    // Dropping the queue means the next battery command answers with this reading.
    m_battery = reading;
    m_batteryQueue.clear();
}

void Kr740MouseDouble::queueBatteryReadings(const QList<quint32> &readings)
{
    QMutexLocker locker(&m_lock);
    // The battery command takes one queued reading each time; once the queue is empty, the last
    // reading taken keeps being answered.
    m_batteryQueue += readings;
}

quint32 Kr740MouseDouble::pairingAddress() const
{
    QMutexLocker locker(&m_lock);
    return m_pairingAddress;
}

void Kr740MouseDouble::setBootRequestHook(std::function<void()> hook)
{
    QMutexLocker locker(&m_lock);
    // The hook runs from outputReport on a boot request, after this device's lock has been
    // released.
    m_bootHook = std::move(hook);
}

// A report of the wrong size makes the write fail. A wrong report id or an unknown target byte is
// recorded as Malformed and noted as an error, but the write still succeeds. The kCableTarget
// target makes the bytes from offset 2 the pending command; a boot request is recorded from offset
// 1, and its hook is copied under the lock.
bool Kr740MouseDouble::outputReport(const QByteArray &report, const HidInputQueue &)
{
    std::function<void()> bootHook;
    {
        QMutexLocker locker(&m_lock);
        if (report.size() != kReportSize) {
            noteErrorLocked(QStringLiteral("cable: output report of %1 bytes").arg(report.size()));
            return false;
        }
        Kr740Frame frame{Kr740Route::Cable, Kr740FrameKind::Malformed, report, {}};
        if (quint8(report.at(0)) != kReportId) {
            recordFrameLocked(frame);
            noteErrorLocked(QStringLiteral("cable: report id %1").arg(hex(quint8(report.at(0)))));
            return true;
        }
        switch (quint8(report.at(1))) {
        case kCableTarget:
            frame.kind = Kr740FrameKind::MouseCommand;
            frame.commandBytes = report.mid(2);
            recordFrameLocked(frame);
            acceptCommandLocked(frame.commandBytes);
            return true;
        case kBootRequest:
            frame.kind = Kr740FrameKind::BootRequest;
            frame.commandBytes = report.mid(1);
            recordFrameLocked(frame);
            bootHook = m_bootHook;
            break;
        default:
            recordFrameLocked(frame);
            noteErrorLocked(QStringLiteral("cable: target byte %1").arg(hex(quint8(report.at(1)))));
            return true;
        }
    }
    // The hook runs outside the lock, so it can unplug this mouse through the bus and take the
    // boot loader's own lock without holding this one.
    if (bootHook)
        bootHook();
    return true;
}

bool Kr740MouseDouble::reachable() const
{
    // Same answer as isLinkUp; this is the name the receiver uses.
    QMutexLocker locker(&m_lock);
    return m_linkUp;
}

// Gets the whole report from the receiver; as on the cable, the command bytes start at offset 2,
// and the frame is recorded with the Receiver route.
void Kr740MouseDouble::deliverFromReceiver(const QByteArray &report)
{
    QMutexLocker locker(&m_lock);
    const QByteArray commandBytes = report.mid(2);
    recordFrameLocked(Kr740Frame{Kr740Route::Receiver, Kr740FrameKind::MouseCommand, report,
                                 commandBytes});
    acceptCommandLocked(commandBytes);
}

// The receiver reads through the same reply logic as a cable read. It calls this while holding its
// own lock, so the locks are always taken receiver first, then mouse.
std::optional<QByteArray> Kr740MouseDouble::readForReceiver()
{
    QMutexLocker locker(&m_lock);
    return readAnswerLocked();
}

// Stores the address the receiver held when it paired with this mouse.
void Kr740MouseDouble::notePairing(quint32 address)
{
    QMutexLocker locker(&m_lock);
    m_pairingAddress = address;
}

// Byte 0 picks the command. SetProfile accepts only profiles 0 and 1 and answers with nothing;
// GetProfile answers with one byte; the firmware version and battery answers are four
// little-endian bytes, and the A9 word is two. The battery command first takes the next queued
// reading, if there is one. Unknown codes return nullopt, which readAnswerLocked turns into a
// Refused status.
std::optional<QByteArray> Kr740MouseDouble::executeLocked(const QByteArray &commandBytes)
{
    const quint8 code = commandBytes.isEmpty() ? 0 : quint8(commandBytes.at(0));
    switch (code) {
    case Command::SetProfile: {
        const int profile = quint8(commandBytes.at(1));
        if (profile > 1) {
            noteErrorLocked(QStringLiteral("A1: profile %1").arg(profile));
            return std::nullopt;
        }
        m_currentProfile = profile;
        return QByteArray();
    }
    case Command::GetProfile:
        return QByteArray(1, char(m_currentProfile));
    case Command::FirmwareVersion: {
        QByteArray answer(4, '\0');
        writeLe32(answer, 0, m_firmwareVersion);
        return answer;
    }
    case Command::ReadMemory:
        return memoryCommandLocked(commandBytes, false);
    case Command::WriteMemory:
        return memoryCommandLocked(commandBytes, true);
    case Command::WordA9: {
        QByteArray answer(2, '\0');
        writeLe16(answer, 0, m_wordA9);
        return answer;
    }
    case Command::Battery: {
        if (!m_batteryQueue.isEmpty())
            m_battery = m_batteryQueue.takeFirst();
        QByteArray answer(4, '\0');
        writeLe32(answer, 0, m_battery);
        return answer;
    }
    default:
        noteErrorLocked(QStringLiteral("unknown mouse command %1").arg(hex(code)));
        return std::nullopt;
    }
}

// Byte 1 holds the length, bytes 2 to 5 the little-endian address, and write data starts at byte
// 6. The length must be 1 to kMaxChunk, and the end must stay within the memory; that sum is taken
// in 64 bits, so a large address cannot wrap around. Below 0x1000 the length must also be a
// multiple of 4: 6 bytes at 0x800 is refused, while 6 bytes at 0x1000 is accepted.
std::optional<QByteArray> Kr740MouseDouble::memoryCommandLocked(const QByteArray &commandBytes,
                                                                bool write)
{
    const int length = quint8(commandBytes.at(1));
    const quint32 address = readLe32(commandBytes, 2);
    const QString what = QStringLiteral("%1 n=%2 at %3")
                             .arg(write ? QStringLiteral("A5") : QStringLiteral("A4"))
                             .arg(length)
                             .arg(hex(address));
    if (length < 1 || length > kMaxChunk) {
        noteErrorLocked(what + QStringLiteral(": length out of 1 to 24"));
        return std::nullopt;
    }
    if (quint64(address) + quint64(length) > kMemorySize) {
        noteErrorLocked(what + QStringLiteral(": beyond the memory"));
        return std::nullopt;
    }
    if (address < 0x1000 && length % 4 != 0) {
        noteErrorLocked(what + QStringLiteral(": below 0x1000 the length must be a multiple of 4"));
        return std::nullopt;
    }
    if (write) {
        m_memory.replace(int(address), length, commandBytes.mid(6, length));
        return QByteArray();
    }
    // The read answer echoes the command code, the length and the low address byte before the
    // data; reading 4 bytes at 0x12345 gives the code, 4, 0x45 and the four bytes.
    QByteArray answer(3, '\0');
    answer[0] = char(Command::ReadMemory);
    answer[1] = char(length);
    answer[2] = char(address & 0xFF);
    return answer + m_memory.mid(int(address), length);
}

// --- Kr740ReceiverDouble --------------------------------------------------------

namespace {

// The product id comes from the model's receiver id, and the string defaults to the upper-case
// folder name plus " Receiver".
HidDeviceInfo receiverInfo(const Kr740ReceiverDouble::Identity &identity)
{
    const Model &m = model(identity.mouseType);
    const QString folder = getMouseTypeFolderName(identity.mouseType);
    return lineDeviceInfo(identity.path.isEmpty() ? defaultPath(identity.mouseType, "receiver")
                                                  : identity.path,
                          identity.vendorId, m.receiverProductId,
                          identity.productString.isEmpty()
                              ? folder.toUpper() + QStringLiteral(" Receiver")
                              : identity.productString);
}

} // namespace

// The paired mouse may be null, and the receiver does not own it; it is only used while it stays
// set.
Kr740ReceiverDouble::Kr740ReceiverDouble(FakeHidBus &bus, const Identity &identity,
                                         Kr740MouseDouble *pairedMouse, bool present)
    : Kr740CommandDevice(bus, receiverInfo(identity)),
      m_mouseType(identity.mouseType),
      m_paired(pairedMouse)
{
    registerOnBus(present);
}

Kr740ReceiverDouble::~Kr740ReceiverDouble()
{
    unregister();
}

int Kr740ReceiverDouble::mouseType() const
{
    return m_mouseType;
}

Kr740MouseDouble *Kr740ReceiverDouble::pairedMouse() const
{
    QMutexLocker locker(&m_lock);
    return m_paired;
}

quint16 Kr740ReceiverDouble::pairedProductId() const
{
    Kr740MouseDouble *mouse = pairedMouse();
    // Gives 0 while no mouse is paired.
    return mouse ? mouse->cableProductId() : 0;
}

void Kr740ReceiverDouble::pairWith(Kr740MouseDouble *mouse)
{
    QMutexLocker locker(&m_lock);
    m_paired = mouse;
}

void Kr740ReceiverDouble::unpair()
{
    pairWith(nullptr);
}

bool Kr740ReceiverDouble::isPairingMode() const
{
    QMutexLocker locker(&m_lock);
    return m_pairingMode;
}

std::optional<quint32> Kr740ReceiverDouble::pairingAddress() const
{
    QMutexLocker locker(&m_lock);
    return m_address;
}

quint8 Kr740ReceiverDouble::workMode() const
{
    QMutexLocker locker(&m_lock);
    return workModeLocked();
}

// The offered mouse becomes the paired one on the atQuery-th work-mode query after pairing mode
// has been entered and an address stored; values below 1 count as 1. This also resets the query
// count.
void Kr740ReceiverDouble::offerForPairing(Kr740MouseDouble *mouse, int atQuery)
{
    QMutexLocker locker(&m_lock);
    m_offered = mouse;
    m_offerAtQuery = qMax(1, atQuery);
    m_queriesInPairing = 0;
}

int Kr740ReceiverDouble::workModeQueries() const
{
    QMutexLocker locker(&m_lock);
    return m_workModeQueries;
}

// A report of the wrong size makes the write fail, and a wrong id is recorded as Malformed but
// accepted. A mouse command is forwarded only when a paired mouse is reachable, so the mouse
// records the frame a second time under its own lock; otherwise it is dropped. m_last records who
// must answer the next input report request. Receiver commands become the receiver's own pending
// command, from offset 1.
bool Kr740ReceiverDouble::outputReport(const QByteArray &report, const HidInputQueue &)
{
    QMutexLocker locker(&m_lock);
    if (report.size() != kReportSize) {
        noteErrorLocked(QStringLiteral("receiver: output report of %1 bytes").arg(report.size()));
        return false;
    }
    Kr740Frame frame{Kr740Route::Receiver, Kr740FrameKind::Malformed, report, {}};
    if (quint8(report.at(0)) != kReportId) {
        recordFrameLocked(frame);
        noteErrorLocked(QStringLiteral("receiver: report id %1").arg(hex(quint8(report.at(0)))));
        return true;
    }
    frame.kind = classifyReceiverFrame(report);
    switch (frame.kind) {
    case Kr740FrameKind::MouseCommand:
        frame.commandBytes = report.mid(2);
        recordFrameLocked(frame);
        if (m_paired && m_paired->reachable()) {
            m_paired->deliverFromReceiver(report);
            m_last = LastFrame::Forwarded;
        } else {
            m_last = LastFrame::Undeliverable;
        }
        return true;
    case Kr740FrameKind::ReceiverCommand:
        frame.commandBytes = report.mid(1);
        recordFrameLocked(frame);
        acceptCommandLocked(frame.commandBytes);
        m_last = LastFrame::Own;
        return true;
    // classifyReceiverFrame never returns BootRequest, so only Malformed frames end up here.
    case Kr740FrameKind::BootRequest:
    case Kr740FrameKind::Malformed:
        break;
    }
    recordFrameLocked(frame);
    noteErrorLocked(QStringLiteral("receiver: unknown frame %1").arg(hex(quint8(report.at(1)))));
    return true;
}

// After a receiver command, the normal command cycle on the receiver answers. After a forwarded
// command, a mouse that is still reachable answers, and a silent mouse makes the read fail. Every
// other case, including a dropped command or a mouse that went out of reach, answers with a
// Refused status.
bool Kr740ReceiverDouble::getInputReport(QByteArray &report)
{
    QMutexLocker locker(&m_lock);
    if (m_last == LastFrame::Own)
        return Kr740CommandDevice::getInputReportLocked(report);
    if (!checkInputRequestLocked(report))
        return false;
    std::optional<QByteArray> payload;
    if (m_last == LastFrame::Forwarded && m_paired && m_paired->reachable())
        payload = m_paired->readForReceiver();
    else
        payload = payloadOf(Status::Refused);
    if (!payload)
        return false;
    fillAnswer(report, *payload);
    return true;
}

// Byte 0 holds the code and byte 1 the sub-code. Entering pairing mode sets the flag and restarts
// the query count; the Address sub-code stores the little-endian word at byte 2; the answers are a
// single zero byte. Any other combination is noted as an error and answered as Refused.
std::optional<QByteArray> Kr740ReceiverDouble::executeLocked(const QByteArray &commandBytes)
{
    const quint8 code = quint8(commandBytes.at(0));
    const quint8 sub = quint8(commandBytes.at(1));
    if (code == ReceiverCommand::PairingMode && sub == ReceiverCommand::Enter) {
        m_pairingMode = true;
        m_queriesInPairing = 0;
        return QByteArray(1, '\0');
    }
    if (code == ReceiverCommand::Pairing && sub == ReceiverCommand::Address) {
        m_address = readLe32(commandBytes, 2);
        return QByteArray(1, '\0');
    }
    if (code == ReceiverCommand::Pairing && sub == ReceiverCommand::Enter)
        return QByteArray(1, '\0');
    // Every work-mode query is counted, but the in-pairing count only goes up once pairing mode,
    // an address and an offered mouse are all present, because the && stops early. With
    // offerForPairing(mouse, 3), the first two queries answer pairing mode and the third pairs the
    // mouse and answers paired.
    if (code == ReceiverCommand::WorkMode) {
        ++m_workModeQueries;
        if (m_pairingMode && m_address && m_offered && ++m_queriesInPairing >= m_offerAtQuery) {
            m_paired = m_offered;
            m_offered = nullptr;
            m_pairingMode = false;
            m_paired->notePairing(*m_address);
        }
        return QByteArray(1, char(workModeLocked()));
    }
    noteErrorLocked(QStringLiteral("receiver: command %1 %2").arg(hex(code), hex(sub)));
    return std::nullopt;
}

quint8 Kr740ReceiverDouble::workModeLocked() const
{
    // Pairing mode takes precedence over whether a mouse is paired.
    if (m_pairingMode)
        return kWorkModePairing;
    return m_paired ? kWorkModePaired : kWorkModeUnpaired;
}

// --- Kr740BootLoaderDouble --------------------------------------------------------

namespace {

// The boot loader uses unnumbered reports, its own collection usage and Boot::kProductId instead
// of the model's ids, and the product string defaults to the folder name plus " Boot Loader".
HidDeviceInfo bootLoaderInfo(const Kr740BootLoaderDouble::Identity &identity)
{
    HidCollectionInfo collection;
    collection.usagePage = 0xFF00;
    collection.usage = 0x01;
    collection.inputReportLength = Boot::kReportSize;
    collection.outputReportLength = Boot::kReportSize;
    collection.numberedReports = false;
    HidDeviceInfo info = FakeHidBus::makeDeviceInfo(
        identity.path.isEmpty() ? defaultPath(identity.mouseType, "bootloader") : identity.path,
        identity.vendorId, Boot::kProductId, {collection});
    info.productString = identity.productString.isEmpty()
        ? getMouseTypeFolderName(identity.mouseType).toUpper() + QStringLiteral(" Boot Loader")
        : identity.productString;
    return info;
}

// Names used in error messages; any other command shows as hex.
QString commandName(quint32 command)
{
    switch (command) {
    case Boot::Command::Sync:
        return QStringLiteral("sync");
    case Boot::Command::Start:
        return QStringLiteral("start");
    case Boot::Command::Data:
        return QStringLiteral("data");
    case Boot::Command::Resend:
        return QStringLiteral("resend");
    case Boot::Command::Finish:
        return QStringLiteral("finish");
    default:
        return hex(command);
    }
}

} // namespace

// A boot request from the mouse calls onBootRequest, and every sleep on the fake clock calls
// checkAppearance, so a delayed appearance happens while the code under test waits on the clock.
// Both hooks capture this, so the destructor clears them before the object goes away.
Kr740BootLoaderDouble::Kr740BootLoaderDouble(FakeHidBus &bus, const Identity &identity,
                                             FakeDeviceClock *clock, Kr740MouseDouble *mouse,
                                             bool present)
    : Kr740BusDevice(bus, bootLoaderInfo(identity)), m_clock(clock), m_mouse(mouse)
{
    if (m_mouse)
        m_mouse->setBootRequestHook([this] { onBootRequest(); });
    if (m_clock)
        m_clock->setOnSleep([this](int) { checkAppearance(); });
    registerOnBus(present);
}

Kr740BootLoaderDouble::~Kr740BootLoaderDouble()
{
    if (m_mouse)
        m_mouse->setBootRequestHook(nullptr);
    if (m_clock)
        m_clock->setOnSleep(nullptr);
    unregister();
}

void Kr740BootLoaderDouble::setAppearDelayMs(int milliseconds)
{
    QMutexLocker locker(&m_lock);
    // A negative delay means the loader never appears after a boot request.
    m_appearDelayMs = milliseconds;
}

void Kr740BootLoaderDouble::setOpenableFromAttempt(int attempt)
{
    QMutexLocker locker(&m_lock);
    // Opens before the given attempt fail: attempt 3 makes the bus refuse the first two opens once
    // the loader appears.
    m_openableFrom = qMax(1, attempt);
}

int Kr740BootLoaderDouble::bootRequests() const
{
    QMutexLocker locker(&m_lock);
    return m_bootRequests;
}

void Kr740BootLoaderDouble::scriptAcks(int command, const QList<Ack> &acks)
{
    QMutexLocker locker(&m_lock);
    m_ackQueues[command] += acks;
}

void Kr740BootLoaderDouble::setStandingAck(int command, Ack ack)
{
    QMutexLocker locker(&m_lock);
    m_standingAcks[command] = ack;
}

void Kr740BootLoaderDouble::clearAckScripts()
{
    QMutexLocker locker(&m_lock);
    m_ackQueues.clear();
    m_standingAcks.clear();
}

void Kr740BootLoaderDouble::refuseWrites(int command, int count)
{
    QMutexLocker locker(&m_lock);
    // A positive count refuses that many packets, a negative count refuses them indefinitely, and
    // zero turns refusal off. Refused packets are not recorded and make the write fail.
    m_refusals[command] = count;
}

QList<Boot::Packet> Kr740BootLoaderDouble::packets() const
{
    QMutexLocker locker(&m_lock);
    return m_packets;
}

QList<Boot::Packet> Kr740BootLoaderDouble::packetsOf(quint32 command) const
{
    QList<Boot::Packet> result;
    for (const Boot::Packet &packet : packets()) {
        if (packet.command == command)
            result.append(packet);
    }
    return result;
}

QList<QByteArray> Kr740BootLoaderDouble::acknowledgements() const
{
    QMutexLocker locker(&m_lock);
    return m_acks;
}

QByteArray Kr740BootLoaderDouble::image() const
{
    QMutexLocker locker(&m_lock);
    return m_image;
}

quint32 Kr740BootLoaderDouble::announcedSize() const
{
    QMutexLocker locker(&m_lock);
    return m_size;
}

bool Kr740BootLoaderDouble::isFinished() const
{
    QMutexLocker locker(&m_lock);
    return m_finished;
}

void Kr740BootLoaderDouble::clearRecords()
{
    Kr740BusDevice::clearRecords();
    QMutexLocker locker(&m_lock);
    m_packets.clear();
    m_acks.clear();
}

// Unplugs the mouse first, outside the lock, then counts the request and schedules the appearance
// at the current clock time plus the delay. The immediate check makes a zero delay, or a missing
// clock, appear at once.
void Kr740BootLoaderDouble::onBootRequest()
{
    if (m_mouse)
        m_mouse->unplug();
    {
        QMutexLocker locker(&m_lock);
        ++m_bootRequests;
        if (m_appearDelayMs < 0)
            return;
        m_appearing = true;
        m_appearAt = (m_clock ? m_clock->elapsedMs() : 0) + m_appearDelayMs;
    }
    checkAppearance();
}

void Kr740BootLoaderDouble::checkAppearance()
{
    {
        QMutexLocker locker(&m_lock);
        if (!m_appearing || (m_clock && m_clock->elapsedMs() < m_appearAt))
            return;
        // The flag is cleared under the lock, so each boot request leads to at most one
        // appearance.
        m_appearing = false;
    }
    appear();
}

void Kr740BootLoaderDouble::appear()
{
    int refusedOpens = 0;
    {
        QMutexLocker locker(&m_lock);
        refusedOpens = m_openableFrom - 1;
    }
    // The open failures are injected before plugging, so they hit the first opens of the newly
    // appeared device.
    if (refusedOpens > 0)
        bus().injectFailure(path(), HidOp::Open, refusedOpens);
    plug();
}

// Uses the same order as the command replies: the command's queue, the wildcard queue, the
// command's standing ack, the wildcard standing ack, then Normal.
Kr740BootLoaderDouble::Ack Kr740BootLoaderDouble::nextAckLocked(int command)
{
    for (int key : {command, kAnyPacket}) {
        auto it = m_ackQueues.find(key);
        if (it != m_ackQueues.end() && !it.value().isEmpty())
            return it.value().takeFirst();
    }
    for (int key : {command, kAnyPacket}) {
        auto it = m_standingAcks.constFind(key);
        if (it != m_standingAcks.constEnd())
            return it.value();
    }
    return Ack::Normal;
}

bool Kr740BootLoaderDouble::outputReport(const QByteArray &report, const HidInputQueue &input)
{
    QList<QByteArray> answers;
    bool finished = false;
    {
        QMutexLocker locker(&m_lock);
        // Reports must be exactly Boot::kReportSize bytes with a zero first byte, since the loader
        // uses unnumbered reports; an empty report shows id -1 in the message.
        if (report.size() != Boot::kReportSize || report.at(0) != 0) {
            noteErrorLocked(QStringLiteral("boot loader: report of %1 bytes with id %2")
                                .arg(report.size())
                                .arg(report.isEmpty() ? -1 : quint8(report.at(0))));
            return false;
        }
        const Boot::Packet packet = Boot::decodePacket(report);
        // Refusals are checked before the packet is recorded or executed, so a refused packet
        // leaves no trace apart from the failed write.
        for (int key : {int(packet.command), kAnyPacket}) {
            auto it = m_refusals.find(key);
            if (it != m_refusals.end() && it.value() != 0) {
                if (it.value() > 0)
                    --it.value();
                return false;
            }
        }
        m_packets.append(packet);
        const bool acknowledged = executeLocked(packet);
        // The body is saved after execution, so the next Resend is compared with the body of the
        // packet before it.
        m_lastBody = packet.body;
        finished = packet.command == Boot::Command::Finish;
        if (acknowledged) {
            // A correct ack carries the packet's checksum and its number plus one. BadChecksum
            // sends the inverted checksum; Stale sends the previous ack (or one with the
            // unincremented number if there was none) before the correct one; Short cuts off the
            // last byte; Silence sends nothing.
            const QByteArray ack = Boot::acknowledgement(packet.checksum, packet.number + 1);
            switch (nextAckLocked(int(packet.command))) {
            case Ack::Normal:
                answers.append(ack);
                break;
            case Ack::BadChecksum:
                answers.append(Boot::acknowledgement(quint16(~packet.checksum), packet.number + 1));
                break;
            case Ack::Stale:
                answers.append(m_lastAck.isEmpty()
                                   ? Boot::acknowledgement(packet.checksum, packet.number)
                                   : m_lastAck);
                answers.append(ack);
                break;
            case Ack::Short:
                answers.append(ack.left(Boot::kReportSize - 1));
                break;
            case Ack::Silence:
                break;
            }
            // The correct ack is always stored, even when a variant was sent, so a later Stale
            // repeats the proper previous ack.
            m_lastAck = ack;
            m_acks += answers;
        }
    }
    // Acks are pushed to the input queue only after the lock is released.
    for (const QByteArray &answer : answers)
        input.push(answer);
    // The loader leaves even when the finish check failed, because this depends only on the
    // command and not on m_finished.
    if (finished) {
        // The new firmware starts: the loader leaves and the mouse returns.
        unplug();
        if (m_mouse)
            m_mouse->plug();
    }
    return true;
}

// Sync checks that its body starts with its own number; every later packet must follow a sync and
// carry the expected number. Mismatches are only noted, and the packet still runs. Numbers go up
// in steps of two: after a sync numbered 10 the next packet must be numbered 12, and the sync's
// ack carries 11.
bool Kr740BootLoaderDouble::executeLocked(const Boot::Packet &packet)
{
    const QString name = commandName(packet.command);
    if (packet.command == Boot::Command::Sync) {
        if (readLe32(packet.body, 0) != packet.number)
            noteErrorLocked(QStringLiteral("boot loader: sync numbers differ"));
        m_synced = true;
    } else if (!m_synced) {
        noteErrorLocked(QStringLiteral("boot loader: %1 before sync").arg(name));
    } else if (packet.number != m_expectedNumber) {
        noteErrorLocked(QStringLiteral("boot loader: %1 numbered %2, expected %3")
                            .arg(name)
                            .arg(packet.number)
                            .arg(m_expectedNumber));
    }
    m_expectedNumber = packet.number + 2;

    switch (packet.command) {
    case Boot::Command::Sync:
        return true;
    // Start requires address 0 and a size from 1 to kMaxImageSize, and takes the first min(size,
    // kStartImageBytes) bytes from its own body. A bad size leaves m_started false, so the data
    // packets that follow find no room.
    case Boot::Command::Start: {
        const quint32 size = packet.imageSize();
        if (packet.startAddress() != 0)
            noteErrorLocked(QStringLiteral("boot loader: start address %1").arg(hex(packet.startAddress())));
        if (size == 0 || size > Boot::kMaxImageSize) {
            noteErrorLocked(QStringLiteral("boot loader: image size %1").arg(size));
            m_started = false;
            return true;
        }
        m_started = true;
        m_finished = false;
        m_size = size;
        m_image = packet.startImage().left(int(qMin<quint32>(size, Boot::kStartImageBytes)));
        m_lastChunk = int(m_image.size());
        return true;
    }
    // Each data packet adds at most kDataImageBytes, capped at what the announced size still
    // allows; m_lastChunk remembers how much was added, so a resend can take it back.
    case Boot::Command::Data: {
        const int remaining = m_started ? int(m_size) - int(m_image.size()) : 0;
        if (remaining <= 0) {
            noteErrorLocked(QStringLiteral("boot loader: data packet without room in the image"));
            m_lastChunk = 0;
            return true;
        }
        m_lastChunk = qMin(Boot::kDataImageBytes, remaining);
        m_image += packet.body.left(m_lastChunk);
        return true;
    }
    // Resend drops the last chunk so that the next data packet can supply it again; a second
    // resend in a row notes an error and drops nothing.
    case Boot::Command::Resend:
        if (m_lastChunk == 0)
            noteErrorLocked(QStringLiteral("boot loader: resend without a chunk to drop"));
        else if (packet.body != m_lastBody)
            noteErrorLocked(QStringLiteral("boot loader: resend body differs from the packet"));
        m_image.chop(m_lastChunk);
        m_lastChunk = 0;
        return true;
    // Finish is never acknowledged; it marks the image finished only when a start was accepted and
    // exactly the announced number of bytes arrived.
    case Boot::Command::Finish:
        if (!m_started || quint32(m_image.size()) != m_size)
            noteErrorLocked(QStringLiteral("boot loader: finish with %1 of %2 bytes")
                                .arg(m_image.size())
                                .arg(m_size));
        else
            m_finished = true;
        return false;
    default:
        noteErrorLocked(QStringLiteral("boot loader: unknown command %1").arg(name));
        return false;
    }
}
