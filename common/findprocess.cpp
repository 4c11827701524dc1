/*
 * Looks up running processes by name through the process-list helpers, and ends or starts the
 * restarter program, either through the shared ProgramStarter or directly from a given path.
 */
#include "common/findprocess.h"

#include "common/processlist.h"
#include "common/programstarter.h"

#include <QFileInfo>
#include <QProcess>

FindProcess::FindProcess(QObject *parent)
    : QObject(parent)
{
}

QStringList FindProcess::getProcessNameList() const
{
    QStringList names;
    // Names follow the order in which runningProcessIds gives the ids.
    for (qint64 pid : runningProcessIds()) {
        const QString name = processName(pid);
        // Unreadable names are dropped, so an empty name never matches in isProcessRunning.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString FindProcess::getProcessName(DWORD pid) const
{
    return processName(pid);
}

bool FindProcess::isProcessRunning(const QString &name) const
{
    return getProcessNameList().contains(name, Qt::CaseSensitive);
}

void killRestartHelper()
{
    ProgramStarter::instance()->endRunning(Program::Restarter);
}

bool startRestartHelper()
{
    return ProgramStarter::instance()->startDetached(Program::Restarter, QStringList());
}

bool startRestartHelper(const QString &path)
{
    // The working folder is the executable's own folder; QFileInfo resolves a relative path
    // against the current folder first.
    return QProcess::startDetached(path, QStringList(), QFileInfo(path).absolutePath());
}
