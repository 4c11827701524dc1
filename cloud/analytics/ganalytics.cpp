#include "cloud/analytics/ganalytics.h"

#include "vocabulary/logging.h"

#include "common/mainthreadinstance.h"

#include "common/analyticseventnames.h"
#include "common/appsettings.h"
#include "common/deviceclock.h"
#include "config/inifile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QQmlEngine>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <atomic>

namespace {

constexpr int kInitialSendIntervalMs = 30000;

const QString kClientIdKey = QStringLiteral("GAnalytics-cid");
const QString kUserIdKey = QStringLiteral("GAnalytics-uid");

using QueryItems = QList<QPair<QString, QString>>;

// The form body: every key and value percent-encoded as UTF-8 in full, so a
// "+" or "&" inside a word arrives as itself.
QByteArray encodeForm(const QueryItems &items)
{
    QByteArray body;
    for (const auto &item : items) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first);
        body += '=';
        body += QUrl::toPercentEncoding(item.second);
    }
    return body;
}

// The platform words of the User-Agent, in the form browsers use on Linux.
QString platformWords()
{
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    return QStringLiteral("X11; %1 %2").arg(kernel, QSysInfo::currentCpuArchitecture());
}

QString screenResolution()
{
    // Without a GUI application there is no screen and the list is empty.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QString();
    return QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height());
}

using ClientInstance = MainThreadInstance<GAnalytics>;

} // namespace

// The client's queue and its posting. Lives on the main thread with the
// client; only sendEvent (via the client) touches the queue from other
// threads, under the queue lock.
class GAnalyticsPrivate : public QObject
{
    Q_OBJECT

public:
    struct Hit
    {
        quint64 id = 0;
        QueryItems items;
        qint64 createdMs = 0;
    };

    explicit GAnalyticsPrivate(GAnalytics *owner);

    void log(GAnalytics::LogLevel level, const QString &text) const;
    void loadIdentifiers();
    void enqueue(const QString &category, const QString &action, const QString &label,
                 const QVariant &value, const QVariantMap &customValues);

    // (Re)creates the send and reply timers on the current clock; a send
    // timer that ran keeps running with its interval.
    void makeTimers();

    GAnalytics *client;
    QPointer<QNetworkAccessManager> networkManager;
    // The send tick, and the longest wait for one answer.
    std::unique_ptr<ClockTimer> sendTimer;
    std::unique_ptr<ClockTimer> replyTimer;
    QNetworkRequest request;
    std::atomic<int> logLevel{GAnalytics::Error};
    QString clientId;
    QString userId;
    const QString appName;
    const QString appVersion;
    const QString language;
    const QString screenRes;
    const QString viewportSize;
    const QString dataSource = QStringLiteral("web");
    int replyTimeoutMs = GAnalytics::kDefaultReplyTimeoutMs;

    // Guarded by queueMutex: the queue, the tracking id, the clock and the
    // id counter (all read when a hit is built on any thread).
    mutable QMutex queueMutex;
    QList<Hit> messageQueue;
    QString trackingId;
    DeviceClock *clock = &DeviceClock::system();
    quint64 nextHitId = 1;

    // The request waiting for its answer, and the hit it carries. While it
    // is set nothing else is posted.
    QPointer<QNetworkReply> pendingReply;
    quint64 pendingHitId = 0;

signals:
    void postNextMessage();

public slots:
    void postMessage();
    void postMessageFinished();

private:
    void removeHit(quint64 id);
    void replyTimedOut();
};

GAnalyticsPrivate::GAnalyticsPrivate(GAnalytics *owner)
    : QObject(owner)
    , client(owner)
    , request(QUrl(AppSettings::current().analyticsCollectUrl))
    , appName(QCoreApplication::applicationName())
    , appVersion(QCoreApplication::applicationVersion())
    , language(QLocale::system().name().toLower().replace(QLatin1Char('_'), QLatin1Char('-')))
    , screenRes(screenResolution())
    , trackingId(AppSettings::current().analyticsPropertyId)
{
    loadIdentifiers();

    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2 (%3; %4) GAnalytics/1.0 (Qt/%5)")
                          .arg(appName + QLatin1Char('_') + appVersion, appVersion,
                               platformWords(), QLocale::system().name(),
                               QStringLiteral(QT_VERSION_STR)));

    // Queued: dropping a run of stale hits never recurses.
    connect(this, &GAnalyticsPrivate::postNextMessage, this, &GAnalyticsPrivate::postMessage,
            Qt::QueuedConnection);
    makeTimers();
    sendTimer->start(kInitialSendIntervalMs);
}

void GAnalyticsPrivate::makeTimers()
{
    const bool sending = sendTimer && sendTimer->isActive();
    const int interval = sendTimer ? sendTimer->interval() : kInitialSendIntervalMs;
    DeviceClock *timeSource = nullptr;
    {
        QMutexLocker lock(&queueMutex);
        timeSource = clock;
    }
    sendTimer = timeSource->createTimer([this] { postMessage(); }, false);
    replyTimer = timeSource->createTimer([this] { replyTimedOut(); }, true);
    if (sending)
        sendTimer->start(interval);
    if (pendingReply)
        replyTimer->start(replyTimeoutMs);
}

