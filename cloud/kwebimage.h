#pragma once

// The picture cache of the shared-configuration centre: fetches a shared
// picture once, keeps it in a cache folder of the user's own
// (<cache location>/WebImageCache, mode 0700, narrowed when found wider;
// never the shared temporary folder, where another user could plant a
// picture under the expected name) and reuses it for three days. load() and
// showScaledPicture() show a picture in a label; they are defined in the UI
// library (widgets/kwebimage_label.cpp), so only code linked with it
// calls them.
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
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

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

    // Keeps the label, then fetches the picture; once it is there it is shown
    // scaled into the label (when the label still exists). A picture that
    // cannot be fetched leaves the label as it was. UI library.
    void load(const QString &url, QLabel *label);
    // Shows the picture file in the label, scaled to the label's width and
    // height with its aspect ratio kept, smoothly. A file that holds no
    // picture leaves the label as it was. UI library.
    static void showScaledPicture(QLabel *label, const QString &path);

    QString cacheFolder() const { return m_cacheFolder; }
    // The cache file name of an address.
    static QString cacheFileName(const QString &url);
    // Whether the cache holds a fresh file of that name.
    bool findCachedFile(const QString &name) const;

private:
    void store(bool ok, const QString &message, const QString &name, const QByteArray &data,
               const QString &url, const Callback &callback);

    QString m_cacheFolder;
    QPointer<QObject> m_label; // the label of load(); not owned
    KHttp::KDownloaderSmall *m_downloader = nullptr;
};
