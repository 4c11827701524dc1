#pragma once

// The usage-analytics client. Pages, the main window and (through
// cloud/analyticssink.h) the device facade report user actions to it as
// events; each event becomes one hit of the Measurement Protocol (version 1),
// kept in an in-memory queue with its creation time and posted, one at a
// time, to the collect endpoint: on every timer tick and right after each
// successful answer, so a backlog drains back to back.
//
// The collect endpoint and the property id (tracking id) are installation
// settings (AppSettings::analyticsCollectUrl, analyticsPropertyId). With an
// empty property id no hit is queued or sent.
//
// The client is process-wide: init() creates it on the main thread at start
// (before worker threads run) and installs it as the analytics sink of the
// core library; it is destroyed with the application object. The send
// functions may be called from any thread; everything else belongs to the
// main thread.

#include "common/analyticssink.h"
#include "common/deviceclock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class GAnalyticsPrivate;

class GAnalytics : public QObject, public QQmlParserStatus, public AnalyticsSink
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString trackingID READ trackingID WRITE setTrackingID NOTIFY trackingIDChanged)
    Q_PROPERTY(int sendInterval READ sendInterval WRITE setSendInterval NOTIFY sendIntervalChanged)

public:
    // A message of level m is written only when m is not below the client's
    // level (Error unless changed).
    enum LogLevel { Debug = 0, Info = 1, Error = 2 };
    Q_ENUM(LogLevel)

    // Hits older than this are dropped unsent.
    static constexpr qint64 kMaxHitAgeMs = 10 * 60 * 1000;
    // Longest wait for one answer before the request counts as failed.
    static constexpr int kDefaultReplyTimeoutMs = 60000;

    // Creates the client on the main thread and installs it as the analytics
    // sink. Off the main thread it creates nothing, logs and returns nullptr.
    static GAnalytics *init();
    // The client; on the main thread it is created when missing, on any
    // other thread nullptr is returned until init() has run.
    static GAnalytics *instance();
    // Destroys the client and removes the sink. For tests, between cases,
    // while no other thread sends events.
    static void resetInstance();

    ~GAnalytics() override;

    QString trackingID() const;
    // Sets the tracking id when it differs (emits trackingIDChanged).
    void setTrackingID(const QString &trackingId);
    int sendInterval() const;
    // Restarts the send timer with a new interval when it differs (emits
    // sendIntervalChanged).
    void setSendInterval(int milliseconds);
    LogLevel logLevel() const;
    void setLogLevel(LogLevel level);

    // The clock of hit ages, of the send tick and of the reply time-out (the
    // system clock until set). The timers are made anew on it (a running
    // send tick keeps its interval). Main thread, while no other thread
    // sends events (tests).
    void setClock(DeviceClock &clock = DeviceClock::system());
    // Longest wait for one answer (default kDefaultReplyTimeoutMs), on the
    // client's clock; a request without an answer by then is given up.
    void setReplyTimeout(int milliseconds);
    // Number of hits waiting, the one being posted included.
    int queuedHits() const;

    // Queues one event hit. Any thread. An empty label sends no "el", an
    // invalid value no "ev"; custom values follow as their own items in key
    // order.
    void sendEvent(const QString &category, const QString &action,
                   const QString &label = QString(), const QVariant &value = QVariant(),
                   const QVariantMap &customValues = QVariantMap());
    // sendEvent with category "UI事件" and the screen name as the value.
    void sendUIEvent(const QString &action, const QString &label,
                     const QString &screenName) override;
    // sendEvent with category "操作事件"; with a forhead the action becomes
    // action + "_" + forhead. The label is action + "_" + label and the value
    // an empty text (so "ev" is present and empty).
    void sendOperationEvent(const QString &action, const QString &label,
                            const QString &forhead) override;
    // sendEvent with the value as a text.
    void sendCategoryEvent(const QString &category, const QString &action, const QString &label,
                           const QString &value) override;

    // QQmlParserStatus: in a QML context the client would use the engine's
    // network access manager; this program creates none.
    void classBegin() override;
    void componentComplete() override;

signals:
    void trackingIDChanged();
    void sendIntervalChanged();

private:
    static GAnalytics *createClient();
    GAnalytics();

    GAnalyticsPrivate *d;
};
