#pragma once

// The small request layer of the shared-configuration centre. A request
// object keeps one request (its headers stay for every later request of the
// object), sends at most one request at a time and answers through a
// callback given with the request, from the event loop, after the call that
// started it has returned.
//
// One at a time: a request made while the object's previous one is still
// out is refused before anything of the waiting request is replaced (its
// callback and kept values stay); the refusal writes "error : 已经有请求在执行"
// with the address, sends nothing, calls no callback and returns false.
//
// Requests go out through a CloudTransport: base address, a transfer
// time-out (a stalled server ends as a network error), addresses other than
// http(s) refused with a network error, the login token only to https or
// loopback, and a size limit on downloaded files.
//
// Thread: the UI thread. Objects are made, used and answered there; nothing
// waits for the network.

#include "cloud/cloudtransport.h"
#include "vocabulary/transfermodel.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QHttpMultiPart;
class QNetworkReply;

// The order of a list: 0 newest first, 1 most downloaded first.
enum OrderType : int {
    OrderTypeNew = 0,
    OrderTypeHot = 1,
};

// "config", "macro", "oled"; "unkonw" for any other kind (sent as it stands).
QString shareTypeText(ShareType type);
// "new", "hot"; "unknow" for any other order (sent as it stands).
QString orderTypeText(OrderType order);

namespace KHttp {

class KBaseAPI : public QObject
{
    Q_OBJECT

public:
    explicit KBaseAPI(QObject *parent = nullptr);
    ~KBaseAPI() override;

    // GET or POST with the kept request; false when refused because a
    // request is out.
    bool get(const QString &url, const CloudRequestOptions &options = CloudRequestOptions());
    bool post(const QString &url, const QByteArray &data,
              const CloudRequestOptions &options = CloudRequestOptions());
    // A header on the kept request.
    void setHeader(QNetworkRequest::KnownHeaders header, const QVariant &value);
    void setRawHeader(const QByteArray &name, const QByteArray &value);
    // No reply reaches this object any more.
    void disconnectReply();

    bool isBusy() const { return m_busy; }
    // The transport; tests may inject a network access manager.
    CloudTransport *transport() const { return m_transport; }

protected slots:
    void serviceRequestFinished(QNetworkReply *reply);

protected:
    // The subclass's reply handler. data is the body when the reply has no
    // network error, else empty; statusCode is 0 when no status came.
    virtual void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) = 0;

    // Writes the refusal line and answers true while a request is out.
    bool refuseWhenBusy(const QString &url) const;
    // POSTs a multipart body with a fresh request (no header of its own),
    // under the same one-at-a-time rule.
    bool postMultipart(const QString &url, QHttpMultiPart *body, const CloudRequestOptions &options);

private:
    QNetworkRequest m_request;
    CloudTransport *m_transport;
    bool m_busy = false;
};

// Base of the JSON requests: the kept request carries
// "Content-Type: application/json", on GET requests too.
class KBaseHttpController : public KBaseAPI
{
public:
    explicit KBaseHttpController(QObject *parent = nullptr);
};

// Fetches the bytes of any http(s) address (the centre's pictures). No
// header is added. Answers (ok, message, key, data): success (true, "成功",
// key, body) only with status 200 and no network error; a network error
// gives its number as the message, another status "statusCode:" and the
// number; a file larger than kMaxSharedFileBytes, an address that is not
// http(s) and a stall are network errors. Failures carry no bytes.
class KDownloaderSmall : public KBaseAPI
{
    Q_OBJECT

public:
    using Callback = std::function<void(bool ok, QString msg, QString key, QByteArray data)>;

    explicit KDownloaderSmall(QObject *parent);
    bool download(const QString &url, const QString &key, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) override;

private:
    Callback m_callback;
    QString m_key;
};

} // namespace KHttp
