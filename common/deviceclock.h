#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// A timer that runs on a DeviceClock (see DeviceClock::createTimer). It
// belongs to the thread that created it; its callback runs on that thread.
class ClockTimer
{
public:
    virtual ~ClockTimer() = default;

    // Starts the timer, or starts it again: the callback runs when the
    // given time has passed, and then every time it passes again unless the
    // timer is single-shot.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The time of the last start (0 before the first).
    virtual int interval() const = 0;
};

// The waits, the time and the timers of the device layer and of other timed
// code (the analytics client). Drivers and timed helpers sleep, measure and
// schedule through a DeviceClock so that tests run without real waits
// (tests/support/fakedeviceclock.h), while the program keeps its real
// timing.
class DeviceClock
{
public:
    virtual ~DeviceClock() = default;

    // Blocks the calling thread for the given time (nothing for 0 or less).
    virtual void sleep(int milliseconds) = 0;
    // Monotonic time in milliseconds from an arbitrary start.
    virtual qint64 elapsedMs() const = 0;

    // A stopped timer of this clock that calls onTimeout. The real clock's
    // timers are QTimers of the calling thread, which must run an event loop.
    virtual std::unique_ptr<ClockTimer> createTimer(std::function<void()> onTimeout,
                                                    bool singleShot);

    // The real clock: QThread sleeps and a monotonic timer. Thread-safe.
    static DeviceClock &system();
};
