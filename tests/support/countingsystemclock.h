#pragma once

// The real clock, counting the waits asked for: benchmarks print the time a
// path took beside the waits its protocol prescribes.

#include "common/deviceclock.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

class CountingSystemClock final : public DeviceClock
{
public:
    void sleep(int milliseconds) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_total += qMax(0, milliseconds);
            m_waits << milliseconds;
        }
        DeviceClock::system().sleep(milliseconds);
    }
    qint64 elapsedMs() const override { return DeviceClock::system().elapsedMs(); }

    void reset()
    {
        QMutexLocker lock(&m_mutex);
        m_total = 0;
        m_waits.clear();
    }
    qint64 total() const
    {
        QMutexLocker lock(&m_mutex);
        return m_total;
    }
    QList<int> waits() const
    {
        QMutexLocker lock(&m_mutex);
        return m_waits;
    }

private:
    mutable QMutex m_mutex;
    qint64 m_total = 0;
    QList<int> m_waits;
};
