#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// The one interface between the program and the operating system's HID
// devices. Every HID user (the KHID functions, the presence poller, the
// identifier-text functions, the feature-report channels, the firmware
// update) goes through it. Production uses hidapi on hidraw; tests install
// an in-memory bus with device doubles.
//
// Framing: reports cross this interface in the form the device protocols
// were written for. Byte 0 is the report id, 0 for a device without numbered
// reports, in both directions; the lengths below count that byte.

// One top-level collection of a HID interface.
struct HidCollectionInfo
{
    quint16 usagePage = 0;
    quint16 usage = 0;
    // Longest report of each kind plus one byte for the report id, 0 when
    // the collection has no report of that kind.
    quint16 inputReportLength = 0;
    quint16 outputReportLength = 0;
    quint16 featureReportLength = 0;
    // Report ids of the collection's feature reports, in descriptor order.
    QList<quint8> featureReportIds;
    // Whether the collection's reports carry report ids on the wire.
    bool numberedReports = false;
};

// One HID interface (one device node).
struct HidDeviceInfo
{
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 releaseNumber = 0;
    QString productString;
    // The USB device the interface belongs to (on Linux its sysfs folder):
    // interfaces with the same non-empty value are parts of one device.
    // Empty when it is not known.
    QString usbDevice;
    // At least one entry for a described interface; the first collection's
    // usage page and usage are the interface's.
    QList<HidCollectionInfo> collections;
};

// The wait for one transfer when the device's protocol names none.
inline constexpr int kHidTransferTimeoutMs = 1000;

// An open HID interface. Closed when destroyed.
//
// Every call waits at most timeoutMs (a negative time-out counts as 0) and
// returns false when the time runs out, as on any other failure; a device
// that stops answering can hold the calling thread no longer than that. A
// transfer that ran out of time may still reach the device later.
class HidConnection
{
public:
    virtual ~HidConnection() = default;

    // Sends one output report (byte 0 = report id).
    virtual bool writeOutputReport(const QByteArray &report, int timeoutMs) = 0;
    // Waits for the next input report. On success report holds the report
    // with its id in byte 0.
    virtual bool readInputReport(QByteArray &report, int timeoutMs) = 0;
    // Asks the device for the current input report with the id in report[0]
    // (report sized to the expected length); filled on success.
    virtual bool getInputReport(QByteArray &report, int timeoutMs) = 0;
    // Feature reports, id in byte 0 both ways; getFeatureReport fills the
    // buffer (sized by the caller) on success.
    virtual bool setFeatureReport(const QByteArray &report, int timeoutMs) = 0;
    virtual bool getFeatureReport(QByteArray &report, int timeoutMs) = 0;
};

class HidBackend
{
public:
    virtual ~HidBackend() = default;

    // Every HID interface present now.
    virtual QList<HidDeviceInfo> enumerate() = 0;
    // Opens an interface by its path; null when it cannot be opened.
    virtual std::unique_ptr<HidConnection> open(const QString &path) = 0;

    // The process-wide backend: hidapi unless a test installed another.
    static HidBackend &instance();
    // Installs a backend (not owned) for tests; null restores hidapi.
    static void setInstance(HidBackend *backend);
};
