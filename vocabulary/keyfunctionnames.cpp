/*
 * Produces display names for key functions, preset shortcuts and modifier combinations, and the
 * per-model names of physical buttons. Translatable texts are marked with QT_TRANSLATE_NOOP in the
 * QObject context and looked up at call time through translated(), so the installed translator
 * decides the language. Texts flagged as untranslated, such as the CPI labels, are returned as
 * written. Preset shortcuts map an exact pair of modifier bits and virtual key to a basic-function
 * code.
 */
#include "vocabulary/keyfunctionnames.h"

#include "vocabulary/logging.h"

#include "vocabulary/keyfunctions.h"
#include "vocabulary/modelpredicates.h"

#include <QCoreApplication>
#include <QDebug>

#include <array>

namespace {

// Must equal the context given to QT_TRANSLATE_NOOP in the tables, or the lookup finds no
// translation and returns the source text.
const char kContext[] = "QObject";

QString translated(const char *sourceText)
{
    return QCoreApplication::translate(kContext, sourceText);
}

struct FunctionName
{
    int code;
    const char *text;
    // False for texts that are the same in every language; those are converted from UTF-8 with no
    // lookup.
    bool translate;
};

const FunctionName kBasicFunctionNames[] = {
    {LeftKey, QT_TRANSLATE_NOOP("QObject", "鼠标左键"), true},
    {MidKey, QT_TRANSLATE_NOOP("QObject", "鼠标中键"), true},
    {RightKey, QT_TRANSLATE_NOOP("QObject", "鼠标右键"), true},
    {ForwardKeyL, QT_TRANSLATE_NOOP("QObject", "前进键"), true},
    {BackKeyL, QT_TRANSLATE_NOOP("QObject", "后退键"), true},
    {DPIAdd, "CPI+", false},
    {DPIReduce, "CPI-", false},
    {DpiInstant, QT_TRANSLATE_NOOP("QObject", "狙击键"), true},
    {Custom3, QT_TRANSLATE_NOOP("QObject", "模式切换键"), true},
    {BasicFunctionCpi, "CPI", false},
    {FireKey, QT_TRANSLATE_NOOP("QObject", "火力键"), true},
    {SwitchMacroKey, QT_TRANSLATE_NOOP("QObject", "宏切换"), true},
    {BasicFunctionCloseWindow, QT_TRANSLATE_NOOP("QObject", "关闭窗口"), true},
    {BasicFunctionLockComputer, QT_TRANSLATE_NOOP("QObject", "锁定电脑"), true},
    {BasicFunctionRun, QT_TRANSLATE_NOOP("QObject", "运行"), true},
    {BasicFunctionShowDesktop, QT_TRANSLATE_NOOP("QObject", "显示桌面"), true},
    {BasicFunctionZoomIn, QT_TRANSLATE_NOOP("QObject", "放大屏幕"), true},
    {BasicFunctionZoomOut, QT_TRANSLATE_NOOP("QObject", "缩小屏幕"), true},
    {BasicFunctionFind, QT_TRANSLATE_NOOP("QObject", "查找"), true},
    {MediaKeyPlayer, QT_TRANSLATE_NOOP("QObject", "播放器"), true},
    {MediaKeyPlayPause, QT_TRANSLATE_NOOP("QObject", "播放暂停"), true},
    {MediaKeyVolumeDown, QT_TRANSLATE_NOOP("QObject", "音量减小"), true},
    {MediaKeyVolumeUp, QT_TRANSLATE_NOOP("QObject", "音量加大"), true},
    {MediaKeyMute, QT_TRANSLATE_NOOP("QObject", "静音"), true},
};

struct Shortcut
{
    int modifierBits;
    int virtualKey;
    int code;
};

// The modifier bits must match exactly, so Ctrl + Shift + W is not the close-window preset.
const Shortcut kPresetShortcuts[] = {
    {ModifierCtrl, 0x57, BasicFunctionCloseWindow}, // Ctrl + W
    {ModifierWin, 0x4C, BasicFunctionLockComputer}, // Win + L
    {ModifierWin, 0x52, BasicFunctionRun},          // Win + R
    {ModifierWin, 0x44, BasicFunctionShowDesktop},  // Win + D
    {ModifierCtrl, 0xBB, BasicFunctionZoomIn},      // Ctrl + plus
    {ModifierCtrl, 0xBD, BasicFunctionZoomOut},     // Ctrl + minus
    {ModifierCtrl, 0x46, BasicFunctionFind},        // Ctrl + F
};

// Index = modifier bits; the Alt + Win text has always carried a leading blank.
const std::array<const char *, 16> kModifierTexts{
    "",
    "CTRL",
    "SHIFT",
    "CTRL + SHIFT",
    "ALT",
    "CTRL + ALT",
    "SHIFT + ALT",
    "CTRL + SHIFT + ALT",
    "WIN",
    "CTRL + WIN",
    "SHIFT + WIN",
    "CTRL + SHIFT + WIN",
    " ALT + WIN",
    "CTRL + ALT + WIN",
    "SHIFT + ALT + WIN",
    "CTRL + SHIFT + ALT + WIN",
};

// Models whose CPI button cycles the levels and is named plainly "DPI"; the
// KR64 and K420 call it "DPI+" although it cycles as well.
bool hasCycleDPIButton(int mouseType)
{
    return isK516LineOrKR830Family(mouseType) && !isKR64OrK420(mouseType);
}

} // namespace

