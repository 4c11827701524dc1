/*
 * Turns the numeric codes of button functions, preset shortcuts, modifier combinations and
 * physical mouse buttons into display text. Names come from static tables or switches. Most pass
 * through QCoreApplication::translate under the "QObject" context at call time, so the installed
 * translator picks the language, while the CPI and DPI labels stay untranslated. An unknown code
 * gives an empty string, or -1 for shortcuts.
 */
#include "common/keyfunctionnames.h"

#include "device/modelpredicates.h"

#include <QCoreApplication>
#include <QDebug>

#include <array>

namespace {

// Must match the context given to every QT_TRANSLATE_NOOP below, or translate finds no entry and
// returns the source text.
const char kContext[] = "QObject";

// The translation is looked up at each call, so a translator installed after start-up still
// applies.
QString translated(const char *sourceText)
{
    return QCoreApplication::translate(kContext, sourceText);
}

struct FunctionName
{
    int code;
    const char *text;
    // When translate is false, text is shown as literal UTF-8 and never goes through the
    // translator.
    bool translate;
};

// Searched linearly by code. Codes are sparse (1 to 5, 10 to 12, 15, 30, 32 to 40, 46, 47, 51 to
// 53), so an absent code such as 6 gives an empty name.
const FunctionName kBasicFunctionNames[] = {
    {1, QT_TRANSLATE_NOOP("QObject", "鼠标左键"), true},
    {2, QT_TRANSLATE_NOOP("QObject", "鼠标中键"), true},
    {3, QT_TRANSLATE_NOOP("QObject", "鼠标右键"), true},
    {4, QT_TRANSLATE_NOOP("QObject", "前进键"), true},
    {5, QT_TRANSLATE_NOOP("QObject", "后退键"), true},
    {10, "CPI+", false},
    {11, "CPI-", false},
    {12, QT_TRANSLATE_NOOP("QObject", "狙击键"), true},
    {15, QT_TRANSLATE_NOOP("QObject", "模式切换键"), true},
    {30, "CPI", false},
    {32, QT_TRANSLATE_NOOP("QObject", "火力键"), true},
    {33, QT_TRANSLATE_NOOP("QObject", "宏切换"), true},
    {34, QT_TRANSLATE_NOOP("QObject", "关闭窗口"), true},
    {35, QT_TRANSLATE_NOOP("QObject", "锁定电脑"), true},
    {36, QT_TRANSLATE_NOOP("QObject", "运行"), true},
    {37, QT_TRANSLATE_NOOP("QObject", "显示桌面"), true},
    {38, QT_TRANSLATE_NOOP("QObject", "放大屏幕"), true},
    {39, QT_TRANSLATE_NOOP("QObject", "缩小屏幕"), true},
    {40, QT_TRANSLATE_NOOP("QObject", "查找"), true},
    {46, QT_TRANSLATE_NOOP("QObject", "播放器"), true},
    {47, QT_TRANSLATE_NOOP("QObject", "播放暂停"), true},
    {51, QT_TRANSLATE_NOOP("QObject", "音量减小"), true},
    {52, QT_TRANSLATE_NOOP("QObject", "音量加大"), true},
    {53, QT_TRANSLATE_NOOP("QObject", "静音"), true},
};

// modifierBits uses the same bits as the index of kModifierTexts (1 Ctrl, 2 Shift, 4 Alt, 8 Win),
// and code names an entry of kBasicFunctionNames.
struct Shortcut
{
    int modifierBits;
    int virtualKey;
    int code;
};

// Only the exact modifier set matches: Ctrl + Shift + W (bits 3) finds no entry.
const Shortcut kPresetShortcuts[] = {
    {1, 0x57, 34}, // Ctrl + W: close window
    {8, 0x4C, 35}, // Win + L: lock computer
    {8, 0x52, 36}, // Win + R: run
    {8, 0x44, 37}, // Win + D: show desktop
    {1, 0xBB, 38}, // Ctrl + plus: zoom in
    {1, 0xBD, 39}, // Ctrl + minus: zoom out
    {1, 0x46, 40}, // Ctrl + F: find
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

// Models whose CPI button cycles the levels and is named plainly "DPI".
bool hasCycleDPIButton(int mouseType)
{
    return (mouseType >= 2 && mouseType <= 6) || mouseType == 13 || mouseType == 15;
}

} // namespace

QString getBasicFunctionName(int code)
{
    for (const FunctionName &entry : kBasicFunctionNames) {
        if (entry.code == code)
            return entry.translate ? translated(entry.text) : QString::fromUtf8(entry.text);
    }
    return QString();
}

QString getBasicFunctionString(int code)
{
    return getBasicFunctionName(code);
}

// For example, (1, 0x57) gives 34, while (9, 0x57) is not a preset and gives -1.
int getShortcutFunctionCode(int modifierBits, int virtualKey)
{
    for (const Shortcut &shortcut : kPresetShortcuts) {
        if (shortcut.modifierBits == modifierBits && shortcut.virtualKey == virtualKey)
            return shortcut.code;
    }
    return -1;
}

QString getDisableKeyString()
{
    return translated(QT_TRANSLATE_NOOP("QObject", "禁用按键"));
}

QString getModifyKeyString(unsigned modifierBits)
{
    QString text;
    qDebug() << "getModifyKeyString" << text;
    // Values of 16 and above fall outside the table and leave the text empty. For example, 5 gives
    // "CTRL + ALT" and 12 gives " ALT + WIN" with its leading blank.
    if (modifierBits < kModifierTexts.size())
        text = QString::fromLatin1(kModifierTexts[modifierBits]);
    qDebug() << "getModifyKeyString" << text;
    return text;
}

QString getModifyKeyName(unsigned modifierBits)
{
    return getModifyKeyString(modifierBits);
}

QString getPhysicalButtonName(int mouseType, int button)
{
    // Computed once; it changes only the names of buttons 4 to 7.
    const bool kr740 = isKR740Family(mouseType);
    switch (button) {
    // On the KR740 family, buttons 4 to 7 take the texts numbered 1 to 4. Elsewhere, 6 and 7 reuse
    // the texts numbered 1 and 2.
    case 1: // LeftKey
        return translated(QT_TRANSLATE_NOOP("QObject", "左键"));
    case 2: // MidKey
        return translated(QT_TRANSLATE_NOOP("QObject", "中键"));
    case 3: // RightKey
        return translated(QT_TRANSLATE_NOOP("QObject", "右键"));
    case 4: // ForwardKeyL
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键1"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "前进"));
    case 5: // BackKeyL
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键2"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "后退"));
    case 6: // ForwardKeyR
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键3"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "自定义键1"));
    case 7: // BackKeyR
        return kr740 ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键4"))
                     : translated(QT_TRANSLATE_NOOP("QObject", "自定义键2"));
    case 8: // WheelForward
        return translated(QT_TRANSLATE_NOOP("QObject", "滚轮前滚"));
    case 9: // WheelBack
        return translated(QT_TRANSLATE_NOOP("QObject", "滚轮后滚"));
    case 10: // DPIAdd
        // Models accepted by hasCycleDPIButton show plain "DPI" on button 10; button 17 shows it
        // on every model.
        return hasCycleDPIButton(mouseType) ? QStringLiteral("DPI") : QStringLiteral("DPI+");
    case 11: // DPIReduce
        return QStringLiteral("DPI-");
    case 12: // DpiInstant
        return translated(QT_TRANSLATE_NOOP("QObject", "狙击键"));
    case 13: // Custom2
        // Outside the KR420 family, button 13 shares the text numbered 2 with button 7 of
        // non-KR740 models.
        return isKR420Family(mouseType) ? translated(QT_TRANSLATE_NOOP("QObject", "自定义键"))
                                        : translated(QT_TRANSLATE_NOOP("QObject", "自定义键2"));
    case 14: // Custom1
        return translated(QT_TRANSLATE_NOOP("QObject", "自定义键1"));
    case 15: // Custom3
        return translated(QT_TRANSLATE_NOOP("QObject", "自定义键3"));
    case 17: // DPILoop
        return QStringLiteral("DPI");
    // Button 16, and any number outside 1 to 17, gives an empty name.
    default:
        return QString();
    }
}
