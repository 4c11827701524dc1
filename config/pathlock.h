#pragma once

// One lock per file path, shared by the whole process, so that a
// read-modify-write of a file (JSON or INI) is never interleaved with another
// change of the same file from another thread. Paths are keyed by their
// cleaned absolute form; the file need not exist.

#include <QMutex>
#include <QString>

#include <memory>

// The lock of a path; the same object for every spelling of the same path.
std::shared_ptr<QMutex> pathMutex(const QString &path);

// Holds the lock of a path for its lifetime.
class PathLocker
{
public:
    explicit PathLocker(const QString &path);
    ~PathLocker();

    PathLocker(const PathLocker &) = delete;
    PathLocker &operator=(const PathLocker &) = delete;

private:
    std::shared_ptr<QMutex> m_mutex;
};

// Number of paths that have a lock (for tests).
int pathLockCount();

// Forgets every lock. Only for tests, between cases, while no lock is held
// or awaited.
void resetPathLocks();
