#include "common/localwait.h"

#include <QThread>

LocalWait::LocalWait()
{
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
}

bool LocalWait::run(int limitMs)
{
    if (m_woken) {
        m_woken = false;
        return true;
    }
    m_limit.start(qMax(0, limitMs));
    m_loop.exec();
    m_limit.stop();
    // Not woken: the limit passed, or the application ends its loops.
    const bool woken = m_woken;
    m_woken = false;
    return woken;
}

void LocalWait::wake()
{
    m_woken = true;
    if (m_loop.isRunning())
        m_loop.quit();
}

void runOffThisThread(const std::function<void()> &work)
{
    QEventLoop loop;
    QThread *thread = QThread::create(work);
    // Queued across the threads, so a thread that ends before exec() still
    // ends the loop.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
}
