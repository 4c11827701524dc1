#pragma once

// Usage events from code that cannot see the analytics client. The client
// (GAnalytics, cloud/analytics/) lives in a library of its own because its
// base class comes from Qt Qml, which the core library does not link. Core
// code (the device facade, the controllers) sends its events through the
// functions below; the client installs itself as the sink when it is created
// at start (GAnalytics::init) and removes itself when it goes. Tests install
// their own sink (tests/support/recordinganalytics.h).
//
// The functions may be called on any thread and return at once. Without a
// sink the event is dropped: analytics never changes what the caller does.

#include <QString>

class AnalyticsSink
{
public:
    virtual ~AnalyticsSink() = default;

    // Category "操作事件". With a forhead the action becomes
    // action + "_" + forhead; the label is that action + "_" + label.
    virtual void sendOperationEvent(const QString &action, const QString &label,
                                    const QString &forhead) = 0;
    // Category "UI事件", with the screen name as the event's value.
    virtual void sendUIEvent(const QString &action, const QString &label,
                             const QString &screenName) = 0;
    // An event of its own category (the main window's "Navigation" events),
    // with the value as text.
    virtual void sendCategoryEvent(const QString &category, const QString &action,
                                   const QString &label, const QString &value) = 0;
};

// Installs the receiver of usage events; nullptr removes it. Done on the main
// thread while no worker thread sends events (at start and at exit, and by
// tests between cases).
void setAnalyticsSink(AnalyticsSink *sink);
// The installed sink, or nullptr.
AnalyticsSink *analyticsSink();

// An operation event with an empty forhead: what the device facade sends
// after each device operation, on its worker thread.
void sendOperationEventToGA(const QString &action, const QString &label);
// An operation event with a forhead (the controllers' share and download
// results).
void sendOperationEventToGA(const QString &action, const QString &label, const QString &forhead);
// A user-interface event.
void sendUIEventToGA(const QString &action, const QString &label, const QString &screenName);
// An event of the given category.
void sendCategoryEventToGA(const QString &category, const QString &action, const QString &label,
                           const QString &value);
