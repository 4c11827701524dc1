/*
 * Sends every cloud request through one manager and refuses unfit addresses before any traffic. A
 * refused request gets a RefusedReply that fails from the event loop. An accepted one gets a
 * request with the transfer time-out and manual redirects, then a BodyReader and a total deadline
 * on its reply. The class-level finished() is connected last, so by the time it fires the reader
 * has taken the final bytes. Callers then read the outcome through the static helpers:
 * hasFailed(), httpStatus() and body(), which finds the reader among the reply's children.
 */
#include "cloud/cloudtransport.h"

#include "vocabulary/logging.h"
#include "common/appsettings.h"
#include "common/webaddress.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QTimer>
#ifndef QT_NO_SSL
#include <QSslError>
#endif

#include <atomic>

namespace {

// Process-wide and atomic, so tests on any thread may change them; a reply reads them only when it
// is prepared and guarded.
std::atomic<int> transferTimeout{CloudTransport::kDefaultTransferTimeoutMs};
std::atomic<int> totalTimeout{CloudTransport::kDefaultTotalTimeoutMs};

// Dynamic property set on a reply whose body passed its cap; exceededSizeLimit() reads it back.
const char *const kSizeLimitProperty = "tesselExceededSizeLimit";
const QString kSettingName = QStringLiteral("Cloud/ApiBaseUrl in system/settings.ini");

// A reply that never reached the network: it reports its error and finishes
// from the event loop, after the call that made it has returned.
class RefusedReply : public QNetworkReply
{
public:
    // Opening the device and marking the reply finished before any signal lets a handler read it
    // at once. The queued call makes errorOccurred() and finished() arrive only after get() or
    // post() has returned, so the caller has connected by then.
    RefusedReply(const QNetworkRequest &request, QNetworkAccessManager::Operation operation,
                 NetworkError code, const QString &text, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(code, text);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(error());
                emit finished();
            },
            Qt::QueuedConnection);
    }

    // Nothing is in flight, so there is nothing to abort; reads yield no bytes.
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The part of an address that a log line may show: scheme and host. The path
// of a download address can be all it takes to fetch a user's backup.
QString loggableAddress(const QUrl &url)
{
    // A relative address (no scheme, such as one built on an empty base) has no host, so it is
    // shown quoted without path or query.
    if (url.scheme().isEmpty())
        return QStringLiteral("\"%1\"").arg(url.toString(QUrl::RemovePath | QUrl::RemoveQuery));
    return url.scheme() + QStringLiteral("://") + url.host();
}

// The most a reply's network layer holds unread: the reader below takes it
// out as it arrives, and the network layer waits while this much is unread.
constexpr qint64 kReadBufferBytes = 1024 * 1024;

// Takes a reply's body out of it as it arrives, up to a limit, so that
// neither the network layer nor this reader ever holds much more than the
// limit. A body that passes the limit fails the reply: marked, aborted, and
// what was read is dropped. A child of its reply.
class BodyReader : public QObject
{
public:
    BodyReader(QNetworkReply *reply, qint64 limit)
        : QObject(reply)
        , m_reply(reply)
        , m_limit(limit)
    {
    }

    const QByteArray &body() const { return m_body; }

    // The length the answer announces, once its headers are in.
    void checkAnnounced()
    {
        // Only a valid Content-Length is checked; an answer without one is capped by
        // readAvailable() alone.
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > m_limit)
            refuse("announces");
    }

    void readAvailable()
    {
        if (m_refused)
            return;
        // Reads at most one byte past the limit, enough to tell an oversized body. For example,
        // with a limit of 4194304, a body of 4194000 bytes and 1000 bytes available, min(1000,
        // 305) reads 305 bytes; the size becomes 4194305, which is over the limit, so the reply is
        // refused.
        m_body += m_reply->read(qMin(m_reply->bytesAvailable(), m_limit + 1 - m_body.size()));
        if (m_body.size() > m_limit)
            refuse("sends");
    }

    // guard() gives each reply exactly one reader, so the first match is the reader.
    static const BodyReader *of(const QNetworkReply *reply)
    {
        for (const QObject *child : reply->children()) {
            if (const auto *reader = dynamic_cast<const BodyReader *>(child))
                return reader;
        }
        return nullptr;
    }

