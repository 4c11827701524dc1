#pragma once

#include "common/windowstypes.h"
#include "device/hid/hidbackend.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Thin synchronous access to HID interfaces for the K516-line driver and the
// firmware update dialog: an enumeration that describes every top-level
// collection, free functions that move raw reports on an open interface, and
// KUSBDevice, which finds one interface by its ids and usage and opens it.
// Everything runs over HidBackend::instance(). Errors of the free functions
// go to the standard output as "[Error]..." lines; KUSBDevice writes to the
// debug stream.
namespace KHID {

// At most this many feature value records are kept per collection.
inline constexpr int kMaxFeatureValueCaps = 10;

// Capabilities of one top-level collection. The report lengths count the
// report id byte; 0 means the collection has no report of that kind.
struct KHidCaps
{
    USHORT Usage = 0;
    USHORT UsagePage = 0;
    USHORT InputReportByteLength = 0;
    USHORT OutputReportByteLength = 0;
    USHORT FeatureReportByteLength = 0;
    // One per feature report of the collection.
    USHORT NumberFeatureValueCaps = 0;
};

// One feature report value record.
struct KHidValueCaps
{
    quint8 ReportID = 0;
};

// One top-level collection of a HID interface. An interface with several
// collections gives several records with the same DevicePath.
struct KHidDetail
{
    USHORT VendorID = 0;
    USHORT ProductID = 0;
    USHORT VersionNumber = 0;
    QString DevicePath;
    QString DeviceName;
    KHidCaps capAbilities;
    // The collection's feature value records, at most kMaxFeatureValueCaps.
    QList<KHidValueCaps> capAbilitiesValue;
};

// An open interface; closed when the handle goes.
using HidHandle = std::unique_ptr<HidConnection>;

// Called once per record; clearing the flag (set to true before each call)
// ends the walk.
using HidDetailVisitor = std::function<void(KHidDetail detail, bool &goOn)>;

void enumerateHidDevices(const HidDetailVisitor &visitor);
// The record of the interface at the path (its first collection).
bool readHidDetail(const QString &path, KHidDetail &detail);

// Open the interface at the path into the handle (a previous one is closed).
bool openReadHandle(const QString &path, HidHandle &handle);
bool openWriteHandle(const QString &path, HidHandle &handle);

// Every transfer waits at most timeoutMs and fails when the time runs out
// (HidConnection).

// Waits for one input report and copies it (report id in byte 0) into the
// buffer, at most length bytes; false on time-out or error.
bool readReport(HidConnection *handle, quint8 *buffer, int length, int *bytesRead, int timeoutMs);
// Writes the buffer as one output report (report id in byte 0).
bool writeReport(HidConnection *handle, const quint8 *buffer, int length, int *bytesWritten,
                 int timeoutMs);
// Sends the buffer as one feature report (report id in byte 0).
bool setFeatureReport(HidConnection *handle, const quint8 *buffer, int length, int timeoutMs);
// Writes a block as a run of output reports of reportLength bytes; a last,
// shorter piece is padded with zero bytes to the full length. Each report
// has the time-out.
bool writeOutputReports(HidConnection *handle, const quint8 *data, int totalLength,
                        int reportLength, int timeoutMs);

void printHidDetail(const KHidDetail &detail);
void printValueCaps(const KHidDetail &detail);

// One interface found by vendor id, product id, usage, usage page and
// feature report length, open for reading and writing. It is opened once by
// initDevice and closed when the object goes.
class KUSBDevice : public QObject
{
    Q_OBJECT

public:
    explicit KUSBDevice(QObject *parent = nullptr);
    ~KUSBDevice() override;

    // Opens the first interface whose ids, usage and usage page equal the
    // arguments and whose feature report length equals featureLength (any
    // length when 0). Refused while the object is open.
    bool initDevice(USHORT vendorId, USHORT productId, USHORT usage, USHORT usagePage,
                    USHORT featureLength);
    bool read(quint8 *buffer, int length, int *bytesRead, int timeoutMs);
    bool write(const quint8 *buffer, int length, int *bytesWritten, int timeoutMs);
    KHidDetail detail() const { return m_detail; }
    bool isOpen() const { return m_open; }

private:
    bool openHandles();

    KHidDetail m_detail;
    HidHandle m_writeHandle;
    HidHandle m_readHandle;
    bool m_open = false;
};

} // namespace KHID
