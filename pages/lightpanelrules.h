#pragma once

// The rules of the lighting panel as plain functions, so that they can be
// checked without a window: which light modes a model's list offers (each
// entry carries an entry code), which mode an entry sends and which entry a
// stored mode shows, how the one slider is set up for an entry, and what a
// slider move sends.

#include "common/windowstypes.h"
#include "config/records.h"

#include <QColor>
#include <QList>
#include <QString>

namespace LightPanel {

// The entry code of "关灯" (light off) in every list.
inline constexpr int kLightOffEntry = 9;
// Slider ranges: brightness 1 to 10, breathing speed 0 to 2.
inline constexpr int kBrightnessMin = 1;
inline constexpr int kBrightnessMax = 10;
inline constexpr int kSpeedMin = 0;
inline constexpr int kSpeedMax = 2;

// One entry of a mode list: its source text (translated in the context
// "LightModeComboBox") and its entry code.
struct ModeEntry
{
    const char *text;
    int code;
};

// The mode list of a mouse type, in display order.
QList<ModeEntry> modeEntries(int mouseType);
// The source text of the entry with the code in the type's list; empty when
// the list has no such entry.
QString entryText(int mouseType, int code);

// The light mode an entry sends, and the entry that shows a stored mode.
int modeOfEntry(int mouseType, int code);
int entryOfMode(int mouseType, int mode);

// What the slider shows for an entry.
enum class SliderRole { Hidden, Brightness, Speed };

struct SliderSetup
{
    SliderRole role = SliderRole::Hidden;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    // Source texts (context "LightOperator") of the head and the two ends;
    // empty when hidden.
    const char *head = "";
    const char *low = "";
    const char *high = "";
};

SliderSetup sliderSetup(int mouseType, int code, const LightZoneParam &zone);

// What one slider move sends for the editing zone (and, where `synchronises`
// is true and the panel synchronises, for the other zone too), and the usage
// event that follows (empty for none).
struct SliderSend
{
    enum Kind { Nothing, Brightness, Speed };
    Kind kind = Nothing;
    int value = 0;
    bool synchronises = false;
    QString usageEvent;
};

SliderSend sliderSend(int mouseType, int code, int sliderValue);

// Whether the model has a wheel zone beside the logo zone (wheel buttons and
// the synchronise box are shown).
bool hasWheelZone(int mouseType);

// A colour as the device records keep it (red | green << 8 | blue << 16),
// and back (alpha 255).
COLORREF colorRefOf(const QColor &color);
QColor colorOfRef(COLORREF color);

} // namespace LightPanel
