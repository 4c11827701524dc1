#pragma once

// One lock per file or folder path, shared by the whole process, so that a
// read-modify-write of a file (JSON or INI) is never interleaved with another
// change of the same file from another thread. Paths are keyed by their
// cleaned absolute form; the file need not exist.
//
// Lock order. A thread that needs the locks of a folder and of a file in it
// takes the folder's first, then the file's, never the other way round:
// adding or deleting a configuration holds the folder of the configurations
// while it picks a free id or removes a file, and takes the file's lock
// inside. Taken the other way round, two threads could each wait for the
// other. A lock taken against this order is reported as a critical line of
// tessel.config.
//
// The locks are recursive: a thread may take a lock it already holds again
// (a change made under a file's lock may itself write that file) without
// waiting for itself.

#include <QRecursiveMutex>
#include <QString>

#include <memory>

// The lock of a path; the same object for every spelling of the same path.
std::shared_ptr<QRecursiveMutex> pathMutex(const QString &path);

// Holds the lock of a path for its lifetime.
class PathLocker
{
public:
    explicit PathLocker(const QString &path);
    ~PathLocker();

    PathLocker(const PathLocker &) = delete;
    PathLocker &operator=(const PathLocker &) = delete;

private:
    QString m_key;
    std::shared_ptr<QRecursiveMutex> m_mutex;
};

// Number of paths that have a lock (for tests).
int pathLockCount();

// Forgets every lock. Only for tests, between cases, while no lock is held
// or awaited.
void resetPathLocks();
