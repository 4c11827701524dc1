#pragma once

// The numeric codes of a mouse's settings as the pages, the configuration
// files and the model lines share them: light modes, screen modes, report
// rates and the macro modes. The words that files store for them are in
// vocabulary/enumtexts.h.

// Light mode of a light zone.
enum LightMode : int {
    CloseLight = 0,
    ContinueLight = 1, // steady light
    BreathMode = 2,
    AmpBreath = 3,
    LightCircle = 4,
    ColorIntrigue = 5,
    // The KR64's own modes.
    KR64LightMode_1 = 6,
    KR64LightMode_2 = 7,
    KR64LightMode_3 = 8,
    KR64LightMode_4 = 9,
};

// What the small screen of a model shows.
enum ScreenMode : int {
    CloseOLEDScreen = 0,
    ShowDPIValue = 1,
    ShowUserAPM = 2,
    ShowUserPicture = 3,
};

// Report-rate index between the pages, the files and the managers.
enum ReportRate : int {
    Hz125 = 0,
    Hz250 = 1,
    Hz500 = 2,
    Hz1000 = 3,
};

// How a macro runs ("MacroType").
enum MacroType : int {
    MacroTypeUnset = 0,     // a new macro
    MacroTypeRepeat = 1,    // runs "RepeatTimes" times
    MacroTypeToggle = 2,    // runs until the button is pressed again
    MacroTypeWhileHeld = 4, // runs while the button is held
};

// The kind of one macro event ("ValueType").
enum MacroValueType : int {
    MacroValueKey = 3,  // a key or mouse button, pressed or released
    MacroValueMove = 6, // a relative cursor move
};

// "IgnoreDelayTime" of a macro that is played without its delays.
inline constexpr int kMacroIgnoreDelays = 2;
// "State" of a macro event.
inline constexpr int kMacroEventReleased = 0;
inline constexpr int kMacroEventPressed = 1;
