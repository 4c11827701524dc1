/*
 * Implements the shared-centre requests on the KBaseHttpController layer. Each start method builds
 * its URL from CloudTransport::baseUrl() and a fixed path, or from the item's fileUrl. It asks
 * refuseWhenBusy first, and only then stores the callback and the request state, so a refused call
 * leaves the running request's callback in place. The reply arrives in requestFinished, which logs
 * the body, parses it with CloudReply where a body is expected, and answers the stored callback.
 * Requests that carry the login token set carriesSecret only when the token is the stored one.
 */
#include "cloud/sharedrequests.h"

#include "vocabulary/logging.h"
#include "cloud/cloudreply.h"
#include "config/operatetoken.h"
#include "config/regularfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace {

const QString kSharePath = QStringLiteral("/v1/config/share");
const QString kUploadPath = QStringLiteral("/v1/file/upload");
const QString kCountPath = QStringLiteral("/v1/config/share/download/count");

// For example, page 2 of 20 gives shareType=<text>&orderType=<text>&pageNum=2&pageSize=20; the
// enum texts are inserted without encoding.
QString listQuery(const ShareType &shareType, const OrderType &orderType, int pageNum, int pageSize)
{
    return QStringLiteral("shareType=") + shareTypeText(shareType) + QStringLiteral("&orderType=")
           + orderTypeText(orderType) + QStringLiteral("&pageNum=") + QString::number(pageNum)
           + QStringLiteral("&pageSize=") + QString::number(pageSize);
}

void logBody(const char *handler, const QByteArray &data)
{
    // The body is logged both as UTF-8 text and as hex, so bytes that are not valid UTF-8 still
    // show.
    qCDebug(lcCloud).noquote() << handler << QString::fromUtf8(data) << data.toHex();
}

