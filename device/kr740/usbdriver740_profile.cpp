/*
 * Reads and writes whole profiles, the paired mouse's product id and the macro slots, all through
 * the memory transfers of the driver. GetProfileData first gathers the current profile, the word
 * kept in wordA9 and the battery reading, then reads the key table and the settings block of
 * m_currentProfile. WriteProfileData writes the same two blocks. Macro slots hold a block whose
 * first two bytes give its length, which the read and write both rely on.
 */
#include "device/kr740/usbdriver740.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QThread>
#include <QtEndian>

#include <array>

using namespace Kr740Map;

// Whole profiles, the paired mouse's product id and the macro slots.

// --- profile transfers ------------------------------------------------------------

bool USBDriver740::GetProfileData(DeviceProfile740 &record)
{
    // The current profile and battery reading are copied into record only when their reads
    // succeed; a failed read leaves the old field and does not stop the profile read. The result
    // of ReadWordA9 is not checked.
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
    // The key table is read first; if it fails, the settings block is not read.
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
    // The key table goes to profile 1's block; only the settings block follows m_currentProfile.
    if (!WriteConfigData(record.keyTable.data(), kKeyTableSize, 1, kKeyTable))
        return false;
    return WriteConfigData(record.settingsBlock.data(), kSettingsBlockSize, m_currentProfile,
                           kSettingsBlock);
}

// --- mouse id and macros ------------------------------------------------------------

bool USBDriver740::GetMousePid(quint8 &low, quint8 &high)
{
    // The id is the item's first two bytes, low byte first.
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
    // 0 is returned for a slot out of range and for a failed read alike, so the caller cannot tell
    // these from an empty slot.
    if (!isMacroSlot(slot))
        return 0;
    std::array<quint8, 2> word{};
    // The length word sits at the slot's non-list address.
    if (!ReadEEPROM(macroSlotAddress(slot, false), int(word.size()), word.data()))
        return 0;
    return qFromLittleEndian<quint16>(word.data());
}

QByteArray USBDriver740::readMacroData(int slot, bool listSlot)
{
    QByteArray block;
    // The result is dropped; on failure the block is still full-size and zero-filled.
    readMacroBlock(slot, listSlot, block);
    return block;
}

bool USBDriver740::readMacroBlock(int slot, bool listSlot, QByteArray &block)
{
    // The block is sized and zeroed before any check, so every caller gets kMacroBlockSize bytes
    // whatever happens.
    block = QByteArray(kMacroBlockSize, '\0');
    if (!isMacroSlot(slot))
        return false;
    const DWORD address = macroSlotAddress(slot, listSlot);
    Item head{};
    const bool headRead = readItem(address, head);
    // The length is decoded before headRead is checked, which is why it is only trusted after the
    // return below.
    const quint16 length = qFromLittleEndian<quint16>(head.data());
    qCDebug(lcDevice).noquote() << QString::asprintf("LEN %0x", length);
    if (!headRead)
        return false;
    if (length < 1 || length > kMacroBlockSize)
        return true; // the slot holds no macro
    // The read starts at the slot's address itself, so the block includes its own length word: a
    // head of 12 00 gives length 18, and 18 bytes are read from there.
    return ReadEEPROM(address, length, reinterpret_cast<quint8 *>(block.data()));
}

bool USBDriver740::writeMacroData(int slot, const QByteArray &block, bool listSlot)
{
    if (!isMacroSlot(slot) || block.size() < 2)
        return false;
    const DWORD address = macroSlotAddress(slot, listSlot);
    // The length comes from the block's first two bytes, low byte first, and counts those two
    // bytes too.
    const int length = qFromLittleEndian<quint16>(block.constData());
    qCDebug(lcDevice).noquote() << QString::asprintf("macro addr:%0x %d %d", address, int(listSlot), slot);
    // A length of 0, one above kMacroBlockSize, or one past the bytes actually given is refused
    // before anything is written.
    if (length == 0 || length > kMacroBlockSize || length > block.size())
        return false;
    return WriteEEPROM(address, length, reinterpret_cast<const quint8 *>(block.constData()));
}
