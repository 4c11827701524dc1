#pragma once

#include "device/hid/hidbackend.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Finding the two feature channels of a KR610-line mouse among the present
// HID interfaces. A channel is a path plus a top-level collection of that
// interface: the collection's feature report length (6 for the command
// channel, 1032 for the data channel) says which channel it is, and its
// report id is the last feature report id the collection lists. One node
// may carry both collections; otherwise the two nodes must belong to one USB
// device, so that two mice plugged in at once are never mixed up.
namespace Kr610 {

struct ChannelInfo
{
    QString path;
    quint8 reportId = 0;
    quint16 featureLength = 0;
};

struct ChannelPair
{
    ChannelInfo command;
    ChannelInfo data;
    // The HID release number of the mouse (its firmware version).
    quint16 releaseNumber = 0;
};

enum class ChannelRole { None, Command, Data };

// What a collection can serve as: it needs a feature report, and its usage
// must be 1 or its usage page 0xFF00.
ChannelRole channelRoleOf(const HidCollectionInfo &collection);

// The first mouse, in enumeration order, with the vendor and product id that
// offers both channels. Nothing when no mouse does.
std::optional<ChannelPair> findChannelPair(const QList<HidDeviceInfo> &interfaces,
                                           quint16 vendorId, quint16 productId);

} // namespace Kr610
