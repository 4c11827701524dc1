/*
 * Runs the shared centre's requests, one at a time per object. Each request goes out through a
 * transport owned as a child; m_busy is set on sending and cleared when the transport's finished()
 * reaches serviceRequestFinished(). That slot hands the status and, only on success, the body to
 * the subclass's requestFinished() before the reply is released. KDownloaderSmall turns that
 * outcome into its callback.
 */
#include "cloud/khttp.h"

#include "vocabulary/logging.h"

#include <QHttpMultiPart>
#include <QNetworkReply>

QString shareTypeText(ShareType type)
{
    const QString word = shareTypeWord(type);
    // shareTypeWord() gives empty text for an unknown kind, which is replaced by the fallback
    // word.
    return word.isEmpty() ? QStringLiteral("unkonw") : word;
}

QString orderTypeText(OrderType order)
{
    switch (order) {
    case OrderTypeNew:
        return QStringLiteral("new");
    case OrderTypeHot:
        return QStringLiteral("hot");
    default:
        return QStringLiteral("unknow");
    }
}

namespace KHttp {

KBaseAPI::KBaseAPI(QObject *parent)
    : QObject(parent)
    , m_request(QUrl())
    , m_transport(new CloudTransport(this))
{
    qCDebug(lcCloud) << "KBaseAPI...KBaseAPI()";
    connect(m_transport, &CloudTransport::finished, this, &KBaseAPI::serviceRequestFinished);
}

KBaseAPI::~KBaseAPI()
{
    // Cut before the transport, a child, is destroyed with this object, so a late finished()
    // cannot reach a half-destroyed handler.
    disconnectReply();
    qCDebug(lcCloud) << "KBaseAPI...~KBaseAPI()";
}

void KBaseAPI::disconnectReply()
{
    disconnect(m_transport, &CloudTransport::finished, this, &KBaseAPI::serviceRequestFinished);
}

void KBaseAPI::setHeader(QNetworkRequest::KnownHeaders header, const QVariant &value)
{
    m_request.setHeader(header, value);
}

void KBaseAPI::setRawHeader(const QByteArray &name, const QByteArray &value)
{
    m_request.setRawHeader(name, value);
}

bool KBaseAPI::refuseWhenBusy(const QString &url) const
{
    if (m_busy)
        qCDebug(lcCloud).noquote() << "error : 已经有请求在执行" << url;
    return m_busy;
}

bool KBaseAPI::get(const QString &url, const CloudRequestOptions &options)
{
    qCDebug(lcCloud).noquote() << "KBaseAPI...get...URL:" << url;
    if (refuseWhenBusy(url))
        return false;
    // Set before sending: even a refused request finishes later from the event loop, and that
    // clears the flag.
    m_busy = true;
    // Only the address changes, so headers set earlier stay on the kept request.
    m_request.setUrl(QUrl(url, QUrl::TolerantMode));
    m_transport->get(m_request, options);
    return true;
}

bool KBaseAPI::post(const QString &url, const QByteArray &data, const CloudRequestOptions &options)
{
    qCDebug(lcCloud).noquote() << "KBaseAPI...post...URL:" << url << "...data:" << QString::fromUtf8(data);
    if (refuseWhenBusy(url))
        return false;
    m_busy = true;
    m_request.setUrl(QUrl(url, QUrl::TolerantMode));
    m_transport->post(m_request, data, options);
    return true;
}

bool KBaseAPI::postMultipart(const QString &url, QHttpMultiPart *body, const CloudRequestOptions &options)
{
    if (refuseWhenBusy(url)) {
        // On refusal the body never reaches the transport, which would otherwise make it the
        // reply's child, so it is freed here.
        delete body;
        return false;
    }
    m_busy = true;
    m_transport->post(QNetworkRequest(QUrl(url, QUrl::TolerantMode)), body, options);
    return true;
}

void KBaseAPI::serviceRequestFinished(QNetworkReply *reply)
{
    // Cleared before the handler runs, so a callback may start the next request at once.
    m_busy = false;
    const int statusCode = CloudTransport::httpStatus(reply);
    qCDebug(lcCloud) << "KBaseAPI...serviceRequestFinished...statusCode:" << statusCode;
    // The body is dropped on any failure, HTTP error statuses and size refusals included.
    const QByteArray data = CloudTransport::hasFailed(reply) ? QByteArray() : CloudTransport::body(reply);
    requestFinished(reply, data, statusCode);
    reply->deleteLater();
}

KBaseHttpController::KBaseHttpController(QObject *parent)
    : KBaseAPI(parent)
{
    setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
}

KDownloaderSmall::KDownloaderSmall(QObject *parent)
    : KBaseAPI(parent)
{
}

bool KDownloaderSmall::download(const QString &url, const QString &key, Callback callback)
{
    // Checked before the callback and key are replaced, so a waiting download keeps both; get()
    // checks again, harmlessly.
    if (refuseWhenBusy(url))
        return false;
    m_callback = std::move(callback);
    m_key = key;
    CloudRequestOptions options;
    options.maxBodyBytes = kMaxSharedFileBytes;
    return get(url, options);
}

void KDownloaderSmall::requestFinished(QNetworkReply *reply, QByteArray data, int statusCode)
{
    qCDebug(lcCloud) << "KDownloaderSmall: body of" << data.size() << "bytes";
    // A status other than 0 or 200 is reported first. After that, a size refusal is reported as
    // OperationCanceledError, which is the error it carries anyway.
    if (!m_callback)
        return;
    // An HTTP status other than 200 is told apart from a failed transfer,
    // although the network layer reports both as errors.
    if (statusCode != 0 && statusCode != 200)
        m_callback(false, QStringLiteral("statusCode:") + QString::number(statusCode), m_key, QByteArray());
    else if (CloudTransport::exceededSizeLimit(reply))
        m_callback(false, QString::number(int(QNetworkReply::OperationCanceledError)), m_key, QByteArray());
    else if (reply->error() != QNetworkReply::NoError)
        m_callback(false, QString::number(int(reply->error())), m_key, QByteArray());
    else
        m_callback(true, QStringLiteral("成功"), m_key, data);
}

} // namespace KHttp
