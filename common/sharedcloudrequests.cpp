/*
 * Holds the process-wide factory for cloud request sets and a fallback set that is used when no
 * factory is installed or the installed one returns null. The fallback fails every request the way
 * a network failure would, but asynchronously: each method returns at once, and the callback runs
 * later from the event loop through a queued call on the set's own context object. Callers
 * therefore see the same order as with a real reply.
 */
#include "common/sharedcloudrequests.h"

#include "vocabulary/logging.h"

#include <QObject>
#include <QDebug>
#include <QMetaObject>

namespace {

SharedCloudRequests::Factory &installedFactory()
{
    // A function-local static is built on first use, so installFactory and create work in any
    // order of static initialization; it stays empty until a factory is installed.
    static SharedCloudRequests::Factory factory;
    return factory;
}

// Stands in when no cloud implementation is installed: every request fails
// as a network failure would.
class UnavailableSharedRequests : public SharedCloudRequests
{
public:
    bool upload(const QString &localPath, UploadCallback callback) override
    {
        warn("upload");
        // The callback is copied into the queued answer, and an empty callback is skipped.
        answerLater([callback, localPath] {
            if (callback)
                callback(false, QString(), QString(), QString(), QString());
        });
        return true;
    }
    bool share(const TransferModel &, ShareCallback callback) override
    {
        warn("share");
        answerLater([callback] {
            if (callback)
                callback(false, QString());
        });
        return true;
    }
    bool download(const TransferModel &item, DownloadCallback callback,
                  const QString &text) override
    {
        warn("download");
        answerLater([callback, item, text] {
            if (callback)
                callback(false, QString(), item, QByteArray(), text);
        });
        return true;
    }
    bool addDownloadCount(int shareId, CountCallback callback) override
    {
        warn("download count");
        answerLater([callback, shareId] {
            if (callback)
                callback(false, QString(), shareId);
        });
        return true;
    }
    // Returns nothing, yet its failing answer still arrives later, like the other requests.
    void getImage(const QString &url, ImageCallback callback) override
    {
        warn("picture");
        answerLater([callback, url] {
            if (callback)
                callback(false, url, QString());
        });
    }

private:
    // Runs the answer from the event loop, after the caller returned; the
    // answer goes with the set.
    void answerLater(std::function<void()> answer)
    {
        QMetaObject::invokeMethod(&m_context, std::move(answer), Qt::QueuedConnection);
    }

    static void warn(const char *what)
    {
        qCWarning(lcCloud) << "no cloud requests installed; the" << what << "request fails";
    }

    QObject m_context;
};

} // namespace

void SharedCloudRequests::installFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::unique_ptr<SharedCloudRequests> SharedCloudRequests::create()
{
    if (const Factory &factory = installedFactory()) {
        // A factory that returns null falls back to the failing set as well.
        if (std::unique_ptr<SharedCloudRequests> set = factory())
            return set;
    }
    return std::make_unique<UnavailableSharedRequests>();
}

bool SharedCloudRequests::hasFactory()
{
    // Tells only whether a factory is installed, not whether it will produce a set.
    return static_cast<bool>(installedFactory());
}
