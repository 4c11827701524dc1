#pragma once

#include "common/programnames.h"
#include "common/windowstypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Tells whether another program runs, by the name of its executable file
// (for instance the updater program of the second brand's mice).
class FindProcess : public QObject
{
    Q_OBJECT

public:
    explicit FindProcess(QObject *parent = nullptr);

    // Names of the running processes in ascending process id order;
    // processes whose name cannot be read are left out.
    QStringList getProcessNameList() const;
    // Name of one process; empty when it cannot be read.
    QString getProcessName(DWORD pid) const;
    // True when a running process has exactly this name (letter case counts).
    bool isProcessRunning(const QString &name) const;
};

// Ends a restarter left over from a restart (every process of this user
// running the restarter file beside the executable) and waits until it is
// gone; returns at once when none runs. Goes through ProgramStarter, so a
// test's recording starter sees it instead.
void killRestartHelper();

// Starts the restarter beside the executable through ProgramStarter,
// detached, without arguments. True when it could be started.
bool startRestartHelper();
// Starts the restarter at the given path detached, without arguments, with
// its own folder as working folder. True when it could be started.
bool startRestartHelper(const QString &path);
