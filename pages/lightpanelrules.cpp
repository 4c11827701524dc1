#include "pages/lightpanelrules.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modelpredicates.h"

#include <cstdlib>

namespace LightPanel {

namespace {

// The light mode that switches a zone off.
constexpr int kCloseLight = 0;

// The two oldest models of the K516 line, with a light table of their own.
bool isKR64OrK420(int mouseType)
{
    return mouseType == KR64 || mouseType == K420;
}

// The first four entries of the lists.
const QList<ModeEntry> kKR64Head{
    {QT_TRANSLATE_NOOP("LightModeComboBox", "单色呼吸"), 0},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "单色常亮"), 1},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "多色循环"), 2},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "单色跑马"), 3},
};
const QList<ModeEntry> kK420Head{
    {QT_TRANSLATE_NOOP("LightModeComboBox", "单色呼吸"), 0},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "单色常亮"), 1},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "多色呼吸"), 2},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "单色跑马"), 3},
};
const QList<ModeEntry> kCommonHead{
    {QT_TRANSLATE_NOOP("LightModeComboBox", "灯光常亮"), 0},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "呼吸模式"), 1},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "Apm呼吸模式"), 2},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "光谱循环"), 3},
};
const ModeEntry kSevenColourRun{QT_TRANSLATE_NOOP("LightModeComboBox", "7色循环跑马"), 5};
const ModeEntry kRgbFlow{QT_TRANSLATE_NOOP("LightModeComboBox", "RGB流光"), 4};
// The KR64's own modes, which only the line's manager of types 7 and 8 and
// the other lines take.
const QList<ModeEntry> kOwnModes{
    {QT_TRANSLATE_NOOP("LightModeComboBox", "RGB跑马"), 6},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "按键反应"), 7},
    {QT_TRANSLATE_NOOP("LightModeComboBox", "心跳模式"), 8},
};
const ModeEntry kLightOff{QT_TRANSLATE_NOOP("LightModeComboBox", "关灯"), kLightOffEntry};

// The K516 line but its two oldest models: no mode above 5 is defined for
// them, and light off is mode 0.
bool hasOnlyBasicModes(int mouseType)
{
    return isK516Line(mouseType) && !isKR64OrK420(mouseType);
}

int clampTo(int value, int minimum, int maximum)
{
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

SliderSetup brightnessSetup(const LightZoneParam &zone)
{
    return {SliderRole::Brightness, kBrightnessMin, kBrightnessMax,
            clampTo(zone.brightness, kBrightnessMin, kBrightnessMax),
            QT_TRANSLATE_NOOP("LightOperator", "亮度"), QT_TRANSLATE_NOOP("LightOperator", "暗"),
            QT_TRANSLATE_NOOP("LightOperator", "亮")};
}

SliderSetup speedSetup(int shownValue)
{
    return {SliderRole::Speed, kSpeedMin, kSpeedMax, clampTo(shownValue, kSpeedMin, kSpeedMax),
            QT_TRANSLATE_NOOP("LightOperator", "速度"), QT_TRANSLATE_NOOP("LightOperator", "慢"),
            QT_TRANSLATE_NOOP("LightOperator", "快")};
}

} // namespace

QList<ModeEntry> modeEntries(int mouseType)
{
    QList<ModeEntry> entries;
    if (mouseType == KR64)
        entries = kKR64Head;
    else if (mouseType == K420)
        entries = kK420Head;
    else
        entries = kCommonHead;
    if (isK516LineOrKR830Family(mouseType))
        entries << kSevenColourRun;
    entries << kRgbFlow;
    if (!hasOnlyBasicModes(mouseType))
        entries << kOwnModes;
    entries << kLightOff;
    return entries;
}

QString entryText(int mouseType, int code)
{
    for (const ModeEntry &entry : modeEntries(mouseType)) {
        if (entry.code == code)
            return QString::fromUtf8(entry.text);
    }
    return QString();
}

int modeOfEntry(int mouseType, int code)
{
    if (code == kLightOffEntry && hasOnlyBasicModes(mouseType))
        return kCloseLight;
    return comboIndexToLightMode(code);
}

int entryOfMode(int mouseType, int mode)
{
    if (mode == kCloseLight && hasOnlyBasicModes(mouseType))
        return kLightOffEntry;
    return lightModeToComboIndex(mode);
}

SliderSetup sliderSetup(int mouseType, int code, const LightZoneParam &zone)
{
    if (code < 0 || code >= kLightOffEntry)
        return SliderSetup{};
    if (isKR64OrK420(mouseType)) {
        // Entry 0 is a breathing mode on these models.
        if (code == 0)
            return speedSetup(zone.speed);
        return brightnessSetup(zone);
    }
    // Entry 0 is steady light, entry 1 breathing: the slider shows what a
    // move sends, the speed mirrored as the move mirrors it.
    if (code == 1)
        return speedSetup(std::abs(kSpeedMax - zone.speed));
    return brightnessSetup(zone);
}

SliderSend sliderSend(int mouseType, int code, int sliderValue)
{
    if (isKR64OrK420(mouseType)) {
        if (code == 0)
            return {SliderSend::Speed, std::abs(sliderValue), false, QString()};
        if (code >= 1 && code <= 8)
            return {SliderSend::Brightness, sliderValue, false, QString()};
        return SliderSend{};
    }
    if (code == 0)
        return {SliderSend::Brightness, sliderValue, true, QStringLiteral("灯光常亮模式亮度滑动条")};
    if (code == 1)
        return {SliderSend::Speed, std::abs(kSpeedMax - sliderValue), true,
                QStringLiteral("呼吸模式速度滑动条")};
    return SliderSend{};
}

bool hasWheelZone(int mouseType)
{
    // The second brand's line lights its wheel too.
    return isKR610Line(mouseType);
}

COLORREF colorRefOf(const QColor &color)
{
    return COLORREF(color.red()) | COLORREF(color.green()) << 8 | COLORREF(color.blue()) << 16;
}

QColor colorOfRef(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF), 255);
}

} // namespace LightPanel
