#include "config/macronamecache.h"

#include "config/macronames.h"

#include <QDateTime>
#include <QMutexLocker>

QString MacroNameCache::name(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    const qint64 size = file.size();
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(path);
        if (found != m_entries.constEnd() && found->modified == modified && found->size == size)
            return found->name;
    }
    const QString name = readMacroName(path);
    const bool settled = QDateTime::currentMSecsSinceEpoch() - modified >= kSettleMs;
    QMutexLocker lock(&m_mutex);
    if (settled && !name.isEmpty())
        m_entries.insert(path, Entry{modified, size, name});
    else
        m_entries.remove(path);
    return name;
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
