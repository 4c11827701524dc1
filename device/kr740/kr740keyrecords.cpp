#include "device/kr740/kr740keyrecords.h"

#include "config/keycodes.h"
#include "device/enumtexts.h"

#include <array>

namespace Kr740Keys {

namespace {

struct MediaUsage
{
    int mediaKey;
    quint8 usageHigh;
    quint8 usageLow;
};

constexpr std::array<MediaUsage, 8> kMediaUsages = {{
    {MediaKeyPlayer, 0x01, 0x83},
    {MediaKeyPlayPause, 0x00, 0xCD},
    {MediaKeyStop, 0x00, 0xB7},
    {MediaKeyPrevious, 0x00, 0xB6},
    {MediaKeyNext, 0x00, 0xB5},
    {MediaKeyVolumeDown, 0x00, 0xEA},
    {MediaKeyVolumeUp, 0x00, 0xE9},
    {MediaKeyMute, 0x00, 0xE2},
}};

} // namespace

quint8 swapModifierBits(quint8 modifiers)
{
    return quint8((modifiers & ~0x03) | ((modifiers & 0x01) << 1) | ((modifiers & 0x02) >> 1));
}

KeyRecord keyRecordOfUsage(quint8 usage, quint8 modifiers)
{
    if (modifiers == 0)
        return KeyRecord{TypeKey, 0x00, usage, 0x00};
    return KeyRecord{TypeModifiedKey, 0x00, swapModifierBits(modifiers), usage};
}

std::optional<KeyRecord> keyRecordOfKey(int virtualKey, quint8 modifiers)
{
    const int usage = vkToHidUsage(virtualKey);
    if (usage == 0)
        return std::nullopt;
    return keyRecordOfUsage(quint8(usage), modifiers);
}

std::optional<KeyUsage> usageOfKeyRecord(const KeyRecord &record)
{
    if (record[0] == TypeKey)
        return KeyUsage{record[2], 0};
    if (record[0] == TypeModifiedKey)
        return KeyUsage{record[3], swapModifierBits(record[2])};
    return std::nullopt;
}

std::optional<KeyAssignment> keyOfKeyRecord(const KeyRecord &record)
{
    const std::optional<KeyUsage> key = usageOfKeyRecord(record);
    if (!key)
        return std::nullopt;
    const int virtualKey = hidUsageToVKCode(key->usage);
    if (virtualKey == 0)
        return std::nullopt;
    return KeyAssignment{virtualKey, key->modifiers};
}

KeyRecord mediaRecord(int mediaKey)
{
    for (const MediaUsage &media : kMediaUsages) {
        if (media.mediaKey == mediaKey)
            return {TypeMedia, 0x00, media.usageHigh, media.usageLow};
    }
    return kNoFunction;
}

int mediaKeyOfRecord(const KeyRecord &record)
{
    if (record[0] != TypeMedia)
        return 0;
    for (const MediaUsage &media : kMediaUsages) {
        if (media.usageLow == record[3])
            return media.mediaKey;
    }
    return 0;
}

} // namespace Kr740Keys