// A file name as a quoted header parameter: no quote or line break can end
// the parameter or the header early.
QString headerParameter(QString value)
{
    // A quote becomes %22 and CR and LF are dropped, so the name a"b.txt is sent as a%22b.txt.
    value.replace(QLatin1Char('"'), QStringLiteral("%22"));
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

bool digestMatches(const QByteArray &data, const QString &md5)
{
    // When the record has no digest, there is no check and the body is accepted as it is.
    if (md5.isEmpty())
        return true;
    const QByteArray actual = QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
    // The hex digest is compared ignoring letter case and the record's surrounding blanks.
    return QString::fromLatin1(actual).compare(md5.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// --- KGetSharedConfig -------------------------------------------------------

KGetSharedConfig::KGetSharedConfig(QObject *parent)
    : KBaseHttpController(parent)
{
}

bool KGetSharedConfig::get(const ShareType &shareType, const OrderType &orderType, Callback callback,
                           int pageNum, int pageSize)
{
    const QString url = CloudTransport::baseUrl() + kSharePath + QLatin1Char('?')
                        + listQuery(shareType, orderType, pageNum, pageSize);
    // This runs before m_callback is replaced, so a busy refusal cannot take over the answer of
    // the running request.
    if (refuseWhenBusy(url))
        return false;
    m_callback = std::move(callback);
    return KBaseAPI::get(url);
}

bool KGetSharedConfig::search(const QString &configName, const OrderType &orderType,
                              const ShareType &shareType, Callback callback, int pageNum, int pageSize)
{
    // configName is percent-encoded, e.g. "a&b c" becomes a%26b%20c, so it cannot split into extra
    // query fields.
    const QString url = CloudTransport::baseUrl() + kSharePath + QStringLiteral("?configName=")
                        + QString::fromLatin1(QUrl::toPercentEncoding(configName)) + QLatin1Char('&')
                        + listQuery(shareType, orderType, pageNum, pageSize);
    if (refuseWhenBusy(url))
        return false;
    m_callback = std::move(callback);
    return KBaseAPI::get(url);
}

// The network error and status are not read here; only the parsed body having data.result decides.
void KGetSharedConfig::requestFinished(QNetworkReply *, QByteArray data, int)
{
    logBody("KGetSharedConfig", data);
    const CloudReply reply = CloudReply::parse(data);
    const QJsonObject envelope = reply.envelope();
    const QJsonObject content = envelope.value(QStringLiteral("data")).toObject();
    if (!reply.isEnvelope() || !envelope.contains(QStringLiteral("data"))
        || !content.contains(QStringLiteral("result"))) {
        qCDebug(lcCloud) << "json parse error!";
        if (m_callback)
            m_callback(false, {});
        return;
    }
    QVector<TransferModel> items;
    const QJsonArray result = content.value(QStringLiteral("result")).toArray();
    // Each array element becomes one record; an element that is no object is read as an empty
    // object.
    items.reserve(result.size());
    for (const QJsonValue &item : result)
        items.append(transferModelFromJson(item.toObject()));
    if (m_callback)
        m_callback(true, items);
}

// --- KSetSharedConfig -------------------------------------------------------

KSetSharedConfig::KSetSharedConfig(QObject *parent)
    : KBaseHttpController(parent)
{
}

bool KSetSharedConfig::set(const TransferModel &model, Callback callback)
{
    const QString url = CloudTransport::baseUrl() + kSharePath;
    if (refuseWhenBusy(url))
        return false;
    m_callback = std::move(callback);
    // The token is read fresh for each request and sent raw, without a scheme prefix.
    const QString token = OperateToken().GetToken();
    setRawHeader("Authorization", token.toUtf8());
    CloudRequestOptions options;
    options.carriesSecret = CloudTransport::isStoredToken(token);
    return post(url, QJsonDocument(transferModelToJson(model)).toJson(QJsonDocument::Indented), options);
}

void KSetSharedConfig::requestFinished(QNetworkReply *reply, QByteArray data, int statusCode)
{
    logBody("KSetSharedConfig", data);
    const CloudReply envelope = CloudReply::parse(data);
    if (!m_callback)
        return;
    // A network error, a body that is no envelope, or one without msg gives (false, ""). Otherwise
    // success needs both HTTP 200 and code 0, and msg is passed on either way.
    if (reply->error() != QNetworkReply::NoError || !envelope.isEnvelope() || !envelope.hasMsg())
        m_callback(false, QString());
    else
        m_callback(statusCode == 200 && envelope.code(0) == 0, envelope.msg());
}

// --- KUploadFile ------------------------------------------------------------

KUploadFile::KUploadFile(QObject *parent)
    : KBaseHttpController(parent)
    , m_tokenStore(new OperateToken(this))
{
    qCDebug(lcCloud) << "+KUploadFile";
}

KUploadFile::~KUploadFile()
{
    qCDebug(lcCloud) << "-KUploadFile";
}

bool KUploadFile::upload(const QString &filePath, Callback callback)
{
    const QString url = CloudTransport::baseUrl() + kUploadPath;
    if (refuseWhenBusy(url))
        return false;
    m_callback = std::move(callback);
    m_localPath = filePath;
    // This is the part after the last '/'. A path without '/' gives lastIndexOf -1, so mid(0)
    // keeps it whole: "a.cfg" stays "a.cfg".
    const QString fileName = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);

    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The file is a child of the multipart body, so the delete body below also deletes the file.
    auto *file = new QFile(body);
    // Only a regular file: a pipe at the path would block the open.
    if (openRegularFile(filePath, *file) != RegularFileOpen::Opened) {
        qCWarning(lcCloud).noquote() << "upload refused: the file cannot be read:" << filePath;
        delete body;
        // The call still returns true; the failure is answered after upload returns, so the caller
        // gets a single answer just as for a failed reply.
        QTimer::singleShot(0, this, [this] {
            if (m_callback)
                m_callback(false, QString(), QString(), QString(), QString());
        });
        return true;
    }
    const QString token = m_tokenStore->GetToken();
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(headerParameter(fileName)).toUtf8());
    // The token goes on the form part, not on the request headers.
    part.setRawHeader("Authorization", token.toUtf8());
    part.setBodyDevice(file);
    body->append(part);
    CloudRequestOptions options;
    options.carriesSecret = CloudTransport::isStoredToken(token);
    return postMultipart(url, body, options);
}

void KUploadFile::requestFinished(QNetworkReply *reply, QByteArray data, int statusCode)
{
    logBody("KUploadFile", data);
    const CloudReply envelope = CloudReply::parse(data);
    if (!m_callback)
        return;
    // There are three outcomes. A failed or malformed reply gives all fields empty. Status 200
    // with code 0 gives the data texts and the local path kept at upload time. Anything else keeps
    // only msg.
    if (reply->error() != QNetworkReply::NoError || !envelope.isEnvelope() || !envelope.hasMsg())
        m_callback(false, QString(), QString(), QString(), QString());
    else if (statusCode == 200 && envelope.code(0) == 0)
        m_callback(true, envelope.msg(), envelope.dataText(QStringLiteral("filePath")),
                   envelope.dataText(QStringLiteral("fileSize")), m_localPath);
    else
        m_callback(false, envelope.msg(), QString(), QString(), QString());
}

// --- KDownloadFile ----------------------------------------------------------

KDownloadFile::KDownloadFile(QObject *parent)
    : KBaseHttpController(parent)
{
    qCDebug(lcCloud) << "+KDownloadFile";
}

KDownloadFile::~KDownloadFile()
{
    disconnectReply();
    qCDebug(lcCloud) << "-KDownloadFile";
}

bool KDownloadFile::download(const TransferModel &model, Callback callback, const QString &text)
{
    if (refuseWhenBusy(model.fileUrl))
        return false;
    m_callback = std::move(callback);
    m_model = model;
    m_text = text;
    qCDebug(lcCloud).noquote() << "开始请求 " << model.fileUrl;
    CloudRequestOptions options;
    // The body is capped at kMaxSharedFileBytes; a longer reply fails and is recognised below
    // through exceededSizeLimit.
    options.maxBodyBytes = kMaxSharedFileBytes;
    return get(model.fileUrl, options);
}

void KDownloadFile::requestFinished(QNetworkReply *reply, QByteArray data, int statusCode)
{
    qCDebug(lcCloud) << "KDownloadFile: body of" << data.size() << "bytes";
    if (!m_callback)
        return;
    // An HTTP status other than 200 is told apart from a failed transfer,
    // although the network layer reports both as errors.
    if (statusCode != 0 && statusCode != 200) {
        // For example, a 404 answers "statusCode:404" with no bytes.
        m_callback(false, QStringLiteral("statusCode:") + QString::number(statusCode), m_model, QByteArray(), m_text);
    } else if (CloudTransport::hasFailed(reply)) {
        // statusCode 0 means no HTTP status arrived. The size-cap failure gets its own message,
        // and any other transfer failure gets the empty one.
        const QString message = CloudTransport::exceededSizeLimit(reply)
                                    ? QStringLiteral("file larger than %1 bytes").arg(kMaxSharedFileBytes)
                                    : QString();
        m_callback(false, message, m_model, QByteArray(), m_text);
    } else if (!digestMatches(data, m_model.fileMd5)) {
        qCWarning(lcCloud).noquote() << "shared file refused: its MD5 differs from the record's"
                                     << m_model.fileMd5;
        m_callback(false, QStringLiteral("fileMd5 mismatch"), m_model, QByteArray(), m_text);
    } else {
        m_callback(true, QStringLiteral("成功"), m_model, data, m_text);
    }
}

// --- KAddSharedDownloadCount ------------------------------------------------

KAddSharedDownloadCount::KAddSharedDownloadCount(QObject *parent)
    : KBaseHttpController(parent)
{
}

bool KAddSharedDownloadCount::add(int shareId, Callback callback)
{
    const QString url = CloudTransport::baseUrl() + kCountPath + QStringLiteral("?shareId=")
                        + QString::number(shareId);
    if (refuseWhenBusy(url))
        return false;
    m_callback = std::move(callback);
    m_shareId = shareId;
    // The body is the object with one empty key mapped to an empty string; the share id travels
    // only in the query.
    const QJsonObject body{{QString(), QString()}};
    // No Authorization header is set and the default options are used.
    return post(url, QJsonDocument(body).toJson(QJsonDocument::Indented));
}

void KAddSharedDownloadCount::requestFinished(QNetworkReply *reply, QByteArray data, int statusCode)
{
    logBody("KAddSharedDownloadCount", data);
    const CloudReply envelope = CloudReply::parse(data);
    if (!m_callback)
        return;
    // code is not read: HTTP 200 alone decides ok.
    if (reply->error() != QNetworkReply::NoError || !envelope.isEnvelope() || !envelope.hasMsg())
        m_callback(false, QString(), m_shareId);
    else
        m_callback(statusCode == 200, envelope.msg(), m_shareId);
}
