/*
 * Sharing runs as a chain of asynchronous steps. upload() checks the local file and starts the
 * upload; onUploaded() completes the pending item with the server path and the local MD5 and
 * starts the share; onShared() reports the outcome. m_pending carries the item between these steps
 * and is set only after an upload was accepted. Downloads and pictures pass straight to the same
 * request object, and the static helpers let controllers vet and report JSON downloads in one way.
 */
#include "config/sharedtransfer.h"

#include "common/analyticssink.h"
#include "common/gsmtipsctl.h"
#include "config/filehelpers.h"
#include "config/mouseconfigcontrol.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

SharedTransfer::SharedTransfer(ShareType shareType, const QString &shareEventAction)
    : m_shareType(shareType)
    , m_eventAction(shareEventAction)
{
}

SharedTransfer::~SharedTransfer() = default;

SharedCloudRequests &SharedTransfer::requests()
{
    // Every caller comes through here, so m_requests is never null past this point.
    if (!m_requests)
        m_requests = SharedCloudRequests::create();
    return *m_requests;
}

void SharedTransfer::showTip(const QString &message, bool success)
{
    GSMTipsCtl::instance()->showTips(message, success ? GSMDialogTipsSuccess : GSMDialogTipsFail,
                                     kTipMilliseconds);
}

void SharedTransfer::sendEvent(const QString &label, const QString &forhead) const
{
    if (!m_eventAction.isEmpty())
        sendOperationEventToGA(m_eventAction, m_eventAction + label, forhead);
}

void SharedTransfer::upload(const TransferModel &item, const QString &localPath)
{
    if (localPath.isEmpty()) {
        qCDebug(lcConfig) << "error 文件路径为空";
        return;
    }
    // A negative size marks a path that gives no file size; an empty file passes both tests.
    const qint64 size = getFileSize(QFileInfo(localPath));
    if (size < 0) {
        qCWarning(lcConfig).noquote() << "找不到文件" << localPath;
        showTip(QStringLiteral("找不到文件"), false);
        return;
    }
    if (size > kMaxUploadBytes) {
        qCWarning(lcConfig).noquote() << "文件过大" << localPath << size;
        showTip(QStringLiteral("文件过大"), false);
        return;
    }
    // upload() returns false while an earlier upload is still out. The callback ignores its fourth
    // argument and uses the path that was sent as the local file whose MD5 is taken.
    const bool sent = requests().upload(
        localPath, [this](bool ok, QString msg, QString filePath, QString, QString sentPath) {
            onUploaded(ok, msg, filePath, sentPath);
        });
    if (!sent) {
        qCWarning(lcConfig) << "上传文件失败: an upload is still out";
        showTip(QStringLiteral("上传文件失败"), false);
        return;
    }
    // Set only after the request was accepted, so a refused upload leaves the earlier pending item
    // as it was.
    m_pending = item;
    m_pending.localFileUrl = localPath;
}

void SharedTransfer::onUploaded(bool ok, const QString &msg, const QString &filePath,
                                const QString &localPath)
{
    // A success without a file path cannot be shared, so it takes the failure branch, and the log
    // adds why, since msg may say nothing.
    if (!ok || filePath.isEmpty()) {
        qCWarning(lcConfig).noquote() << "上传文件失败" << msg
                                      << (ok ? "(no file path in the answer)" : "");
        showTip(QStringLiteral("上传文件失败"), false);
        sendEvent(QStringLiteral("-分享失败"), msg);
        return;
    }
    const MouseConfigControl *control = MouseConfigControl::instance();
    // With no control instance, the model name is taken for type 0.
    m_pending.deviceName = MouseConfigControl::getModelName(control ? control->getMouseType() : 0);
    m_pending.shareType = m_shareType;
    m_pending.fileUrl = filePath;
    m_pending.fileMd5 = getFileMd5(QFileInfo(localPath));
    qCDebug(lcConfig).noquote() << "分享该配置" << m_pending.toString();
    // A refused share is reported through onShared itself, so refusals and server failures end in
    // the same tip and event.
    if (!requests().share(m_pending, [this](bool shared, QString answer) { onShared(shared, answer); }))
        onShared(false, QStringLiteral("a share is still out"));
}

void SharedTransfer::onShared(bool ok, const QString &msg)
{
    if (ok) {
        qCDebug(lcConfig).noquote() << "分享成功" << msg;
        showTip(QStringLiteral("分享成功"), true);
        // On success there is no reason to send, so the event's detail repeats its label: the
        // action plus the success suffix.
        sendEvent(QStringLiteral("-分享成功"), m_eventAction + QStringLiteral("-分享成功"));
        return;
    }
    qCWarning(lcConfig).noquote() << "分享失败" << msg;
    showTip(QStringLiteral("分享失败"), false);
    sendEvent(QStringLiteral("-分享失败"), msg);
}

void SharedTransfer::download(const TransferModel &item, const QString &text,
                              SharedCloudRequests::DownloadCallback handler)
{
    if (!requests().download(item, handler, text)) {
        qCWarning(lcConfig).noquote() << "download refused: one is still out" << item.fileUrl;
        // Calls the handler at once with the refusal, so it still runs exactly once, and hands
        // back the item and the text unchanged.
        handler(false, QStringLiteral("已经有请求在执行"), item, QByteArray(), text);
    }
}

void SharedTransfer::getImage(const QString &url, SharedCloudRequests::ImageCallback handler)
{
    requests().getImage(url, std::move(handler));
}

bool SharedTransfer::isJsonObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

bool SharedTransfer::acceptJsonDownload(bool ok, const QString &message, const QByteArray &data,
                                        const JsonDownloadTexts &texts)
{
    QString reason = message;
    // A request that succeeded but brought bytes that are not a JSON object becomes a failure with
    // its own reason, so one reporting path serves both cases.
    if (ok && !isJsonObject(data)) {
        ok = false;
        reason = QStringLiteral("the file is not a JSON object");
    }
    if (ok)
        return true;
    qCWarning(lcConfig).noquote() << texts.failureLog << reason;
    showTip(texts.failureTip, false);
    sendOperationEventToGA(texts.eventAction, texts.eventAction + QStringLiteral("-下载失败"), reason);
    return false;
}

void SharedTransfer::sendDownloadStoredEvent(const JsonDownloadTexts &texts)
{
    const QString stored = texts.eventAction + QStringLiteral("-下载成功");
    sendOperationEventToGA(texts.eventAction, stored, stored);
}

QString SharedTransfer::lastUrlSegment(const QString &fileUrl)
{
    const QString path = QUrl(fileUrl).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return QUrl::fromPercentEncoding(segment.toUtf8());
}
