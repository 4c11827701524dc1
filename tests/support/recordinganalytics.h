#pragma once

// An analytics sink for tests: records every usage event that core code
// sends (cloud/analyticssink.h), with the thread it was sent on. Installs
// itself on construction and removes itself when destroyed.

#include "common/analyticssink.h"

#include <QList>
#include <QMutex>
#include <QString>

class QThread;

class RecordingAnalytics : public AnalyticsSink
{
public:
    struct Event
    {
        enum Kind { Operation, UI, Category };
        Kind kind;
        QString action;
        QString label;
        // The forhead of an operation event, the screen name of a UI event,
        // the value of a category event.
        QString extra;
        QThread *thread;
        QString category; // of a category event
    };

    RecordingAnalytics();
    ~RecordingAnalytics() override;

    RecordingAnalytics(const RecordingAnalytics &) = delete;
    RecordingAnalytics &operator=(const RecordingAnalytics &) = delete;

    void sendOperationEvent(const QString &action, const QString &label,
                            const QString &forhead) override;
    void sendUIEvent(const QString &action, const QString &label,
                     const QString &screenName) override;
    void sendCategoryEvent(const QString &category, const QString &action, const QString &label,
                           const QString &value) override;

    QList<Event> events() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<Event> m_events;
};
