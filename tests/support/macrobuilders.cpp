/*
 * Builds a macro JSON object from the settings and events, with the event count as the macro
 * length, and writes it through JsonHandle's file writer.
 */
#include "macrobuilders.h"

#include "config/jsonhandle.h"

#include <QJsonObject>

QString writeMacroFile(const QString &path, const QList<MacroItem> &events,
                       const MacroFileSettings &settings)
{
    const QJsonObject macro{
        {JsonHandle::kName, settings.name},
        {JsonHandle::kMacroType, settings.macroType},
        {JsonHandle::kRepeatTimes, settings.repeatTimes},
        {JsonHandle::kIgnoreDelayTime, settings.ignoreDelayTime},
        {JsonHandle::kMacroLength, events.size()},
        {JsonHandle::kMacro, JsonHandle::macroEventsToJsonArray(events)},
    };
    // On failure the result is empty, so callers test it with isEmpty().
    return JsonHandle::writeJsonFile(macro, path) ? path : QString();
}
