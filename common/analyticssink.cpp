/*
 * Keeps the single installed analytics sink in an atomic pointer and forwards each event to it;
 * with no sink installed, the event is dropped.
 */
#include "common/analyticssink.h"

#include <atomic>

namespace {

// Atomic, so worker threads can read the pointer while the main thread installs or removes the
// sink; it does not keep the sink alive during a call.
std::atomic<AnalyticsSink *> g_sink{nullptr};

} // namespace

void setAnalyticsSink(AnalyticsSink *sink)
{
    g_sink.store(sink);
}

AnalyticsSink *analyticsSink()
{
    return g_sink.load();
}

void sendOperationEventToGA(const QString &action, const QString &label)
{
    // Same as the three-argument form with an empty forhead.
    sendOperationEventToGA(action, label, QString());
}

void sendOperationEventToGA(const QString &action, const QString &label, const QString &forhead)
{
    if (AnalyticsSink *sink = g_sink.load())
        sink->sendOperationEvent(action, label, forhead);
}

void sendUIEventToGA(const QString &action, const QString &label, const QString &screenName)
{
    if (AnalyticsSink *sink = g_sink.load())
        sink->sendUIEvent(action, label, screenName);
}

void sendCategoryEventToGA(const QString &category, const QString &action, const QString &label,
                           const QString &value)
{
    if (AnalyticsSink *sink = g_sink.load())
        sink->sendCategoryEvent(category, action, label, value);
}
