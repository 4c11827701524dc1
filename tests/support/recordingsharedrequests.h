#pragma once

// Shared-centre requests for tests without a server: while it lives, every
// set the controllers make (SharedCloudRequests::create) records its calls
// here and keeps their callbacks until the test answers them. Like the real
// sets, each request of one set serves one call at a time: a second call of
// the same request on the same set while the first waits returns false and
// is recorded as refused. A set destroyed with calls waiting drops them;
// sets that outlive the recorder refuse every call.
// Main thread only.

#include "common/sharedcloudrequests.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class RecordingSharedRequests
{
public:
    enum Request { Upload, Share, Download, Count, Image };

    struct Call
    {
        Request request;
        bool refused = false;
        QString localPath;  // Upload
        TransferModel item; // Share, Download
        QString text;       // Download: the caller's text
        int shareId = 0;    // Count
        QString url;        // Image
    };

    // Installs its factory; the destructor removes it.
    RecordingSharedRequests();
    ~RecordingSharedRequests();
    RecordingSharedRequests(const RecordingSharedRequests &) = delete;
    RecordingSharedRequests &operator=(const RecordingSharedRequests &) = delete;

    const QList<Call> &calls() const { return m_calls; }
    // The calls of one request, refused ones included.
    QList<Call> callsOf(Request request) const;
    // How many calls of that request wait for an answer.
    int waiting(Request request) const;
    void clear();

    // Answer the oldest waiting call of that request (false when none
    // waits). The callback runs inside the call.
    bool answerUpload(bool ok, const QString &msg, const QString &filePath,
                      const QString &fileSize);
    bool answerShare(bool ok, const QString &msg);
    bool answerDownload(bool ok, const QString &msg, const QByteArray &data);
    bool answerCount(bool ok, const QString &msg);
    bool answerImage(bool ok, const QString &path);

private:
    class Set;
    struct Waiting
    {
        Request request;
        const Set *set;
        std::function<void(const QList<QVariant> &)> answer;
    };

    bool record(const Set *set, Call call, std::function<void(const QList<QVariant> &)> answer);
    bool answer(Request request, const QList<QVariant> &values);
    void forget(const Set *set);

    QList<Call> m_calls;
    QList<Waiting> m_waiting;
    // Sets made while this recorder lived; they are cut off when it goes.
    QList<Set *> m_sets;
};
