#pragma once

// The ten preset colours of the lighting panel, by button number. The
// panel's presets pick them; the picture generator draws the buttons
// ("deng_0" ... "deng_9") in them.

inline constexpr int kPresetColorCount = 10;
inline constexpr const char *kPresetColors[kPresetColorCount] = {
    "#ff456e", "#ff9000", "#ceff42", "#43ff42", "#0299be",
    "#0371b4", "#82319a", "#27d0f7", "#4267ff", "#c22aff"};
