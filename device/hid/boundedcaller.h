#pragma once

#include <functional>
#include <memory>
#include <thread>

// Gives calls that may block without a bound of their own a bounded wait.
//
// hidraw answers writes, "get input report" and feature reports inside the
// kernel, with the USB stack's own time-out of several seconds and no way to
// shorten it from user space. The caller hands such a call to the bounded
// caller, which runs it on a thread of its own and waits for it at most the
// time-out. A call that is still running then is left to end by itself; the
// caller gets false at once, and the next call starts only after it (the
// wait for it counts against that call's time-out). Calls therefore never
// overlap.
//
// A call handed to run() must own everything it touches (copies or shared
// pointers): it may outlive the wait and this object. A call handed to
// runHere() runs on the calling thread once no other call runs; it is for
// calls that bound their own wait, such as a read with a time-out.
//
// One object serves one caller thread at a time.
class BoundedCaller
{
public:
    BoundedCaller();
    // Does not wait for a call that is still running: its thread ends after
    // it, on its own.
    ~BoundedCaller();
    BoundedCaller(const BoundedCaller &) = delete;
    BoundedCaller &operator=(const BoundedCaller &) = delete;

    // Runs the call on the object's thread and waits for it; false when it
    // did not end within timeoutMs, or when a call before it did not end in
    // time (then without running it).
    bool run(std::function<void()> call, int timeoutMs);
    // Runs the call on the calling thread once no call of this object runs,
    // handing it the time left of timeoutMs; false, without running it,
    // when no time is left by then.
    bool runHere(const std::function<void(int remainingMs)> &call, int timeoutMs);

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
