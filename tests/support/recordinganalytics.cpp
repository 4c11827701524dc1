/*
 * Records analytics events for tests. Each send method appends one Event under the mutex, noting
 * the calling thread, so events from any thread land in one ordered list; events() returns a copy
 * taken under the lock.
 */
#include "recordinganalytics.h"

#include <QMutexLocker>
#include <QThread>

RecordingAnalytics::RecordingAnalytics()
{
    setAnalyticsSink(this);
}

RecordingAnalytics::~RecordingAnalytics()
{
    // The sink is cleared only if it is still this recorder, so a recorder installed later stays
    // in place.
    if (analyticsSink() == this)
        setAnalyticsSink(nullptr);
}

void RecordingAnalytics::sendOperationEvent(const QString &action, const QString &label,
                                            const QString &forhead)
{
    QMutexLocker lock(&m_mutex);
    // Operation and UI events leave the category empty, while a category event keeps its value in
    // extra.
    m_events.append({Event::Operation, action, label, forhead, QThread::currentThread(), QString()});
}

void RecordingAnalytics::sendUIEvent(const QString &action, const QString &label,
                                     const QString &screenName)
{
    QMutexLocker lock(&m_mutex);
    m_events.append({Event::UI, action, label, screenName, QThread::currentThread(), QString()});
}

void RecordingAnalytics::sendCategoryEvent(const QString &category, const QString &action,
                                           const QString &label, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    m_events.append({Event::Category, action, label, value, QThread::currentThread(), category});
}

QList<RecordingAnalytics::Event> RecordingAnalytics::events() const
{
    QMutexLocker lock(&m_mutex);
    return m_events;
}

void RecordingAnalytics::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}
