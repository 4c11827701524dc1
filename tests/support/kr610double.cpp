/*
 * Stands in for a KR610-line mouse on the fake HID bus. The constructor builds a factory memory
 * image and registers one node per path, each with a ChannelResponder that hands feature reports
 * to setFeature or getFeature for the channel it decides on. Every accessor of memory, records and
 * faults takes m_lock, because the host reaches the double on the device thread while the test
 * reads and arranges it. clearRecords and clearFaults reset separate state, so a test can drop its
 * records and keep its queued faults, or the other way round.
 */
#include "kr610double.h"

#include "config/factorydefaults.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/modeltable.h"

#include <QMutexLocker>

#include <algorithm>

using Kr610Test::Request;
namespace Image = Kr610Test::Image;

namespace {

constexpr quint16 kVendorUsagePage = 0xFF00;
constexpr quint16 kChannelUsage = 1;
// The factory image is sealed with sign 0 and this value; setImageByte later reseals with whatever
// adjustment bytes the image then holds.
constexpr quint8 kFactoryAdjustmentValue = 0x15;

// Keeps the low byte of the value, but a zero byte becomes 0x5A, so every filled byte is nonzero.
quint8 nonZero(int value)
{
    const quint8 byte = quint8(value & 0xFF);
    return byte == 0 ? 0x5A : byte;
}

// The image a mouse of the type leaves the factory with.
QByteArray factoryImage(int mouseType)
{
    // Bytes are laid down in order: model bytes, then the region, then echo bytes, then the
    // trailing bytes, and the seal comes last. For type 10, model byte 2 is 0x21 + 26 + 70 = 0x81.
    QByteArray image(Kr610Test::kBlockSize, '\0');
    image[Image::ProfileNumber] = 1;
    for (int i = Image::ModelFirst; i <= Image::ModelLast; ++i)
        image[i] = char(nonZero(0x21 + 13 * i + 7 * mouseType));
    QByteArray region(Kr610Test::kRegionSize, '\0');
    // The region is pre-filled before encodeRecord writes over it, so bytes the record leaves
    // alone stay nonzero. For example, g = 96 gives 0x100, whose low byte is 0, so nonZero turns
    // it into 0x5A.
    for (int g = 0; g < region.size(); ++g)
        region[g] = char(nonZero(0xA0 + g));
    Kr610Test::encodeRecord(region, factoryConfigRecord(mouseType));
    image.replace(Image::RegionStart, region.size(), region);
    for (int i = Image::EchoFirst; i <= Image::EchoLast; ++i)
        image[i] = char(nonZero(0xC3 + 5 * i));
    // Fills every byte from just after the echo bytes up to the end of the image.
    for (int i = Image::EchoLast + 1; i < image.size(); ++i)
        image[i] = char(nonZero(0x3C + 3 * i));
    Kr610Test::seal(image, 0, kFactoryAdjustmentValue);
    return image;
}

// One vendor collection that carries a single numbered feature report of the given id and length.
HidCollectionInfo channelCollection(quint16 featureLength, quint8 reportId)
{
    HidCollectionInfo collection;
    collection.usagePage = kVendorUsagePage;
    collection.usage = kChannelUsage;
    collection.featureReportLength = featureLength;
    collection.featureReportIds = {reportId};
    collection.numberedReports = true;
    return collection;
}

} // namespace

// Forwards one path's feature reports to the double. On a node that carries
// both channels the report id tells them apart.
class Kr610Double::ChannelResponder : public HidDeviceResponder
{
public:
    ChannelResponder(Kr610Double &mouse, Channels channels) : m_mouse(mouse), m_channels(channels) {}

    // The mouse answers only feature reports, so any output report is noted as a protocol error
    // and refused.
    bool outputReport(const QByteArray &report, const HidInputQueue &) override
    {
        QMutexLocker lock(&m_mouse.m_lock);
        m_mouse.noteErrorLocked(QStringLiteral("output report %1").arg(QString::fromLatin1(report.toHex())));
        return false;
    }
    bool setFeatureReport(const QByteArray &report) override
    {
        return m_mouse.setFeature(channelOf(report), report);
    }
    bool getFeatureReport(QByteArray &report) override
    {
        return m_mouse.getFeature(channelOf(report), report);
    }

private:
    // Responders that carry one channel always return that channel. On a node with both channels,
    // a first byte equal to the command report id means Command; anything else, including an empty
    // report, means Data.
    Channel channelOf(const QByteArray &report) const
    {
        if (m_channels == CommandOnly)
            return Channel::Command;
        if (m_channels == DataOnly)
            return Channel::Data;
        return !report.isEmpty() && quint8(report.at(0)) == m_mouse.m_identity.commandReportId
                   ? Channel::Command
                   : Channel::Data;
    }

