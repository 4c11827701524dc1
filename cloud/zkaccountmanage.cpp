/*
 * Builds the cloud API requests and turns their replies into outcomes. An endpoint index selects a
 * path from the table, and urlOf joins that path to the transport's base address. postJson and
 * postArchive read the stored token at each send, attach it as the Authorization header and hand
 * the request to the transport. The transport's finished signal is relayed as sigFinished, and
 * subclasses read each reply with readOutcome or takeOutcome.
 */
#include "cloud/zkaccountmanage.h"

#include "config/operatetoken.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

// The order must match the CloudEndpoint values, and postArchive relies on index 6 being the
// upload path; inserting a path shifts every later index.
const char *const kEndpointPaths[] = {
    "/v1/user/login",
    "/v1/user/register",
    "/v1/user/updatePassword",
    "/v1/user/findPassword",
    "/v1/user/validatePassword",
    "/v1/user/newPassword",
    "/v1/file/upload",
    "/v1/driver/macro/config/save",
    "/v1/driver/config2/save",
    "/v1/driver/config2/get",
    "/v1/driver/macro/config/get",
    "/v1/driver/version",
};
// Twelve paths, so endpointPath accepts 0 to 11.
constexpr int kEndpointCount = int(sizeof(kEndpointPaths) / sizeof(kEndpointPaths[0]));

} // namespace

ZKAccountManage::ZKAccountManage(QObject *parent)
    : QObject(parent)
    , m_transport(new CloudTransport(this))
    , m_tokenStore(new OperateToken(this))
{
    connect(m_transport, &CloudTransport::finished, this, &ZKAccountManage::sigFinished);
}

QString ZKAccountManage::endpointPath(int index)
{
    // An index outside the table, such as -1 or 12, gives an empty path instead of reading past
    // the array.
    return index >= 0 && index < kEndpointCount ? QString::fromLatin1(kEndpointPaths[index]) : QString();
}

QString ZKAccountManage::urlOf(int index) const
{
    const QString path = endpointPath(index);
    // An empty path gives an empty URL rather than the bare base address.
    return path.isEmpty() ? QString() : CloudTransport::baseUrl() + path;
}

QString ZKAccountManage::networkErrorMessage()
{
    return tr("Network Error, please try again later");
}

QString ZKAccountManage::serverErrorMessage()
{
    return tr("Server error, please try again later");
}

QByteArray ZKAccountManage::compactJson(const QList<QPair<QString, QString>> &members)
{
    QJsonObject object;
    for (const auto &member : members)
        object.insert(member.first, member.second);
    // QJsonObject::insert replaces an earlier key, so {("a","1"),("a","2")} gives {"a":"2"};
    // Compact leaves out all whitespace.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void ZKAccountManage::postJson(int index, const QByteArray &body, bool carriesSecret)
{
    CloudTransport::Options options;
    options.carriesSecret = carriesSecret;
    postJson(index, body, options);
}

void ZKAccountManage::postJson(int index, const QByteArray &body, CloudRequestOptions options)
{
    QNetworkRequest request(QUrl(urlOf(index)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QString token = m_tokenStore->GetToken();
    request.setRawHeader("Authorization", token.toUtf8());
    // The flag can only be raised here: a stored token marks the request as carrying a secret even
    // when the caller did not, so the transport's credential rule also covers requests that carry
    // only the token.
    options.carriesSecret = options.carriesSecret || CloudTransport::isStoredToken(token);
    m_transport->post(request, body, options);
}

void ZKAccountManage::postLocalFileZip(QFile *file)
{
    postArchive(file, QStringLiteral("LocalFile.zip"));
}

void ZKAccountManage::postMacroFilesZip(QFile *file)
{
    postArchive(file, QStringLiteral("MacroFiles.zip"));
}

void ZKAccountManage::postArchive(QFile *file, const QString &partFileName)
{
    const QString token = m_tokenStore->GetToken();
    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(partFileName));
    // Here the token goes on the part, not on the request: the upload request built below has no
    // Authorization header of its own.
    part.setRawHeader("Authorization", token.toUtf8());
    part.setBodyDevice(file);
    // Reparenting ties the file's lifetime to the multipart body, so the file is destroyed
    // together with the body.
    file->setParent(body);
    body->append(part);

    CloudTransport::Options options;
    options.carriesSecret = CloudTransport::isStoredToken(token);
    m_transport->post(QNetworkRequest(QUrl(urlOf(EndpointFileUpload))), body, options);
}

ZKAccountManage::Outcome ZKAccountManage::readOutcome(QNetworkReply *reply, int codeWhenMissing)
{
    Outcome outcome;
    // The failure check comes before parsing, so an error status gives the network message
    // whatever the body holds.
    if (CloudTransport::hasFailed(reply)) {
        outcome.networkError = true;
        outcome.message = networkErrorMessage();
        return outcome;
    }
    outcome.reply = CloudReply::parse(CloudTransport::body(reply));
    if (!outcome.reply.isEnvelope()) {
        // code stays at its default -1 when the body is no envelope.
        outcome.message = serverErrorMessage();
        return outcome;
    }
    outcome.code = outcome.reply.code(codeWhenMissing);
    outcome.message = outcome.reply.msg();
    return outcome;
}

ZKAccountManage::Outcome ZKAccountManage::takeOutcome(QNetworkReply *reply, int codeWhenMissing)
{
    Outcome outcome = readOutcome(reply, codeWhenMissing);
    // deleteLater rather than delete, because the reply may still be in use by the signal emission
    // that delivered it; the outcome is read before the release.
    reply->deleteLater();
    return outcome;
}
