// The old configuration formats: raw device profiles stored byte by byte and
// raw device macros.

#include "config/jsonhandle.h"

#include "vocabulary/jsonnumbers.h"
#include "config/paths.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {

// Old members hold ints that are cut to the byte or 16-bit field they fill;
// a value that is no whole number within int reads as 0.
int oldNumber(const QJsonValue &value)
{
    return wholeJsonNumber(value, 0);
}

template <std::size_t Size>
void readNumberedBytes(const QJsonObject &numbered, std::array<quint8, Size> &bytes)
{
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = quint8(oldNumber(numbered.value(QString::number(i))));
}

// The stored profile bytes over the type's factory profile (or the line's
// initial content for a type without one).
template <std::size_t Size>
std::array<quint8, Size> storedOrDefault(const QJsonObject &numbered, bool stored,
                                         bool (*factory)(int, std::array<quint8, Size> &),
                                         std::array<quint8, Size> (*initial)(), int mouseType)
{
    std::array<quint8, Size> profile;
    if (!factory(mouseType, profile))
        profile = initial();
    // The defaults survive only when the whole gaming-mode object is absent; once it is present,
    // readNumberedBytes replaces each byte.
    if (stored)
        readNumberedBytes(numbered, profile);
    return profile;
}

} // namespace

bool JsonHandle::hasGamingModeData(int mouseType, int configId)
{
    // Checks only that the top-level key is present, not that its bytes are complete.
    return getJsonObject(getConfigJsonFilePath(mouseType, configId)).contains(kGamingMode);
}

void JsonHandle::getDefaultGamingModeData234(OldProfile234 &profile, int mouseType)
{
    // The bool result of the factory lookup is dropped here, with no fallback to the initial
    // profile as getGamingModeData234 has.
    oldDefaultProfile234(mouseType, profile);
}

void JsonHandle::getDefaultGamingModeData128(OldProfile128 &profile, int mouseType)
{
    oldDefaultProfile128(mouseType, profile);
}

void JsonHandle::getGamingModeData234(OldProfile234 &profile, int mouseType, int configId)
{
    // The default is filled in first, so the early return below still leaves a usable profile.
    if (!oldDefaultProfile234(mouseType, profile))
        profile = initialOldProfile234();

    const QString path = getConfigJsonFilePath(mouseType, configId);
    bool valid = false;
    const QJsonObject file = parseJsonFile(path, valid);
    if (!valid) {
        // A damaged file gets the default profile, so that it converts like
        // an old one; a missing file is not created by reading.
        if (QFileInfo::exists(path)) {
            const OldProfile234 repair = profile;
            update(path, [&](QJsonObject &object) {
                // Writes only while the object handed over is still empty and the file still
                // exists, so content written or a file deleted since the failed parse is left
                // alone.
                if (!object.isEmpty() || !QFileInfo::exists(path))
                    return false; // changed meanwhile: leave it
                object.insert(kGamingMode, getGamingModeDataJsonObject(repair));
                return true;
            });
        }
        return;
    }
    // A file that parses gets its stored bytes over the default again, by the same route that
    // getGamingModeData128 uses.
    profile = gamingModeData234Of(file, mouseType);
}

void JsonHandle::getGamingModeData128(OldProfile128 &profile, int mouseType, int configId)
{
    // Unlike the 234-byte reader, this one never repairs a damaged file.
    profile = gamingModeData128Of(getJsonObject(getConfigJsonFilePath(mouseType, configId)),
                                  mouseType);
}

OldProfile128 JsonHandle::gamingModeData128Of(const QJsonObject &file, int mouseType)
{
    return storedOrDefault(getSubObject(file, kGamingMode), file.contains(kGamingMode),
                           oldDefaultProfile128, initialOldProfile128, mouseType);
}

OldProfile234 JsonHandle::gamingModeData234Of(const QJsonObject &file, int mouseType)
{
    return storedOrDefault(getSubObject(file, kGamingMode), file.contains(kGamingMode),
                           oldDefaultProfile234, initialOldProfile234, mouseType);
}

QJsonObject JsonHandle::getGamingModeDataJsonObject(const OldProfile234 &profile)
{
    QJsonObject numbered;
    // Inverse of readNumberedBytes: byte i is stored under the key QString::number(i) as an int
    // from 0 to 255.
    for (std::size_t i = 0; i < profile.size(); ++i)
        numbered.insert(QString::number(i), int(profile[i]));
    return numbered;
}

