/*
 * Bundles one object of each shared-centre request, plus a picture cache, behind the
 * SharedCloudRequests interface. Each method forwards to its object and returns that object's
 * answer. All five objects are children of the private m_owner, so they are destroyed together
 * with the set.
 */
#include "cloud/sharedcloudrequestset.h"

#include "cloud/kwebimage.h"
#include "cloud/sharedrequests.h"

SharedCloudRequestSet::SharedCloudRequestSet()
    : m_upload(new KUploadFile(&m_owner))
    , m_share(new KSetSharedConfig(&m_owner))
    , m_download(new KDownloadFile(&m_owner))
    , m_count(new KAddSharedDownloadCount(&m_owner))
    , m_images(new KWebImage(&m_owner))
{
}

SharedCloudRequestSet::~SharedCloudRequestSet() = default;

bool SharedCloudRequestSet::upload(const QString &localPath, UploadCallback callback)
{
    return m_upload->upload(localPath, std::move(callback));
}

bool SharedCloudRequestSet::share(const TransferModel &item, ShareCallback callback)
{
    return m_share->set(item, std::move(callback));
}

bool SharedCloudRequestSet::download(const TransferModel &item, DownloadCallback callback,
                                     const QString &text)
{
    return m_download->download(item, std::move(callback), text);
}

bool SharedCloudRequestSet::addDownloadCount(int shareId, CountCallback callback)
{
    return m_count->add(shareId, std::move(callback));
}

void SharedCloudRequestSet::getImage(const QString &url, ImageCallback callback)
{
    m_images->getImage(url, std::move(callback));
}

void installSharedCloudRequests()
{
    // Each call of the factory builds a new set of its own; no request object is shared between
    // sets.
    SharedCloudRequests::installFactory(
        []() -> std::unique_ptr<SharedCloudRequests> {
            return std::make_unique<SharedCloudRequestSet>();
        });
}
