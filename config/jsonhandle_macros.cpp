/*
 * Reads and writes macros as JSON, both as standalone macro files and as per-button entries inside
 * a configuration file. Readers turn the kMacro array into MacroItem records through
 * getMacroEventList and getMacroEvent. Writers go back through macroEventsToJsonArray, so the
 * event keys must match on both sides. Changes go through update, whose callback edits the parsed
 * object and returns true to have it saved. Absent members read as fixed defaults rather than as
 * errors.
 */
#include "config/jsonhandle.h"

#include "vocabulary/jsonnumbers.h"
#include "common/trace.h"
#include "config/paths.h"
#include "vocabulary/enumtexts.h"

namespace {

// A member of an event object that is present: 0 when it is not a number,
// the member's missing value when it is no whole number within int.
int eventNumber(const QJsonValue &value, int missing)
{
    return value.isDouble() ? wholeJsonNumber(value, missing) : 0;
}

} // namespace

// --- Macro files ----------------------------------------------------------

MacroCommonStruct JsonHandle::getMacroCommonStructFromFile(const QString &path)
{
    // An empty path returns the default-constructed record without reading any file, and its path
    // stays empty.
    MacroCommonStruct macro;
    if (path.isEmpty())
        return macro;
    // One read of the file, so the members come from the same content.
    const QJsonObject file = getJsonObject(path);
    // Defaults when a member is absent or is not a whole number within int: delay 0, repeat 1,
    // type 0. An absent or non-string name reads as ErrorName.
    macro.ignoreDelayTime = wholeJsonNumber(file.value(kIgnoreDelayTime), 0);
    macro.repeatTimes = wholeJsonNumber(file.value(kRepeatTimes), 1);
    macro.macroType = wholeJsonNumber(file.value(kMacroType), 0);
    macro.name = file.value(kName).toString(QStringLiteral("ErrorName"));
    macro.path = path;
    macro.events = getMacroEventList(file);
    return macro;
}

// Each single-member getter reads the file on its own, so two calls can see different content if
// the file changes between them; getMacroCommonStructFromFile gives one consistent set.
QString JsonHandle::getMacroName(const QString &path)
{
    return getJsonObject(path).value(kName).toString(QStringLiteral("ErrorName"));
}

int JsonHandle::getMacroType(const QString &path)
{
    return getIntValue(path, kMacroType, 0);
}

int JsonHandle::getRepeatTimes(const QString &path)
{
    return getIntValue(path, kRepeatTimes, 1);
}

int JsonHandle::getIgnoreDelayTime(const QString &path)
{
    return getIntValue(path, kIgnoreDelayTime, 0);
}

QList<MacroItem> JsonHandle::getMacroEvents(const QString &path)
{
    return getMacroEventList(getJsonObject(path));
}

// Counts every element of the kMacro array, including the non-object ones that getMacroEvents
// skips, so the count can exceed the number of events returned. An absent or non-array member
// gives 0.
int JsonHandle::getMacroEventCount(const QString &path)
{
    return getJsonObject(path).value(kMacro).toArray().size();
}

bool JsonHandle::setMacroType(const QString &path, int value)
{
    return setIntValueInFile(path, kMacroType, value);
}

bool JsonHandle::setRepeatTimes(const QString &path, int value)
{
    return setIntValueInFile(path, kRepeatTimes, value);
}

bool JsonHandle::setIgnoreDelayTime(const QString &path, int value)
{
    return setIntValueInFile(path, kIgnoreDelayTime, value);
}

bool JsonHandle::setMacroLength(const QString &path, int value)
{
    return setIntValueInFile(path, kMacroLength, value);
}

bool JsonHandle::setMacroEvents(const QString &path, const QList<MacroItem> &events)
{
    // Replaces the whole event array and leaves the file's other members as they are.
    return update(path, [&](QJsonObject &file) {
        file.remove(kMacro);
        file.insert(kMacro, macroEventsToJsonArray(events));
        return true;
    });
}

// --- Macros in configuration files ------------------------------------------

void JsonHandle::getMacroCommonStructJsonObject(int button, int mouseType, int configId,
                                                QJsonObject &object)
{
    // The button's key inside kMacroData is its mouseKeyToString text, the same key that
    // putMacroIntoConfig writes under.
    const QString word = mouseKeyToString(button);
    printFunctionValue(QStringLiteral("getMacroCommonStructJsonObject"), word);
    const QJsonObject file = getJsonObject(getConfigJsonFilePath(mouseType, configId));
    object = getSubObject(getSubObject(file, kMacroData), word);
}