bool JsonHandle::saveGamingModeData(const OldProfile234 &profile, int mouseType, int configId)
{
    return update(getConfigJsonFilePath(mouseType, configId), [&](QJsonObject &object) {
        // Replaces the whole gaming-mode object; other top-level members stay.
        object.insert(kGamingMode, getGamingModeDataJsonObject(profile));
        return true;
    });
}

GunShootMacro JsonHandle::getGamingModeMacroList(int mouseType, int configId, int macroNumber)
{
    return gamingModeMacroListOf(getJsonObject(getConfigJsonFilePath(mouseType, configId)),
                                 macroNumber);
}

GunShootMacro JsonHandle::gamingModeMacroListOf(const QJsonObject &file, int macroNumber)
{
    GunShootMacro macro;
    // The repeat count is 1 only when the whole section is absent. A section without this macro
    // number yields an empty entry, whose repeat count reads as 0.
    macro.repeatTimes = 1;
    if (!file.contains(kMacroDataOfGamingMode))
        return macro;
    const QJsonObject stored =
        getSubObject(getSubObject(file, kMacroDataOfGamingMode), QString::number(macroNumber));
    // The cast keeps the low 16 bits, so 70000 becomes 4464.
    macro.repeatTimes = quint16(oldNumber(stored.value(kRepeatTimes)));
    const QJsonArray bytes = stored.value(kMacro).toArray();
    // Values pair up as (first, second), so [1, 2, 3, 4] gives (1, 2) and (3, 4). An odd count
    // leaves the item list empty but keeps the repeat count.
    if (bytes.size() % 2 != 0)
        return macro;
    for (int k = 0; k < bytes.size(); k += 2)
        macro.items.append({quint8(oldNumber(bytes.at(k))), quint8(oldNumber(bytes.at(k + 1)))});
    return macro;
}

QJsonObject JsonHandle::getGamingModeMacroJsonObject(const GunShootMacro &macro)
{
    QJsonArray bytes;
    // Flattens each pair back into two consecutive numbers, the layout that gamingModeMacroListOf
    // reads.
    for (const GunShootMacroItem &item : macro.items) {
        bytes.append(int(item.first));
        bytes.append(int(item.second));
    }
    return QJsonObject{{kRepeatTimes, int(macro.repeatTimes)}, {kMacro, bytes}};
}

bool JsonHandle::saveGamingModeMacro(const GunShootMacro &macro, int macroNumber, int mouseType,
                                     int configId)
{
    return update(getConfigJsonFilePath(mouseType, configId), [&](QJsonObject &object) {
        // Only this number's entry is replaced; the other macro numbers in the section are kept.
        QJsonObject macros = getSubObject(object, kMacroDataOfGamingMode);
        macros.insert(QString::number(macroNumber), getGamingModeMacroJsonObject(macro));
        object.insert(kMacroDataOfGamingMode, macros);
        return true;
    });
}

void JsonHandle::getGamingModeMacroBuffer(OldMacroBuffer &buffer, int mouseType, int configId,
                                          int macroNumber)
{
    buffer = gamingModeMacroBufferOf(getJsonObject(getConfigJsonFilePath(mouseType, configId)),
                                     macroNumber);
}

OldMacroBuffer JsonHandle::gamingModeMacroBufferOf(const QJsonObject &file, int macroNumber)
{
    OldMacroBuffer buffer;
    // Zero-filled first, so an absent section or macro number gives size 0, repeat 0 and no
    // events.
    buffer.fill(0);
    if (!file.contains(kMacroDataOfGamingMode))
        return buffer;
    const QJsonObject stored =
        getSubObject(getSubObject(file, kMacroDataOfGamingMode), QString::number(macroNumber));
    const int size = oldNumber(stored.value(kMacroSize));
    const int repeat = oldNumber(stored.value(kRepeatTimes));
    // The first four bytes hold the size and the repeat count, each low byte first: a size of 300
    // gives 0x2C and then 0x01.
    buffer[0] = quint8(size & 0xFF);
    buffer[1] = quint8((size >> 8) & 0xFF);
    buffer[2] = quint8(repeat & 0xFF);
    buffer[3] = quint8((repeat >> 8) & 0xFF);
    const QJsonArray values = stored.value(kMacro).toArray();
    // Only whole triples are copied, capped at kOldMacroMaxEvents. With 10 values, 3 events and 9
    // bytes are written and the tenth value is dropped. The size bytes come from kMacroSize, not
    // from this count.
    const int events = qMin(values.size() / 3, int(kOldMacroMaxEvents));
    for (int i = 0; i < events * 3; ++i)
        buffer[kOldMacroEventOffset + size_t(i)] = quint8(oldNumber(values.at(i)));
    return buffer;
}
