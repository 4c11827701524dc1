#include "cloud/cloudtransport.h"

#include "vocabulary/logging.h"
#include "common/appsettings.h"
#include "common/webaddress.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMetaObject>
#include <QNetworkAccessManager>
#ifndef QT_NO_SSL
#include <QSslError>
#endif

#include <atomic>

namespace {

std::atomic<int> transferTimeout{CloudTransport::kDefaultTransferTimeoutMs};

const char *const kSizeLimitProperty = "tesselExceededSizeLimit";
const QString kSettingName = QStringLiteral("Cloud/ApiBaseUrl in system/settings.ini");

// A reply that never reached the network: it reports its error and finishes
// from the event loop, after the call that made it has returned.
class RefusedReply : public QNetworkReply
{
public:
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
    if (url.scheme().isEmpty())
        return QStringLiteral("\"%1\"").arg(url.toString(QUrl::RemovePath | QUrl::RemoveQuery));
    return url.scheme() + QStringLiteral("://") + url.host();
}

} // namespace

CloudTransport::CloudTransport(QObject *parent)
    : QObject(parent)
    , m_ownManager(new QNetworkAccessManager(this))
{
}

QNetworkAccessManager *CloudTransport::manager() const
{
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
    transferTimeout.store(milliseconds > 0 ? milliseconds : kDefaultTransferTimeoutMs);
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
    return !hasFailed(reply) && httpStatus(reply) == 200;
}

bool CloudTransport::hasFailed(const QNetworkReply *reply)
{
    return !reply || reply->error() != QNetworkReply::NoError || exceededSizeLimit(reply);
}

int CloudTransport::httpStatus(const QNetworkReply *reply)
{
    return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

bool CloudTransport::exceededSizeLimit(const QNetworkReply *reply)
{
    return reply && reply->property(kSizeLimitProperty).toBool();
}

QString CloudTransport::refusalReason(const QUrl &url, const Options &options) const
{
    if (!isFetchableUrl(url))
        return QStringLiteral("the address %1 is not an http or https address").arg(loggableAddress(url));
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (options.carriesSecret && !https && !isLoopbackHost(url.host()))
        return QStringLiteral("it carries credentials and %1 is neither https nor loopback")
            .arg(loggableAddress(url));
    return QString();
}

QNetworkReply *CloudTransport::refuse(const QNetworkRequest &request,
                                      QNetworkAccessManager::Operation operation,
                                      const QString &reason)
{
    const QString base = baseUrl();
    const QUrl url = request.url();
    const bool fromBase = base.isEmpty() ? url.scheme().isEmpty() : url.toString().startsWith(base);
    if (fromBase) {
        qCWarning(lcCloud).noquote() << "cloud request refused:" << reason
                                     << "- the cloud API address is the setting" << kSettingName;
    } else {
        qCWarning(lcCloud).noquote() << "address from the cloud not fetched:" << reason;
    }
    return new RefusedReply(request, operation, QNetworkReply::ProtocolUnknownError, reason, this);
}

void CloudTransport::prepare(QNetworkRequest &request) const
{
    request.setTransferTimeout(transferTimeoutMs());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
}

QNetworkReply *CloudTransport::track(QNetworkReply *reply, const Options &options)
{
    const qint64 limit = options.maxBodyBytes;
    connect(reply, &QNetworkReply::finished, this, [this, reply, limit] {
        // Progress signals are throttled: a body that came at once is
        // measured here.
        if (limit > 0 && reply->bytesAvailable() > limit && !exceededSizeLimit(reply)) {
            qCWarning(lcCloud).noquote() << "download refused: larger than" << limit << "bytes";
            reply->setProperty(kSizeLimitProperty, true);
        }
        emit finished(reply);
    });
#ifndef QT_NO_SSL
    connect(reply, &QNetworkReply::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qCWarning(lcCloud).noquote() << "TLS error, the request fails:" << error.errorString();
    });
#endif
    if (limit > 0) {
        connect(reply, &QNetworkReply::downloadProgress, this, [reply, limit](qint64 received, qint64 total) {
            if ((received > limit || total > limit) && !reply->property(kSizeLimitProperty).toBool()) {
                qCWarning(lcCloud).noquote() << "download refused: larger than" << limit << "bytes";
                reply->setProperty(kSizeLimitProperty, true);
                reply->abort();
            }
        });
    }
    return reply;
}

QNetworkReply *CloudTransport::get(QNetworkRequest request, const Options &options)
{
    const QString reason = refusalReason(request.url(), options);
    if (!reason.isEmpty())
        return track(refuse(request, QNetworkAccessManager::GetOperation, reason), Options());
    prepare(request);
    return track(manager()->get(request), options);
}

QNetworkReply *CloudTransport::post(QNetworkRequest request, const QByteArray &body,
                                    const Options &options)
{
    const QString reason = refusalReason(request.url(), options);
    if (!reason.isEmpty())
        return track(refuse(request, QNetworkAccessManager::PostOperation, reason), Options());
    prepare(request);
    return track(manager()->post(request, body), options);
}

QNetworkReply *CloudTransport::post(QNetworkRequest request, QHttpMultiPart *body,
                                    const Options &options)
{
    const QString reason = refusalReason(request.url(), options);
    QNetworkReply *reply = nullptr;
    if (!reason.isEmpty()) {
        reply = track(refuse(request, QNetworkAccessManager::PostOperation, reason), Options());
    } else {
        prepare(request);
        reply = track(manager()->post(request, body), options);
    }
    body->setParent(reply);
    return reply;
}
