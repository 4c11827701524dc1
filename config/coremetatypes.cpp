/*
 * Registers the core value types under fixed names so queued connections and QVariant can carry
 * them between threads; the whole work is one function of repeated qRegisterMetaType calls.
 */
#include "config/coremetatypes.h"

#include "common/gsmtipsctl.h"
#include "common/windowstypes.h"
#include "config/mousekeystate.h"
#include "config/records.h"
#include "vocabulary/transfermodel.h"

void registerCoreMetaTypes()
{
    // The string must match the type as spelled in signal signatures; a queued signal naming
    // "DWORD" finds it only under this name.
    qRegisterMetaType<DWORD>("DWORD");
    qRegisterMetaType<COLORREF>("COLORREF");
    qRegisterMetaType<BOOL>("BOOL");
    qRegisterMetaType<USHORT>("USHORT");
    // Each list type is its own meta type, so registering the element alone would not let a
    // QList<DWORD> signal queue.
    qRegisterMetaType<QList<DWORD>>("QList<DWORD>");
    qRegisterMetaType<QList<COLORREF>>("QList<COLORREF>");
    qRegisterMetaType<QList<BOOL>>("QList<BOOL>");
    qRegisterMetaType<QList<USHORT>>("QList<USHORT>");

    qRegisterMetaType<MouseButtonParameterStruct>("MouseButtonParameterStruct");
    qRegisterMetaType<LightColorParam>("LightColorParam");

    // Registered before their list type below, matching the order of the integer types above.
    qRegisterMetaType<MouseKeyStringState>("MouseKeyStringState");
    qRegisterMetaType<MouseKeyStateAndString>("MouseKeyStateAndString");
    qRegisterMetaType<QList<MouseKeyStateAndString>>("QList<MouseKeyStateAndString>");

    qRegisterMetaType<TransferModel>("TransferModel");
    qRegisterMetaType<GSMDialogTipsType>("GSMDialogTipsType");
}
