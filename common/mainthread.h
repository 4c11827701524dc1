#pragma once

#include <QCoreApplication>
#include <QThread>

// Whether the caller runs on the thread of the application object (the main
// thread, where the user interface lives). False before the application
// object exists.
inline bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
