#include "config/macronamecache.h"

#include "config/macronames.h"

#include <QDateTime>
#include <QMutexLocker>

MacroNameCache::Entry MacroNameCache::stampOf(const QFileInfo &file)
{
    return Entry{file.lastModified().toMSecsSinceEpoch(), file.size(), QString()};
}

QString MacroNameCache::kept(const QString &path, const Entry &now) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->modified == now.modified && found->size == now.size)
        return found->name;
    return QString();
}

void MacroNameCache::remember(const QString &path, const Entry &read)
{
    const bool settled = QDateTime::currentMSecsSinceEpoch() - read.modified >= kSettleMs;
    QMutexLocker lock(&m_mutex);
    if (settled && !read.name.isEmpty())
        m_entries.insert(path, read);
    else
        m_entries.remove(path);
}

QString MacroNameCache::name(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    Entry entry = stampOf(file);
    const QString known = kept(path, entry);
    if (!known.isNull())
        return known;
    entry.name = readMacroName(path);
    remember(path, entry);
    return entry.name;
}

QStringList MacroNameCache::names(const QList<QFileInfo> &files)
{
    QStringList result;
    result.reserve(files.size());
    QList<int> unread;
    QStringList unreadPaths;
    QList<Entry> unreadStamps;
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        const Entry stamp = stampOf(file);
        const QString known = kept(path, stamp);
        if (known.isNull()) {
            unread << result.size();
            unreadPaths << path;
            unreadStamps << stamp;
        }
        result << known;
    }
    const QStringList read = readMacroNames(unreadPaths);
    for (int i = 0; i < unread.size(); ++i) {
        Entry entry = unreadStamps.at(i);
        entry.name = read.at(i);
        remember(unreadPaths.at(i), entry);
        result[unread.at(i)] = entry.name;
    }
    return result;
}

void MacroNameCache::forgetBelow(const QString &root, const QSet<QString> &kept)
{
    const QString prefix = root + QLatin1Char('/');
    QMutexLocker lock(&m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key().startsWith(prefix) && !kept.contains(it.key()))
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void MacroNameCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

int MacroNameCache::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}
