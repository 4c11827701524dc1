// Button assignments of the KR610 line and the guard that keeps one button
// with the left-button function.

#include "device/kr610/usbdrivermanger_610.h"

#include "vocabulary/logging.h"

#include "config/keycodes.h"
#include "device/kr610/kr610buttons.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/warnings.h"

#include <QDebug>

#include <optional>

namespace {

bool isLeftButtonEntry(const MouseKeyRecord &entry)
{
    return entry.kind == KeyKindMouse && entry.code == LeftKey;
}

bool isOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The entry a change type asks for; nothing when the manager has no form
// for it (an unknown change type, or a key the mouse cannot press).
std::optional<MouseKeyRecord> entryOfChange(int button, int keyCode, int modifiers, int changeType)
{
    if (changeType == ChangeTypeDisable)
        return MouseKeyRecord{KeyKindForbidden, 0, 0, 0, 0};
    if (changeType == ChangeTypeFactoryFunction)
        return MouseKeyRecord{KeyKindMouse, quint8(button), 0, 0, 0};
    if (isOneOf(changeType, {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, DPIAdd, DPIReduce,
                             DpiInstant, Custom3, FireKey, SwitchMacroKey}))
        return MouseKeyRecord{KeyKindMouse, quint8(changeType), 0, 0, 0};
    if (changeType == ChangeTypeKeyCombination || changeType == ChangeTypeShortcut) {
        // Key 0 with modifiers presses the modifiers alone (usage 0).
        if (!keyAssignmentUsage(keyCode, modifiers)) {
            qCWarning(lcDevice) << "ChangeButtonToKey: key" << keyCode << "with modifiers"
                                << modifiers << "cannot be pressed by this mouse";
            return std::nullopt;
        }
        return MouseKeyRecord{KeyKindButton, quint8(keyCode), quint8(modifiers), 0, 0};
    }
    // Every media key the line's translator carries.
    if (isOneOf(changeType, {ChangeTypeMediaKey, MediaKeyPlayer, MediaKeyPlayPause, MediaKeyStop,
                             MediaKeyPrevious, MediaKeyNext, MediaKeyVolumeDown, MediaKeyVolumeUp,
                             MediaKeyMute}))
        return MouseKeyRecord{KeyKindMedia, quint8(changeType), 0, 0, 0};
    qCWarning(lcDevice) << "ChangeButtonToKey: change type" << changeType
                        << "has no form on this line";
    return std::nullopt;
}

} // namespace

bool UsbDriverManger_610::isOnlyLeftButton(const MouseButtonParameterStruct &buttons,
                                           int button) const
{
    if (!Kr610::isKeyTableButton(button) || !isLeftButtonEntry(buttons.keys[size_t(button - 1)]))
        return false;
    int count = 0;
    for (int listed : Kr610::keyTableButtonsInSlotOrder()) {
        if (isLeftButtonEntry(buttons.keys[size_t(listed - 1)]))
            ++count;
    }
    return count == 1;
}

bool UsbDriverManger_610::refuseOnlyLeftButton()
{
    emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
    // The mouse is written and the configuration saved as they are.
    return change([](MouseConfigRecord &) {});
}

bool UsbDriverManger_610::ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                                            int)
{
    // The only button with the left-button function keeps it, whatever it
    // was asked to become.
    if (isOnlyLeftButton(m_record.buttons, button))
        return refuseOnlyLeftButton();
    if (!Kr610::isKeyTableButton(button)) {
        qCWarning(lcDevice) << "ChangeButtonToKey: button" << button
                            << "has no key record on this mouse";
        return refuse();
    }
    // A change the mouse has no form for is refused before anything is
    // sent or saved.
    const std::optional<MouseKeyRecord> entry =
        entryOfChange(button, keyCode, modifiers, changeType);
    if (!entry)
        return refuse();
    MouseConfigRecord changed = m_record;
    changed.buttons.keys[size_t(button - 1)] = *entry;
    // The button's macro goes with its old assignment.
    changed.macroMap.insert(button, emptyMacroSlot());
    return commit(changed);
}
