#include "device/hid/boundedcaller.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(int timeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
}

} // namespace

// Shared with the thread, which may outlive the object while a call that ran
// out of time is still running.
struct BoundedCaller::State
{
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex.
    std::function<void()> queued; // handed to the thread, not yet taken
    bool busy = false;            // a call runs, on the thread or the caller's
    bool stopping = false;
    std::uint64_t handedOver = 0; // calls handed to the thread
    std::uint64_t ended = 0;      // of those, the ones that ended

    void serve()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return bool(queued) || stopping; });
            if (!queued)
                return;
            std::function<void()> call = std::move(queued);
            queued = nullptr;
            lock.unlock();
            call();
            call = nullptr; // what it holds goes before the call counts as ended
            lock.lock();
            busy = false;
            ++ended;
            changed.notify_all();
        }
    }
};

BoundedCaller::BoundedCaller()
    : m_state(std::make_shared<State>())
{
    m_thread = std::thread([state = m_state] { state->serve(); });
}

BoundedCaller::~BoundedCaller()
{
    bool callRunning = false;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
        callRunning = m_state->busy;
        m_state->changed.notify_all();
    }
    // An idle thread ends at once; one inside a call ends after it.
    if (callRunning)
        m_thread.detach();
    else
        m_thread.join();
}

bool BoundedCaller::run(std::function<void()> call, int timeoutMs)
{
    const Clock::time_point deadline = deadlineAfter(timeoutMs);
    std::unique_lock<std::mutex> lock(m_state->mutex);
    State &state = *m_state;
    if (!state.changed.wait_until(lock, deadline, [&state] { return !state.busy; }))
        return false;
    state.busy = true;
    state.queued = std::move(call);
    const std::uint64_t ticket = ++state.handedOver;
    state.changed.notify_all();
    return state.changed.wait_until(lock, deadline,
                                    [&state, ticket] { return state.ended >= ticket; });
}

bool BoundedCaller::runHere(const std::function<void(int remainingMs)> &call, int timeoutMs)
{
    const Clock::time_point deadline = deadlineAfter(timeoutMs);
    State &state = *m_state;
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        if (!state.changed.wait_until(lock, deadline, [&state] { return !state.busy; }))
            return false;
        state.busy = true;
    }
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    call(int(std::max<milliseconds::rep>(left.count(), 0)));
    std::lock_guard<std::mutex> lock(state.mutex);
    state.busy = false;
    state.changed.notify_all();
    return true;
}
