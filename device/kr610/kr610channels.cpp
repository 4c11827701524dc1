/*
 * Groups the HID interfaces that match a vendor and product id by the mouse they belong to. Each
 * top-level collection is sorted into a command or data role by channelRoleOf. findChannelPair
 * returns the first mouse holding both roles. For each mouse it keeps the first channel it sees of
 * each role, and one interface may fill both roles.
 */
#include "device/kr610/kr610channels.h"

#include "device/kr610/kr610protocol.h"

#include <QMap>
#include <QStringList>

namespace Kr610 {

namespace {

constexpr quint16 kVendorUsagePage = 0xFF00;
constexpr quint16 kChannelUsage = 1;

// The mouse an interface belongs to: its USB device, or the node itself
// when the backend does not know the device.
QString mouseKeyOf(const HidDeviceInfo &info)
{
    // The two prefixes stop a USB device name and a node path with the same text from sharing one
    // key.
    return info.usbDevice.isEmpty() ? QStringLiteral("node:") + info.path
                                    : QStringLiteral("usb:") + info.usbDevice;
}

// The channels found so far for one mouse. releaseNumber comes from the interface that last filled
// an empty role.
struct Candidate
{
    std::optional<ChannelInfo> command;
    std::optional<ChannelInfo> data;
    quint16 releaseNumber = 0;
};

} // namespace

ChannelRole channelRoleOf(const HidCollectionInfo &collection)
{
    if (collection.featureReportIds.isEmpty())
        return ChannelRole::None;
    // A collection is rejected only when both the usage and the usage page miss, so either one is
    // enough.
    if (collection.usage != kChannelUsage && collection.usagePage != kVendorUsagePage)
        return ChannelRole::None;
    if (collection.featureReportLength == kDataReportLength)
        return ChannelRole::Data;
    if (collection.featureReportLength == kCommandReportLength)
        return ChannelRole::Command;
    return ChannelRole::None;
}

std::optional<ChannelPair> findChannelPair(const QList<HidDeviceInfo> &interfaces,
                                           quint16 vendorId, quint16 productId)
{
    // QMap walks its keys in sorted order, so order keeps the order in which the mice were first
    // seen, for the final pick.
    QStringList order;
    QMap<QString, Candidate> mice;
    for (const HidDeviceInfo &info : interfaces) {
        if (info.vendorId != vendorId || info.productId != productId)
            continue;
        const QString key = mouseKeyOf(info);
        if (!mice.contains(key))
            order.append(key);
        Candidate &mouse = mice[key];
        for (const HidCollectionInfo &collection : info.collections) {
            const ChannelRole role = channelRoleOf(collection);
            if (role == ChannelRole::None)
                continue;
            const ChannelInfo channel{info.path, collection.featureReportIds.last(),
                                      collection.featureReportLength};
            std::optional<ChannelInfo> &slot = role == ChannelRole::Data ? mouse.data : mouse.command;
            // A later collection whose role is already filled for this mouse is ignored.
            if (!slot) {
                slot = channel;
                mouse.releaseNumber = info.releaseNumber;
            }
        }
    }
    for (const QString &key : order) {
        const Candidate &mouse = mice[key];
        if (mouse.command && mouse.data)
            return ChannelPair{*mouse.command, *mouse.data, mouse.releaseNumber};
    }
    return std::nullopt;
}

} // namespace Kr610
