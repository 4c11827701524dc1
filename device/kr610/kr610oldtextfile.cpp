/*
 * Splits the bytes of an old text configuration file into the GunShoot structure and up to sixteen
 * macros. The first 234 bytes are copied into the structure, and the rest is walked two bytes at a
 * time. In each macro, the first pair that is not a marker sets the repeat count, later pairs
 * become items, and 00 00 moves on to the next macro.
 */
#include "device/kr610/kr610oldtextfile.h"

#include "vocabulary/logging.h"

#include <QDebug>

#include <algorithm>

namespace Kr610 {

namespace {

constexpr quint8 kMarker = 0xFF;

} // namespace

OldTextConfiguration parseOldTextFile(const QByteArray &bytes)
{
    OldTextConfiguration result;
    // A macro the file never reaches keeps repeat count 1 and no items.
    for (GunShootMacro &macro : result.macros)
        macro.repeatTimes = 1;
    // A shorter file copies only the bytes it has; the value-initialised structure keeps zeros
    // after them.
    const int structureLength = std::min<int>(bytes.size(), int(kOldProfile234Size));
    std::copy_n(reinterpret_cast<const quint8 *>(bytes.constData()), structureLength,
                result.gunShoot.begin());
    qCDebug(lcDevice) << "file get:" << bytes.size() << kOldProfile234Size;

    const QByteArray rest = bytes.mid(int(kOldProfile234Size));
    qCDebug(lcDevice) << "file getf:" << rest.size() << kOldProfile234Size;
    // An odd length is only logged; the loop condition at + 1 < size leaves the last byte unread.
    if (rest.size() % 2 != 0)
        qCDebug(lcDevice) << "get file error" << "ErrorPostion" << rest.size();

    int k = 0;
    bool firstPair = true;
    // Once sixteen end pairs have been seen, any further pairs are ignored.
    for (int at = 0; at + 1 < rest.size() && k < kOldTextMacroCount; at += 2) {
        const GunShootMacroItem pair{quint8(rest.at(at)), quint8(rest.at(at + 1))};
        GunShootMacro &macro = result.macros[size_t(k)];
        if (pair.first == 0 && pair.second == 0) {
            qCDebug(lcDevice) << "Find The End of Macro At Position " << k;
            // A macro that has only its repeat count gets no end item and stays empty. An 00 00 as
            // its first pair ends it at once, with repeat count 1.
            if (!macro.items.isEmpty())
                macro.items.append(pair);
            ++k;
            firstPair = true;
        } else if (pair.first == kMarker && pair.second == kMarker) {
            qCDebug(lcDevice) << "Find start of Positon " << k;
        } else if (firstPair) {
            // High byte first: the pair 01 2C gives 300.
            macro.repeatTimes = quint16(pair.first << 8 | pair.second);
            macro.items.clear();
            firstPair = false;
        } else {
            macro.items.append(pair);
        }
    }
    return result;
}

} // namespace Kr610
