#pragma once

#include "device/hid/hidbackend.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The production HID backend: hidapi on Linux hidraw nodes (/dev/hidrawN).
// One hidraw node is one HID interface; its top-level collections, report
// lengths, feature report ids and report numbering come from the node's
// report descriptor in sysfs, read through parseReportDescriptor().
//
// Framing on hidraw: writes, feature reports and "get" requests carry the
// report id in byte 0 (0 for an unnumbered device) exactly as this program's
// protocols expect, so they pass through unchanged. Only reads differ: for an
// unnumbered device hidraw delivers the report without the id byte, so the
// connection puts the leading 0 back.
//
// Time-outs: a read waits in hid_read_timeout. Writes, "get input report"
// and feature reports block inside the kernel (bounded there only by the USB
// stack's time-out of several seconds); they run on a thread of the
// connection (BoundedCaller), and the caller stops waiting when its time-out
// runs out. Such a call may still complete in the kernel afterwards; the
// connection's next call waits for it first, within its own time-out.
class HidApiBackend final : public HidBackend
{
public:
    HidApiBackend();
    ~HidApiBackend() override;
    HidApiBackend(const HidApiBackend &) = delete;
    HidApiBackend &operator=(const HidApiBackend &) = delete;

    QList<HidDeviceInfo> enumerate() override;
    // Null for a path that is not a hidraw node, or that cannot be opened.
    std::unique_ptr<HidConnection> open(const QString &path) override;
};

// One entry of hidapi's enumeration, copied out of its list. hidapi gives
// one entry per top-level collection, so one path may appear several times.
struct HidApiEntry
{
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 releaseNumber = 0;
    QString productString;
    quint16 usagePage = 0;
    quint16 usage = 0;
};

// The pure steps of the backend, apart so that they can be tested without
// hardware.
namespace HidRaw {

// Largest report hidraw hands over in one read.
inline constexpr int kMaxReportSize = 16384;
// Largest report descriptor a HID device may have.
inline constexpr int kMaxDescriptorSize = 4096;

// Whether a path names a hidraw node ("/dev/hidrawN"). Only such paths are
// opened.
bool isHidrawNodePath(const QString &devicePath);

// The sysfs file with the report descriptor of a "/dev/hidrawN" node
// (sysfsRoot + "/class/hidraw/hidrawN/device/report_descriptor"); empty when
// the path is not of that form.
QString reportDescriptorPath(const QString &devicePath,
                             const QString &sysfsRoot = QStringLiteral("/sys"));

// The report descriptor of a hidraw node; empty when it cannot be read.
QByteArray readReportDescriptor(const QString &devicePath,
                                const QString &sysfsRoot = QStringLiteral("/sys"));

// The USB device a hidraw node belongs to: the sysfs folder of the nearest
// device above the node's HID device that carries a bus and a device number
// (canonical path below sysfsRoot). Empty when the path is not a hidraw node
// or no such folder is found within kMaxSysfsDepth levels.
inline constexpr int kMaxSysfsDepth = 16;
QString usbDeviceOf(const QString &devicePath,
                    const QString &sysfsRoot = QStringLiteral("/sys"));

// Whether reports read from an interface with these collections arrive with
// their report id in byte 0. An interface whose descriptor could not be read
// (no collections) is taken as numbered, so its reports pass unchanged.
bool readsCarryReportId(const QList<HidCollectionInfo> &collections);

// An input report as read from hidraw, in this program's framing: byte 0 is
// the report id. Reads of an unnumbered device get a leading 0.
QByteArray frameInputReport(const QByteArray &received, bool carriesReportId);

// A NUL-terminated wide text from hidapi; empty for null.
QString textFromWide(const wchar_t *text);

// Groups hidapi's entries by path (in order of first appearance) into one
// record per interface. The collections come from the interface's report
// descriptor, given by readDescriptor(path); when it is empty or describes
// no collection, each entry's usage page and usage make one collection
// without report lengths.
using DescriptorReader = std::function<QByteArray(const QString &path)>;
QList<HidDeviceInfo> groupInterfaces(const QList<HidApiEntry> &entries,
                                     const DescriptorReader &readDescriptor);

} // namespace HidRaw
