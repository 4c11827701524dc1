#include "config/pathlock.h"

#include "vocabulary/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace {

struct LockRegistry
{
    QMutex guard;
    QHash<QString, std::shared_ptr<QRecursiveMutex>> locks;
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

// The keys of the locks the calling thread holds, in the order taken.
thread_local QStringList t_held;

// Reports a folder's lock asked for while a lock of a path inside that
// folder is held: the order is folder, then file.
void checkOrder(const QString &key)
{
    const QString inside = key + QLatin1Char('/');
    for (const QString &held : qAsConst(t_held)) {
        if (held.startsWith(inside)) {
            qCCritical(lcConfig) << "path lock order: folder" << key << "locked while holding"
                                 << held;
        }
    }
}

} // namespace

std::shared_ptr<QRecursiveMutex> pathMutex(const QString &path)
{
    const QString key = lockKey(path);
    LockRegistry &r = registry();
    QMutexLocker locker(&r.guard);
    std::shared_ptr<QRecursiveMutex> &mutex = r.locks[key];
    if (!mutex)
        mutex = std::make_shared<QRecursiveMutex>();
    return mutex;
}

PathLocker::PathLocker(const QString &path)
    : m_key(lockKey(path)), m_mutex(pathMutex(path))
{
    checkOrder(m_key);
    m_mutex->lock();
    t_held.append(m_key);
}

PathLocker::~PathLocker()
{
    t_held.removeAt(t_held.lastIndexOf(m_key));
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
