#pragma once

// The one seam between the cloud request classes and the network. Every
// cloud request (both request layers and the downloaders) goes out through
// a CloudTransport, which
// - builds addresses on the base address of the cloud API, the setting
//   Cloud/ApiBaseUrl of system/settings.ini (AppSettings::cloudBaseUrl);
// - sends with an injectable QNetworkAccessManager (one of its own, a child
//   of the transport, unless one is set);
// - ends every request after 30 s of silence or 120 s in all, so a stalled
//   or trickling server ends as a network error
//   (QNetworkReply::OperationCanceledError);
// - refuses, at once and without any traffic, an address that is not http or
//   https, and a request that carries a secret (a password, the mailed code
//   of a password reset or a stored login token) to an address that is
//   neither https nor loopback; a refused request still
//   ends in finished() with a network error, after the call has returned,
//   and leaves one warning line that names the setting (a routine request
//   refused for want of a cloud address: one debug line per transport);
// - never ignores TLS errors and follows no redirects;
// - reads the body of every reply as it arrives (body() hands it over) and
//   caps it (4 MiB unless the request allows more): a reply that announces
//   more is aborted before its body, and one that delivers more is aborted
//   as soon as it has; the network layer holds little unread, so memory
//   stays bounded by the cap. Such a reply fails as a network error
//   (OperationCanceledError) and is reported by exceededSizeLimit() and
//   hasFailed().
//
// Thread: a transport and its manager belong to the thread of their owner
// (a request object moved to a worker thread takes its transport along, as
// a child). Its functions are called on that thread; finished() is emitted
// there. The time-out settings are process-wide and may be set from any
// thread.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QHttpMultiPart;

// The most the server may send in one body, in bytes: an answer of the API
// (account, version, list and share requests), a file fetched by
// FileDownloader (backup archives, firmware and software files), a shared
// file or picture of the centre.
inline constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;
inline constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxSharedFileBytes = 16 * 1024 * 1024;

// What a request carries that matters to the checks before it is sent.
struct CloudRequestOptions
{
    // A password, the mailed code of a password reset (asked for or sent),
    // or a login token that was really stored (see
    // CloudTransport::isStoredToken): only https or loopback addresses get it.
    bool carriesSecret = false;
    // A body larger than this many bytes fails the request.
    qint64 maxBodyBytes = kMaxAnswerBytes;
    // Sent on the program's own schedule (the software-version check after
    // every open), not on a user's action. Without a cloud address such a
    // request is refused as any other, but the transport says so once, as
    // a debug line, instead of a warning at every request: the shared
    // centre does the same when it asks nothing for want of an address.
    bool routine = false;
};

class CloudTransport : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTransferTimeoutMs = 30000;
    static constexpr int kDefaultTotalTimeoutMs = 120000;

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
    // The silence that ends a cloud request, 30 s unless tests set less.
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int milliseconds);
    // The time after which a cloud request ends however much still arrives,
    // 120 s unless tests set less.
    static int totalTimeoutMs();
    static void setTotalTimeoutMs(int milliseconds);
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
    // The body of a reply of this transport as read so far: the whole body
    // once it finished; empty for a refused reply or one over its cap.
    static QByteArray body(const QNetworkReply *reply);
    // Whether the transport refused the reply's body for its size.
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
                          const QString &reason, const Options &options);
    // Passes the reply's end on as finished().
    QNetworkReply *track(QNetworkReply *reply);
    // The body cap and the total deadline of a reply from the network.
    QNetworkReply *guard(QNetworkReply *reply, const Options &options);
    void prepare(QNetworkRequest &request) const;

    QNetworkAccessManager *m_ownManager = nullptr;
    QPointer<QNetworkAccessManager> m_injectedManager;
    // Whether a routine request was refused for want of a cloud address.
    bool m_unconfiguredNoted = false;
};
