#pragma once

// The navigation targets of the main window. The navigation bar has a tab
// for each of the targets 0 to 4; the shared-configuration centre and the
// pairing page are reached from other places. Each target shows one page of
// the window's stack (MainWindow::stackedPageOf).

#include <QMetaType>

enum NavigationNumber : int {
    NavigationMainSettings = 0,
    NavigationLighting = 1,
    NavigationMacros = 2,
    NavigationSupport = 3,
    NavigationPersonalCentre = 4,
    NavigationSharedCentre = 5,
    NavigationPairing = 6,
};

// The targets that have a tab on the navigation bar: 0 to this - 1.
inline constexpr int kNavigationTabCount = 5;

inline bool isNavigationTarget(int target)
{
    return target >= NavigationMainSettings && target <= NavigationPairing;
}

Q_DECLARE_METATYPE(NavigationNumber)
