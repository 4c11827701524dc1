/*
 * Maps a mouse type number to its lower-case model folder name, using a table indexed by the
 * number itself.
 */
#include "vocabulary/mousetype.h"

#include <array>

QString getMouseTypeFolderName(int mouseType)
{
    // Slots 0 and 1 hold null because no model has those numbers; the range check below keeps them
    // from being read.
    static const std::array<const char *, kLastMouseType + 1> names{
        nullptr, nullptr, "k516c", "k81s", "k58s", "k47s", "k372", "kr64", "k420", "kr420",
        "kr610", "kr740", "kr160", "kr830", "kr420s", "kr830s", "kr160c", "kr160q",
        "kr740c", "kr740q"};
    if (mouseType < kFirstMouseType || mouseType > kLastMouseType)
        return QString();
    return QString::fromLatin1(names[size_t(mouseType)]);
}
