/*
 * Records shared-centre requests and holds their callbacks until a test answers them. Each Set
 * made by the installed factory registers with the recorder and passes every request to record().
 * record() logs a Call and keeps a closure that turns a list of values into that request's
 * callback arguments. The answer methods run the closure of the oldest waiting call. A destroyed
 * set drops its waiting calls, and the recorder's destructor cuts off the sets still alive, so
 * their m_owner becomes null and every call after that is refused.
 */
#include "recordingsharedrequests.h"

#include <QVariant>

class RecordingSharedRequests::Set : public SharedCloudRequests
{
public:
    explicit Set(RecordingSharedRequests *owner)
        : m_owner(owner)
    {
        m_owner->m_sets.append(this);
    }
    ~Set() override
    {
        if (m_owner)
            m_owner->forget(this);
    }
    // After this, m_owner is null: the destructor skips forget() and every request fails.
    void cutOff() { m_owner = nullptr; }

    bool upload(const QString &localPath, UploadCallback callback) override
    {
        Call call;
        call.request = Upload;
        call.localPath = localPath;
        // The closure reads the values by index in the order answerUpload packs them (ok, msg,
        // filePath, fileSize) and passes the captured localPath last.
        return m_owner && m_owner->record(this, call, [callback, localPath](const QList<QVariant> &v) {
            callback(v.at(0).toBool(), v.at(1).toString(), v.at(2).toString(),
                     v.at(3).toString(), localPath);
        });
    }
    bool share(const TransferModel &item, ShareCallback callback) override
    {
        Call call;
        call.request = Share;
        call.item = item;
        return m_owner && m_owner->record(this, call, [callback](const QList<QVariant> &v) {
            callback(v.at(0).toBool(), v.at(1).toString());
        });
    }
    bool download(const TransferModel &item, DownloadCallback callback,
                  const QString &text) override
    {
        Call call;
        call.request = Download;
        call.item = item;
        call.text = text;
        // The item and the text are captured from the call and handed back unchanged; only ok, msg
        // and the data come from the answer.
        return m_owner && m_owner->record(this, call, [callback, item, text](const QList<QVariant> &v) {
            callback(v.at(0).toBool(), v.at(1).toString(), item, v.at(2).toByteArray(), text);
        });
    }
    bool addDownloadCount(int shareId, CountCallback callback) override
    {
        Call call;
        call.request = Count;
        call.shareId = shareId;
        return m_owner && m_owner->record(this, call, [callback, shareId](const QList<QVariant> &v) {
            callback(v.at(0).toBool(), v.at(1).toString(), shareId);
        });
    }
    void getImage(const QString &url, ImageCallback callback) override
    {
        Call call;
        call.request = Image;
        call.url = url;
        // getImage has no return value, so a refused or cut-off call is answered at once with
        // false, the url and an empty path.
        const bool taken = m_owner && m_owner->record(this, call, [callback, url](const QList<QVariant> &v) {
            callback(v.at(0).toBool(), url, v.at(1).toString());
        });
        if (!taken)
            callback(false, url, QString());
    }

private:
    RecordingSharedRequests *m_owner;
};

RecordingSharedRequests::RecordingSharedRequests()
{
    SharedCloudRequests::installFactory(
        [this]() -> std::unique_ptr<SharedCloudRequests> { return std::make_unique<Set>(this); });
}

RecordingSharedRequests::~RecordingSharedRequests()
{
    SharedCloudRequests::installFactory({});
    // Sets that outlive the recorder are cut off here so that they never call into the destroyed
    // recorder.
    for (Set *set : qAsConst(m_sets))
        set->cutOff();
}

QList<RecordingSharedRequests::Call> RecordingSharedRequests::callsOf(Request request) const
{
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.request == request)
            result.append(call);
    }
    return result;
}

int RecordingSharedRequests::waiting(Request request) const
{
    int count = 0;
    for (const Waiting &entry : m_waiting)
        count += entry.request == request ? 1 : 0;
    return count;
}

void RecordingSharedRequests::clear()
{
    m_calls.clear();
    m_waiting.clear();
}

bool RecordingSharedRequests::record(const Set *set, Call call,
                                     std::function<void(const QList<QVariant> &)> answer)
{
    // One call may wait per request per set: with a share waiting on set A, a second share on A is
    // refused, while a share on set B is accepted.
    for (const Waiting &entry : m_waiting) {
        if (entry.set == set && entry.request == call.request) {
            call.refused = true;
            m_calls.append(call);
            return false;
        }
    }
    m_calls.append(call);
    m_waiting.append(Waiting{call.request, set, std::move(answer)});
    return true;
}

bool RecordingSharedRequests::answer(Request request, const QList<QVariant> &values)
{
    // Entries are appended in call order, so the first match is the oldest.
    for (int i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).request != request)
            continue;
        // The entry is taken out before its callback runs, so the callback can make the same
        // request on the same set again and have it accepted.
        const Waiting entry = m_waiting.takeAt(i);
        entry.answer(values);
        return true;
    }
    return false;
}

void RecordingSharedRequests::forget(const Set *set)
{
    m_sets.removeAll(const_cast<Set *>(set));
    // The loop walks backwards so that removeAt does not skip the entry after one it removes.
    for (int i = m_waiting.size() - 1; i >= 0; --i) {
        if (m_waiting.at(i).set == set)
            m_waiting.removeAt(i);
    }
}

bool RecordingSharedRequests::answerUpload(bool ok, const QString &msg, const QString &filePath,
                                           const QString &fileSize)
{
    // These values must stay in the order the Set's closure reads them by index.
    return answer(Upload, {ok, msg, filePath, fileSize});
}

bool RecordingSharedRequests::answerShare(bool ok, const QString &msg)
{
    return answer(Share, {ok, msg});
}

bool RecordingSharedRequests::answerDownload(bool ok, const QString &msg, const QByteArray &data)
{
    return answer(Download, {ok, msg, data});
}

bool RecordingSharedRequests::answerCount(bool ok, const QString &msg)
{
    return answer(Count, {ok, msg});
}

bool RecordingSharedRequests::answerImage(bool ok, const QString &path)
{
    return answer(Image, {ok, path});
}
