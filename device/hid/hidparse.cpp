/*
 * Turns an identifier text into vendor and product ids (nothing matches when it does not parse),
 * then searches the backend's enumeration to open or detect a matching interface. GetInputReport
 * converts between the caller's id-less buffer and the connection's report, which carries the id
 * in byte 0.
 */
#include "device/hid/hidparse.h"

#include "vocabulary/modeltable.h"


#include <cstring>
#include <optional>

namespace {

bool namesDevice(const DeviceIds &ids, const HidDeviceInfo &info)
{
    return ids.vendorId == info.vendorId && ids.productId == info.productId;
}

// A usage page or usage of 0 matches anything, but an interface with no collections never matches.
bool hasCollection(const HidDeviceInfo &info, quint16 usagePage, quint16 usage)
{
    for (const HidCollectionInfo &collection : info.collections) {
        if ((usagePage == 0 || collection.usagePage == usagePage)
            && (usage == 0 || collection.usage == usage))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<HidConnection> OpenHidDevice(quint16 usagePage, quint16 usage,
                                             const QString &identifier, int reserved1,
                                             int reserved2)
{
    Q_UNUSED(reserved1)
    Q_UNUSED(reserved2)
    const std::optional<DeviceIds> ids = parseDeviceText(identifier);
    if (!ids)
        return nullptr;
    HidBackend &backend = HidBackend::instance();
    const QList<HidDeviceInfo> devices = backend.enumerate();
    for (const HidDeviceInfo &info : devices) {
        if (!namesDevice(*ids, info) || !hasCollection(info, usagePage, usage))
            continue;
        // A matching interface that fails to open does not end the search; the next match is
        // tried.
        if (std::unique_ptr<HidConnection> connection = backend.open(info.path))
            return connection;
    }
    return nullptr;
}

bool GetInputReport(HidConnection *connection, quint8 *buffer, int length, int timeoutMs)
{
    if (!connection || !buffer || length <= 0)
        return false;
    // The report is one byte longer than the buffer because it carries the id. With length 8, the
    // request is 9 bytes: the id, then eight zeros.
    QByteArray report(length + 1, '\0');
    report[0] = char(buffer[0]);
    if (!connection->getInputReport(report, timeoutMs))
        return false;
    // The buffer is cleared only after success, so it stays unchanged on failure.
    std::memset(buffer, 0, size_t(length));
    // The id byte is dropped. A 4-byte report into an 8-byte buffer copies 3 bytes and leaves the
    // rest zero.
    const int payload = qMin(length, int(report.size()) - 1);
    if (payload > 0)
        std::memcpy(buffer, report.constData() + 1, size_t(payload));
    return true;
}

bool FindHidDevice(const QString &identifier)
{
    const std::optional<DeviceIds> ids = parseDeviceText(identifier);
    if (!ids)
        return false;
    const QList<HidDeviceInfo> devices = HidBackend::instance().enumerate();
    for (const HidDeviceInfo &info : devices) {
        if (namesDevice(*ids, info))
            return true;
    }
    return false;
}
