#pragma once

// Macro events for tests.

#include "config/records.h"
#include "vocabulary/settingmodes.h"

#include <QList>
#include <QString>

// A key (or mouse button) pressed (state 1) or released (state 0), followed
// by the given delay.
inline MacroItem keyEvent(int virtualKey, int state, int timeLapse = 20)
{
    MacroItem item;
    item.valueType = MacroValueKey;
    item.keyValue = virtualKey;
    item.state = state;
    item.timeLapse = timeLapse;
    return item;
}

// A relative cursor move, followed by the given delay.
inline MacroItem moveEvent(int x, int y, int timeLapse = 30)
{
    MacroItem item;
    item.valueType = MacroValueMove;
    item.x = x;
    item.y = y;
    item.timeLapse = timeLapse;
    return item;
}

// An event with every field given.
inline MacroItem macroEvent(int valueType, int mouseValue, int key, int lapse, int x, int y,
                            int state, const QString &text)
{
    MacroItem item;
    item.valueType = valueType;
    item.mouseValue = mouseValue;
    item.keyValue = key;
    item.timeLapse = lapse;
    item.x = x;
    item.y = y;
    item.state = state;
    item.text = text;
    return item;
}

#include "config/jsonhandle.h"

#include <QJsonObject>

// Writes a macro file with the events; the path on success, empty otherwise.
inline QString writeMacroFile(const QString &path, const QList<MacroItem> &events,
                              int macroType = 0, int repeatTimes = 1,
                              const QString &name = QStringLiteral("M"))
{
    const QJsonObject macro{
        {JsonHandle::kName, name},
        {JsonHandle::kMacroType, macroType},
        {JsonHandle::kRepeatTimes, repeatTimes},
        {JsonHandle::kIgnoreDelayTime, 0},
        {JsonHandle::kMacroLength, int(events.size())},
        {JsonHandle::kMacro, JsonHandle::macroEventsToJsonArray(events)},
    };
    return JsonHandle::writeJsonFile(macro, path) ? path : QString();
}

// Writes a macro file with the events and playback settings; the path, or
// an empty text when the file could not be written.
QString writeMacroFile(const QString &path, const QString &name, int macroType, int repeatTimes,
                       int ignoreDelayTime, const QList<MacroItem> &events);
