#include "config/confignamecache.h"

#include "config/filehelpers.h"
#include "config/jsonhandle.h"
#include "vocabulary/logging.h"

#include <QDateTime>
#include <QDir>
#include <QMutexLocker>

namespace {

QString readConfigName(const QString &path)
{
    bool ok = false;
    const QJsonObject object = JsonHandle::parseJsonFile(path, ok);
    if (!ok) {
        qCDebug(lcConfig) << "未找到json" << path;
        return QString();
    }
    return object.value(JsonHandle::kConfigName).toString();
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
    foreachFile(
        QDir(folder),
        [&](const QFileInfo &file, bool &) {
            const QString path = file.absoluteFilePath();
            const qint64 modified = file.lastModified().toMSecsSinceEpoch();
            const qint64 changed = file.metadataChangeTime().toMSecsSinceEpoch();
            const qint64 size = file.size();
            const auto known = before.constFind(path);
            QString name;
            if (known != before.constEnd() && known->modified == modified && known->changed == changed
                && known->size == size) {
                name = known->name;
            } else {
                name = readConfigName(path);
                ++m_fileReads;
            }
            if (now - qMax(modified, changed) >= kSettleMs)
                kept.insert(path, Entry{modified, changed, size, name});
            found.append(ConfigFileName{path, file.completeBaseName(), name});
        },
        false);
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
