#include "config/confignamecache.h"

#include "config/filehelpers.h"
#include "config/jsonhandle.h"
#include "vocabulary/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

#include <sys/stat.h>

QString readConfigNameOfFile(const QString &path)
{
    bool ok = false;
    const QJsonObject object = JsonHandle::parseJsonFile(path, ok);
    if (!ok) {
        qCDebug(lcConfig) << "未找到json" << path;
        return QString();
    }
    return object.value(JsonHandle::kConfigName).toString();
}

namespace {

// What a file is known by: its times in nanoseconds and its size, straight
// from stat (a QFileInfo time goes through the local time zone, which costs
// more than the stat itself).
struct FileStamp
{
    QString path;
    QString fileName;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    qint64 size = 0;
};

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The visible files of the folder, not recursive, in the file walk's order.
QVector<FileStamp> stampsInWalkOrder(const QString &folder)
{
    QVector<FileStamp> stamps;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*")}, QDir::Files | QDir::NoSymLinks)) {
        FileStamp stamp;
        stamp.path = dir.absoluteFilePath(name);
        stamp.fileName = name;
        struct stat status;
        if (::stat(QFile::encodeName(stamp.path).constData(), &status) != 0)
            continue; // gone meanwhile
        stamp.modifiedNs = nanoseconds(status.st_mtim);
        stamp.changedNs = nanoseconds(status.st_ctim);
        stamp.size = qint64(status.st_size);
        stamps.append(stamp);
    }
    std::stable_sort(stamps.begin(), stamps.end(), [](const FileStamp &a, const FileStamp &b) {
        return walksBefore(a.modifiedNs / 1000000, a.fileName, b.modifiedNs / 1000000, b.fileName);
    });
    return stamps;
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
    const QHash<QString, Entry> before = m_folders.value(folder);
    QHash<QString, Entry> kept;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const FileStamp &file : stampsInWalkOrder(folder)) {
        const auto known = before.constFind(file.path);
        QString name;
        if (known != before.constEnd() && known->modifiedNs == file.modifiedNs
            && known->changedNs == file.changedNs && known->size == file.size) {
            name = known->name;
        } else {
            name = readConfigNameOfFile(file.path);
            ++m_fileReads;
        }
        if (now - qMax(file.modifiedNs, file.changedNs) / 1000000 >= kSettleMs)
            kept.insert(file.path, Entry{file.modifiedNs, file.changedNs, file.size, name});
        found.append(ConfigFileName{file.path, QFileInfo(file.fileName).completeBaseName(), name});
    }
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
