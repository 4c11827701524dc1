#pragma once

// The one seam between the cloud request classes and the network. Every
// cloud request (both request layers and the downloaders) goes out through
// a CloudTransport, which
// - builds addresses on the base address of the cloud API, the setting
//   Cloud/ApiBaseUrl of system/settings.ini (AppSettings::cloudBaseUrl);
// - sends with an injectable QNetworkAccessManager (one of its own, a child
//   of the transport, unless one is set);
// - puts a transfer time-out on every request, so a stalled server ends as a
//   network error (QNetworkReply::OperationCanceledError);
// - refuses, at once and without any traffic, an address that is not http or
//   https, and a request that carries a password or a stored login token to
//   an address that is neither https nor loopback; a refused request still
//   ends in finished() with a network error, after the call has returned,
//   and leaves one warning line that names the setting;
// - never ignores TLS errors and follows no redirects;
// - can cap the size of a body: a reply that announces or delivers more is
//   aborted (or, when it came at once, marked) and reported by
//   exceededSizeLimit() and hasFailed().
//
// Thread: a transport and its manager belong to the thread of their owner
// (a request object moved to a worker thread takes its transport along, as
// a child). Its functions are called on that thread; finished() is emitted
// there. The time-out setting is process-wide and may be set from any thread.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QHttpMultiPart;

// What a request carries that matters to the checks before it is sent.
struct CloudRequestOptions
{
    // A password, or a login token that was really stored (see
    // CloudTransport::isStoredToken): only https or loopback addresses get it.
    bool carriesSecret = false;
    // A body larger than this many bytes is refused; 0 for no limit.
    qint64 maxBodyBytes = 0;
};

class CloudTransport : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTransferTimeoutMs = 30000;

    using Options = CloudRequestOptions;

    explicit CloudTransport(QObject *parent = nullptr);

    // The manager the requests go through. A manager set here is not owned
    // and must live on the transport's thread; null returns to the
    // transport's own.
    QNetworkAccessManager *manager() const;
    void setManager(QNetworkAccessManager *manager);

    // The base address of the cloud API, without a trailing "/"; read from
    // the settings at each call.
    static QString baseUrl();
    // The time-out of every cloud request, 30 s unless tests set less.
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int milliseconds);
    // Whether a token read from the token store is a real one ("NULL" and
    // the empty text stand for none).
    static bool isStoredToken(const QString &token);
    // http or https with a host: the only addresses the program fetches or
    // opens when they come from the server or from other users.
    static bool isFetchableUrl(const QUrl &url);
    // A download is a success only without network error and with status 200.
    static bool isSuccessfulDownload(const QNetworkReply *reply);
    // The HTTP status of a reply; 0 when none was received.
    static int httpStatus(const QNetworkReply *reply);
    // Whether the transport refused the reply's body for its size limit.
    static bool exceededSizeLimit(const QNetworkReply *reply);
    // A network error (an HTTP error status included) or a body over the
    // size limit.
    static bool hasFailed(const QNetworkReply *reply);

    // The three ways a request goes out. The reply (possibly a refused one)
    // belongs to the caller, who releases it with deleteLater() after
    // finished(); a multipart body becomes the reply's child.
    QNetworkReply *get(QNetworkRequest request, const Options &options = Options());
    QNetworkReply *post(QNetworkRequest request, const QByteArray &body,
                        const Options &options = Options());
    QNetworkReply *post(QNetworkRequest request, QHttpMultiPart *body,
                        const Options &options = Options());

signals:
    // Once per reply of this transport, refused ones included.
    void finished(QNetworkReply *reply);

private:
    // Why a request may not go out; empty when it may.
    QString refusalReason(const QUrl &url, const Options &options) const;
    QNetworkReply *refuse(const QNetworkRequest &request, QNetworkAccessManager::Operation operation,
                          const QString &reason);
    QNetworkReply *track(QNetworkReply *reply, const Options &options);
    void prepare(QNetworkRequest &request) const;

    QNetworkAccessManager *m_ownManager = nullptr;
    QPointer<QNetworkAccessManager> m_injectedManager;
};
