#pragma once

// The titles of macro files read before, so that a rebuild of the macro tree
// does not parse every file again. An entry holds while the file's path,
// modification time and size are those it was read with.
//
// A file changed within the last few seconds is read every time and not
// kept: file times move in steps (a clock tick, two seconds on some file
// systems), and two writes of one size within one step would share time and
// size. Once a file's time is older than that, any later write gives it a
// newer one, so a kept title is never stale.
//
// Any thread; one lock around the table.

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
        qint64 modified = 0; // ms since the epoch
        qint64 size = 0;
    };

    // The "Name" of each file (readMacroName), in their order: from the
    // table when the file is unchanged since it was read, the others read
    // at once (readMacroNames).
    QStringList names(const QVector<File> &files);
    // Drops the entries below root whose paths are not in kept.
    void forgetBelow(const QString &root, const QSet<QString> &kept);
    void clear();
    int size() const;

    // How old a file's time must be before its title is kept.
    static constexpr qint64 kSettleMs = 3000;

private:
    struct Entry
    {
        qint64 modified = 0;
        qint64 size = 0;
        QString name;
    };

    // The kept title of the file as it is now; null when there is none.
    QString kept(const File &file) const;
    // Keeps or drops the title just read.
    void remember(const File &file, const QString &name);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};
