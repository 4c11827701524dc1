#include "config/macronames.h"

#include "config/jsonhandle.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// The file's top-level object; false (with the reader's debug line) when it
// cannot be opened or does not parse as an object.
bool readMacroObject(const QString &path, QJsonObject &object)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcConfig) << "could't open projects json" << path;
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcConfig) << "json error!" << path;
        return false;
    }
    object = document.object();
    return true;
}

void logNoName(const QString &path)
{
    qCDebug(lcConfig) << "macro file holds no Name" << path;
}

// Below this many files per thread, a further thread costs more than it saves.
constexpr int kFilesPerReader = 32;

// The titles of a batch of files, read by whichever threads take part. The
// pool's tasks hold it too: one that starts after the batch was done finds
// nothing left and lets it go.
struct NameBatch
{
    explicit NameBatch(const QStringList &files) : paths(files), names(std::size_t(files.size())) {}

    // Reads files until none is left.
    void work()
    {
        const int count = paths.size();
        for (int i = next++; i < count; i = next++) {
            names[std::size_t(i)] = readMacroName(paths.at(i));
            if (++done == count) {
                QMutexLocker lock(&mutex);
                finished.wakeAll();
            }
        }
    }

    void waitUntilDone()
    {
        QMutexLocker lock(&mutex);
        while (done.load() < paths.size())
            finished.wait(&mutex);
    }

    const QStringList paths;
    std::vector<QString> names;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    QMutex mutex;
    QWaitCondition finished;
};

} // namespace

QStringList readMacroNames(const QStringList &paths)
{
    auto batch = std::make_shared<NameBatch>(paths);
    QThreadPool *pool = QThreadPool::globalInstance();
    const int helpers = qMin(pool->maxThreadCount() - 1, paths.size() / kFilesPerReader);
    for (int i = 0; i < helpers; ++i)
        pool->start(QRunnable::create([batch] { batch->work(); }));
    batch->work();
    batch->waitUntilDone();
    QStringList names;
    names.reserve(paths.size());
    for (QString &name : batch->names)
        names << std::move(name);
    return names;
}

QString readMacroName(const QString &path)
{
    QJsonObject object;
    if (!readMacroObject(path, object))
        return QString();
    const QJsonValue name = object.value(JsonHandle::kName);
    if (name.isUndefined()) {
        logNoName(path);
        return QString();
    }
    return name.toString();
}

bool writeMacroName(const QString &path, const QString &name)
{
    if (!QFile::exists(path)) {
        qCDebug(lcConfig) << "could't open projects json" << path;
        return false;
    }
    bool titled = false;
    const bool written = JsonHandle::update(
        path,
        [&](QJsonObject &object) {
            titled = object.contains(JsonHandle::kName);
            if (!titled) {
                logNoName(path);
                return false;
            }
            object.insert(JsonHandle::kName, name);
            return true;
        },
        QJsonDocument::Indented);
    if (titled && !written)
        qCWarning(lcConfig) << "macro name could not be written" << path;
    return written;
}
