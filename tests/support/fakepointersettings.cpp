/*
 * Implements the test desktop's pointer settings on a State shared with the test. Every call takes
 * the state's mutex, reads and writes are logged with their thread, and writes can be parked until
 * release() runs on another thread.
 */
#include "fakepointersettings.h"

#include <QMutexLocker>
#include <QThread>

FakePointerSettings::FakePointerSettings(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

bool FakePointerSettings::canApply(int kind, int value) const
{
    QMutexLocker locker(&m_state->mutex);
    if (!isValidPointerSetting(kind, value))
        return false;
    if (kind == PointerSpeedSetting)
        return m_state->hasPointerSpeed;
    // Wheel lines need the setting to exist, and the one-screen value also needs takesOneScreen.
    // canApply logs no call.
    return m_state->hasWheelLines && (value != kWheelOneScreen || m_state->takesOneScreen);
}

std::optional<int> FakePointerSettings::read(int kind)
{
    QMutexLocker locker(&m_state->mutex);
    m_state->calls << QStringLiteral("read %1").arg(kind);
    m_state->threads << QThread::currentThread();
    if (kind == PointerSpeedSetting && m_state->hasPointerSpeed)
        return m_state->pointerSpeed;
    if (kind == WheelLinesSetting && m_state->hasWheelLines)
        return m_state->wheelLines;
    return std::nullopt;
}

bool FakePointerSettings::write(int kind, int value)
{
    QMutexLocker locker(&m_state->mutex);
    m_state->calls << QStringLiteral("write %1 %2").arg(kind).arg(value);
    m_state->threads << QThread::currentThread();
    // Signalled before the hold, so a test can acquire writeStarted to learn that a write began
    // even while it is parked. The wait gives up the mutex, which lets release() and calls() run
    // meanwhile.
    m_state->writeStarted.release();
    while (m_state->holdWrites)
        m_state->released.wait(&m_state->mutex);
    // A failing write keeps its "write" entry, gets no "wrote" entry and leaves the old value.
    if (m_state->failWrites)
        return false;
    if (kind == PointerSpeedSetting)
        m_state->pointerSpeed = value;
    else
        m_state->wheelLines = value;
    m_state->calls << QStringLiteral("wrote %1 %2").arg(kind).arg(value);
    return true;
}

void FakePointerSettings::release(State &state)
{
    QMutexLocker locker(&state.mutex);
    state.holdWrites = false;
    state.released.wakeAll();
}

QStringList FakePointerSettings::calls(const State &state)
{
    QMutexLocker locker(&state.mutex);
    return state.calls;
}
