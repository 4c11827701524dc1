// Buttons of the K516 line: reading and writing the key matrix, the guard
// that keeps one button with the left-button function, and assignments of
// keys and functions.

#include "device/k516/usbdrivermanger_516.h"

#include "vocabulary/logging.h"

#include "device/k516/usbdrivermanger_516_parts.h"

#include "common/trace.h"
#include "config/keycodes.h"
#include "device/k516/k516buttons.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/warnings.h"

#include <QDebug>

#include <algorithm>

using namespace K516Manager;

namespace {

// Only an entry of the mouse kind with the LeftKey code counts; a keyboard or media entry whose
// code equals LeftKey does not.
bool isLeftButtonFunction(const MouseKeyRecord &entry)
{
    return entry.kind == KeyKindMouse && entry.code == LeftKey;
}

// A key assignment the mouse can press: one every line can (the modifiers
// alone among them), and without modifiers a key of the plain-key range.
bool isPressableKey(int virtualKey, int modifiers)
{
    // Any usage passes when modifiers are set; without modifiers the usage must not exceed 0x8F,
    // so a plain key with usage 0x90 is refused.
    constexpr int kLastPlainKeyUsage = 0x8F;
    const std::optional<quint8> usage = keyAssignmentUsage(virtualKey, modifiers);
    return usage && (modifiers != 0 || *usage <= kLastPlainKeyUsage);
}

} // namespace

// --- Buttons --------------------------------------------------------------------------

bool UsbDriverManger_516::ReadMouseKeyMatrix(quint8 *buffer, int length)
{
    // A missing driver, a null buffer or a non-positive length fails before any wait or traffic.
    if (!m_driver || !buffer || length <= 0)
        return false;
    sleep(kReadDelayMs);
    // The buffer is zeroed after the wait and before the read, so it holds no earlier contents
    // when the read starts.
    std::fill_n(buffer, length, quint8(0));
    if (!m_driver->ReadConfigBlock(buffer, length, kProfile)) {
        qCWarning(lcDevice) << "UsbDriverManger_516::ReadMouseKeyMatrix" << "error occur";
        return false;
    }
    return true;
}

// With threeTries the block is read straight through retry with kTries, skipping
// ReadMouseKeyMatrix's wait and zero fill. Otherwise it takes that single waited read. buttons
// changes only after a successful read.
bool UsbDriverManger_516::readButtons(MouseButtonParameterStruct &buttons, bool threeTries)
{
    K516::KeyMatrix matrix{};
    const bool read =
        threeTries ? retry(kTries, 0,
                           [&] {
                               return m_driver->ReadConfigBlock(matrix.data(), int(matrix.size()),
                                                                kProfile);
                           })
                   : ReadMouseKeyMatrix(matrix.data(), int(matrix.size()));
    if (!read)
        return false;
    // The matrix is decoded for the current mouseType, so the model decides how its entries fill
    // buttons.
    K516::buttonsFromKeyMatrix(matrix, mouseType(), buttons);
    return true;
}

// Encodes the whole button set and sends it through retry; callers copy buttons into m_record only
// after this returns true.
bool UsbDriverManger_516::writeButtons(const MouseButtonParameterStruct &buttons)
{
    const K516::KeyMatrix matrix = K516::keyMatrixFromButtons(buttons, mouseType());
    return retry(kTries, 0, [&] {
        return m_driver->WriteConfigBlock(matrix.data(), int(matrix.size()), kProfile);
    });
}

int UsbDriverManger_516::leftButtonCount(const MouseButtonParameterStruct &buttons) const
{
    // Only the buttons the mouse has count: an entry of a button the mouse
    // lacks cannot keep the left-button function for it.
    int count = 0;
    for (int button : K516::buttonList(mouseType())) {
        if (isLeftButtonFunction(buttons.keys[size_t(button - 1)]))
            ++count;
    }
    return count;
}

// True when the button is one the model has, exactly one listed button holds the left function,
// and entry is it. With only button 1 on LeftKey, a change of button 1 is blocked. With buttons 1
// and 3 both on LeftKey the count is 2 and the change is allowed.
bool UsbDriverManger_516::isOnlyLeftButton(const MouseButtonParameterStruct &buttons, int button,
                                           const MouseKeyRecord &entry) const
{
    const int count = leftButtonCount(buttons);
    printTimeDebug(QStringLiteral("checkIsChangeOnlyLeftButton LeftKeyNumber %1").arg(count));
    return K516::buttonList(mouseType()).contains(button) && count == 1
           && isLeftButtonFunction(entry);
}

