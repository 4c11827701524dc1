/*
 * Converts keyboard keys, HID usages and media keys into the 4-byte records of the key table and
 * back. Modifier bits pass through swapModifierBits both ways, and media records are recognised by
 * their low usage byte.
 */
#include "device/kr740/kr740keyrecords.h"

#include "config/keycodes.h"
#include "device/mediausages.h"

namespace Kr740Keys {

quint8 swapModifierBits(quint8 modifiers)
{
    // Exchanges bits 0 and 1 and is its own inverse. For example, Ctrl (1) becomes 2 and Ctrl+Alt
    // (5) becomes 6.
    return quint8((modifiers & ~0x03) | ((modifiers & 0x01) << 1) | ((modifiers & 0x02) >> 1));
}

KeyRecord keyRecordOfUsage(quint8 usage, quint8 modifiers)
{
    // Without modifiers the record is plain, with the usage in byte 2. With modifiers it moves to
    // byte 3.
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
    // A usage with no virtual-key code yields nothing rather than key 0.
    if (virtualKey == 0)
        return std::nullopt;
    return KeyAssignment{virtualKey, key->modifiers};
}

KeyRecord mediaRecord(int mediaKey)
{
    const std::optional<quint16> usage = consumerUsageOfMediaKey(mediaKey);
    if (!usage)
        return kNoFunction;
    return {TypeMedia, 0x00, quint8(*usage >> 8), quint8(*usage & 0xFF)};
}

int mediaKeyOfRecord(const KeyRecord &record)
{
    if (record[0] != TypeMedia)
        return 0;
    // Only the low byte is compared, so the first table entry with that byte wins.
    for (const MediaUsage &media : mediaUsageTable()) {
        if (media.usageLow() == record[3])
            return media.mediaKey;
    }
    return 0;
}

} // namespace Kr740Keys
