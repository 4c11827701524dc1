/*
 * Keeps one table that pairs each media key code with its HID consumer usage, and looks rows up in
 * either direction by a linear scan of its eight rows.
 */
#include "device/mediausages.h"

#include "vocabulary/enumtexts.h"

namespace {

constexpr std::array<MediaUsage, kMediaUsageCount> kMediaUsages = {{
    {MediaKeyPlayer, 0x0183},
    {MediaKeyPlayPause, 0x00CD},
    {MediaKeyStop, 0x00B7},
    {MediaKeyPrevious, 0x00B6},
    {MediaKeyNext, 0x00B5},
    {MediaKeyVolumeDown, 0x00EA},
    {MediaKeyVolumeUp, 0x00E9},
    {MediaKeyMute, 0x00E2},
}};

} // namespace

const std::array<MediaUsage, kMediaUsageCount> &mediaUsageTable()
{
    return kMediaUsages;
}

std::optional<quint16> consumerUsageOfMediaKey(int mediaKey)
{
    for (const MediaUsage &media : kMediaUsages) {
        // No two rows share a key code or a usage, so the first match is the only match.
        if (media.mediaKey == mediaKey)
            return media.usage;
    }
    return std::nullopt;
}

int mediaKeyOfConsumerUsage(quint16 usage)
{
    for (const MediaUsage &media : kMediaUsages) {
        // Every other usage, 0 included, falls through to the 0 result.
        if (media.usage == usage)
            return media.mediaKey;
    }
    return 0;
}
