#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The running processes, read from /proc. A process's name is the file name
// of its executable (/proc/PID/exe), or the file name of its argv[0] where
// the executable link cannot be read (another user's process, a kernel
// thread has neither and is left out).

// Ids of the running processes, in ascending order. No size limit.
QList<qint64> runningProcessIds();

// Name of the process with the given id; empty when it cannot be read
// (the process is gone, or neither link nor command line is readable).
QString processName(qint64 pid);

// The naming rule on its parts: exeLinkTarget is what /proc/PID/exe points
// to (empty when unreadable; a " (deleted)" mark of a replaced file is
// dropped), cmdline the raw content of /proc/PID/cmdline.
QString processNameFrom(const QString &exeLinkTarget, const QByteArray &cmdline);

// Ends every process of this user whose executable is the given program
// file (SIGKILL; this process itself is never included), then waits until
// they are gone, at most waitLimitMs. Returns at once when none runs.
// True when no such process remains.
bool endProgramProcesses(const QString &programFilePath, int waitLimitMs = 5000);