MacroCommonStruct JsonHandle::getMacroCommonStructFromConfig(int button, int mouseType,
                                                             int configId)
{
    QJsonObject stored;
    getMacroCommonStructJsonObject(button, mouseType, configId, stored);
    MacroCommonStruct macro;
    macro.ignoreDelayTime = wholeJsonNumber(stored.value(kIgnoreDelayTime), 0);
    macro.macroType = wholeJsonNumber(stored.value(kMacroType), 0);
    // Unlike in a macro file, an absent or unusable repeat count reads as 0 here, and an absent
    // path or name reads as an empty string.
    macro.repeatTimes = wholeJsonNumber(stored.value(kRepeatTimes), 0);
    macro.path = stored.value(kPath).toString();
    macro.name = stored.value(kName).toString();
    macro.events = getMacroEventList(stored);
    return macro;
}

// Takes configId before button, the reverse of the argument order of the read methods.
bool JsonHandle::saveMacroToConfigFile(int configId, int button, const MacroCommonStruct &macro,
                                       int mouseType)
{
    const QString word = mouseKeyToString(button);
    printNothing(word);
    return update(getConfigJsonFilePath(mouseType, configId), [&](QJsonObject &file) {
        putMacroIntoConfig(file, button, macro);
        return true;
    });
}

void JsonHandle::putMacroIntoConfig(QJsonObject &file, int button, const MacroCommonStruct &macro)
{
    const QString word = mouseKeyToString(button);
    // QJsonObject members are values, so the nested objects are copied out, changed and inserted
    // back from the innermost outward. Other buttons' entries and any extra members of this
    // button's entry are kept.
    QJsonObject macros = getSubObject(file, kMacroData);
    QJsonObject stored = getSubObject(macros, word);
    stored.insert(kIgnoreDelayTime, macro.ignoreDelayTime);
    stored.insert(kMacroType, macro.macroType);
    stored.insert(kRepeatTimes, macro.repeatTimes);
    stored.insert(kPath, macro.path);
    stored.insert(kName, macro.name);
    stored.insert(kMacro, macroEventsToJsonArray(macro.events));
    macros.insert(word, stored);
    file.insert(kMacroData, macros);
}

// --- Record conversions ---------------------------------------------------

MacroItem JsonHandle::getMacroEvent(const QJsonObject &event)
{
    MacroItem item;
    // Pairs each JSON key with a reference to the member it fills, so one loop handles all seven
    // numbers.
    const struct
    {
        const QString &key;
        int &member;
    } numbers[] = {
        {kTimeLapse, item.timeLapse},   {kValueType, item.valueType},
        {kMouseValue, item.mouseValue}, {kKeyValue, item.keyValue},
        {kCoordinateX, item.x},         {kCoordinateY, item.y},
        {kState, item.state},
    };
    for (const auto &number : numbers) {
        // An absent key keeps the member's default and a present non-number gives 0. A number that
        // is not a whole int keeps the current value, because that value is passed as the
        // fallback.
        if (event.contains(number.key))
            number.member = eventNumber(event.value(number.key), number.member);
    }
    if (event.contains(kText))
        item.text = event.value(kText).toString();
    return item;
}

QList<MacroItem> JsonHandle::getMacroEventList(const QJsonObject &object)
{
    QList<MacroItem> events;
    const QJsonValue macro = object.value(kMacro);
    // An absent or non-array kMacro gives an empty list, and non-object elements are skipped
    // rather than read as empty events.
    if (!macro.isArray())
        return events;
    for (const QJsonValue &element : macro.toArray()) {
        if (element.isObject())
            events.append(getMacroEvent(element.toObject()));
    }
    return events;
}

QJsonObject JsonHandle::macroEventToJsonObject(const MacroItem &event)
{
    // Writes all eight members, text included, under the keys that getMacroEvent reads.
    return QJsonObject{
        {kValueType, event.valueType},  {kMouseValue, event.mouseValue},
        {kKeyValue, event.keyValue},    {kTimeLapse, event.timeLapse},
        {kCoordinateX, event.x},        {kCoordinateY, event.y},
        {kState, event.state},          {kText, event.text},
    };
}

QJsonArray JsonHandle::macroEventsToJsonArray(const QList<MacroItem> &events)
{
    QJsonArray array;
    for (const MacroItem &event : events)
        array.append(macroEventToJsonObject(event));
    return array;
}
