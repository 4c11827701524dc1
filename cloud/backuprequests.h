#pragma once

// The backup, download-path and version requests of the cloud API, on the
// shared base of the account requests: same address table, token header,
// envelope rules and result codes (0 success, -1 no envelope with the network
// or server message, else the API's code; a missing "code" reads as 0).
//
// Thread: the object's own. The backup page moves its UploadFile,
// SaveConfigInfo and GetDownLoadFilePath to a worker thread each, and the
// main window and the support page move their LastVersion to one: requests
// arrive through queued signals or invocations, packing runs on the upload
// object's thread, results are emitted there and reach the owners queued.

#include "cloud/zkaccountmanage.h"

// Packs a folder into a zip archive beside it (the folder's path + ".zip")
// and uploads the archive.
class UploadFile : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit UploadFile(QObject *parent = nullptr);

public slots:
    // state false uploads the archive as "LocalFile.zip", true as
    // "MacroFiles.zip". A folder that cannot be packed sends nothing and
    // emits nothing (the owner's wait runs into its limit).
    void compressAndUpload(const QString &fileName, bool state);
    void slots_onSigFinished(QNetworkReply *reply);

signals:
    // path: "filePath" inside "data", the archive's address on the cloud
    // (empty when absent, also with code 0).
    void sigUploadFileRet(int rCode, const QString &rMsg, const QString &path);
};

// Tells the cloud where an uploaded archive lies: the user's configuration
// backup ("LocalConfig", per model) or macro backup ("MacroConfig").
class SaveConfigInfo : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit SaveConfigInfo(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &filePath, const QString &mouseType);

    // type is compared exactly; any other type sends nothing and emits
    // nothing.
    Q_INVOKABLE void ZkSaveConfigInfoJson(const QString &filePath, const QString &mouseType,
                                          const QString &type);

signals:
    void sigSaveConfRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

// Asks for the download address of the user's stored backup of a model (the
// model folder name) or, with the empty text, of the macros.
class GetDownLoadFilePath : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit GetDownLoadFilePath(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &mouseType);
    Q_INVOKABLE void ZkDownLoadFilePathJson(const QString &mouseType);

signals:
    // rConfigType: "configType" at the top level of the envelope (not inside
    // "data"); path: "filePath" inside "data". The path alone fetches the
    // user's backup, so it is never logged.
    void sig_DownLoadFilePathRet(int rCode, const QString &rConfigType, const QString &rMsg,
                                 const QString &path);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

// Asks for the newest software or firmware version and its download address.
class LastVersion : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit LastVersion(QObject *parent = nullptr);
    // {"versionType": versionType + suffix}.
    static QByteArray makeJson(const QString &versionType, const QString &suffix);
    // versionType is a model word ("k420"); the body names it followed by
    // "-firmware" or "-software".
    Q_INVOKABLE void ZkLastFirmVersionJson(const QString &versionType);
    Q_INVOKABLE void ZkLastSoftwareVersionJson(const QString &versionType);

signals:
    // version, path ("downloadUrl") and versionDate come from "data", each
    // empty when absent.
    void sigLastVersionRet(int rCode, const QString &rMsg, const QString &version,
                           const QString &path, const QString &versionDate);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};
