#include "device/hid/hidapibackend.h"

#include "device/hid/boundedcaller.h"
#include "device/hid/reportdescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtDebug>

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

namespace {

// hidapi keeps its library-wide error text in one unguarded global that
// hid_init, hid_enumerate and hid_open_path all replace. The poller thread
// and the device thread both enumerate and open, so those calls are
// serialised. Calls on an open device only touch that device's state.
QMutex &libraryMutex()
{
    static QMutex mutex;
    return mutex;
}

struct EnumerationDeleter
{
    void operator()(hid_device_info *list) const { hid_free_enumeration(list); }
};
using EnumerationList = std::unique_ptr<hid_device_info, EnumerationDeleter>;

struct DeviceCloser
{
    void operator()(hid_device *device) const { hid_close(device); }
};
using DeviceHandle = std::unique_ptr<hid_device, DeviceCloser>;

HidApiEntry entryFrom(const hid_device_info &info)
{
    HidApiEntry entry;
    entry.path = info.path ? QFile::decodeName(info.path) : QString();
    entry.vendorId = info.vendor_id;
    entry.productId = info.product_id;
    entry.releaseNumber = info.release_number;
    entry.productString = HidRaw::textFromWide(info.product_string);
    entry.usagePage = info.usage_page;
    entry.usage = info.usage;
    return entry;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// One open hidraw node. hidraw gives reads a time-out of their own
// (hid_read_timeout), but answers writes, "get input report" and feature
// reports inside the kernel, bounded only by the USB stack's time-out of
// several seconds. Those calls run through a BoundedCaller, so the caller
// waits no longer than its time-out; a call left running holds its own
// reference to the device and its buffer, and the node is closed when the
// last of them lets go. Reads run on the caller's thread, never beside
// another call of the node (hidapi keeps per-device state that two threads
// must not touch at once).
class HidApiConnection final : public HidConnection
{
public:
    HidApiConnection(DeviceHandle device, bool readsCarryReportId)
        : m_device(std::move(device)),
          m_readsCarryReportId(readsCarryReportId),
          m_readBuffer(HidRaw::kMaxReportSize, '\0')
    {
    }

    bool writeOutputReport(const QByteArray &report, int timeoutMs) override
    {
        if (report.isEmpty())
            return false;
        const int written = callBounded(
            [report](hid_device *device) {
                return hid_write(device, bytes(report), size_t(report.size()));
            },
            timeoutMs);
        return written == report.size();
    }

    bool readInputReport(QByteArray &report, int timeoutMs) override
    {
        int received = -1;
        const bool ran = m_caller.runHere(
            [&](int remainingMs) {
                received = hid_read_timeout(m_device.get(),
                                            reinterpret_cast<unsigned char *>(m_readBuffer.data()),
                                            size_t(m_readBuffer.size()), remainingMs);
            },
            timeoutMs);
        if (!ran || received <= 0)
            return false; // no time left, 0 = time-out, -1 = error
        report = HidRaw::frameInputReport(m_readBuffer.left(received), m_readsCarryReportId);
        return true;
    }

    bool getInputReport(QByteArray &report, int timeoutMs) override
    {
        return getReport(hid_get_input_report, report, timeoutMs);
    }

    bool setFeatureReport(const QByteArray &report, int timeoutMs) override
    {
        if (report.isEmpty())
            return false;
        const int sent = callBounded(
            [report](hid_device *device) {
                return hid_send_feature_report(device, bytes(report), size_t(report.size()));
            },
            timeoutMs);
        return sent >= 0;
    }

    bool getFeatureReport(QByteArray &report, int timeoutMs) override
    {
        return getReport(hid_get_feature_report, report, timeoutMs);
    }

private:
    using GetReportCall = int (*)(hid_device *, unsigned char *, size_t);

    // The result of a hidapi call made through the bounded caller, with its
    // errno passed on to the calling thread; -1 with errno ETIMEDOUT when the
    // call did not end in time.
    int callBounded(std::function<int(hid_device *)> call, int timeoutMs)
    {
        struct Outcome
        {
            int result = -1;
            int error = 0;
        };
        auto outcome = std::make_shared<Outcome>();
        const bool ended = m_caller.run(
            [device = m_device, outcome, call = std::move(call)] {
                errno = 0;
                outcome->result = call(device.get());
                outcome->error = errno;
            },
            timeoutMs);
        if (!ended) {
            errno = ETIMEDOUT;
            return -1;
        }
        errno = outcome->error;
        return outcome->result;
    }

    // Asks for the report whose id is in byte 0. hidraw keeps byte 0 as the
    // id (0 for an unnumbered device) and fills from byte 1; bytes past a
    // shorter answer are zeroed so that nothing of the request is mistaken
    // for data.
    bool getReport(GetReportCall call, QByteArray &report, int timeoutMs)
    {
        if (report.isEmpty())
            return false;
        // A copy of its own: the call may outlive this wait.
        auto buffer = std::make_shared<QByteArray>(report.constData(), report.size());
        const int received = callBounded(
            [call, buffer](hid_device *device) {
                return call(device, reinterpret_cast<unsigned char *>(buffer->data()),
                            size_t(buffer->size()));
            },
            timeoutMs);
        if (received < 0)
            return false;
        if (received < buffer->size())
            std::fill(buffer->begin() + received, buffer->end(), '\0');
        report = *buffer;
        return true;
    }

    // Shared with calls that ran out of time and are still running.
    std::shared_ptr<hid_device> m_device;
    // Declared after the device: destroyed first.
    BoundedCaller m_caller;
    bool m_readsCarryReportId;
    QByteArray m_readBuffer;
};

} // namespace

HidApiBackend::HidApiBackend()
{
    QMutexLocker lock(&libraryMutex());
    if (hid_init() != 0)
        qWarning("HID: hidapi could not be initialised");
}

HidApiBackend::~HidApiBackend()
{
    QMutexLocker lock(&libraryMutex());
    hid_exit();
}

QList<HidDeviceInfo> HidApiBackend::enumerate()
{
    QList<HidApiEntry> entries;
    {
        QMutexLocker lock(&libraryMutex());
        const EnumerationList list(hid_enumerate(0, 0));
        for (const hid_device_info *info = list.get(); info; info = info->next)
            entries.append(entryFrom(*info));
    }
    QList<HidDeviceInfo> devices = HidRaw::groupInterfaces(entries, [](const QString &path) {
        return HidRaw::readReportDescriptor(path);
    });
    for (HidDeviceInfo &device : devices)
        device.usbDevice = HidRaw::usbDeviceOf(device.path);
    return devices;
}

std::unique_ptr<HidConnection> HidApiBackend::open(const QString &path)
{
    // hidapi's open crashes on a file that is not a hidraw node (its error
    // path frees an unset field), so nothing else reaches it.
    if (!HidRaw::isHidrawNodePath(path))
        return nullptr;
    DeviceHandle device;
    {
        QMutexLocker lock(&libraryMutex());
        device.reset(hid_open_path(QFile::encodeName(path).constData()));
    }
    if (!device)
        return nullptr;
    const bool carriesId =
        HidRaw::readsCarryReportId(parseReportDescriptor(HidRaw::readReportDescriptor(path)));
    return std::make_unique<HidApiConnection>(std::move(device), carriesId);
}

namespace HidRaw {

namespace {

// The node name ("hidrawN") of a "/dev/hidrawN" path; empty for any other path.
QString hidrawNodeName(const QString &devicePath)
{
    static const QRegularExpression hidrawNode(QStringLiteral("^/dev/(hidraw[0-9]{1,9})$"));
    return hidrawNode.match(devicePath).captured(1);
}

} // namespace

bool isHidrawNodePath(const QString &devicePath)
{
    return !hidrawNodeName(devicePath).isEmpty();
}

QString reportDescriptorPath(const QString &devicePath, const QString &sysfsRoot)
{
    const QString node = hidrawNodeName(devicePath);
    if (node.isEmpty())
        return QString();
    return sysfsRoot + QStringLiteral("/class/hidraw/") + node
           + QStringLiteral("/device/report_descriptor");
}

QByteArray readReportDescriptor(const QString &devicePath, const QString &sysfsRoot)
{
    const QString path = reportDescriptorPath(devicePath, sysfsRoot);
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(kMaxDescriptorSize);
}

QString usbDeviceOf(const QString &devicePath, const QString &sysfsRoot)
{
    const QString node = hidrawNodeName(devicePath);
    if (node.isEmpty())
        return QString();
    QString folder = QFileInfo(sysfsRoot + QStringLiteral("/class/hidraw/") + node
                               + QStringLiteral("/device"))
                         .canonicalFilePath();
    for (int depth = 0; depth < kMaxSysfsDepth && !folder.isEmpty(); ++depth) {
        if (QFileInfo(folder + QStringLiteral("/busnum")).isFile()
            && QFileInfo(folder + QStringLiteral("/devnum")).isFile())
            return folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return QString();
}

bool readsCarryReportId(const QList<HidCollectionInfo> &collections)
{
    if (collections.isEmpty())
        return true;
    return std::any_of(collections.cbegin(), collections.cend(),
                       [](const HidCollectionInfo &c) { return c.numberedReports; });
}

QByteArray frameInputReport(const QByteArray &received, bool carriesReportId)
{
    if (carriesReportId)
        return received;
    return QByteArray(1, '\0') + received;
}

QString textFromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

QList<HidDeviceInfo> groupInterfaces(const QList<HidApiEntry> &entries,
                                     const DescriptorReader &readDescriptor)
{
    QList<HidDeviceInfo> devices;
    QHash<QString, int> indexByPath;
    QList<QList<HidCollectionInfo>> usagesFromEntries;
    for (const HidApiEntry &entry : entries) {
        if (entry.path.isEmpty())
            continue;
        auto found = indexByPath.constFind(entry.path);
        if (found == indexByPath.constEnd()) {
            HidDeviceInfo device;
            device.path = entry.path;
            device.vendorId = entry.vendorId;
            device.productId = entry.productId;
            device.releaseNumber = entry.releaseNumber;
            device.productString = entry.productString;
            found = indexByPath.insert(entry.path, devices.size());
            devices.append(device);
            usagesFromEntries.append(QList<HidCollectionInfo>());
        }
        HidCollectionInfo collection;
        collection.usagePage = entry.usagePage;
        collection.usage = entry.usage;
        usagesFromEntries[*found].append(collection);
    }
    for (int i = 0; i < devices.size(); ++i) {
        devices[i].collections = parseReportDescriptor(readDescriptor(devices[i].path));
        if (devices[i].collections.isEmpty())
            devices[i].collections = usagesFromEntries.at(i);
    }
    return devices;
}

} // namespace HidRaw
