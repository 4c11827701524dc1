#include "config/pathlock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

struct LockRegistry
{
    QMutex guard;
    QHash<QString, std::shared_ptr<QMutex>> locks;
};

LockRegistry &registry()
{
    static LockRegistry instance;
    return instance;
}

QString lockKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

std::shared_ptr<QMutex> pathMutex(const QString &path)
{
    const QString key = lockKey(path);
    LockRegistry &r = registry();
    QMutexLocker locker(&r.guard);
    std::shared_ptr<QMutex> &mutex = r.locks[key];
    if (!mutex)
        mutex = std::make_shared<QMutex>();
    return mutex;
}

PathLocker::PathLocker(const QString &path)
    : m_mutex(pathMutex(path))
{
    m_mutex->lock();
}

PathLocker::~PathLocker()
{
    m_mutex->unlock();
}

int pathLockCount()
{
    LockRegistry &r = registry();
    QMutexLocker locker(&r.guard);
    return r.locks.size();
}

void resetPathLocks()
{
    LockRegistry &r = registry();
    QMutexLocker locker(&r.guard);
    r.locks.clear();
}
