#pragma once

// The picture cache of the shared-configuration centre: fetches a shared
// picture once, keeps it in a cache folder under the system's temporary
// folder (<temp>/<application name>/WebImageCache) and reuses it for three
// days.
//
// The cache file of an address is named by the SHA-256 of the whole address,
// since every shared picture is uploaded under the same file name. The bytes
// are kept as they were received, and only bytes that form a picture are
// kept: anything else answers (false, url, "") and leaves no file. A file
// counts as fresh for three days after it was written (Linux often records
// no creation time); a stale one is fetched and written anew.
//
// Thread: the UI thread. A cached picture is answered at once, inside
// getImage(); a download is answered later from the event loop. An object
// serves one download at a time: asking for another picture while one is
// being fetched answers the new request (false, url, "") after the call
// returns and leaves the first one to its own answer.

#include <QObject>
#include <QString>

#include <functional>

namespace KHttp {
class KDownloaderSmall;
}

class KWebImage : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(bool ok, QString url, QString path)>;
    static constexpr qint64 kFreshSeconds = 3 * 24 * 60 * 60;

    explicit KWebImage(QObject *parent);
    ~KWebImage() override;

    // The local file of the picture at url, through the callback.
    void getImage(const QString &url, Callback callback);

    QString cacheFolder() const { return m_cacheFolder; }
    // The cache file name of an address.
    static QString cacheFileName(const QString &url);
    // Whether the cache holds a fresh file of that name.
    bool findCachedFile(const QString &name) const;

private:
    void store(bool ok, const QString &message, const QString &name, const QByteArray &data,
               const QString &url, const Callback &callback);

    QString m_cacheFolder;
    KHttp::KDownloaderSmall *m_downloader = nullptr;
};
