/*
 * Sends the cloud's backup upload, backup-reference, download-path and version requests through
 * the shared account base, and turns each finished reply into one result signal. Every constructor
 * connects the base's sigFinished to the object's own slot, so each object reads the replies it
 * sent. Each slot hands the reply to takeOutcome and emits the code, the message and the fields
 * read from the envelope. An upload first packs the folder into an archive beside it, then passes
 * the opened archive file to the base's multipart post.
 */
#include "cloud/backuprequests.h"

#include "vocabulary/logging.h"
#include "cloud/ziparchive.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

const QString kLocalConfig = QStringLiteral("LocalConfig");
const QString kMacroConfig = QStringLiteral("MacroConfig");
const QString kFilePath = QStringLiteral("filePath");

} // namespace

// --- UploadFile -------------------------------------------------------------

UploadFile::UploadFile(QObject *parent)
    : ZKAccountManage(parent)
{
    // Without this connection no reply of this object is read and sigUploadFileRet is never
    // emitted; the other three constructors need theirs for the same reason.
    connect(this, &ZKAccountManage::sigFinished, this, &UploadFile::slots_onSigFinished);
}

void UploadFile::compressAndUpload(const QString &fileName, bool state)
{
    qCDebug(lcCloud).noquote() << "path" << fileName;
    // For example, the folder "/home/u/ConfigFiles/k420" is packed into
    // "/home/u/ConfigFiles/k420.zip", replacing nothing else beside it.
    const QString archivePath = fileName + QStringLiteral(".zip");
    if (!ZipArchive::packFolder(fileName, archivePath)) {
        qCDebug(lcCloud) << "compressDir file failed";
        return;
    }
    // The file lives on the heap because the post outlives this call; once it is handed on, it is
    // released with the reply, so it is deleted here only when the open fails and nothing else
    // holds it.
    auto *archive = new QFile(archivePath);
    const bool opened = archive->open(QIODevice::ReadOnly);
    qCDebug(lcCloud) << "xxxxx open:" << opened;
    if (!opened) {
        qCWarning(lcCloud).noquote() << "the archive cannot be read:" << archivePath;
        delete archive;
        return;
    }
    // true picks the macro post and false the configuration post; both take the same opened
    // archive.
    if (state)
        postMacroFilesZip(archive);
    else
        postLocalFileZip(archive);
}

void UploadFile::slots_onSigFinished(QNetworkReply *reply)
{
    // A network error is only logged here; the reply still goes through takeOutcome, so a failed
    // upload also emits sigUploadFileRet with its code.
    if (reply->error() != QNetworkReply::NoError)
        qCDebug(lcCloud).noquote() << "网络log:" << int(reply->error()) << reply->errorString();
    // Releasing the reply releases the multipart body and the archive file.
    const Outcome outcome = takeOutcome(reply, 0);
    const QString path = outcome.reply.dataText(kFilePath);
    emit sigUploadFileRet(outcome.code, outcome.message, path);
}

// --- SaveConfigInfo ---------------------------------------------------------

SaveConfigInfo::SaveConfigInfo(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &SaveConfigInfo::slots_onSigFinished);
}

QByteArray SaveConfigInfo::makeJson(const QString &filePath, const QString &mouseType)
{
    // configContent is always sent as the empty text; the body names only where the archive lies
    // and which model it is for.
    return compactJson({{kFilePath, filePath},
                        {QStringLiteral("configContent"), QString()},
                        {QStringLiteral("configType"), mouseType}});
}

void SaveConfigInfo::ZkSaveConfigInfoJson(const QString &filePath, const QString &mouseType,
                                          const QString &type)
{
    // -1 marks an unknown type; the comparison is exact, so "localconfig" is refused and nothing
    // is posted.
    int index = -1;
    if (type == kLocalConfig)
        index = EndpointLocalConfigSave;
    else if (type == kMacroConfig)
        index = EndpointMacroConfigSave;
    if (index < 0) {
        qCWarning(lcCloud).noquote() << "backup reference not sent: unknown type" << type;
        return;
    }
    postJson(index, makeJson(filePath, mouseType));
}

void SaveConfigInfo::slots_onSigFinished(QNetworkReply *reply)
{
    const Outcome outcome = takeOutcome(reply, 0);
    emit sigSaveConfRet(outcome.code, outcome.message);
}

// --- GetDownLoadFilePath ----------------------------------------------------

GetDownLoadFilePath::GetDownLoadFilePath(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &GetDownLoadFilePath::slots_onSigFinished);
}

QByteArray GetDownLoadFilePath::makeJson(const QString &mouseType)
{
    return compactJson({{QStringLiteral("configType"), mouseType}});
}

void GetDownLoadFilePath::ZkDownLoadFilePathJson(const QString &mouseType)
{
    postJson(EndpointDownloadPath, makeJson(mouseType));
}

void GetDownLoadFilePath::slots_onSigFinished(QNetworkReply *reply)
{
    const Outcome outcome = takeOutcome(reply, 0);
    // Read from the top level of the envelope, while filePath below is read from its "data".
    const QString configType = outcome.reply.topLevelText(QStringLiteral("configType"));
    const QString path = outcome.reply.dataText(kFilePath);
    // The reply without its address: that address alone fetches the backup.
    qCDebug(lcCloud).noquote() << "download path reply: code" << outcome.code << "msg" << outcome.message
                               << "configType" << configType
                               << (path.isEmpty() ? "without a filePath" : "with a filePath");
    emit sig_DownLoadFilePathRet(outcome.code, configType, outcome.message, path);
}

// --- LastVersion ------------------------------------------------------------

LastVersion::LastVersion(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &LastVersion::slots_onSigFinished);
}

QByteArray LastVersion::makeJson(const QString &versionType, const QString &suffix)
{
    // For example, "k420" with "-firmware" gives {"versionType":"k420-firmware"}.
    return compactJson({{QStringLiteral("versionType"), versionType + suffix}});
}

void LastVersion::ZkLastFirmVersionJson(const QString &versionType)
{
    const QByteArray body = makeJson(versionType, QStringLiteral("-firmware"));
    // Only the firmware body is logged; the software request below is not.
    qCDebug(lcCloud).noquote() << "LastFirmVersionJson" << QString::fromUtf8(body);
    postJson(EndpointVersion, body);
}

void LastVersion::ZkLastSoftwareVersionJson(const QString &versionType)
{
    // The main window asks after every open of a mouse.
    CloudTransport::Options options;
    // The software check runs after every open of a mouse, so it is sent with the routine option
    // set, unlike the firmware check.
    options.routine = true;
    postJson(EndpointVersion, makeJson(versionType, QStringLiteral("-software")), options);
}

void LastVersion::slots_onSigFinished(QNetworkReply *reply)
{
    qCDebug(lcCloud) << "slots_onSigFinished" << int(reply->error());
    const Outcome outcome = takeOutcome(reply, 0);
    // The whole envelope is logged compactly before its fields are picked out.
    qCDebug(lcCloud).noquote() << QString::fromUtf8(
        QJsonDocument(outcome.reply.envelope()).toJson(QJsonDocument::Compact));
    const CloudReply &envelope = outcome.reply;
    emit sigLastVersionRet(outcome.code, outcome.message, envelope.dataText(QStringLiteral("version")),
                           envelope.dataText(QStringLiteral("downloadUrl")),
                           envelope.dataText(QStringLiteral("versionDate")));
}
