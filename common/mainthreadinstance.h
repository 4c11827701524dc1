#pragma once

#include "vocabulary/logging.h"

#include "common/mainthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>


// Keeps the one process-wide object of type T that must be made on the main
// thread (it is a QObject whose thread affinity matters, and worker threads
// start only after start-up made it). An accessor called on another thread
// never creates it: it answers null until the main thread did. The object is
// destroyed with the application object, or by reset() in tests.
template<typename T>
class MainThreadInstance
{
public:
    // Creates the object with create() on the main thread when missing.
    template<typename Create>
    static T *init(const char *name, Create create)
    {
        if (!isMainThread()) {
            qCCritical(lcUi).noquote() << name << "cannot be created off the main thread";
            return nullptr;
        }
        QMutexLocker locker(&mutex());
        T *object = s_object.load();
        if (!object) {
            if (!s_postRoutineAdded) {
                // Let go with the application object, while Qt is still whole.
                qAddPostRoutine(&destroy);
                s_postRoutineAdded = true;
            }
            object = create();
            s_object.store(object);
        }
        return object;
    }

    // The object; on the main thread it is created when missing.
    template<typename Create>
    static T *instance(const char *name, Create create)
    {
        if (T *object = s_object.load())
            return object;
        if (isMainThread())
            return init(name, create);
        qCCritical(lcUi).noquote() << name << "asked for on a worker thread before start-up made it";
        return nullptr;
    }

    static void reset()
    {
        QMutexLocker locker(&mutex());
        destroy();
    }

private:
    static void destroy() { delete s_object.exchange(nullptr); }

    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }

    static inline std::atomic<T *> s_object{nullptr};
    static inline bool s_postRoutineAdded = false;
};
