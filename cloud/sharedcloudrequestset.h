#pragma once

// The cloud side of the controllers' seam (common/sharedcloudrequests.h):
// one set of the shared centre's request objects (upload, share, download,
// download count) and a picture cache loader. installSharedCloudRequests()
// makes it the factory the controllers use; the program calls it at start,
// tests that speak to the fake cloud call it in their set-up.
//
// Thread: the main (user-interface) thread, like the request objects.

#include "common/sharedcloudrequests.h"

#include <QObject>

class KAddSharedDownloadCount;
class KDownloadFile;
class KSetSharedConfig;
class KUploadFile;
class KWebImage;

class SharedCloudRequestSet : public SharedCloudRequests
{
public:
    SharedCloudRequestSet();
    ~SharedCloudRequestSet() override;

    bool upload(const QString &localPath, UploadCallback callback) override;
    bool share(const TransferModel &item, ShareCallback callback) override;
    bool download(const TransferModel &item, DownloadCallback callback,
                  const QString &text) override;
    bool addDownloadCount(int shareId, CountCallback callback) override;
    void getImage(const QString &url, ImageCallback callback) override;

private:
    // Parent of the request objects: they go with the set, and a reply that
    // finishes later reaches nobody.
    QObject m_owner;
    KUploadFile *m_upload;
    KSetSharedConfig *m_share;
    KDownloadFile *m_download;
    KAddSharedDownloadCount *m_count;
    KWebImage *m_images;
};

// Installs SharedCloudRequestSet as the controllers' factory. Main thread.
void installSharedCloudRequests();
