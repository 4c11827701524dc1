/*
 * Serves macro titles from one table keyed by path and guarded by one mutex. names() looks up
 * every file with kept(), reads all misses in a single readMacroNames() batch with the lock
 * released, then passes each result to remember(), which keeps it only when the file's stamp has
 * settled and the title is non-empty. forgetBelow() prunes entries for files a walk no longer
 * found.
 */
#include "config/macronamecache.h"

#include "config/macronames.h"

#include <QDateTime>
#include <QMutexLocker>

QString MacroNameCache::kept(const File &file) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_entries.constFind(file.path);
    // A hit needs the same stamp, not only the same path: a file rewritten since it was read
    // misses and is read again.
    if (found != m_entries.constEnd() && found->stamp == file.stamp)
        return found->name;
    return QString();
}

void MacroNameCache::remember(const File &file, const QString &name)
{
    // Computed before taking the lock, so the clock call is not made under it.
    const bool settled = file.stamp.isSettled(QDateTime::currentMSecsSinceEpoch());
    QMutexLocker lock(&m_mutex);
    // An unsettled stamp or an empty title removes any older entry, so that file is read again
    // next time.
    if (settled && !name.isEmpty())
        m_entries.insert(file.path, Entry{file.stamp, name});
    else
        m_entries.remove(file.path);
}

QStringList MacroNameCache::names(const QVector<File> &files)
{
    QStringList result;
    result.reserve(files.size());
    QList<int> unread;
    QStringList unreadPaths;
    for (const File &file : files) {
        const QString known = kept(file);
        if (known.isNull()) {
            unread << result.size();
            unreadPaths << file.path;
        }
        result << known;
    }
    // The files are read with the lock released, so other threads can use the table meanwhile;
    // read holds one title per path in unreadPaths' order.
    const QStringList read = readMacroNames(unreadPaths);
    {
        QMutexLocker lock(&m_mutex);
        m_fileReads += unreadPaths.size();
    }
    for (int i = 0; i < unread.size(); ++i) {
        remember(files.at(unread.at(i)), read.at(i));
        result[unread.at(i)] = read.at(i);
    }
    return result;
}

void MacroNameCache::forgetBelow(const QString &root, const QSet<QString> &kept)
{
    // The trailing "/" keeps a sibling such as root + "2" and the root's own entry out of the
    // match.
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

int MacroNameCache::fileReads() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileReads;
}
