#pragma once

// The titles of macro files read before, so that a rebuild of the macro tree
// does not parse every file again. An entry holds while the file's path and
// stamp (size, modification and status-change time, config/filestamp.h) are
// those it was read with, so a rewrite to the same size that puts the old
// modification time back is read again.
//
// A file whose stamp has not settled (changed within the last few seconds)
// is read every time and not kept: two writes of one size within one step
// of the file clock would share a stamp. Once its times are older than
// that, any later write gives it a newer one, so a kept title is never
// stale.
//
// Any thread; one lock around the table.

#include "config/filestamp.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class MacroNameCache
{
public:
    // A macro file as a walk found it.
    struct File
    {
        QString path;
        FileStamp stamp;
    };

    // The "Name" of each file (readMacroName), in their order: from the
    // table when the file is unchanged since it was read, the others read
    // at once (readMacroNames).
    QStringList names(const QVector<File> &files);
    // Drops the entries below root whose paths are not in kept.
    void forgetBelow(const QString &root, const QSet<QString> &kept);
    void clear();
    int size() const;
    // Files read since start (statistics for tests and benchmarks).
    int fileReads() const;

    // How old a file's times must be before its title is kept.
    static constexpr qint64 kSettleMs = FileStamp::kSettleMs;

private:
    struct Entry
    {
        FileStamp stamp;
        QString name;
    };

    // The kept title of the file as it is now; null when there is none.
    QString kept(const File &file) const;
    // Keeps or drops the title just read.
    void remember(const File &file, const QString &name);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    int m_fileReads = 0;
};
