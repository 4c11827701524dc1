/*
 * Provides the real DeviceClock. Sleeps block the calling thread through QThread, and elapsed time
 * comes from a QElapsedTimer started when the clock is made. Timers are QTimers whose timeout
 * calls the given callback.
 */
#include "common/deviceclock.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

class SystemClock final : public DeviceClock
{
public:
    SystemClock() { m_timer.start(); }

    void sleep(int milliseconds) override
    {
        // Zero or negative waits return at once instead of reaching msleep's unsigned argument.
        if (milliseconds > 0)
            QThread::msleep(ulong(milliseconds));
    }

    qint64 elapsedMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

class QtClockTimer final : public ClockTimer
{
public:
    QtClockTimer(std::function<void()> onTimeout, bool singleShot)
    {
        m_timer.setSingleShot(singleShot);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
    }

    void start(int milliseconds) override { m_timer.start(milliseconds); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<ClockTimer> DeviceClock::createTimer(std::function<void()> onTimeout,
                                                     bool singleShot)
{
    return std::make_unique<QtClockTimer>(std::move(onTimeout), singleShot);
}

DeviceClock &DeviceClock::system()
{
    // Made on the first call, with thread-safe initialisation, so elapsedMs counts from that call.
    static SystemClock clock;
    return clock;
}