    // The owning double, which keeps this responder in m_responders, so the responder lives
    // exactly as long as the double.
    Kr610Double &m_mouse;
    Channels m_channels;
};

Kr610Double::Kr610Double(FakeHidBus &bus, const Identity &identity, bool present)
    : m_bus(bus), m_identity(identity)
{
    // Empty identity fields get defaults here, before any path is built from them.
    if (m_identity.pathBase.isEmpty())
        m_identity.pathBase = QStringLiteral("fake-kr610-") + getMouseTypeFolderName(m_identity.mouseType);
    if (m_identity.usbDevice.isEmpty())
        m_identity.usbDevice = QStringLiteral("usb-") + m_identity.pathBase;
    m_image = factoryImage(m_identity.mouseType);
    m_picture = QByteArray(Kr610Test::kBlockSize, '\0');
    // The data channel's report before any command arrives, so an early get-feature returns an
    // empty reply rather than nothing.
    m_dataReport = Kr610Test::replyReport(0, QByteArray(), QByteArray());

    // With one node, a single responder carries the whole channel mask, and commandPath and
    // dataPath both equal pathBase.
    if (m_identity.layout == Layout::OneNode) {
        m_responders.push_back(std::make_unique<ChannelResponder>(*this, m_identity.channels));
        m_bus.addDevice(infoOf(m_identity.channels, m_identity.pathBase), m_responders.back().get(),
                        present);
        return;
    }
    // With two interfaces, each channel in the mask gets its own responder and path; channels =
    // CommandOnly registers only "<base>-cmd".
    for (Channels channel : {CommandOnly, DataOnly}) {
        if (!(m_identity.channels & channel))
            continue;
        m_responders.push_back(std::make_unique<ChannelResponder>(*this, channel));
        const QString path = channel == CommandOnly ? commandPath() : dataPath();
        m_bus.addDevice(infoOf(channel, path), m_responders.back().get(), present);
    }
}

// paths() returns the same paths the constructor registered, so every node added there is removed
// here.
Kr610Double::~Kr610Double()
{
    for (const QString &path : paths())
        m_bus.removeDevice(path);
}

HidDeviceInfo Kr610Double::infoOf(Channels channels, const QString &path) const
{
    QList<HidCollectionInfo> collections;
    if (channels & CommandOnly)
        collections << channelCollection(Kr610Test::kCommandReportSize, m_identity.commandReportId);
    if (channels & DataOnly)
        collections << channelCollection(Kr610Test::kDataReportSize, Kr610Test::kDataReportId);
    HidDeviceInfo info =
        FakeHidBus::makeDeviceInfo(path, m_identity.vendorId, productId(), collections);
    info.releaseNumber = m_identity.firmwareVersion;
    info.productString = QString::fromLatin1(findModelByType(m_identity.mouseType)->modelName);
    info.usbDevice = m_identity.usbDevice;
    return info;
}

quint16 Kr610Double::productId() const
{
    const ModelInfo *model = findModelByType(m_identity.mouseType);
    // Returns 0 for a mouse type the model table does not know.
    return model ? model->cableProductId : 0;
}

QString Kr610Double::commandPath() const
{
    return m_identity.layout == Layout::OneNode ? m_identity.pathBase
                                                : m_identity.pathBase + QStringLiteral("-cmd");
}

QString Kr610Double::dataPath() const
{
    return m_identity.layout == Layout::OneNode ? m_identity.pathBase
                                                : m_identity.pathBase + QStringLiteral("-data");
}

QStringList Kr610Double::paths() const
{
    if (m_identity.layout == Layout::OneNode)
        return {m_identity.pathBase};
    QStringList result;
    if (m_identity.channels & CommandOnly)
        result << commandPath();
    if (m_identity.channels & DataOnly)
        result << dataPath();
    return result;
}

void Kr610Double::plug()
{
    for (const QString &path : paths())
        m_bus.plug(path);
}

void Kr610Double::unplug()
{
    for (const QString &path : paths())
        m_bus.unplug(path);
}

// --- memory -------------------------------------------------------------------

