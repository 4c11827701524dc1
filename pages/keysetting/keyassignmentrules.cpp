/*
 * Keeps one fixed table of basic-function rows and the pure rules built on it: filtering rows for
 * a button and mouse type, finding a row by code, the macro tick limit, key capture, modifier bits
 * and event labels. basicFunctionRows and basicFunctionRow both read that same static table, so a
 * pointer from basicFunctionRow stays valid for the whole run. The assignment builders only pack
 * their arguments into ButtonAssignment records for the dialog to send.
 */
#include "pages/keysetting/keyassignmentrules.h"

#include "common/keytranslation.h"
#include "config/keycodes.h"
#include "vocabulary/keyfunctionnames.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/modelpredicates.h"

#include <array>

namespace {

// The high byte of the media player's consumer usage (0x0183).
constexpr quint32 kPlayerUsageHighByte = 0x01;

// The consumer usages of the media rows (low byte; the player's high byte
// travels as the modifier bits).
constexpr quint32 kPlayerUsage = 0x83;
constexpr quint32 kVolumeDownUsage = 0xEA;
constexpr quint32 kVolumeUpUsage = 0xE9;
constexpr quint32 kMuteUsage = 0xE2;
// The keys of the zoom shortcuts: the plus and minus keys.
constexpr quint32 kPlusKey = 0xBB;
constexpr quint32 kMinusKey = 0xBD;

// Table order is list order. The media rows use their MediaKeyCode as both code and change type.
// The last three rows carry no key or modifier bits, only their change type.
const std::array<BasicFunctionRow, 19> kRows = {{
    {BasicFunctionCloseWindow, QT_TRANSLATE_NOOP("KeySettingDialog", "关闭窗口"), 'W', ModifierCtrl, ChangeTypeShortcut},
    {BasicFunctionLockComputer, QT_TRANSLATE_NOOP("KeySettingDialog", "锁定电脑"), 'L', ModifierWin, ChangeTypeShortcut},
    {BasicFunctionRun, QT_TRANSLATE_NOOP("KeySettingDialog", "运行"), 'R', ModifierWin, ChangeTypeShortcut},
    {BasicFunctionShowDesktop, QT_TRANSLATE_NOOP("KeySettingDialog", "显示桌面"), 'D', ModifierWin, ChangeTypeShortcut},
    {BasicFunctionZoomIn, QT_TRANSLATE_NOOP("KeySettingDialog", "放大屏幕"), kPlusKey, ModifierCtrl, ChangeTypeShortcut},
    {BasicFunctionZoomOut, QT_TRANSLATE_NOOP("KeySettingDialog", "缩小屏幕"), kMinusKey, ModifierCtrl, ChangeTypeShortcut},
    {BasicFunctionFind, QT_TRANSLATE_NOOP("KeySettingDialog", "查找"), 'F', ModifierCtrl, ChangeTypeShortcut},
    {BasicFunctionMouseLeft, QT_TRANSLATE_NOOP("KeySettingDialog", "鼠标左键"), MouseFunctionLeft, 0, LeftKey},
    {BasicFunctionMouseRight, QT_TRANSLATE_NOOP("KeySettingDialog", "鼠标右键"), MouseFunctionRight, 0, RightKey},
    {BasicFunctionMouseMiddle, QT_TRANSLATE_NOOP("KeySettingDialog", "鼠标中键"), MouseFunctionMiddle, 0, MidKey},
    {BasicFunctionMouseForward, QT_TRANSLATE_NOOP("KeySettingDialog", "前进键"), MouseFunctionForward, 0, ForwardKeyL},
    {BasicFunctionMouseBack, QT_TRANSLATE_NOOP("KeySettingDialog", "后退键"), MouseFunctionBack, 0, BackKeyL},
    {MediaKeyPlayer, QT_TRANSLATE_NOOP("KeySettingDialog", "播放器"), kPlayerUsage, kPlayerUsageHighByte, MediaKeyPlayer},
    {MediaKeyVolumeDown, QT_TRANSLATE_NOOP("KeySettingDialog", "音量减小"), kVolumeDownUsage, 0, MediaKeyVolumeDown},
    {MediaKeyVolumeUp, QT_TRANSLATE_NOOP("KeySettingDialog", "音量加大"), kVolumeUpUsage, 0, MediaKeyVolumeUp},
    {MediaKeyMute, QT_TRANSLATE_NOOP("KeySettingDialog", "静音"), kMuteUsage, 0, MediaKeyMute},
    {BasicFunctionFire, QT_TRANSLATE_NOOP("KeySettingDialog", "火力键"), 0, 0, FireKey},
    {BasicFunctionSniper, QT_TRANSLATE_NOOP("KeySettingDialog", "狙击键"), 0, 0, DpiInstant},
    {BasicFunctionModeSwitch, QT_TRANSLATE_NOOP("KeySettingDialog", "模式切换键"), 0, 0, ChangeTypeModeSwitch},
}};

} // namespace

