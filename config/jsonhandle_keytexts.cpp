// Display texts of the button assignments of a configuration.

#include "config/jsonhandle.h"

#include "vocabulary/logging.h"

#include "vocabulary/jsonnumbers.h"
#include "vocabulary/keyfunctionnames.h"
#include "config/keycodes.h"
#include "vocabulary/enumtexts.h"

#include <QDebug>

namespace {

// List macros are stored under the words PullDownMacro1 to PullDownMacro4.
constexpr int kMaxListMacros = PullDownMacro4 - PullDownMacro1 + 1;

// "CTRL + A" for a key with modifiers, " A" for a key alone, "CTRL " for
// modifiers with a key that has no name.
QString keyCombinationText(const MouseKeyRecord &entry)
{
    QString text = getModifyKeyName(entry.p1);
    const QString key = VKCodeTransToString(entry.code);
    // The " +" goes in only when there are both modifiers and a named key, so a lone key keeps
    // just its leading space.
    if (!key.isEmpty() && entry.p1 != 0)
        text += QStringLiteral(" +");
    return text + QLatin1Char(' ') + key;
}

MouseKeyStateAndString keyEntryText(const MouseKeyRecord &entry)
{
    // A modifier and key pair that matches a shortcut function is shown by that function's name;
    // -1 means no match, and the text falls back to the key combination.
    const int shortcut = getShortcutFunctionCode(entry.p1, entry.code);
    if (shortcut != -1)
        return {MouseKeyStateFunction, getBasicFunctionString(shortcut)};
    return {MouseKeyStateCombination, keyCombinationText(entry)};
}

} // namespace

MouseKeyStateAndString JsonHandle::getSingleKeyStateAndString(int button, int mouseType,
                                                              int configId,
                                                              MouseKeyRecord &entry)
{
    qCDebug(lcConfig) << "JsonHandle::getSingleKeyStateAndString";
    MouseKeyStateAndString result{MouseKeyStateDefault, getPhysicalButtonName(mouseType, button)};
    // An entry equal to the button's own default record keeps the physical button name and the
    // default state, whatever its kind.
    if (entry == makeMouseKeyRecord(button, mouseType))
        return result;

    switch (entry.kind) {
    case KeyKindMouse:
    case KeyKindMedia:
        result = {MouseKeyStateFunction, getBasicFunctionString(entry.code)};
        break;
    case KeyKindButton:
        result = keyEntryText(entry);
        break;
    case KeyKindNormalMacro:
        result = {MouseKeyStateMacro, getMacroKeyString(button, mouseType, configId)};
        break;
    case KeyKindListMacro:
        result = {MouseKeyStateMacroList, getListMacroKeyString(mouseType, configId)};
        break;
    default:
        // The entry is taken by reference, so the caller's copy becomes a disabled entry; in
        // getMouseButtonDisplayStringList that copy is a local record and no file changes.
        entry.kind = KeyKindForbidden;
        result = {MouseKeyStateDisabled, getDisableKeyString()};
        break;
    }
    qCDebug(lcConfig) << "getSingleKeyStateAndString" << result.text;
    return result;
}

QList<MouseKeyStateAndString> JsonHandle::getMouseButtonDisplayStringList(int mouseType,
                                                                          int configId)
{
    // The file is read once here for the button entries, but macro texts read it again for each
    // macro button, since nothing is cached between calls.
    MouseButtonParameterStruct buttons = getMouseButtonParameterStruct(
        getSubObject(getGamingModeV3Object(mouseType, configId), kMouseButton));
    QList<MouseKeyStateAndString> list;
    for (int button = 1; button <= MouseButtonParameterStruct::kButtonCount; ++button) {
        qCDebug(lcConfig) << "getMouseButtonDisplayStringList" << button;
        // Buttons are numbered from 1 while keys is indexed from 0, hence button - 1.
        list.append(getSingleKeyStateAndString(button, mouseType, configId,
                                               buttons.keys[size_t(button - 1)]));
    }
    return list;
}

QString JsonHandle::getMacroKeyString(int button, int mouseType, int configId)
{
    QJsonObject macro;
    getMacroCommonStructJsonObject(button, mouseType, configId, macro);
    qCDebug(lcConfig) << "valueObject" << macro;
    const QString name = macro.value(kName).toString();
    return name.isEmpty() ? tr("宏按键") : name;
}

QString JsonHandle::getListMacroKeyString(int mouseType, int configId)
{
    const QJsonObject yaQiang = getSubObject(getGamingModeV3Object(mouseType, configId), kYaQiang);
    // A damaged count cannot name more macros than the list can hold.
    const int count = qMin(wholeJsonNumber(yaQiang.value(kNumber), 0), kMaxListMacros);
    QString text;
    // Count 3 gives the names of PullDownMacro1 to PullDownMacro3, each followed by '/', for
    // example "a/b/c/" before the chop.
    for (int i = 0; i < count; ++i)
        text += getMacroKeyString(PullDownMacro1 + i, mouseType, configId) + QLatin1Char('/');
    // Drops the trailing '/'; an empty text stays empty.
    text.chop(1);
    return text;
}
