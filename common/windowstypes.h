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

// Registers DWORD, COLORREF, BOOL, USHORT and their lists ("QList<DWORD>",
// "QList<BOOL>", ...) by name. Safe to call more than once.
void registerWindowsMetaTypes();
