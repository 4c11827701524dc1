#include "macrobuilders.h"

#include "config/jsonhandle.h"

#include <QJsonObject>

QString writeMacroFile(const QString &path, const QString &name, int macroType, int repeatTimes,
                       int ignoreDelayTime, const QList<MacroItem> &events)
{
    const QJsonObject macro{
        {JsonHandle::kName, name},
        {JsonHandle::kMacroType, macroType},
        {JsonHandle::kRepeatTimes, repeatTimes},
        {JsonHandle::kIgnoreDelayTime, ignoreDelayTime},
        {JsonHandle::kMacroLength, events.size()},
        {JsonHandle::kMacro, JsonHandle::macroEventsToJsonArray(events)},
    };
    return JsonHandle::writeJsonFile(macro, path) ? path : QString();
}