QByteArray Kr610Double::image() const
{
    QMutexLocker lock(&m_lock);
    return m_image;
}

void Kr610Double::setImage(const QByteArray &image)
{
    QMutexLocker lock(&m_lock);
    m_image = image;
}

quint8 Kr610Double::imageByte(int index) const
{
    QMutexLocker lock(&m_lock);
    return quint8(m_image.at(index));
}

void Kr610Double::setImageByte(int index, quint8 value)
{
    QMutexLocker lock(&m_lock);
    m_image[index] = char(value);
    // Reseals with the image's own adjustment bytes, so writing to AdjustSign or AdjustValue
    // changes the seal as well.
    Kr610Test::seal(m_image, quint8(m_image.at(Image::AdjustSign)),
                    quint8(m_image.at(Image::AdjustValue)));
}

QByteArray Kr610Double::region() const
{
    QMutexLocker lock(&m_lock);
    return m_image.mid(Image::RegionStart, Kr610Test::kRegionSize);
}

Kr610Test::Settings Kr610Double::settings() const
{
    return Kr610Test::decodeRegion(region());
}

quint8 Kr610Double::adjustmentSign() const
{
    return imageByte(Image::AdjustSign);
}

quint8 Kr610Double::adjustmentValue() const
{
    return imageByte(Image::AdjustValue);
}

void Kr610Double::setAdjustment(quint8 sign, quint8 value)
{
    QMutexLocker lock(&m_lock);
    Kr610Test::seal(m_image, sign, value);
}

QByteArray Kr610Double::macroBlock(quint8 index) const
{
    QMutexLocker lock(&m_lock);
    // An index never set reads as a zeroed block of kBlockSize bytes.
    return m_macros.value(index, QByteArray(Kr610Test::kBlockSize, '\0'));
}

void Kr610Double::setMacroBlock(quint8 index, const QByteArray &block)
{
    QMutexLocker lock(&m_lock);
    // Pads with zeros or cuts to kBlockSize: 10 bytes gain zero padding, 2000 bytes keep the first
    // kBlockSize. A block set by the test is not added to m_written.
    m_macros.insert(index, block.leftJustified(Kr610Test::kBlockSize, '\0', true));
}

QList<int> Kr610Double::writtenMacroIndexes() const
{
    QMutexLocker lock(&m_lock);
    QList<int> indexes = m_written;
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

QByteArray Kr610Double::pictureBlock() const
{
    QMutexLocker lock(&m_lock);
    return m_picture;
}

void Kr610Double::setPictureBlock(const QByteArray &block)
{
    QMutexLocker lock(&m_lock);
    m_picture = block.leftJustified(Kr610Test::kBlockSize, '\0', true);
}

quint8 Kr610Double::statusByte(int index) const
{
    QMutexLocker lock(&m_lock);
    // m_status has four entries, of which status indexes 1 to 3 are used.
    return m_status[size_t(index)];
}

// --- records --------------------------------------------------------------------

QList<Kr610Frame> Kr610Double::frames() const
{
    QMutexLocker lock(&m_lock);
    return m_frames;
}

QList<QByteArray> Kr610Double::requestsOf(Request request) const
{
    QList<QByteArray> reports;
    // frames() returns a copy taken under the lock, so this filter runs without holding it;
    // get-feature frames are skipped.
    for (const Kr610Frame &frame : frames()) {
        if (!frame.get && frame.request == request)
            reports << frame.report;
    }
    return reports;
}

QStringList Kr610Double::protocolErrors() const
{
    QMutexLocker lock(&m_lock);
    return m_errors;
}

// Memory, status bytes and queued faults stay as they are.
void Kr610Double::clearRecords()
{
    QMutexLocker lock(&m_lock);
    m_frames.clear();
    m_errors.clear();
    m_written.clear();
}

void Kr610Double::injectFault(Request request, const Kr610Fault &fault, int times)
{
    QMutexLocker lock(&m_lock);
    // Appends one copy per time, so the faults are taken in order as requests of that kind arrive;
    // a times value of zero or less queues nothing.
    for (int i = 0; i < times; ++i)
        m_faults[int(request)].append(fault);
}

void Kr610Double::clearFaults()
{
    // Also zeroes the busy counts and cancels a pending reply failure, but the status bytes keep
    // their values.
    QMutexLocker lock(&m_lock);
    m_faults.clear();
    m_busy.fill(0);
    m_failNextReply = false;
}
