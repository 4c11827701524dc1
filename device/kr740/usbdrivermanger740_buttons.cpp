// Buttons of the receiver-and-cable line: the guard that keeps one button
// with the left-button function, assignments of functions, keys and media
// keys, and the key record that names a macro slot.

#include "device/kr740/usbdrivermanger740.h"

#include "vocabulary/logging.h"

#include "config/jsonhandle.h"
#include "config/keycodes.h"
#include "device/kr740/kr740keytable.h"
#include "device/kr740/translatestructzemko.h"
#include "device/kr740/usbdriver740.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/warnings.h"

#include <QDebug>

namespace {

// Profile used by clearRecoil's settings writes, whatever profile the caller passed to
// ChangeButtonToKey.
constexpr int kFixedProfile = 1;

// Callers index record.buttons.keys with button - 1, so this range check is what keeps that index
// inside the array.
bool isButton(int button)
{
    return button >= Kr740Keys::kFirstButton && button <= Kr740Keys::kLastButton;
}

// Only a mouse-kind entry with code LeftKey counts as the left button; an entry of another kind
// whose code happens to equal LeftKey does not.
bool isLeftButtonFunction(const MouseKeyRecord &entry)
{
    return entry.kind == KeyKindMouse && entry.code == LeftKey;
}

// For each change type listed here, buttonChange builds the device record through the translator's
// keyEnumToKeyRecord and stores the change type itself as the entry's code.
bool isMouseFunctionChange(int changeType)
{
    switch (changeType) {
    case LeftKey:
    case MidKey:
    case RightKey:
    case ForwardKeyL:
    case BackKeyL:
    case DPIAdd:
    case DPIReduce:
    case DpiInstant:
    case FireKey:
    case SwitchMacroKey:
        return true;
    default:
        return false;
    }
}

// Media change types form one contiguous range, so any value from MediaKeyPlayer to MediaKeyMute
// counts, including those in between.
bool isMediaKeyChange(int changeType)
{
    return changeType >= MediaKeyPlayer && changeType <= MediaKeyMute;
}

} // namespace

// Before SetUSBDriver there is no translator, so this gives nothing and writeDeviceKeyRecord fails
// without traffic.
std::optional<DWORD> UsbDriverManger740::keyIndexToEepromAddress(int button) const
{
    return m_translator ? m_translator->keyRecordAddress(button) : std::nullopt;
}

// Counts the left-button entries over all buttons, then answers true only when there is exactly
// one and it sits on `button`. For example, with the left function on buttons 1 and 3 the count is
// 2, so either button may be reassigned. The button must already be in range.
bool UsbDriverManger740::isOnlyLeftButton(const MouseConfigRecord &record, int button) const
{
    int count = 0;
    for (int n = Kr740Keys::kFirstButton; n <= Kr740Keys::kLastButton; ++n) {
        if (isLeftButtonFunction(record.buttons.keys[size_t(n - 1)]))
            ++count;
    }
    qCDebug(lcDevice) << "checkIsChangeOnlyLeftButton LeftKeyNumber" << count;
    return count == 1 && isLeftButtonFunction(record.buttons.keys[size_t(button - 1)]);
}

// Builds both the bytes sent to the mouse and the entry kept in the record. Disable and factory
// function are tested first. A factory function uses the button's own number as the function, so
// button 2 gets the record of function 2. Any other change type, and any key without a keyboard
// usage, gives nothing, and the caller refuses.
std::optional<UsbDriverManger740::ButtonChange>
UsbDriverManger740::buttonChange(int button, int keyCode, int modifiers, int changeType) const
{
    using namespace Kr740Keys;
    if (changeType == ChangeTypeDisable)
        return ButtonChange{kDisabled, makeDisabledKeyRecord()};
    if (changeType == ChangeTypeFactoryFunction)
        return ButtonChange{m_translator->keyEnumToKeyRecord(button),
                            makeMouseFunctionRecord(quint8(button))};
    if (isMouseFunctionChange(changeType))
        return ButtonChange{m_translator->keyEnumToKeyRecord(changeType),
                            makeMouseFunctionRecord(quint8(changeType))};
    if (isMediaKeyChange(changeType))
        return ButtonChange{mediaRecord(changeType), makeMediaKeyRecord(quint8(changeType))};
    // Only key combinations and shortcuts reach the code below.
    if (changeType != ChangeTypeKeyCombination && changeType != ChangeTypeShortcut) {
        qCWarning(lcDevice) << "ChangeButtonToKey: change type" << changeType
                            << "has no form on this line";
        return std::nullopt;
    }
    // The modifiers alone go out as usage 0 with the modifier bits.
    const std::optional<quint8> usage = keyAssignmentUsage(keyCode, modifiers);
    if (!usage) {
        qCWarning(lcDevice) << "ChangeButtonToKey: key" << keyCode << "with modifiers" << modifiers
                            << "has no keyboard usage";
        return std::nullopt;
    }
    // A shortcut always goes out in the modifier form.
    const KeyRecord record = changeType == ChangeTypeShortcut
                                 ? KeyRecord{TypeModifiedKey, 0x00,
                                             swapModifierBits(quint8(modifiers)), *usage}
                                 : keyRecordOfUsage(*usage, quint8(modifiers));
    // The record entry keeps the key code and the modifiers as given. The device record carries
    // the keyboard usage, with the modifier bits swapped for a shortcut.
    Q_UNUSED(button)
    return ButtonChange{record, makeKeyboardKeyRecord(quint8(keyCode), quint8(modifiers))};
}

