#pragma once

// The seam between the configuration, macro and picture controllers (config/)
// and the request objects of the shared-configuration centre (cloud/): the
// upload, share, download and download-count requests and the web picture
// loader. The controllers know only this interface; cloud/ installs the
// factory of its implementation at start (installSharedCloudRequests() in
// cloud/sharedcloudrequestset.h), tests install their own
// (tests/support/recordingsharedrequests.h) or cloud/'s against the fake
// cloud.
//
// One object is one set of request objects. Each request of a set serves one
// request at a time: a call made while the same request of the set is still
// out returns false, sends nothing and is never answered (the waiting
// request keeps its callback). Each controller makes its own set, so a macro
// download does not wait for a configuration download; the download count
// uses one process-wide set (MouseConfigControl::addSharedDownloadCount).
//
// Threads: made, used and destroyed on the main (user-interface) thread.
// Every callback runs on that thread from the event loop, after the call
// that started the request returned; the one exception is getImage(), which
// answers a picture found in its cache inside the call. A set destroyed
// with requests out answers none of them.

#include "vocabulary/transfermodel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class SharedCloudRequests
{
public:
    // (ok, server's message, the server's path of the stored file, its size
    // as the server wrote it, the local path that was sent).
    using UploadCallback = std::function<void(bool ok, QString msg, QString filePath,
                                              QString fileSize, QString localPath)>;
    // (ok, server's message).
    using ShareCallback = std::function<void(bool ok, QString msg)>;
    // (ok, message, the item asked for, the file's bytes (empty on failure),
    // the caller's text handed back unchanged).
    using DownloadCallback = std::function<void(bool ok, QString msg, TransferModel item,
                                                QByteArray data, QString text)>;
    // (ok, server's message, the share id that was counted).
    using CountCallback = std::function<void(bool ok, QString msg, int shareId)>;
    // (ok, the address asked for, the local picture file; empty on failure).
    using ImageCallback = std::function<void(bool ok, QString url, QString path)>;
    // Makes one set of request objects.
    using Factory = std::function<std::unique_ptr<SharedCloudRequests>()>;

    virtual ~SharedCloudRequests() = default;

    // Uploads one local file (the caller checked that it exists and is at
    // most 1 MiB), with the stored login token.
    virtual bool upload(const QString &localPath, UploadCallback callback) = 0;
    // Posts the description of a shared item, with the stored login token.
    virtual bool share(const TransferModel &item, ShareCallback callback) = 0;
    // Fetches the item's fileUrl (http(s) only, status 200, at most 16 MiB,
    // the item's fileMd5 when it carries one).
    virtual bool download(const TransferModel &item, DownloadCallback callback,
                          const QString &text) = 0;
    // Counts one download of a shared item.
    virtual bool addDownloadCount(int shareId, CountCallback callback) = 0;
    // The local file of a shared picture, through the picture cache. Always
    // answered once: a second picture asked for while one is fetched answers
    // (false, url, "").
    virtual void getImage(const QString &url, ImageCallback callback) = 0;

    // Installs the factory; an empty one removes it. Main thread; cloud/ at
    // start, tests in their set-up.
    static void installFactory(Factory factory);
    // A new set from the installed factory. Without one, a set whose
    // requests all fail (logged once per call, answered from the event loop
    // like a network failure). Main thread.
    static std::unique_ptr<SharedCloudRequests> create();
    // Whether a factory is installed.
    static bool hasFactory();
};
