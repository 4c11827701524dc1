#pragma once

// The share and download procedure the configuration, macro and picture
// controllers have in common, over the shared centre's requests
// (common/sharedcloudrequests.h).
//
// Share: a local file is checked (an empty path only logs "error 文件路径为空";
// a path that is not a file gets the tip "找不到文件"; more than
// kMaxUploadBytes the tip "文件过大"), uploaded, and once the server stored
// it the item is completed (the current model's folder name, the share
// type, the server's file path, the MD5 of the local file) and shared.
// Every outcome ends in a tip; the usage events are sent when the
// controller names an event action. An upload answered without a file path
// counts as failed. The item of the share in progress is replaced by each
// share whose upload went out.
//
// Download: the item's file is fetched (http(s), status 200, at most 16 MiB,
// the item's MD5); the controller stores it and then counts the download.
//
// Thread: the main thread. The requests are made on first use and go with
// this object, so an answer never reaches a destroyed controller.

#include "common/sharedcloudrequests.h"
#include "vocabulary/transfermodel.h"

#include <QByteArray>
#include <QString>

#include <memory>

class SharedTransfer
{
public:
    // A file of exactly this size may still be shared.
    static constexpr qint64 kMaxUploadBytes = 1048576;
    static constexpr int kTipMilliseconds = 2000;

    // shareEventAction: the usage events' action ("配置分享", "宏分享"); empty
    // sends none.
    SharedTransfer(ShareType shareType, const QString &shareEventAction);
    ~SharedTransfer();

    // Checks the local file and uploads it; the share follows its answer.
    void upload(const TransferModel &item, const QString &localPath);

    // Fetches the item's file. The handler always runs once: from the event
    // loop with the answer, or at once with (false, a reason) when the
    // download request is still busy with an earlier one.
    void download(const TransferModel &item, const QString &text,
                  SharedCloudRequests::DownloadCallback handler);

    // The local file of a shared picture through the picture cache.
    void getImage(const QString &url, SharedCloudRequests::ImageCallback handler);

    // The item of the share in progress.
    const TransferModel &pendingItem() const { return m_pending; }

    // Whether bytes are one JSON object (what a shared configuration or
    // macro must be).
    static bool isJsonObject(const QByteArray &bytes);

    // What a controller's download of a JSON file writes and shows.
    struct JsonDownloadTexts
    {
        QString failureLog;  // the log's text of a failure
        QString failureTip;  // the failure tip
        QString eventAction; // the usage events' action ("配置下载", "宏下载")
    };
    // The answer of a download that must be one JSON object: true when it
    // may be stored; otherwise the failure (the request's, or bytes that are
    // no JSON object) is logged, tipped and sent as the usage event
    // action, action + "-下载失败", reason.
    static bool acceptJsonDownload(bool ok, const QString &message, const QByteArray &data,
                                   const JsonDownloadTexts &texts);
    // The usage event of a stored download: action, action + "-下载成功"
    // twice.
    static void sendDownloadStoredEvent(const JsonDownloadTexts &texts);
    // The decoded last path segment of an address ("" when none).
    static QString lastUrlSegment(const QString &fileUrl);
    // Tip with the controllers' duration.
    static void showTip(const QString &message, bool success);

private:
    SharedCloudRequests &requests();
    void onUploaded(bool ok, const QString &msg, const QString &filePath,
                    const QString &localPath);
    void onShared(bool ok, const QString &msg);
    void sendEvent(const QString &label, const QString &forhead) const;

    ShareType m_shareType;
    QString m_eventAction;
    TransferModel m_pending;
    std::unique_ptr<SharedCloudRequests> m_requests;
};
