#pragma once

// Starting and ending the installation's programs (the restarter, the main
// program, the firmware burner and the second brand's updater). Programs are always the files
// beside the running executable (programFilePath); they are started with an
// argument list, never through a shell, and ended only where this user runs
// that very file. Callers go through ProgramStarter::instance(), which is
// the system's unless a test installed its own
// (tests/support/recordingprogramstarter.h). Main thread only.

#include "common/programnames.h"

#include <QObject>
#include <QStringList>

// A program started as a child process. It reports its end once, through
// ended(), from the event loop; a program that could not be started ends
// with started false. The run belongs to its QObject parent. Destroying a
// run whose program still runs waits for the program's end: a firmware
// burner is never cut short.
class ProgramRun : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isRunning() const = 0;

signals:
    void ended(bool started, int exitCode);
};

class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;

    // Starts the program detached, with its own folder as working folder.
    // False when it could not be started.
    virtual bool startDetached(Program program, const QStringList &arguments) = 0;
    // The same with the given working folder.
    virtual bool startDetachedIn(Program program, const QStringList &arguments,
                                 const QString &workingFolder) = 0;
    // Starts the program as a child process in the working folder; the run
    // (owned by parent) reports its end. Never blocks.
    virtual ProgramRun *startChild(Program program, const QStringList &arguments,
                                   const QString &workingFolder, QObject *parent) = 0;
    // Ends every process of this user that runs the program's file and
    // waits until they are gone (at once when none runs). False when one
    // remained.
    virtual bool endRunning(Program program) = 0;

    // The installed starter, or the system's.
    static ProgramStarter *instance();
    // Installs a starter; nullptr puts the system's back.
    static void setInstance(ProgramStarter *starter);
};
