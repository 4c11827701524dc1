#pragma once

#include "common/deviceclock.h"

#include <QList>
#include <QMutex>
#include <functional>

// A clock for tests: sleeping returns at once and moves the virtual time on.
// Records every sleep so that tests can compare the waits with a protocol.
class FakeDeviceClock final : public DeviceClock
{
public:
    void sleep(int milliseconds) override
    {
        std::function<void(int)> hook;
        {
            QMutexLocker lock(&m_mutex);
            m_sleeps.append(milliseconds);
            if (milliseconds > 0)
                m_now += milliseconds;
            hook = m_onSleep;
        }
        if (hook)
            hook(milliseconds);
    }

    qint64 elapsedMs() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }

    // Moves the virtual time on without a sleep (for example while a test
    // pretends that a device took time to answer).
    void advance(qint64 milliseconds)
    {
        QMutexLocker lock(&m_mutex);
        m_now += milliseconds;
    }

    QList<int> sleeps() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sleeps;
    }

    qint64 totalSleptMs() const
    {
        QMutexLocker lock(&m_mutex);
        qint64 total = 0;
        for (int ms : m_sleeps)
            total += qMax(0, ms);
        return total;
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_sleeps.clear();
    }

    // Called after every sleep, outside the clock's lock: lets a test change
    // a device double at the moment the code under test waits.
    void setOnSleep(std::function<void(int)> hook)
    {
        QMutexLocker lock(&m_mutex);
        m_onSleep = std::move(hook);
    }

private:
    mutable QMutex m_mutex;
    qint64 m_now = 0;
    QList<int> m_sleeps;
    std::function<void(int)> m_onSleep;
};
