#pragma once

// Fetches one address into memory: the backup archives of the personal
// centre and the firmware files of the support page. No header is added (the
// address itself is the permission to fetch).
//
// A download succeeds only without network error, with HTTP status 200 and
// with a body of at most kMaxDownloadBytes (64 MiB; a larger one is not read
// further than that); the bytes of any other answer (an error page, a
// partial or oversized body) are dropped, and an address that is not http
// or https is not fetched at all: it fails after the call has returned.
// Either way downloaded() follows once per startDownload().
//
// Thread: the UI thread (the owner's). Nothing blocks: downloaded() comes
// from the event loop and reaches the owner directly.

#include "cloud/cloudtransport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkReply;

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit FileDownloader(QObject *parent = nullptr);

    // The bytes of the last finished download when it succeeded; empty
    // otherwise.
    QByteArray downloadedData() const;
    // Whether the last finished download succeeded.
    bool lastDownloadSucceeded() const { return m_succeeded; }
    // The transport; tests may inject a network access manager.
    CloudTransport *transport() { return &m_transport; }

public slots:
    void startDownload(const QString &url);
    void fileDownloaded(QNetworkReply *pReply);

signals:
    void downloaded();

private:
    CloudTransport m_transport;
    QByteArray m_data;
    bool m_succeeded = false;
};
