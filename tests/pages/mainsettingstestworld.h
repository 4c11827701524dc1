#pragma once

// What the tests of the main settings page share: a fresh data root with
// the model templates, the configuration controller, a fake desktop for the
// pointer settings, recorded tips and usage events, and a host that shows a
// page on the window's background with the application style sheet for the
// screenshots.

#include "fakepointersettings.h"
#include "recordinganalytics.h"
#include "recordingtips.h"

#include <QWidget>

#include <memory>

class MainSettingsTestWorld
{
public:
    // Call in init(): everything fresh, the desktop at speed 10 and 3 lines.
    void init();
    // Call in cleanup().
    void cleanup();

    std::shared_ptr<FakePointerSettings::State> desktop;
    std::unique_ptr<RecordingTips> tips;
    std::unique_ptr<RecordingAnalytics> analytics;
};

// Sets the program's style sheet and the CJK font; once per test program.
void useProgramLook();

// A widget of the page's size that shows the main window's background under
// the page, which becomes its child at (0, 0).
QWidget *hostOnWindowBackground(QWidget *page);

// Waits until the pointer-settings controller answered everything asked
// so far and its answers reached the main thread; false after 5 s.
bool settle();
