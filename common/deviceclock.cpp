#include "common/deviceclock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class SystemClock final : public DeviceClock
{
public:
    SystemClock() { m_timer.start(); }

    void sleep(int milliseconds) override
    {
        if (milliseconds > 0)
            QThread::msleep(ulong(milliseconds));
    }

    qint64 elapsedMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

} // namespace

DeviceClock &DeviceClock::system()
{
    static SystemClock clock;
    return clock;
}
