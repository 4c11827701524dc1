/*
 * Keeps the showing flag and the bounded waiting list behind one mutex. The display side calls
 * offer for each new tip and finishCurrent each time the shown tip goes away.
 */
#include "widgets/tipsqueue.h"

#include "vocabulary/logging.h"

#include "config/coremetatypes.h"

#include <QDebug>

bool TipsQueue::offer(const TipsModel &tip)
{
    QMutexLocker locker(&m_mutex);
    if (!m_busy) {
        m_busy = true;
        return true;
    }
    // With kMaxWaiting at 2 and two tips already waiting, a third arrival drops the oldest before
    // it is appended.
    while (m_waiting.size() >= kMaxWaiting)
        m_waiting.removeFirst();
    m_waiting.append(tip);
    qCDebug(lcUi) << "tip waits:" << tip.msg << "waiting:" << m_waiting.size();
    return false;
}

std::optional<TipsModel> TipsQueue::finishCurrent()
{
    QMutexLocker locker(&m_mutex);
    if (m_waiting.isEmpty()) {
        m_busy = false;
        return std::nullopt;
    }
    // m_busy stays set, so the tip returned here is shown without a new offer.
    return m_waiting.takeFirst();
}

bool TipsQueue::isBusy() const
{
    QMutexLocker locker(&m_mutex);
    return m_busy;
}

QVector<TipsModel> TipsQueue::waiting() const
{
    QMutexLocker locker(&m_mutex);
    return m_waiting;
}

void registerTipsModelMetaType()
{
    registerCoreMetaTypes();
    qRegisterMetaType<TipsModel>("TipsModel");
}