// Writes the key record at the button's address in the translator's layout, using the caller's
// profile. It fails without traffic when there is no driver or the button has no address.
bool UsbDriverManger740::writeDeviceKeyRecord(int button, const Kr740Keys::KeyRecord &deviceRecord,
                                              int profile)
{
    const std::optional<DWORD> address = keyIndexToEepromAddress(button);
    if (!m_driver || !address)
        return false;
    return m_driver->WriteConfigData(deviceRecord.data(), int(deviceRecord.size()), profile,
                                     *address);
}

// The two settings are separate writes to profile 1. Each field of the copy is zeroed only after
// its own write succeeded. On false the caller drops the copy, so m_record keeps its recoil
// values.
bool UsbDriverManger740::clearRecoil(MouseConfigRecord &record)
{
    if (!m_driver->SetSetting89C(0, kFixedProfile))
        return false;
    record.yaQiang.number = 0;
    if (!m_driver->SetSetting49CByte1(0, kFixedProfile))
        return false;
    record.yaQiang.point = 0;
    return true;
}

// The only-left-button guard runs before anything is sent. A factory-function change first empties
// the button's macro slot on the mouse. The record entry is replaced and committed only after the
// new key record was written.
bool UsbDriverManger740::ChangeButtonToKey(int button, int keyCode, int modifiers,
                                           int changeType, int profile)
{
    if (!m_driver || !m_translator)
        return false;
    if (!isButton(button)) {
        qCWarning(lcDevice) << "ChangeButtonToKey: button" << button << "has no key record";
        return refuse();
    }
    // Setting button 1 back to its own function while it already holds a mouse function is exempt
    // from the guard, because the result is the left button again.
    const bool restoresButtonOne = button == LeftKey
                                   && m_record.buttons.keys[0].kind == KeyKindMouse
                                   && changeType == ChangeTypeFactoryFunction;
    // On a guarded change the warning is emitted and true is returned, with nothing sent and the
    // record unchanged.
    if (!restoresButtonOne && isOnlyLeftButton(m_record, button)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return true;
    }
    const std::optional<ButtonChange> change =
        buttonChange(button, keyCode, modifiers, changeType);
    if (!change)
        return refuse();

    MouseConfigRecord record = m_record;
    bool macroCleared = false;
    if (changeType == ChangeTypeFactoryFunction) {
        const bool leftRecord =
            change->deviceRecord == m_translator->keyEnumToKeyRecord(LeftKey);
        // The recoil settings go back to 0 only when the new device record equals the left-button
        // record, that is, for button 1.
        if (leftRecord && !clearRecoil(record))
            return false;
        if (!clearMacro(record, button))
            return false;
        macroCleared = true;
    }
    if (!writeDeviceKeyRecord(button, change->deviceRecord, profile))
        return false;
    record.buttons.keys[size_t(button - 1)] = change->entry;
    const bool saved = commitSelected(record);
    const int id = selectedConfigId();
    // The emptied macro goes into the configuration file only for a selected configuration
    // numbered 1 or higher; the template and "no selection" get no file write.
    if (macroCleared && id >= 1)
        JsonHandle::saveMacroToConfigFile(id, button, MacroCommonStruct(), mouseType());
    return saved;
}

// The third argument is unused, and the slot must fit in one byte. Only the key record naming the
// slot is written here, not a macro block. The record entry becomes a normal macro with that slot.
bool UsbDriverManger740::WriteKeyRecord(int button, int slot, int, int profile)
{
    if (!isButton(button) || slot < 0 || slot > 0xFF) {
        qCWarning(lcDevice) << "WriteKeyRecord: button" << button << "cannot name macro slot"
                            << slot;
        return refuse();
    }
    if (!writeDeviceKeyRecord(button, Kr740Keys::macroRecord(quint8(slot)), profile))
        return false;
    MouseConfigRecord record = m_record;
    record.buttons.keys[size_t(button - 1)] =
        MouseKeyRecord{KeyKindNormalMacro, quint8(slot), 0, 0, 0};
    return commitSelected(record);
}
