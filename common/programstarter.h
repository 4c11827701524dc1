#pragma once

// Starting and ending the installation's programs (the restarter, the main
// program, later the burner and the updater). Programs are always the files
// beside the running executable (programFilePath); they are started with an
// argument list, never through a shell, and ended only where this user runs
// that very file. Callers go through ProgramStarter::instance(), which is
// the system's unless a test installed its own
// (tests/support/recordingprogramstarter.h). Main thread only.

#include "common/programnames.h"

#include <QStringList>

class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;

    // Starts the program detached, with its own folder as working folder.
    // False when it could not be started.
    virtual bool startDetached(Program program, const QStringList &arguments) = 0;
    // Ends every process of this user that runs the program's file and
    // waits until they are gone (at once when none runs). False when one
    // remained.
    virtual bool endRunning(Program program) = 0;

    // The installed starter, or the system's.
    static ProgramStarter *instance();
    // Installs a starter; nullptr puts the system's back.
    static void setInstance(ProgramStarter *starter);
};
