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

// The playback settings a macro file carries.
struct MacroFileSettings
{
    QString name = QStringLiteral("M");
    int macroType = 0;
    int repeatTimes = 1;
    int ignoreDelayTime = 0;
};

// Writes a macro file with the events and playback settings (as the program
// writes macro files); the path, or an empty text when the file could not
// be written.
QString writeMacroFile(const QString &path, const QList<MacroItem> &events,
                       const MacroFileSettings &settings = MacroFileSettings());
