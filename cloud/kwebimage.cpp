/*
 * Answers a picture address with a local file path, for the callback to use. getImage hashes the
 * address into a cache file name and answers at once from a fresh cache file. Otherwise it hands
 * the address to one downloader, created on first need, whose reply goes to store. store keeps
 * only bytes that QImage can decode, writes them into the cache folder and answers with the path,
 * or with an empty path on any failure.
 */
#include "cloud/kwebimage.h"

#include "vocabulary/logging.h"
#include "cloud/khttp.h"
#include "config/filehelpers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

KWebImage::KWebImage(QObject *parent)
    : QObject(parent)
    , m_cacheFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                    + QStringLiteral("/WebImageCache"))
{
}

KWebImage::~KWebImage()
{
    qCDebug(lcCloud) << "~KWebImage";
}

QString KWebImage::cacheFileName(const QString &url)
{
    // Hex SHA-256 of the UTF-8 address: always 64 lowercase hex characters, so any address,
    // however long or odd, gives a plain file name.
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool KWebImage::findCachedFile(const QString &name) const
{
    const QFileInfo file(m_cacheFolder + QLatin1Char('/') + name);
    // Freshness runs from the last modification: a file written 259,199 seconds ago is fresh, one
    // written 259,200 seconds ago is not, and a folder of that name never is.
    return file.isFile() && QDateTime::currentDateTime() < file.lastModified().addSecs(kFreshSeconds);
}

void KWebImage::getImage(const QString &url, Callback callback)
{
    const QString name = cacheFileName(url);
    // No file of the folder is trusted before it is the user's alone.
    if (createPrivateFolder(m_cacheFolder) && findCachedFile(name)) {
        if (callback)
            callback(true, url, m_cacheFolder + QLatin1Char('/') + name);
        return;
    }
    if (!m_downloader)
        m_downloader = new KHttp::KDownloaderSmall(this);
    const bool sent = m_downloader->download(url, name, [this, url, callback](bool ok, QString message, QString key, QByteArray data) {
        store(ok, message, key, data, url, callback);
    });
    if (!sent) {
        // A refused download is answered only after getImage returns, through the event loop, like
        // a finished download.
        QTimer::singleShot(0, this, [url, callback] {
            if (callback)
                callback(false, url, QString());
        });
    }
}

void KWebImage::store(bool ok, const QString &message, const QString &name, const QByteArray &data,
                      const QString &url, const Callback &callback)
{
    QString path;
    if (!ok) {
        qCDebug(lcCloud).noquote() << "error: download code:" << message;
    } else if (QImage::fromData(data).isNull()) {
        qCWarning(lcCloud) << "picture refused: the downloaded bytes are no picture";
    } else {
        QSaveFile file(m_cacheFolder + QLatin1Char('/') + name);
        // QSaveFile puts the data under the final name only in commit(), so a failed or short
        // write leaves no partial cache file.
        if (createPrivateFolder(m_cacheFolder) && file.open(QIODevice::WriteOnly)
            && file.write(data) == data.size() && file.commit())
            path = file.fileName();
        else
            qCWarning(lcCloud).noquote() << "picture not cached:" << file.errorString();
    }
    // path stays empty on every failure branch, so ok is exactly whether a file was written.
    if (callback)
        callback(!path.isEmpty(), url, path);
}
