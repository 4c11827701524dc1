#pragma once

#include "common/deviceclock.h"

#include <QList>
#include <QMutex>
#include <functional>
#include <memory>

// A clock for tests: sleeping returns at once and moves the virtual time on.
// Records every sleep so that tests can compare the waits with a protocol.
//
// Its timers run on virtual time and only when the test says so:
// fireDueTimers() runs, on the calling thread, each timer whose time has
// come, once (a repeating timer that missed several periods fires once, as
// a QTimer does after a busy event loop). Neither advance() nor sleep()
// fires anything. Timers must not outlive the clock.
class FakeDeviceClock final : public DeviceClock
{
public:
    ~FakeDeviceClock() override
    {
        QMutexLocker lock(&m_mutex);
        for (FakeTimer *timer : qAsConst(m_timers))
            timer->m_clock = nullptr;
    }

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

    std::unique_ptr<ClockTimer> createTimer(std::function<void()> onTimeout,
                                            bool singleShot) override
    {
        auto timer = std::make_unique<FakeTimer>(this, std::move(onTimeout), singleShot);
        QMutexLocker lock(&m_mutex);
        timer->m_id = ++m_lastTimerId;
        m_timers.append(timer.get());
        return timer;
    }

    // Runs every active timer whose time has come, each at most once, the
    // earliest first; a timer started by a callback waits for the next call.
    // Returns how many fired.
    int fireDueTimers()
    {
        QList<quint64> fired;
        for (;;) {
            std::function<void()> callback;
            {
                QMutexLocker lock(&m_mutex);
                FakeTimer *due = nullptr;
                for (FakeTimer *timer : qAsConst(m_timers)) {
                    if (timer->m_active && timer->m_deadline <= m_now
                        && !fired.contains(timer->m_id)
                        && (!due || timer->m_deadline < due->m_deadline))
                        due = timer;
                }
                if (!due)
                    return fired.size();
                fired.append(due->m_id);
                if (due->m_singleShot)
                    due->m_active = false;
                else
                    due->m_deadline = m_now + qMax(1, due->m_interval);
                callback = due->m_callback;
            }
            callback();
        }
    }

    // Number of active timers.
    int activeTimers() const
    {
        QMutexLocker lock(&m_mutex);
        int count = 0;
        for (const FakeTimer *timer : m_timers)
            count += timer->m_active ? 1 : 0;
        return count;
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
    class FakeTimer final : public ClockTimer
    {
    public:
        FakeTimer(FakeDeviceClock *clock, std::function<void()> callback, bool singleShot)
            : m_clock(clock), m_callback(std::move(callback)), m_singleShot(singleShot)
        {
        }
        ~FakeTimer() override
        {
            if (!m_clock)
                return;
            QMutexLocker lock(&m_clock->m_mutex);
            m_clock->m_timers.removeOne(this);
        }
        void start(int milliseconds) override
        {
            if (!m_clock)
                return;
            QMutexLocker lock(&m_clock->m_mutex);
            m_interval = milliseconds;
            m_deadline = m_clock->m_now + qMax(0, milliseconds);
            m_active = true;
        }
        void stop() override
        {
            if (!m_clock)
                return;
            QMutexLocker lock(&m_clock->m_mutex);
            m_active = false;
        }
        bool isActive() const override
        {
            if (!m_clock)
                return false;
            QMutexLocker lock(&m_clock->m_mutex);
            return m_active;
        }
        int interval() const override
        {
            if (!m_clock)
                return m_interval;
            QMutexLocker lock(&m_clock->m_mutex);
            return m_interval;
        }

        // Guarded by the clock's mutex.
        FakeDeviceClock *m_clock;
        std::function<void()> m_callback;
        const bool m_singleShot;
        quint64 m_id = 0;
        bool m_active = false;
        int m_interval = 0;
        qint64 m_deadline = 0;
    };

    mutable QMutex m_mutex;
    QList<FakeTimer *> m_timers;
    quint64 m_lastTimerId = 0;
    qint64 m_now = 0;
    QList<int> m_sleeps;
    std::function<void(int)> m_onSleep;
};
