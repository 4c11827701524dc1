/*
 * Lists the files of a configuration folder with the configuration name each JSON file holds. The
 * result is cached per folder by file stamp under a mutex. files() walks the folder on every call
 * and re-reads only files whose stamp changed. Only stamps that isSettled() accepts are kept for
 * the next call. contains() is a name lookup over a fresh files() call. The counters let tests see
 * how many walks and parses happened.
 */
#include "config/confignamecache.h"

#include "config/filehelpers.h"
#include "config/filestamp.h"
#include "config/jsonhandle.h"
#include "vocabulary/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

QString readConfigNameOfFile(const QString &path)
{
    bool ok = false;
    const QJsonObject object = JsonHandle::parseJsonFile(path, ok);
    if (!ok) {
        qCDebug(lcConfig) << "未找到json" << path;
        // Unreadable or non-JSON files give an empty name; files() still lists them.
        return QString();
    }
    return object.value(JsonHandle::kConfigName).toString();
}

namespace {

// A file of the folder as the listing found it.
struct ListedFile
{
    QString path;
    QString fileName;
    FileStamp stamp;
};

// The visible files of the folder, not recursive, in the file walk's order.
QVector<ListedFile> filesInWalkOrder(const QString &folder)
{
    QVector<ListedFile> files;
    const QDir dir(folder);
    // Symbolic links and hidden files are skipped.
    for (const QString &name : dir.entryList({QStringLiteral("*")}, QDir::Files | QDir::NoSymLinks)) {
        ListedFile file;
        file.path = dir.absoluteFilePath(name);
        file.fileName = name;
        if (!readFileStamp(file.path, file.stamp))
            continue; // gone meanwhile
        files.append(file);
    }
    // Stable, so files that walksBefore() does not order keep the listing's order.
    std::stable_sort(files.begin(), files.end(), [](const ListedFile &a, const ListedFile &b) {
        return walksBefore(a.stamp.modifiedMs(), a.fileName, b.stamp.modifiedMs(), b.fileName);
    });
    return files;
}

} // namespace

ConfigNameCache &ConfigNameCache::instance()
{
    static ConfigNameCache cache;
    return cache;
}

QVector<ConfigFileName> ConfigNameCache::files(const QString &folder)
{
    QVector<ConfigFileName> found;
    // No model, no folder: an empty path would be walked as the working
    // folder.
    if (folder.isEmpty())
        return found;
    QMutexLocker lock(&m_mutex);
    ++m_folderReads;
    // A copy: the new map kept is built from this walk, so files gone from the folder drop out of
    // the cache.
    const QHash<QString, Entry> before = m_folders.value(folder);
    QHash<QString, Entry> kept;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const ListedFile &file : filesInWalkOrder(folder)) {
        const auto known = before.constFind(file.path);
        QString name;
        // The cached name is reused only when the stamp is exactly the one seen before.
        if (known != before.constEnd() && known->stamp == file.stamp) {
            name = known->name;
        } else {
            name = readConfigNameOfFile(file.path);
            ++m_fileReads;
        }
        // Stamps that are not settled are listed but not cached, so the next walk parses them
        // again.
        if (file.stamp.isSettled(now))
            kept.insert(file.path, Entry{file.stamp, name});
        // completeBaseName drops only the last suffix: "a.b.json" gives "a.b".
        found.append(ConfigFileName{file.path, QFileInfo(file.fileName).completeBaseName(), name});
    }
    // A folder with nothing worth keeping leaves no empty entry behind.
    if (kept.isEmpty())
        m_folders.remove(folder);
    else
        m_folders.insert(folder, kept);
    return found;
}

bool ConfigNameCache::contains(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return false;
    // Walks the folder anew on each call, which also refreshes its cache.
    for (const ConfigFileName &file : files(folder)) {
        if (file.name == name)
            return true;
    }
    return false;
}

int ConfigNameCache::fileReads() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileReads;
}

int ConfigNameCache::folderReads() const
{
    QMutexLocker lock(&m_mutex);
    return m_folderReads;
}

void ConfigNameCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_folders.clear();
}