void GAnalyticsPrivate::log(GAnalytics::LogLevel level, const QString &text) const
{
    if (level < logLevel.load())
        return;
    qCDebug(lcCloud).noquote() << "[Analytics]" << text;
}

// The installation's identifiers, kept in "system/mouse.ini" of the
// application's configuration folder. A missing identifier is made once and
// written at once, through one checked and atomic save of the file
// (config/inifile.h). When it fails the identifiers still serve this run.
void GAnalyticsPrivate::loadIdentifiers()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/system");
    const QString path = folder + QStringLiteral("/mouse.ini");

    IniFile::Values stored;
    IniFile::read(path, stored);
    bool created = false;
    auto readOrCreate = [&](const QString &key, const char *name) {
        QString value = stored.value(key).toString();
        if (value.isEmpty()) {
            value = QUuid::createUuid().toString();
            created = true;
            log(GAnalytics::Info, QStringLiteral("create %1 %2").arg(QLatin1String(name), value));
        } else {
            log(GAnalytics::Info, QStringLiteral("get %1 %2").arg(QLatin1String(name), value));
        }
        return value;
    };
    clientId = readOrCreate(kClientIdKey, "cid");
    userId = readOrCreate(kUserIdKey, "uid");
    if (!created)
        return;

    if (!QDir().mkpath(folder)) {
        log(GAnalytics::Error, QStringLiteral("cannot create the folder of ") + path);
        return;
    }
    const bool written = IniFile::update(path, [this](IniFile::Values &values) {
        values.insert(kClientIdKey, clientId);
        values.insert(kUserIdKey, userId);
    });
    if (!written)
        log(GAnalytics::Error, QStringLiteral("cannot write ") + path);
}

void GAnalyticsPrivate::enqueue(const QString &category, const QString &action,
                                const QString &label, const QVariant &value,
                                const QVariantMap &customValues)
{
    QMutexLocker lock(&queueMutex);
    if (trackingId.isEmpty()) {
        log(GAnalytics::Info, QStringLiteral("no property id: event not sent"));
        return;
    }

    Hit hit;
    hit.id = nextHitId++;
    hit.createdMs = clock->elapsedMs();
    QueryItems &items = hit.items;
    items.append({QStringLiteral("v"), QStringLiteral("1")});
    items.append({QStringLiteral("tid"), trackingId});
    items.append({QStringLiteral("cid"), clientId});
    if (!userId.isEmpty())
        items.append({QStringLiteral("uid"), userId});
    items.append({QStringLiteral("t"), QStringLiteral("event")});
    items.append({QStringLiteral("ul"), language});
    items.append({QStringLiteral("ds"), dataSource});
    items.append({QStringLiteral("vp"), viewportSize});
    items.append({QStringLiteral("sr"), screenRes});
    items.append({QStringLiteral("an"), appName});
    items.append({QStringLiteral("av"), appVersion});
    items.append({QStringLiteral("ec"), category});
    items.append({QStringLiteral("ea"), action});
    if (!label.isEmpty())
        items.append({QStringLiteral("el"), label});
    if (value.isValid())
        items.append({QStringLiteral("ev"), value.toString()});
    for (auto it = customValues.constBegin(); it != customValues.constEnd(); ++it)
        items.append({it.key(), it.value().toString()});
    messageQueue.append(hit);
}

void GAnalyticsPrivate::removeHit(quint64 id)
{
    QMutexLocker lock(&queueMutex);
    for (int i = 0; i < messageQueue.size(); ++i) {
        if (messageQueue.at(i).id == id) {
            messageQueue.removeAt(i);
            return;
        }
    }
}

// Posts the oldest hit. A hit is posted again only after the answer to its
// previous post came back, so a slow server never sees one hit twice at a
// time, and an answer always settles the hit it belongs to.
void GAnalyticsPrivate::postMessage()
{
    if (pendingReply)
        return;

    Hit hit;
    int waiting = 0;
    qint64 now = 0;
    {
        QMutexLocker lock(&queueMutex);
        if (messageQueue.isEmpty()) {
            sendTimer->start(sendTimer->interval());
            return;
        }
        waiting = messageQueue.size();
        hit = messageQueue.first();
        now = clock->elapsedMs();
    }

    const qint64 age = now - hit.createdMs;
    if (age > GAnalytics::kMaxHitAgeMs) {
        removeHit(hit.id);
        emit postNextMessage();
        return;
    }

    hit.items.append({QStringLiteral("qt"), QString::number(age)});
    const QByteArray body = encodeForm(hit.items);
    request.setRawHeader("Connection", waiting > 1 ? "keep-alive" : "close");
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    log(GAnalytics::Info, QStringLiteral("send msg: ") + QString::fromUtf8(body));

    if (!networkManager)
        networkManager = new QNetworkAccessManager(this);
    QNetworkReply *reply = networkManager->post(request, body);
    pendingReply = reply;
    pendingHitId = hit.id;
    connect(reply, &QNetworkReply::finished, this, &GAnalyticsPrivate::postMessageFinished);
    replyTimer->start(replyTimeoutMs);
}

