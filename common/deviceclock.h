#pragma once

#include <QtGlobal>

// The waits and the time of the device layer. Drivers and timed helpers sleep
// and measure through a DeviceClock so that tests against device doubles run
// without real waits (tests/support/fakedeviceclock.h), while the program
// keeps the protocol's real timing.
class DeviceClock
{
public:
    virtual ~DeviceClock() = default;

    // Blocks the calling thread for the given time (nothing for 0 or less).
    virtual void sleep(int milliseconds) = 0;
    // Monotonic time in milliseconds from an arbitrary start.
    virtual qint64 elapsedMs() const = 0;

    // The real clock: QThread sleeps and a monotonic timer. Thread-safe.
    static DeviceClock &system();
};
