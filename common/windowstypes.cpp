/*
 * Registers the four aliases and QList of each under their alias names, so signal signatures spelt
 * with these names resolve in queued connections. It must run before such a connection first
 * carries them.
 */
#include "common/windowstypes.h"

void registerWindowsMetaTypes()
{
    qRegisterMetaType<DWORD>("DWORD");
    qRegisterMetaType<COLORREF>("COLORREF");
    qRegisterMetaType<BOOL>("BOOL");
    qRegisterMetaType<USHORT>("USHORT");
    qRegisterMetaType<QList<DWORD>>("QList<DWORD>");
    qRegisterMetaType<QList<COLORREF>>("QList<COLORREF>");
    qRegisterMetaType<QList<BOOL>>("QList<BOOL>");
    qRegisterMetaType<QList<USHORT>>("QList<USHORT>");
}
