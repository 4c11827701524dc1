#pragma once

// The requests of the shared-configuration centre, on the one-at-a-time
// layer of khttp.h: list and search shared items, share one, upload the file
// of a share, download a shared file, count a download.
//
// Every request answers through its callback, failures included, once per
// request that was sent; a request refused because the object is busy
// returns false and is never answered.
//
// Thread: the UI thread (see khttp.h). The configuration, macro and picture
// controllers keep one object of each class for the whole run; the centre
// page keeps one KGetSharedConfig per list.

#include "cloud/khttp.h"

#include <QVector>

class OperateToken;
class QFile;

// Lists and searches the shared items of one kind. Answers (true, items)
// when the reply has "data" with "result" (read whatever "code" says; an
// element that is no object reads as a default record), else (false, {}):
// a failed reply, no JSON object, no "data" or no "result".
class KGetSharedConfig : public KHttp::KBaseHttpController
{
public:
    using Callback = std::function<void(bool ok, QVector<TransferModel> items)>;

    explicit KGetSharedConfig(QObject *parent = nullptr);

    // GET /v1/config/share?shareType=&orderType=&pageNum=&pageSize=
    bool get(const ShareType &shareType, const OrderType &orderType, Callback callback, int pageNum,
             int pageSize);
    // The same with configName first, percent-encoded as a query value
    // (UTF-8), so "&", "#", "+" and blanks stay part of the name.
    bool search(const QString &configName, const OrderType &orderType, const ShareType &shareType,
                Callback callback, int pageNum, int pageSize);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) override;

private:
    Callback m_callback;
};

// Shares one item: POST /v1/config/share with the record as indented JSON
// and the login token as the raw "Authorization" header. Answers (false, "")
// for a failed reply, no JSON object or no "msg"; else (status 200 and
// "code" 0 (missing counts as 0), "msg").
class KSetSharedConfig : public KHttp::KBaseHttpController
{
public:
    using Callback = std::function<void(bool ok, QString msg)>;

    explicit KSetSharedConfig(QObject *parent = nullptr);
    bool set(const TransferModel &model, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) override;

private:
    Callback m_callback;
};

// Uploads one local file (the callers keep it at most 1 MiB) as one
// form-data part named "file" with the file's name, the part carrying the
// login token. Answers (true, "msg", filePath, fileSize, localPath) for
// status 200 with "code" 0, where filePath and fileSize are the texts inside
// "data" (empty when missing or not texts); (false, "msg", "", "", "") for
// another code or status; (false, "", "", "", "") for a failed reply, no
// JSON object or no "msg", and for a file that cannot be opened.
class KUploadFile : public KHttp::KBaseHttpController
{
public:
    using Callback = std::function<void(bool ok, QString msg, QString filePath, QString fileSize,
                                        QString localPath)>;

    explicit KUploadFile(QObject *parent = nullptr);
    ~KUploadFile() override;
    bool upload(const QString &filePath, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) override;

private:
    OperateToken *m_tokenStore;
    Callback m_callback;
    QString m_localPath;
};

// Downloads the file of a shared item from its fileUrl (http or https only).
// Answers (ok, msg, the item, data, the caller's text): (true, "成功", ...,
// body) only for status 200 without network error, a body of at most
// kMaxSharedFileBytes and, when the item carries a fileMd5, a body with that
// MD5 (letter case aside); a network error gives the empty message, another
// status "statusCode:" and the number, a digest mismatch "fileMd5 mismatch".
// Failures carry no bytes.
class KDownloadFile : public KHttp::KBaseHttpController
{
public:
    using Callback = std::function<void(bool ok, QString msg, TransferModel model, QByteArray data,
                                        QString text)>;

    explicit KDownloadFile(QObject *parent = nullptr);
    ~KDownloadFile() override;
    bool download(const TransferModel &model, Callback callback, const QString &text);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) override;

private:
    Callback m_callback;
    TransferModel m_model;
    QString m_text;
};

// Counts one download: POST /v1/config/share/download/count?shareId=<id>
// with the body {"": ""}. Answers (status 200, "msg", id) when the reply is
// a JSON object with "msg" ("code" is not read), else (false, "", id).
class KAddSharedDownloadCount : public KHttp::KBaseHttpController
{
public:
    using Callback = std::function<void(bool ok, QString msg, int shareId)>;

    explicit KAddSharedDownloadCount(QObject *parent = nullptr);
    bool add(int shareId, Callback callback);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray data, int statusCode) override;

private:
    Callback m_callback;
    int m_shareId = 0;
};
