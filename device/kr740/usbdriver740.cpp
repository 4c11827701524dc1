#include "device/kr740/usbdriver740.h"

#include "vocabulary/logging.h"

#include "device/hid/hidparse.h"

#include <QDebug>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Kr740Map;

namespace {

constexpr quint16 kVendorUsagePage = 0xFF00;
constexpr quint16 kVendorUsage = 0x0E;
// Answer bytes of a memory read before the data: status and three unused.
constexpr int kReadAnswerHeader = 4;
// Command bytes of a memory transfer before the data: code, n, address.
constexpr int kMemoryCommandHeader = 6;

// The platform's reason for the last failed HID call, for the logs.
int lastErrorCode()
{
    return errno;
}

QString hex(DWORD value)
{
    return QString::number(value, 16);
}

void putAddress(quint8 *target, DWORD address)
{
    qToLittleEndian<quint32>(address, target);
}

} // namespace

USBDriver740::USBDriver740(DeviceClock &clock, QObject *parent)
    : ZemkoUSBDriver(parent), m_clock(clock)
{
}

USBDriver740::~USBDriver740()
{
    UnInitDevice();
}

// --- connection -----------------------------------------------------------

bool USBDriver740::InitDevice()
{
    qCDebug(lcDevice) << "FindHIDDevice";
    UnInitDevice();
    QString identifier;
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

bool USBDriver740::writeReport(const Report &report)
{
    const QByteArray bytes(reinterpret_cast<const char *>(report.data()), kReportSize);
    if (!m_device->writeOutputReport(bytes)) {
        qCDebug(lcDevice).noquote() << QString::asprintf("WriteFile Failed, Error Code %d\n", lastErrorCode());
        return false;
    }
    return true;
}

bool USBDriver740::readReport(Report &report)
{
    report.fill(0);
    report[0] = kReportId;
    if (!GetInputReport(m_device.get(), report.data(), kReportSize)) {
        qCDebug(lcDevice).noquote() << QString::asprintf("GetInputReport Failed, Error Code %d\n",
                                                lastErrorCode());
        return false;
    }
    return true;
}

bool USBDriver740::send(const quint8 *command, int length)
{
    if (!m_device || !command || length < 1 || length > kMaxCommandLength)
        return false;
    Report report{};
    report[0] = kReportId;
    report[1] = target();
    std::memcpy(report.data() + 2, command, size_t(length));
    return writeReport(report);
}

bool USBDriver740::sendDongle(const quint8 *command, int length)
{
    if (!m_device || !command || length < 1 || length > kMaxReceiverCommandLength)
        return false;
    Report report{};
    report[0] = kReportId;
    std::memcpy(report.data() + 1, command, size_t(length));
    return writeReport(report);
}

bool USBDriver740::receiveDongle(quint8 *buffer, int length)
{
    if (!m_device || !buffer || length < 1 || length > kReportSize)
        return false;
    Report report;
    if (!readReport(report))
        return false;
    std::memcpy(buffer, report.data(), size_t(length));
    return true;
}

USBDriver740::ReceiveResult USBDriver740::receive(Report &answer, int answerLength)
{
    for (int attempt = 0; attempt < m_readAttempts; ++attempt) {
        m_clock.sleep(m_readDelayMs);
        if (!m_device)
            continue;
        Report report;
        if (!readReport(report))
            continue;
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
        || answerLength > kReportSize)
        return false;
    Report command{};
    std::copy_n(report.begin(), commandLength, command.begin());
    report[0] = StatusRefused;
    for (int pass = 0; pass < m_writeAttempts; ++pass) {
        qCDebug(lcDevice) << "ReapeatCount:" << pass << int(report[0]) << m_writeAttempts;
        if (report[0] == StatusRefused) {
            qCDebug(lcDevice).noquote() << QString::asprintf("write func: %d", command[0]);
            if (!send(command.data(), commandLength)) {
                qCDebug(lcDevice) << "wFunc error";
                continue;
            }
        } else if (report[0] != StatusBusy) {
            // An answer that is neither final nor busy: nothing more is sent.
            break;
        }
        if (receive(report, answerLength) == ReceiveResult::Done)
            return true;
    }
    return report[0] == StatusDone;
}

bool USBDriver740::runCommand(std::initializer_list<quint8> command, int answerLength,
                              Report &report)
{
    report.fill(0);
    std::copy(command.begin(), command.end(), report.begin());
    return transact(report, int(command.size()), answerLength);
}

// --- single commands --------------------------------------------------------

bool USBDriver740::SetCurrentProfile(quint8 profile)
{
    Report report;
    return runCommand({CmdSetProfile, profile}, 1, report);
}

bool USBDriver740::GetCurrentProfile(int &profile)
{
    Report report;
    if (!runCommand({CmdGetProfile, 0x00}, 2, report))
        return false;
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
    version = qFromLittleEndian<quint32>(report.data() + 1);
    return true;
}

bool USBDriver740::ReadWordA9(USHORT &word)
{
    Report report;
    if (!runCommand({CmdWordA9}, 3, report))
        return false;
    word = qFromLittleEndian<quint16>(report.data() + 1);
    return true;
}

bool USBDriver740::GetBatteryLevel(DWORD &level)
{
    Report report;
    if (!runCommand({CmdBattery}, 5, report))
        return false;
    level = qFromLittleEndian<quint32>(report.data() + 1);
    return true;
}

// --- memory -------------------------------------------------------------------

namespace {

bool acceptsTransfer(DWORD address, int length, const void *buffer)
{
    if (!buffer || length <= 0)
        return false;
    return address >= kAlignedRegionEnd || length % 4 == 0;
}

} // namespace

bool USBDriver740::ReadEEPROM(DWORD address, int length, quint8 *buffer)
{
    qCDebug(lcDevice).noquote() << QString::asprintf("ReadEEPROM %x", address);
    if (!acceptsTransfer(address, length, buffer))
        return false;
    int done = 0;
    while (done < length) {
        const int count = std::min(kChunkSize, length - done);
        const bool wholeChunk = count == kChunkSize;
        Report report{};
        report[0] = CmdMemoryRead;
        report[1] = quint8(count);
        putAddress(report.data() + 2, address);
        if (!transact(report, kMemoryCommandHeader, count + kReadAnswerHeader)) {
            if (wholeChunk) {
                qCDebug(lcDevice).noquote() << QString::asprintf(
                    "ReadEEPROM Failed, FW return 0, Addr=%x, bytestoread=%d", address, kChunkSize);
                emit sigMsg(QStringLiteral("ReadEEPROM Failed, FW return 0, Addr=%1, bytestoread=%2")
                                .arg(hex(address))
                                .arg(kChunkSize));
            } else {
                qCDebug(lcDevice).noquote() << QString::asprintf(
                    "ReadEEPROM Failed, FW return 0, Addr=%x, BytesOfRest=%d", address, count);
                emit sigMsg(QStringLiteral("ReadEEPROM Failed, FW return 0, Addr=%1, BytesOfRest=%2")
                                .arg(hex(address))
                                .arg(count));
            }
            return false;
        }
        emit sigMsg(QStringLiteral("ReadEEPROM OK, Addr=%1, bytestoread=%2")
                        .arg(hex(address))
                        .arg(count));
        std::memcpy(buffer + done, report.data() + kReadAnswerHeader, size_t(count));
        done += count;
        address += DWORD(count);
    }
    return true;
}

bool USBDriver740::WriteEEPROM(DWORD address, int length, const quint8 *data)
{
    qCDebug(lcDevice).noquote() << QString::asprintf("WriteEEPROM %x", address);
    if (!acceptsTransfer(address, length, data))
        return false;
    int done = 0;
    while (done < length) {
        const int count = std::min(kChunkSize, length - done);
        const bool wholeChunk = count == kChunkSize;
        Report report{};
        report[0] = CmdMemoryWrite;
        report[1] = quint8(count);
        putAddress(report.data() + 2, address);
        std::memcpy(report.data() + kMemoryCommandHeader, data + done, size_t(count));
        const bool written = transact(report, kMemoryCommandHeader + count, 1);
        if (!written) {
            if (wholeChunk) {
                emit sigMsg(QStringLiteral("WriteEEPROM Failed,Addr=%1, bytestowrite=%2 error = %3\n")
                                .arg(hex(address))
                                .arg(kChunkSize)
                                .arg(lastErrorCode()));
            } else {
                emit sigMsg(
                    QStringLiteral("WriteEEPROM Failed, Addr=%1, bytestowrite=%2 error = %3 Cmd=%4\n")
                        .arg(hex(address))
                        .arg(count)
                        .arg(lastErrorCode())
                        .arg(report[0]));
            }
            qCDebug(lcDevice).noquote() << QString::asprintf("WriteEEPROM Failed, Addr=%x, bytestowrite=%d\n",
                                                    address, count);
            return false;
        }
        done += count;
        if (wholeChunk) {
            emit sigMsg(QStringLiteral("WriteEEPROM OK, dwAddr= %1, BytesOfRest= %2\n")
                            .arg(hex(address))
                            .arg(length - done));
        } else {
            const QString line = QStringLiteral("WriteEEPROM OK, dwAddr= %1, bytestowrite= %2,\n")
                                     .arg(hex(address))
                                     .arg(count);
            qCDebug(lcDevice).noquote() << line;
            emit sigMsg(line);
        }
        address += DWORD(count);
    }
    return true;
}

bool USBDriver740::ReadConfigData(quint8 *buffer, int length, int profile, DWORD address)
{
    return ReadEEPROM(profileAddress(profile, address), length, buffer);
}

bool USBDriver740::WriteConfigData(const quint8 *buffer, int length, int profile, DWORD address)
{
    return WriteEEPROM(profileAddress(profile, address), length, buffer);
}

bool USBDriver740::readItem(DWORD address, Item &item)
{
    return ReadEEPROM(address, int(item.size()), item.data());
}

bool USBDriver740::writeItem(DWORD address, const Item &item)
{
    return WriteEEPROM(address, int(item.size()), item.data());
}

bool USBDriver740::readDword(DWORD address, DWORD &value)
{
    Item item{};
    if (!readItem(address, item))
        return false;
    value = qFromLittleEndian<quint32>(item.data());
    return true;
}

bool USBDriver740::writeDword(DWORD address, DWORD value)
{
    Item item{};
    qToLittleEndian<quint32>(value, item.data());
    return writeItem(address, item);
}

bool USBDriver740::updateItem(DWORD readAddress, DWORD writeAddress,
                              const std::function<void(Item &)> &change)
{
    Item item{};
    if (!readItem(readAddress, item))
        return false;
    change(item);
    return writeItem(writeAddress, item);
}

bool USBDriver740::updateItemByte(DWORD readAddress, DWORD writeAddress, int byteIndex,
                                  quint8 value)
{
    return updateItem(readAddress, writeAddress,
                      [&](Item &item) { item[size_t(byteIndex)] = value; });
}

// --- settings items -------------------------------------------------------------

bool USBDriver740::SetReportRate(DWORD pollIntervalMs, int profile)
{
    return isProfile(profile) && writeDword(profileAddress(profile, kReportRate), pollIntervalMs);
}

bool USBDriver740::GetSilentHeight(DWORD &value, int profile)
{
    return isProfile(profile) && readDword(profileAddress(profile, kLiftOff), value);
}

bool USBDriver740::SetSilentHeight(DWORD value, int profile)
{
    return isProfile(profile) && writeDword(profileAddress(profile, kLiftOff), value);
}

bool USBDriver740::SetCpiList(quint8 *list, int length, int profile)
{
    if (!isProfile(profile) || !list)
        return false;
    if (length == kCpiListSize) {
        Item levelCount{};
        if (readItem(fixedAddress(kLevelCount), levelCount))
            Kr740Block::takeLevelByte(list, levelCount);
    }
    return WriteEEPROM(profileAddress(profile, kCpiList), length, list);
}

bool USBDriver740::GetDpiLedRateLightIntensity(quint8 &stage, quint8 &mode, quint8 &rate,
                                               quint8 &intensity, int profile)
{
    Item item{};
    if (!isProfile(profile) || !readItem(profileAddress(profile, kStageAndLight), item))
        return false;
    const Kr740Block::StageAndLight values = Kr740Block::decodeStageAndLight(item);
    stage = values.stage;
    mode = values.lightMode;
    rate = values.breathSpeed;
    intensity = values.brightness;
    return true;
}

bool USBDriver740::SetDpiLedRateLightIntensity(quint8 stage, quint8 mode, quint8 rate,
                                               quint8 intensity, int profile)
{
    return isProfile(profile)
           && writeItem(fixedAddress(kStageAndLight),
                        Kr740Block::encodeStageAndLight({stage, mode, rate, intensity}));
}

bool USBDriver740::updateStageAndLight(quint8 Kr740Block::StageAndLight::*field, quint8 value,
                                       int profile, const char *afterRead)
{
    Kr740Block::StageAndLight values;
    const bool read = GetDpiLedRateLightIntensity(values.stage, values.lightMode,
                                                  values.breathSpeed, values.brightness, profile);
    if (afterRead)
        qCDebug(lcDevice) << afterRead;
    if (!read)
        return false;
    values.*field = value;
    return SetDpiLedRateLightIntensity(values.stage, values.lightMode, values.breathSpeed,
                                       values.brightness, profile);
}

bool USBDriver740::SetDpiStage(quint8 stage, int profile)
{
    return updateStageAndLight(&Kr740Block::StageAndLight::stage, stage, profile);
}

bool USBDriver740::SetLedMode(quint8 mode, int profile)
{
    return updateStageAndLight(
        &Kr740Block::StageAndLight::lightMode, mode, profile,
        "BOOL bResult = GetDpiLedRateLightIntensity(buf[0], buf[1], buf[2], buf[3], dwMode);");
}

bool USBDriver740::SetLightRate(quint8 rate, int profile)
{
    return updateStageAndLight(&Kr740Block::StageAndLight::breathSpeed, rate, profile);
}

bool USBDriver740::SetLightIntensity(quint8 intensity, int profile)
{
    return updateStageAndLight(&Kr740Block::StageAndLight::brightness, intensity, profile);
}

bool USBDriver740::GetSetting49C(DWORD &value, int profile)
{
    return isProfile(profile) && readDword(profileAddress(profile, kScreenAndRecoil), value);
}

bool USBDriver740::SetSetting49C(DWORD value, int profile)
{
    return isProfile(profile) && writeDword(profileAddress(profile, kScreenAndRecoil), value);
}

bool USBDriver740::SetOledLightIntensity(quint8 intensity, int profile)
{
    return isProfile(profile)
           && updateItemByte(profileAddress(profile, kScreenAndRecoil),
                             profileAddress(profile, kScreenAndRecoil), kScreenBrightnessByte,
                             intensity);
}

bool USBDriver740::SetOledScreenParameter(quint8 content, quint8 offFlag, int profile)
{
    return isProfile(profile)
           && updateItem(fixedAddress(kScreenMode), fixedAddress(kScreenMode),
                         [&](Item &item) {
                             item[kScreenContentByte] = content;
                             item[kScreenOffByte] = offFlag;
                         });
}

bool USBDriver740::SetSetting49CByte1(quint8 value, int profile)
{
    return isProfile(profile)
           && updateItemByte(profileAddress(profile, kScreenAndRecoil),
                             profileAddress(profile, kScreenAndRecoil), kRecoilPointByte, value);
}

bool USBDriver740::SetLedColorMatrixAll(const COLORREF *entries, int count, int profile)
{
    qCDebug(lcDevice).noquote() << QString::asprintf("SetLedColorMatrixAll %x", fixedAddress(kColourMatrix));
    if (!isProfile(profile) || !entries || count < 1 || count > kColourEntryCount)
        return false;
    const Kr740Block::ColourMatrixBytes bytes = Kr740Block::colourMatrixBytes(entries, count);
    return WriteEEPROM(fixedAddress(kColourMatrix), Kr740Block::kColourEntrySize * count,
                       bytes.data());
}

bool USBDriver740::SetSetting894(quint8 highestLevel, int profile)
{
    Q_UNUSED(profile) // the item is written at its fixed address
    return updateItemByte(fixedAddress(kLevelCount), fixedAddress(kLevelCount), kLevelCountByte,
                          highestLevel);
}

bool USBDriver740::SetPictureNumber(DWORD pictureNumber, int profile)
{
    return isProfile(profile) && writeDword(fixedAddress(kPictureNumber), pictureNumber);
}

bool USBDriver740::SetSetting89C(quint8 recoilNumber, int profile)
{
    return isProfile(profile)
           && updateItemByte(fixedAddress(kScreenAndRecoil), fixedAddress(kScreenAndRecoil),
                             kRecoilNumberByte, recoilNumber);
}

bool USBDriver740::WritePicture(int slot, const QByteArray &picture)
{
    if (!isPictureSlot(slot) || picture.size() != kPictureSize)
        return false;
    return WriteEEPROM(pictureSlotAddress(slot), kPictureSize,
                       reinterpret_cast<const quint8 *>(picture.constData()));
}

// --- profile transfers ------------------------------------------------------------

bool USBDriver740::GetProfileData(DeviceProfile740 &record)
{
    qCDebug(lcDevice) << "USBDriver740 GetProfileData currentThreadId" << QThread::currentThreadId();
    qCDebug(lcDevice) << "USBDriver740::GetProfileData";
    int profile = record.currentProfile;
    if (GetCurrentProfile(profile))
        record.currentProfile = profile;
    ReadWordA9(record.wordA9);
    DWORD battery = record.batteryReading;
    if (GetBatteryLevel(battery))
        record.batteryReading = battery;
    // The mouse has two profiles; any other answer would read unrelated
    // memory as the profile.
    if (!isProfile(m_currentProfile))
        return false;
    if (!ReadConfigData(record.keyTable.data(), kKeyTableSize, m_currentProfile, kKeyTable))
        return false;
    return ReadConfigData(record.settingsBlock.data(), kSettingsBlockSize, m_currentProfile,
                          kSettingsBlock);
}

bool USBDriver740::WriteProfileData(const DeviceProfile740 &record)
{
    // Never write the settings block outside the two profile blocks.
    if (!isProfile(m_currentProfile))
        return false;
    if (!WriteConfigData(record.keyTable.data(), kKeyTableSize, 1, kKeyTable))
        return false;
    return WriteConfigData(record.settingsBlock.data(), kSettingsBlockSize, m_currentProfile,
                           kSettingsBlock);
}

// --- mouse id and macros ------------------------------------------------------------

bool USBDriver740::GetMousePid(quint8 &low, quint8 &high)
{
    qCDebug(lcDevice) << "GetMousePid";
    Item item{};
    if (!readItem(kMouseProductId, item))
        return false;
    low = item[0];
    high = item[1];
    return true;
}

quint16 USBDriver740::readMacroLength(int slot)
{
    if (!isMacroSlot(slot))
        return 0;
    std::array<quint8, 2> word{};
    if (!ReadEEPROM(macroSlotAddress(slot, false), int(word.size()), word.data()))
        return 0;
    return qFromLittleEndian<quint16>(word.data());
}

QByteArray USBDriver740::readMacroData(int slot, bool listSlot)
{
    QByteArray block;
    readMacroBlock(slot, listSlot, block);
    return block;
}

bool USBDriver740::readMacroBlock(int slot, bool listSlot, QByteArray &block)
{
    block = QByteArray(kMacroBlockSize, '\0');
    if (!isMacroSlot(slot))
        return false;
    const DWORD address = macroSlotAddress(slot, listSlot);
    Item head{};
    const bool headRead = readItem(address, head);
    const quint16 length = qFromLittleEndian<quint16>(head.data());
    qCDebug(lcDevice).noquote() << QString::asprintf("LEN %0x", length);
    if (!headRead)
        return false;
    if (length < 1 || length > kMacroBlockSize)
        return true; // the slot holds no macro
    return ReadEEPROM(address, length, reinterpret_cast<quint8 *>(block.data()));
}

bool USBDriver740::writeMacroData(int slot, const QByteArray &block, bool listSlot)
{
    if (!isMacroSlot(slot) || block.size() < 2)
        return false;
    const DWORD address = macroSlotAddress(slot, listSlot);
    const int length = qFromLittleEndian<quint16>(block.constData());
    qCDebug(lcDevice).noquote() << QString::asprintf("macro addr:%0x %d %d", address, int(listSlot), slot);
    if (length == 0 || length > kMacroBlockSize || length > block.size())
        return false;
    return WriteEEPROM(address, length, reinterpret_cast<const quint8 *>(block.constData()));
}
