#pragma once

// Integer types with the names the device protocols and the signals of the
// program were designed around. They are plain aliases of Qt's fixed-width
// types, registered with the meta-type system under these names so that
// queued connections can carry them (and lists of them) between threads.

#include <QtGlobal>
#include <QList>
#include <QMetaType>

using DWORD = quint32;
using COLORREF = quint32;
using BOOL = int;
using USHORT = quint16;

// A colour as one 32-bit value: red | green << 8 | blue << 16, top byte 0.
constexpr COLORREF packColour(quint8 red, quint8 green, quint8 blue)
{
    return COLORREF(red) | COLORREF(green) << 8 | COLORREF(blue) << 16;
}
constexpr quint8 colourRed(COLORREF colour) { return quint8(colour & 0xFF); }
constexpr quint8 colourGreen(COLORREF colour) { return quint8((colour >> 8) & 0xFF); }
constexpr quint8 colourBlue(COLORREF colour) { return quint8((colour >> 16) & 0xFF); }

// The meta-types are registered with the other core types by
// registerCoreMetaTypes() (config/coremetatypes.h).
