/*
 * Downloads one address into memory through its own transport with the 64 MiB cap. startDownload()
 * fires the request, and the transport's finished() brings the reply to fileDownloaded(). That
 * slot records the outcome and keeps the bytes only on success, then emits downloaded().
 */
#include "cloud/filedownloader.h"

#include "vocabulary/logging.h"
#include "common/trace.h"

#include <QNetworkReply>

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
{
    connect(&m_transport, &CloudTransport::finished, this, &FileDownloader::fileDownloaded);
}

QByteArray FileDownloader::downloadedData() const
{
    return m_data;
}

void FileDownloader::startDownload(const QString &url)
{
    CloudRequestOptions options;
    options.maxBodyBytes = kMaxDownloadBytes;
    // The returned reply is not kept; it comes back through the transport's finished() signal.
    m_transport.get(QNetworkRequest(QUrl(url)), options);
}

void FileDownloader::fileDownloaded(QNetworkReply *pReply)
{
    printTimeDebug(QStringLiteral("fileDownloaded"));
    m_succeeded = CloudTransport::isSuccessfulDownload(pReply);
    // Failed, refused or oversized answers leave the data empty, so nothing from an earlier
    // download survives.
    m_data = m_succeeded ? CloudTransport::body(pReply) : QByteArray();
    if (!m_succeeded) {
        qCWarning(lcCloud).noquote() << "download failed: network error" << int(pReply->error())
                                     << "status" << CloudTransport::httpStatus(pReply);
    }
    // deleteLater, because the reply is still emitting the signal that reached this slot.
    pReply->deleteLater();
    emit downloaded();
}