// No answer in time: the request is given up like one without network.
void GAnalyticsPrivate::replyTimedOut()
{
    if (pendingReply)
        pendingReply->abort();
}

// One answer settles one hit: sent (2xx, the next hit follows at once), kept
// for the next tick (the server answered with another status), or given up
// (the request failed without an answer: no network, refused, timed out).
void GAnalyticsPrivate::postMessageFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != pendingReply)
        return;
    const quint64 hitId = pendingHitId;
    pendingReply = nullptr;
    pendingHitId = 0;
    replyTimer->stop();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    log(GAnalytics::Info, QStringLiteral("httpstatusCode: %1").arg(status));

    if (status >= 200 && status < 300) {
        log(GAnalytics::Debug, QStringLiteral("Message sent"));
        removeHit(hitId);
        emit postNextMessage();
        return;
    }
    log(GAnalytics::Error, QStringLiteral("Error posting message: ") + reply->errorString());
    if (!statusAttribute.isValid())
        removeHit(hitId);
    sendTimer->start(sendTimer->interval());
}

// --- GAnalytics ---------------------------------------------------------------

GAnalytics *GAnalytics::init()
{
    return ClientInstance::init("GAnalytics", &GAnalytics::createClient);
}

GAnalytics *GAnalytics::instance()
{
    return ClientInstance::instance("GAnalytics", &GAnalytics::createClient);
}

void GAnalytics::resetInstance()
{
    ClientInstance::reset();
}

GAnalytics *GAnalytics::createClient()
{
    auto *client = new GAnalytics;
    setAnalyticsSink(client);
    return client;
}

GAnalytics::GAnalytics()
    : d(new GAnalyticsPrivate(this))
{
}

GAnalytics::~GAnalytics()
{
    if (analyticsSink() == this)
        setAnalyticsSink(nullptr);
}

QString GAnalytics::trackingID() const
{
    QMutexLocker lock(&d->queueMutex);
    return d->trackingId;
}

void GAnalytics::setTrackingID(const QString &trackingId)
{
    {
        QMutexLocker lock(&d->queueMutex);
        if (d->trackingId == trackingId)
            return;
        d->trackingId = trackingId;
    }
    emit trackingIDChanged();
}

int GAnalytics::sendInterval() const
{
    return d->sendTimer->interval();
}

void GAnalytics::setSendInterval(int milliseconds)
{
    if (d->sendTimer->interval() == milliseconds)
        return;
    d->sendTimer->start(milliseconds);
    emit sendIntervalChanged();
}

GAnalytics::LogLevel GAnalytics::logLevel() const
{
    return static_cast<LogLevel>(d->logLevel.load());
}

void GAnalytics::setLogLevel(LogLevel level)
{
    d->logLevel.store(level);
}

void GAnalytics::setClock(DeviceClock &clock)
{
    {
        QMutexLocker lock(&d->queueMutex);
        d->clock = &clock;
    }
    d->makeTimers();
}

void GAnalytics::setReplyTimeout(int milliseconds)
{
    d->replyTimeoutMs = milliseconds;
}

int GAnalytics::queuedHits() const
{
    QMutexLocker lock(&d->queueMutex);
    return d->messageQueue.size();
}

void GAnalytics::sendEvent(const QString &category, const QString &action, const QString &label,
                           const QVariant &value, const QVariantMap &customValues)
{
    d->log(Info, QStringLiteral("event: %1-%2-%3").arg(category, action, label));
    d->enqueue(category, action, label, value, customValues);
}

void GAnalytics::sendUIEvent(const QString &action, const QString &label,
                             const QString &screenName)
{
    sendEvent(AnalyticsEventNames::UICategory, action, label, screenName);
}

void GAnalytics::sendOperationEvent(const QString &action, const QString &label,
                                    const QString &forhead)
{
    const QString fullAction = forhead.isEmpty() ? action : action + QLatin1Char('_') + forhead;
    sendEvent(AnalyticsEventNames::OperationCategory, fullAction,
              fullAction + QLatin1Char('_') + label, QVariant(QString()));
}

void GAnalytics::classBegin()
{
    if (QQmlEngine *engine = qmlEngine(this))
        d->networkManager = engine->networkAccessManager();
}

void GAnalytics::componentComplete()
{
}

#include "ganalytics.moc"

void GAnalytics::sendCategoryEvent(const QString &category, const QString &action,
                                   const QString &label, const QString &value)
{
    sendEvent(category, action, label, QVariant(value));
}
