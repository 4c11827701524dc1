#pragma once

#include "config/oldformats.h"

#include <QByteArray>

#include <array>

// The old text configuration files of the KR610 line ("Config<n>.txt"):
// the 234-byte GunShoot structure, then up to sixteen macros as byte pairs.
//
//   FF FF   a start marker without meaning
//   00 00   ends the current macro (an end item is added when it has items)
//   the first other pair of a macro: its repeat count, high byte first
//   every further pair: one macro item
//
// A last single byte is not read. Pure; any thread.
namespace Kr610 {

inline constexpr int kOldTextMacroCount = 16;

struct OldTextConfiguration
{
    OldProfile234 gunShoot{};
    // Macro k is old macro number k; each starts with repeat count 1 and no
    // items.
    std::array<GunShootMacro, kOldTextMacroCount> macros;
};

// The configuration of a file's bytes (a short file leaves the rest of the
// structure zero).
OldTextConfiguration parseOldTextFile(const QByteArray &bytes);

} // namespace Kr610
