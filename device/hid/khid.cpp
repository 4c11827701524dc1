/*
 * Turns the backend's device list into one KHidDetail per top-level collection and moves raw
 * reports over open HidConnection objects. enumerateHidDevices and readHidDetail each call
 * HidBackend::instance().enumerate() afresh and build their records through makeDetail, and
 * matches applies KUSBDevice's search criteria to those records. KUSBDevice is used through
 * initDevice, which finds the first matching record, keeps it in m_detail and opens two
 * connections to its path; read and write refuse to work until m_open is set. The transfer
 * functions take a raw connection pointer and report failure only as false, without logging.
 */
#include "device/hid/khid.h"

#include "vocabulary/logging.h"

#include <QDebug>

#include <cerrno>
#include <cstring>

namespace KHID {
namespace {

// The layer's error lines: warnings of tessel.hid, never standard output.
void printError(const QString &line)
{
    qCWarning(lcHid).noquote() << line;
}

// Lower-case hex without padding: 0x1A2B gives "0x1a2b" and 0 gives "0x0".
QString hex(uint value)
{
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

// Copies the interface fields and one collection's usage and report lengths into a record; it is
// called once per collection, so the interface fields repeat across records of one path.
KHidDetail makeDetail(const HidDeviceInfo &info, const HidCollectionInfo &collection)
{
    KHidDetail detail;
    detail.VendorID = info.vendorId;
    detail.ProductID = info.productId;
    detail.VersionNumber = info.releaseNumber;
    detail.DevicePath = info.path;
    detail.DeviceName = info.productString;
    detail.capAbilities.Usage = collection.usage;
    detail.capAbilities.UsagePage = collection.usagePage;
    detail.capAbilities.InputReportByteLength = collection.inputReportLength;
    detail.capAbilities.OutputReportByteLength = collection.outputReportLength;
    detail.capAbilities.FeatureReportByteLength = collection.featureReportLength;
    // The count is the full number of feature report ids, while the list keeps only the first
    // kMaxFeatureValueCaps: with 12 ids the count reads 12 and the list holds 10 records.
    detail.capAbilities.NumberFeatureValueCaps = USHORT(collection.featureReportIds.size());
    for (quint8 id : collection.featureReportIds.mid(0, kMaxFeatureValueCaps)) {
        KHidValueCaps caps;
        caps.ReportID = id;
        detail.capAbilitiesValue.append(caps);
    }
    return detail;
}

bool openHandle(const QString &path, HidHandle &handle)
{
    // Closing the previous connection first means a failed open leaves the handle empty instead of
    // still holding the old interface.
    handle.reset();
    // errno is cleared so that the code logged below comes from this open attempt and not from an
    // earlier call.
    errno = 0;
    handle = HidBackend::instance().open(path);
    if (!handle) {
        printError(QStringLiteral("[Error]: CreateFile code:%1 %2").arg(errno).arg(path));
        return false;
    }
    return true;
}

bool matches(const KHidDetail &detail, USHORT vendorId, USHORT productId, USHORT usage,
             USHORT usagePage, USHORT featureLength)
{
    // A featureLength of 0 matches any length; the other four fields must be equal.
    return detail.VendorID == vendorId && detail.ProductID == productId
           && detail.capAbilities.Usage == usage && detail.capAbilities.UsagePage == usagePage
           && (featureLength == 0 || detail.capAbilities.FeatureReportByteLength == featureLength);
}

} // namespace

void enumerateHidDevices(const HidDetailVisitor &visitor)
{
    const QList<HidDeviceInfo> devices = HidBackend::instance().enumerate();
    for (const HidDeviceInfo &info : devices) {
        // An interface without a described collection is skipped.
        for (const HidCollectionInfo &collection : info.collections) {
            bool goOn = true;
            // goOn is set to true again before every record, so the walk stops only when the
            // visitor clears it during that call.
            visitor(makeDetail(info, collection), goOn);
            if (!goOn)
                return;
        }
    }
}

bool readHidDetail(const QString &path, KHidDetail &detail)
{
    // Each call enumerates all devices again; only the first collection of the interface at the
    // path is reported.
    const QList<HidDeviceInfo> devices = HidBackend::instance().enumerate();
    for (const HidDeviceInfo &info : devices) {
        if (info.path != path)
            continue;
        // An interface found at the path but without collections fails the same way as an unknown
        // path, with the same log line.
        if (info.collections.isEmpty())
            break;
        detail = makeDetail(info, info.collections.first());
        return true;
    }
    printError(QStringLiteral("[Error]: CreateFile ") + path);
    return false;
}

bool openReadHandle(const QString &path, HidHandle &handle)
{
    // Both open functions make the same kind of connection; KUSBDevice uses them to hold two
    // independent connections to one path.
    return openHandle(path, handle);
}

bool openWriteHandle(const QString &path, HidHandle &handle)
{
    return openHandle(path, handle);
}

bool readReport(HidConnection *handle, quint8 *buffer, int length, int *bytesRead, int timeoutMs)
{
    // The count is zeroed before any check, so every failure leaves it at 0.
    if (bytesRead)
        *bytesRead = 0;
    if (!handle || !buffer || length <= 0)
        return false;
    QByteArray report;
    if (!handle->readInputReport(report, timeoutMs))
        return false;
    // A longer report is cut to the buffer: a 65-byte report read into a 64-byte buffer copies 64
    // bytes and drops the last one. A shorter report copies only its own size.
    const int count = qMin(length, report.size());
    std::memcpy(buffer, report.constData(), size_t(count));
    if (bytesRead)
        *bytesRead = count;
    return true;
}

bool writeReport(HidConnection *handle, const quint8 *buffer, int length, int *bytesWritten,
                 int timeoutMs)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (!handle || !buffer || length <= 0)
        return false;
    if (!handle->writeOutputReport(QByteArray(reinterpret_cast<const char *>(buffer), length),
                                   timeoutMs))
        return false;
    // On success the whole buffer counts as written.
    if (bytesWritten)
        *bytesWritten = length;
    return true;
}

bool setFeatureReport(HidConnection *handle, const quint8 *buffer, int length, int timeoutMs)
{
    if (!handle || !buffer || length <= 0)
        return false;
    return handle->setFeatureReport(QByteArray(reinterpret_cast<const char *>(buffer), length),
                                    timeoutMs);
}

bool writeOutputReports(HidConnection *handle, const quint8 *data, int totalLength,
                        int reportLength, int timeoutMs)
{
    // An empty block succeeds before the pointers are checked, so even a null handle with
    // totalLength 0 returns true.
    if (totalLength == 0)
        return true;
    if (!handle || !data || totalLength < 0 || reportLength <= 0)
        return false;
    // With totalLength 100 and reportLength 64, two reports are sent: bytes 0 to 63, then bytes 64
    // to 99 followed by 28 zero bytes. A failure stops the loop, and the reports already sent stay
    // sent.
    for (int offset = 0; offset < totalLength; offset += reportLength) {
        QByteArray report(reinterpret_cast<const char *>(data) + offset,
                          qMin(reportLength, totalLength - offset));
        if (report.size() < reportLength)
            report.append(reportLength - report.size(), '\0');
        if (!handle->writeOutputReport(report, timeoutMs))
            return false;
    }
    return true;
}

void printHidDetail(const KHidDetail &detail)
{
    // Logs at debug level and ends with the feature report ids through printValueCaps.
    const KHidCaps &caps = detail.capAbilities;
    qCDebug(lcHid).noquote() << "----- base info -----";
    qCDebug(lcHid).noquote() << "DevicePath: " + detail.DevicePath;
    qCDebug(lcHid).noquote() << "VendorID: " + hex(detail.VendorID);
    qCDebug(lcHid).noquote() << "ProductID: " + hex(detail.ProductID);
    qCDebug(lcHid).noquote() << "VersionNumber: " + QString::number(detail.VersionNumber);
    qCDebug(lcHid).noquote() << "DeviceName: " + detail.DeviceName;
    qCDebug(lcHid).noquote() << "----- capAbilities -----";
    qCDebug(lcHid).noquote() << "Usage: " + hex(caps.Usage);
    qCDebug(lcHid).noquote() << "UsagePage: " + hex(caps.UsagePage);
    qCDebug(lcHid).noquote() << "Feature report: " + QString::number(caps.NumberFeatureValueCaps);
    qCDebug(lcHid).noquote() << "NumberFeatureValueCaps: " + QString::number(caps.NumberFeatureValueCaps);
    qCDebug(lcHid).noquote() << "FeatureReportByteLength: "
                              + QString::number(caps.FeatureReportByteLength);
    qCDebug(lcHid).noquote() << "InputReportByteLength: " + QString::number(caps.InputReportByteLength);
    qCDebug(lcHid).noquote() << "OutputReportByteLength: " + QString::number(caps.OutputReportByteLength);
    printValueCaps(detail);
}

void printValueCaps(const KHidDetail &detail)
{
    qCDebug(lcHid).noquote() << "----- capAbilities Value -----";
    qCDebug(lcHid).noquote() << "capAbilitiesValue count: "
                              + QString::number(detail.capAbilitiesValue.size());
    for (const KHidValueCaps &caps : detail.capAbilitiesValue)
        qCDebug(lcHid).noquote() << "ReportID: " + QString::number(caps.ReportID);
    qCDebug(lcHid).noquote() << "";
}

KUSBDevice::KUSBDevice(QObject *parent) : QObject(parent)
{
    qCDebug(lcHid) << "+USBDevice";
}

KUSBDevice::~KUSBDevice()
{
    qCDebug(lcHid) << "~USBDevice";
}

bool KUSBDevice::initDevice(USHORT vendorId, USHORT productId, USHORT usage, USHORT usagePage,
                            USHORT featureLength)
{
    // Re-initialising an open object is refused, so it never holds handles to two different
    // interfaces.
    if (m_open) {
        qCDebug(lcHid).noquote() << QStringLiteral("initDevice : Device正在运行，请先停止Device!");
        return false;
    }
    bool accepted = false;
    // The first matching collection wins and later ones are not visited. m_detail changes only on
    // a match, but it stays set even if opening then fails.
    enumerateHidDevices([&](const KHidDetail &detail, bool &goOn) {
        if (!matches(detail, vendorId, productId, usage, usagePage, featureLength))
            return;
        m_detail = detail;
        accepted = true;
        goOn = false;
    });
    if (!accepted)
        return false;
    qCDebug(lcHid) << "Init Device:";
    printHidDetail(m_detail);
    return openHandles();
}

bool KUSBDevice::openHandles()
{
    if (m_open)
        return false;
    // The write handle is opened first; if the read handle then fails, the write handle is closed
    // again so the object is never half open.
    if (!openWriteHandle(m_detail.DevicePath, m_writeHandle)) {
        qCDebug(lcHid) << "[Error] open write handle";
        return false;
    }
    if (!openReadHandle(m_detail.DevicePath, m_readHandle)) {
        qCDebug(lcHid) << "[Error] open read handle";
        m_writeHandle.reset();
        return false;
    }
    m_open = true;
    return true;
}

bool KUSBDevice::read(quint8 *buffer, int length, int *bytesRead, int timeoutMs)
{
    // Without an open device the count is zeroed here, which matches what readReport does on its
    // own failures.
    if (!m_open) {
        if (bytesRead)
            *bytesRead = 0;
        return false;
    }
    return readReport(m_readHandle.get(), buffer, length, bytesRead, timeoutMs);
}

bool KUSBDevice::write(const quint8 *buffer, int length, int *bytesWritten, int timeoutMs)
{
    if (!m_open) {
        if (bytesWritten)
            *bytesWritten = 0;
        return false;
    }
    return writeReport(m_writeHandle.get(), buffer, length, bytesWritten, timeoutMs);
}

} // namespace KHID
