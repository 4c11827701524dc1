/*
 * Moves bytes to and from the mouse's memory in chunks of at most kChunkSize, one command report
 * per chunk, and builds item reads and writes, little-endian DWORD access and read-modify-write
 * updates on top of that. Every transfer first passes acceptsTransfer, is framed by memoryCommand
 * and goes through transact. A chunk that fails stops the whole transfer, which is reported
 * through sigMsg and the log. ReadConfigData and WriteConfigData only map a profile-relative
 * address through profileAddress before taking the same path. The update helpers read one item,
 * let the caller change it in memory, then write it back, possibly to another address.
 */
#include "device/kr740/usbdriver740.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace Kr740Map;

// Chunked memory transfers and the 4-byte items built on them.

namespace {

// Answer bytes of a memory read before the data: status and three unused.
constexpr int kReadAnswerHeader = 4;
// Command bytes of a memory transfer before the data: code, n, address.
constexpr int kMemoryCommandHeader = 6;

QString hex(DWORD value)
{
    // Lowercase hex with no prefix or padding, e.g. 0x1A0 becomes "1a0", used in the sigMsg texts.
    return QString::number(value, 16);
}

// The command bytes of a memory transfer of count bytes at address, in a
// report buffer: code, n, the address low byte first.
USBDriver740::Report memoryCommand(quint8 code, int count, DWORD address)
{
    // The report starts zeroed, so bytes past the header and data are always 0. Count is cut to
    // one byte and the address takes bytes 2 to 5 low byte first: address 0x1234 gives 34 12 00
    // 00.
    USBDriver740::Report report{};
    report[0] = code;
    report[1] = quint8(count);
    qToLittleEndian<quint32>(address, report.data() + 2);
    return report;
}

// Refuses a null buffer or a length of zero or less. Below kAlignedRegionEnd the length must also
// be a multiple of 4, so length 8 passes there but 6 does not; from kAlignedRegionEnd up any
// positive length passes.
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
    // Each pass handles one chunk. A length of kChunkSize + 3 gives one whole chunk and then a
    // 3-byte rest, and the address advances by each chunk's size.
    while (done < length) {
        const int count = std::min(kChunkSize, length - done);
        const bool wholeChunk = count == kChunkSize;
        Report report = memoryCommand(CmdMemoryRead, count, address);
        // Sends only the 6 command bytes and expects the data plus the 4-byte answer header back.
        // The data is then taken from the report itself, past that header.
        if (!transact(report, kMemoryCommandHeader, count + kReadAnswerHeader)) {
            // Whole chunks and the last, shorter rest differ only in the message text.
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
            // Chunks read before the failure stay in buffer; the caller only learns that the read
            // as a whole failed.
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
        Report report = memoryCommand(CmdMemoryWrite, count, address);
        // The data follows the 6-byte command header in the same report, and the answer expected
        // is a single byte.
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
            // Logged for both kinds of chunk, after the sigMsg text that tells them apart.
            qCDebug(lcDevice).noquote() << QString::asprintf("WriteEEPROM Failed, Addr=%x, bytestowrite=%d\n",
                                                    address, count);
            return false;
        }
        done += count;
        if (wholeChunk) {
            // For whole chunks the message gives the bytes still to write, which is why done is
            // advanced before it.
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
    // The profile-relative address is resolved first, so the alignment rule of acceptsTransfer
    // applies to the resolved address.
    return ReadEEPROM(profileAddress(profile, address), length, buffer);
}

bool USBDriver740::WriteConfigData(const quint8 *buffer, int length, int profile, DWORD address)
{
    return WriteEEPROM(profileAddress(profile, address), length, buffer);
}

bool USBDriver740::readItem(DWORD address, Item &item)
{
    // The whole Item is transferred, so its size sets the length of the read.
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
    // The item's first four bytes are read low byte first, so bytes 78 56 34 12 give 0x12345678.
    value = qFromLittleEndian<quint32>(item.data());
    return true;
}

bool USBDriver740::writeDword(DWORD address, DWORD value)
{
    Item item{};
    // The value is stored low byte first into a zeroed item, so the bytes past the fourth are
    // written as 0.
    qToLittleEndian<quint32>(value, item.data());
    return writeItem(address, item);
}

bool USBDriver740::updateItem(DWORD readAddress, DWORD writeAddress,
                              const std::function<void(Item &)> &change)
{
    Item item{};
    // Nothing is changed or written when the read fails.
    if (!readItem(readAddress, item))
        return false;
    // The change works on a local copy; only writeItem puts it on the mouse, at writeAddress,
    // which may differ from readAddress.
    change(item);
    return writeItem(writeAddress, item);
}

bool USBDriver740::updateItemByte(DWORD readAddress, DWORD writeAddress, int byteIndex,
                                  quint8 value)
{
    // Replaces one byte of the item and keeps the others as read; byteIndex indexes the item
    // directly.
    return updateItem(readAddress, writeAddress,
                      [&](Item &item) { item[size_t(byteIndex)] = value; });
}