private:
    // Runs at most once, whether the announced size or the delivered bytes trip it first. The body
    // is cleared so body() hands over nothing, and only a running reply is aborted; the abort ends
    // it with OperationCanceledError.
    void refuse(const char *how)
    {
        if (m_refused)
            return;
        m_refused = true;
        m_body.clear();
        qCWarning(lcCloud).noquote() << "answer refused: it" << how << "more than" << m_limit << "bytes";
        m_reply->setProperty(kSizeLimitProperty, true);
        if (m_reply->isRunning())
            m_reply->abort();
    }

    QNetworkReply *m_reply;
    const qint64 m_limit;
    QByteArray m_body;
    bool m_refused = false;
};

} // namespace

CloudTransport::CloudTransport(QObject *parent)
    : QObject(parent)
    , m_ownManager(new QNetworkAccessManager(this))
{
}

QNetworkAccessManager *CloudTransport::manager() const
{
    // QPointer turns null when an injected manager is destroyed, so requests fall back to the
    // transport's own manager.
    return m_injectedManager ? m_injectedManager.data() : m_ownManager;
}

void CloudTransport::setManager(QNetworkAccessManager *manager)
{
    m_injectedManager = manager;
}

QString CloudTransport::baseUrl()
{
    QString base = AppSettings::current().cloudBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

int CloudTransport::transferTimeoutMs()
{
    return transferTimeout.load();
}

void CloudTransport::setTransferTimeoutMs(int milliseconds)
{
    // Zero or a negative value restores the default instead of disabling the time-out.
    transferTimeout.store(milliseconds > 0 ? milliseconds : kDefaultTransferTimeoutMs);
}

int CloudTransport::totalTimeoutMs()
{
    return totalTimeout.load();
}

void CloudTransport::setTotalTimeoutMs(int milliseconds)
{
    totalTimeout.store(milliseconds > 0 ? milliseconds : kDefaultTotalTimeoutMs);
}

bool CloudTransport::isStoredToken(const QString &token)
{
    return !token.isEmpty() && token != QLatin1String("NULL");
}

bool CloudTransport::isFetchableUrl(const QUrl &url)
{
    return isWebAddress(url);
}

bool CloudTransport::isSuccessfulDownload(const QNetworkReply *reply)
{
    // Any status other than 200, such as 204 or 206, fails a download even without a network
    // error.
    return !hasFailed(reply) && httpStatus(reply) == 200;
}

bool CloudTransport::hasFailed(const QNetworkReply *reply)
{
    // A null reply counts as failed.
    return !reply || reply->error() != QNetworkReply::NoError || exceededSizeLimit(reply);
}

int CloudTransport::httpStatus(const QNetworkReply *reply)
{
    // The attribute is invalid when no status came, and converting it gives 0.
    return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QByteArray CloudTransport::body(const QNetworkReply *reply)
{
    const BodyReader *reader = reply ? BodyReader::of(reply) : nullptr;
    return reader ? reader->body() : QByteArray();
}

bool CloudTransport::exceededSizeLimit(const QNetworkReply *reply)
{
    return reply && reply->property(kSizeLimitProperty).toBool();
}

QString CloudTransport::refusalReason(const QUrl &url, const Options &options) const
{
    if (!isFetchableUrl(url))
        return QStringLiteral("the address %1 is not an http or https address").arg(loggableAddress(url));
    // The scheme comparison ignores case, so "HTTPS" passes too.
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // A secret may go over plain http only to a loopback host, as in a local test server.
    if (options.carriesSecret && !https && !isLoopbackHost(url.host()))
        return QStringLiteral("it carries credentials and %1 is neither https nor loopback")
            .arg(loggableAddress(url));
    return QString();
}

QNetworkReply *CloudTransport::refuse(const QNetworkRequest &request,
                                      QNetworkAccessManager::Operation operation,
                                      const QString &reason, const Options &options)
{
    const QString base = baseUrl();
    const QUrl url = request.url();
    // With no base configured, relative addresses such as "/user/login" count as built on the
    // base; otherwise an address counts only if its text starts with the base.
    const bool fromBase = base.isEmpty() ? url.scheme().isEmpty() : url.toString().startsWith(base);
    // An unconfigured routine request logs one debug line per transport. Every other refusal of a
    // base address warns each time.
    if (fromBase && base.isEmpty() && options.routine) {
        if (!m_unconfiguredNoted)
            qCDebug(lcCloud).noquote() << "cloud request not sent: the cloud is not configured ("
                                       << kSettingName + QStringLiteral("); said once");
        m_unconfiguredNoted = true;
    } else if (fromBase) {
        qCWarning(lcCloud).noquote() << "cloud request refused:" << reason
                                     << "- the cloud API address is the setting" << kSettingName;
    } else {
        qCWarning(lcCloud).noquote() << "address from the cloud not fetched:" << reason;
    }
    // Parented to the transport, so the reply is freed with it if the caller never deletes it.
    return new RefusedReply(request, operation, QNetworkReply::ProtocolUnknownError, reason, this);
}

void CloudTransport::prepare(QNetworkRequest &request) const
{
    request.setTransferTimeout(transferTimeoutMs());
    // Manual policy: a 3xx answer is returned as it is and never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
}

QNetworkReply *CloudTransport::track(QNetworkReply *reply)
{
    // The lambda captures the reply, so each reply is passed on exactly once, when it ends.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { emit finished(reply); });
    return reply;
}

QNetworkReply *CloudTransport::guard(QNetworkReply *reply, const Options &options)
{
    // Zero or a negative cap falls back to kMaxAnswerBytes.
    const qint64 limit = options.maxBodyBytes > 0 ? options.maxBodyBytes : kMaxAnswerBytes;
    auto *reader = new BodyReader(reply, limit);
    // The network layer keeps to the read buffer only when it is set after
    // the request started, which for a request with a body happens from
    // the event loop: set once more then.
    reply->setReadBufferSize(kReadBufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, reader, [reader] { reader->checkAnnounced(); });
    connect(reply, &QNetworkReply::readyRead, reader, [reader] { reader->readAvailable(); });
    // Before the end is passed on: the last bytes may come with it.
    connect(reply, &QNetworkReply::finished, reader, [reader] { reader->readAvailable(); });

    // A child of the reply, so it is deleted with it. Stopped on finished, and it also checks
    // isRunning(), so a reply that has already ended is never aborted or logged as timed out.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        if (!reply->isRunning())
            return;
        qCWarning(lcCloud).noquote() << "cloud request ended: no complete answer within"
                                     << totalTimeoutMs() << "ms";
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(totalTimeoutMs());

#ifndef QT_NO_SSL
    // No handler calls ignoreSslErrors(), so every TLS error fails the request; only the reasons
    // are logged.
    connect(reply, &QNetworkReply::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qCWarning(lcCloud).noquote() << "TLS error, the request fails:" << error.errorString();
    });
#endif
    // Connected after the reader's finished handler; Qt runs slots in connection order, so
    // finished(reply) sees the complete body.
    return track(reply);
}

QNetworkReply *CloudTransport::get(QNetworkRequest request, const Options &options)
{
    const QString reason = refusalReason(request.url(), options);
    if (!reason.isEmpty())
        return track(refuse(request, QNetworkAccessManager::GetOperation, reason, options));
    prepare(request);
    return guard(manager()->get(request), options);
}

QNetworkReply *CloudTransport::post(QNetworkRequest request, const QByteArray &body,
                                    const Options &options)
{
    const QString reason = refusalReason(request.url(), options);
    if (!reason.isEmpty())
        return track(refuse(request, QNetworkAccessManager::PostOperation, reason, options));
    prepare(request);
    return guard(manager()->post(request, body), options);
}

QNetworkReply *CloudTransport::post(QNetworkRequest request, QHttpMultiPart *body,
                                    const Options &options)
{
    const QString reason = refusalReason(request.url(), options);
    QNetworkReply *reply = nullptr;
    if (!reason.isEmpty()) {
        reply = track(refuse(request, QNetworkAccessManager::PostOperation, reason, options));
    } else {
        prepare(request);
        reply = guard(manager()->post(request, body), options);
    }
    // Done on both paths, so the multipart body is freed with the reply even when nothing was
    // sent.
    body->setParent(reply);
    return reply;
}