// Copies the table in order and drops at most two rows: the sniper row on either wheel direction,
// and the mode-switch row for any type outside the KR610 line. For example, WheelForward on a
// non-KR610 type gives 19 − 2 = 17 rows.
QVector<BasicFunctionRow> basicFunctionRows(int button, int mouseType)
{
    QVector<BasicFunctionRow> rows;
    for (const BasicFunctionRow &row : kRows) {
        if (row.code == BasicFunctionSniper && isWheelButton(button))
            continue;
        if (row.code == BasicFunctionModeSwitch && !isKR610Line(mouseType))
            continue;
        rows << row;
    }
    return rows;
}

// Linear search over all 19 rows whatever the button, so a row that basicFunctionRows filtered out
// is still found here.
const BasicFunctionRow *basicFunctionRow(int code)
{
    for (const BasicFunctionRow &row : kRows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// Only the left button can take more than one macro. The KR740 test comes first, so a type
// matching both lines gets 3.
int macroTickLimit(int button, int mouseType)
{
    if (button != LeftKey)
        return 1;
    if (isKR740Line(mouseType))
        return 3;
    if (isKR610Line(mouseType))
        return 4;
    return 1;
}

// Only these four codes map to a modifier. Every other code returns None, and press() then
// captures it as the key.
KeyCapture::Modifier KeyCapture::modifierOf(quint32 virtualKey)
{
    switch (virtualKey) {
    case kVirtualKeyShift:
        return Modifier::Shift;
    case kVirtualKeyControl:
        return Modifier::Ctrl;
    case kVirtualKeyAlt:
        return Modifier::Alt;
    case kVirtualKeyLeftWindows:
        return Modifier::Win;
    default:
        return Modifier::None;
    }
}

// Each non-modifier press overwrites the captured key, so only the last one counts. A returned
// modifier is left for the caller to toggle.
KeyCapture::Modifier KeyCapture::press(quint32 virtualKey)
{
    const Modifier modifier = modifierOf(virtualKey);
    // A modifier pressed after a key leaves that key captured: the line
    // edit still shows it, and OK sends what it shows.
    if (modifier == Modifier::None)
        m_key = virtualKey;
    return modifier;
}

// Each ticked box ORs in its ModifierBit. All four unticked give 0, which the dialog reads as no
// modifier.
quint32 modifierBitsOf(bool ctrl, bool shift, bool alt, bool win)
{
    return (ctrl ? ModifierCtrl : 0) | (shift ? ModifierShift : 0) | (alt ? ModifierAlt : 0)
           | (win ? ModifierWin : 0);
}

// With bits and a key this gives the modifier words, "+", then the key name. Bits alone give only
// the words, a key alone only its name, and 0 with 0 an empty label.
QString combinationEventLabel(quint32 modifierBits, quint32 virtualKey)
{
    QString label;
    if (modifierBits != 0)
        label += getModifyKeyString(modifierBits);
    if (modifierBits != 0 && virtualKey != 0)
        label += QLatin1Char('+');
    if (virtualKey != 0)
        label += VKCodeTransToString(int(virtualKey));
    return label;
}

// Disabling sends key 0 and no modifiers. The other builders keep the key and bits they are given
// and differ only in change type.
ButtonAssignment disableAssignment(int button)
{
    return {button, 0, 0, ChangeTypeDisable};
}

ButtonAssignment combinationAssignment(int button, quint32 key, quint32 modifierBits)
{
    return {button, key, modifierBits, ChangeTypeKeyCombination};
}

ButtonAssignment factoryAssignment(int button, quint32 key, quint32 modifierBits)
{
    return {button, key, modifierBits, ChangeTypeFactoryFunction};
}

// Sends the row's key, bits and change type. The row's code itself is not part of the record.
ButtonAssignment basicFunctionAssignment(int button, const BasicFunctionRow &row)
{
    return {button, row.changeKey, row.modifierBits, row.changeType};
}

bool isWheelButton(int button)
{
    return button == WheelForward || button == WheelBack;
}