// Same count test against m_record.buttons, but without checking that a particular button is on
// the model's list.
bool UsbDriverManger_516::checkIsChangeOnlyLeftButton(const MouseKeyRecord &entry) const
{
    const int count = leftButtonCount(m_record.buttons);
    printTimeDebug(QStringLiteral("checkIsChangeOnlyLeftButton LeftKeyNumber %1").arg(count));
    return count == 1 && isLeftButtonFunction(entry);
}

// Returns the replacement for entry, or nullopt only when a key assignment cannot be pressed. An
// unknown change type returns entry unchanged, which the caller then writes as it was.
std::optional<MouseKeyRecord> UsbDriverManger_516::changedEntry(const MouseKeyRecord &entry,
                                                                int button, int keyCode,
                                                                int modifiers, int changeType) const
{
    MouseKeyRecord changed = entry;
    switch (changeType) {
    case ChangeTypeDisable:
        return makeDisabledKeyRecord();
    case ChangeTypeFactoryFunction:
        // The factory function is the button's own number as a mouse function, except that DPIAdd
        // becomes DPILoop; for button MidKey the record carries MidKey.
        return makeMouseFunctionRecord(quint8(button == DPIAdd ? DPILoop : button));
    case LeftKey:
    case MidKey:
    case RightKey:
    case ForwardKeyL:
    case BackKeyL:
    case DPIAdd:
    case DPIReduce:
    case DpiInstant:
    case Custom3:
    case FireKey:
    case SwitchMacroKey:
        // Starts from a copy of entry, so only kind and code change and its other fields stay.
        changed.kind = KeyKindMouse;
        changed.code = quint8(changeType);
        return changed;
    case ChangeTypeKeyCombination:
    case ChangeTypeShortcut:
        if (!isPressableKey(keyCode, modifiers)) {
            qCWarning(lcDevice) << "ChangeButtonToKey: key" << keyCode << "with modifiers" << modifiers
                       << "cannot be pressed by this mouse";
            return std::nullopt;
        }
        return makeKeyboardKeyRecord(quint8(keyCode), quint8(modifiers));
    case ChangeTypeMediaKey:
    case MediaKeyPlayer:
    case MediaKeyPlayPause:
    case MediaKeyStop:
    case MediaKeyPrevious:
    case MediaKeyNext:
    case MediaKeyVolumeDown:
    case MediaKeyVolumeUp:
    case MediaKeyMute:
        // The change type itself becomes the media code, ChangeTypeMediaKey included.
        return makeMediaKeyRecord(quint8(changeType));
    default:
        return changed;
    }
}

// Edits copies of the buttons and the spare entry and copies them back only after writeButtons
// succeeds, so a failed write leaves m_record as it was. A blocked last-left-button change returns
// true after the warning signal, with nothing written.
bool UsbDriverManger_516::ChangeButtonToKey(int button, int keyCode, int modifiers,
                                            int changeType, int)
{
    if (!m_driver)
        return false;
    MouseButtonParameterStruct buttons = m_record.buttons;
    MouseKeyRecord spare = m_spareEntry;
    // entryOf reaches the spare entry for numbers outside 1 to 5 and 8 to 15, so any button number
    // yields a writable entry.
    MouseKeyRecord &entry = *entryOf(buttons, spare, button);
    if (isOnlyLeftButton(m_record.buttons, button, entry)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return true;
    }

    const std::optional<MouseKeyRecord> changed =
        changedEntry(entry, button, keyCode, modifiers, changeType);
    if (!changed)
        return refuse();
    // A new assignment the mouse has no form for is refused rather than sent
    // as the button's default.
    if (*changed != entry && K516::buttonList(mouseType()).contains(button)
        && !K516::matrixEntryFromButton(*changed)) {
        qCWarning(lcDevice) << "ChangeButtonToKey: change type" << changeType
                   << "has no form on this line";
        return refuse();
    }
    entry = *changed;

    m_driver->collectMacroRecords();
    if (!writeButtons(buttons))
        return false;
    m_record.buttons = buttons;
    m_spareEntry = spare;
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

// Changes only the in-memory record: nothing is sent or saved. It returns true for any button
// number, with the id cut to 8 bits.
bool UsbDriverManger_516::SetChangeButtonToMacro(int button, int macroId, int)
{
    *entryOf(m_record.buttons, m_spareEntry, button) =
        MouseKeyRecord{KeyKindNormalMacro, 0, quint8(macroId), 0, 0};
    return true;
}