QString getBasicFunctionName(int code)
{
    // Searches the table in order; a code without an entry, such as DisableKey, gives an empty
    // string.
    for (const FunctionName &entry : kBasicFunctionNames) {
        if (entry.code == code)
            return entry.translate ? translated(entry.text) : QString::fromUtf8(entry.text);
    }
    return QString();
}

QString getBasicFunctionString(int code)
{
    // Same result as getBasicFunctionName under a second name.
    return getBasicFunctionName(code);
}

int getShortcutFunctionCode(int modifierBits, int virtualKey)
{
    for (const Shortcut &shortcut : kPresetShortcuts) {
        if (shortcut.modifierBits == modifierBits && shortcut.virtualKey == virtualKey)
            return shortcut.code;
    }
    // Returns -1 for a combination that matches no preset.
    return -1;
}

QString getDisableKeyString()
{
    return translated(QT_TRANSLATE_NOOP("QObject", "禁用按键"));
}

QString getModifyKeyString(unsigned modifierBits)
{
    QString text;
    qCDebug(lcConfig) << "getModifyKeyString" << text;
    // Values past 15 give an empty text. Within range the bits combine: 5 gives CTRL + ALT, and 12
    // gives the Alt + Win text with its leading blank.
    if (modifierBits < kModifierTexts.size())
        text = QString::fromLatin1(kModifierTexts[modifierBits]);
    qCDebug(lcConfig) << "getModifyKeyString" << text;
    return text;
}

QString getModifyKeyName(unsigned modifierBits)
{
    // Same result as getModifyKeyString.
    return getModifyKeyString(modifierBits);
}

QString getPhysicalButtonName(int mouseType, int button)
{
    // Only the KR740 family numbers all four side buttons as custom keys 1 to 4. Other models keep
    // the left pair as forward and back and number the right pair 1 and 2.
    const bool kr740 = isKR740Family(mouseType);
    switch (button) {
    case LeftKey:
        return translated(QT_TRANSLATE_NOOP("QObject", "左键"));
    case MidKey:
        return translated(QT_TRANSLATE_NOOP("QObject", "中键"));
    case RightKey:
        return translated(QT_TRANSLATE_NOOP("QObject", "右键"));
    case ForwardKeyL:
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键1"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "前进"));
    case BackKeyL:
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键2"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "后退"));
    case ForwardKeyR:
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键3"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "自定义键1"));
    case BackKeyR:
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键4"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "自定义键2"));
    case WheelForward:
        return translated(QT_TRANSLATE_NOOP("QObject", "滚轮前滚"));
    case WheelBack:
        return translated(QT_TRANSLATE_NOOP("QObject", "滚轮后滚"));
    case DPIAdd:
        // A model for which hasCycleDPIButton is false shows DPI+.
        return hasCycleDPIButton(mouseType) ? QStringLiteral("DPI") : QStringLiteral("DPI+");
    case DPIReduce:
        return QStringLiteral("DPI-");
    case DpiInstant:
        return translated(QT_TRANSLATE_NOOP("QObject", "狙击键"));
    case Custom2:
        // The KR420 family names this button a custom key without a number.
        return isKR420Family(mouseType) ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键"))
                                        : translated(QT_TRANSLATE_NOOP("QObject", "自定义键2"));
    case Custom1:
        return translated(QT_TRANSLATE_NOOP("QObject", "自定义键1"));
    case Custom3:
        return translated(QT_TRANSLATE_NOOP("QObject", "自定义键3"));
    case DPILoop:
        return QStringLiteral("DPI");
    default:
        // A button without a case gets an empty name.
        return QString();
    }
}
