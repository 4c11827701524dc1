#pragma once

// Base of the account, backup, version and download-path requests of the
// cloud API. Each request object sends one JSON body (or one archive) to one
// path, reads the reply envelope (CloudReply) and answers with one result
// signal per reply.
//
// Every request carries the stored login token as the raw "Authorization"
// header (no scheme word; "NULL" when none is stored), read when it is sent.
// Requests go out through a CloudTransport (base address, time-outs, the
// answer's size cap, the credential rule: a password, the mailed code of a
// password reset or a stored token travels only to https or loopback).
//
// Thread: a request object, its transport and its token store live on the
// thread of the object. Owners move it to a worker thread (the backup page,
// the software-version check) or keep it on the UI thread (the account
// dialog); in both cases nothing waits for the network: requests are
// invoked (queued across threads) and answered by the result signals, which
// owners on other threads receive queued. Several requests of one object may
// be out at once; results come in the order the replies finish.

#include "cloud/cloudreply.h"
#include "cloud/cloudtransport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class OperateToken;
class QFile;
class QNetworkReply;

// Paths of the cloud API, by index.
enum CloudEndpoint : int {
    EndpointLogin = 0,
    EndpointRegister = 1,
    EndpointUpdatePassword = 2,
    EndpointFindPassword = 3,
    EndpointValidatePassword = 4,
    EndpointNewPassword = 5,
    EndpointFileUpload = 6,
    EndpointMacroConfigSave = 7,
    EndpointLocalConfigSave = 8,
    EndpointLocalConfigGet = 9, // reserved: no request uses it
    EndpointDownloadPath = 10,
    EndpointVersion = 11,
};

class ZKAccountManage : public QObject
{
    Q_OBJECT

public:
    explicit ZKAccountManage(QObject *parent = nullptr);

    // Base address followed by the path of the index; empty for an index
    // outside 0 to 11.
    QString urlOf(int index) const;
    static QString endpointPath(int index);

    // Sends the body as "application/json". carriesSecret marks a request
    // that asks for or carries a password or the mailed code (see the
    // credential rule above).
    void postJson(int index, const QByteArray &body, bool carriesSecret = false);
    // The same with the request's options (a stored token still marks it
    // as carrying a secret).
    void postJson(int index, const QByteArray &body, CloudRequestOptions options);
    // Multipart uploads of an open archive file as "LocalFile.zip" or
    // "MacroFiles.zip" (one part named "file" that carries the token). The
    // upload takes the file over: it is closed and released with the reply.
    void postLocalFileZip(QFile *file);
    void postMacroFilesZip(QFile *file);

    // The transport; tests and owners may inject a network access manager.
    CloudTransport *transport() const { return m_transport; }

    // The two texts of a reply without an envelope.
    static QString networkErrorMessage();
    static QString serverErrorMessage();

signals:
    // One per finished reply of this object.
    void sigFinished(QNetworkReply *reply);

protected:
    // What a reply says, read by the shared rules: a network error (an HTTP
    // error status and a body over the size cap included) gives -1 and the
    // network message whatever the body; a body that is no JSON object gives
    // -1 and the server message; otherwise "code" (codeWhenMissing when it is
    // missing or not a whole number) and "msg".
    struct Outcome
    {
        int code = -1;
        QString message;
        bool networkError = false;
        CloudReply reply;
    };
    static Outcome readOutcome(QNetworkReply *reply, int codeWhenMissing);
    // readOutcome, then the reply is released (deleteLater).
    static Outcome takeOutcome(QNetworkReply *reply, int codeWhenMissing);

    OperateToken *tokenStore() const { return m_tokenStore; }
    // The compact JSON text of an object whose values are all texts.
    static QByteArray compactJson(const QList<QPair<QString, QString>> &members);

private:
    void postArchive(QFile *file, const QString &partFileName);

    CloudTransport *m_transport;
    OperateToken *m_tokenStore;
};
