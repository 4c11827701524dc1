#pragma once

#include <QtGlobal>

#include <array>
#include <optional>

// The media keys of the program (the code byte of a media key record,
// device/enumtexts.h) and the HID consumer usages the mice send for them.
// Every model line that writes media keys takes its usages from here.

struct MediaUsage
{
    int mediaKey;
    quint16 usage;

    quint8 usageHigh() const { return quint8(usage >> 8); }
    quint8 usageLow() const { return quint8(usage & 0xFF); }
};

inline constexpr std::size_t kMediaUsageCount = 8;

// 46 media player 0x0183, 47 play/pause 0x00CD, 48 stop 0x00B7, 49 previous
// track 0x00B6, 50 next track 0x00B5, 51 volume down 0x00EA, 52 volume up
// 0x00E9, 53 mute 0x00E2.
const std::array<MediaUsage, kMediaUsageCount> &mediaUsageTable();

// The consumer usage of a media key; nothing for another code.
std::optional<quint16> consumerUsageOfMediaKey(int mediaKey);
// The media key of a consumer usage; 0 for a usage that is none of them.
int mediaKeyOfConsumerUsage(quint16 usage);
