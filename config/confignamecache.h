#pragma once

// The names ("configName") of the configuration files of a folder, read
// once and kept while each file stays as it was read, so that the local
// configuration list, the name checks and a download's store share one
// reading instead of parsing every file each time.
//
// Every call lists the folder (names, times and sizes only) and parses just
// the files that are new or changed since they were read; files that went
// are dropped. Whoever changed a file (a save, rename, delete, import,
// download, restore, or another program) is seen the same way: a file
// counts as unchanged while its size, modification time and status-change
// time are those it was read with (the status-change time moves with every
// write and every time set, even one that puts the modification time back).
//
// A file whose status changed within the last few seconds is parsed every
// time and not kept: file times move in steps (a clock tick, two seconds on
// some file systems), and two writes of one size within one step would
// share their times. Once that time is older, any later write gives it a
// newer one, so a kept name is never stale.
//
// Any thread; one lock around the table (held while a folder is read, so
// two readers of one folder never parse a file twice).

#include "config/filestamp.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>

// One configuration file of a folder.
struct ConfigFileName
{
    QString path;     // absolute path of the file
    QString baseName; // "Config<id>"
    QString name;     // its "configName"; empty when absent or unreadable
};

// The "configName" of a configuration file; empty when absent or the file
// is unreadable.
QString readConfigNameOfFile(const QString &path);

class ConfigNameCache
{
public:
    static ConfigNameCache &instance();

    // The files of the folder in walk order (oldest modification first,
    // files of equal time by descending name), not recursive. An empty
    // path or a missing folder gives none.
    QVector<ConfigFileName> files(const QString &folder);
    // Whether some file of the folder has exactly that name; false for an
    // empty name.
    bool contains(const QString &folder, const QString &name);

    // Files parsed since start (statistics for tests and benchmarks).
    int fileReads() const;
    // Times a folder was consulted since start.
    int folderReads() const;
    // Forgets every kept name.
    void clear();

    // How old a file's status-change time must be before its name is kept.
    static constexpr qint64 kSettleMs = FileStamp::kSettleMs;

private:
    struct Entry
    {
        FileStamp stamp;
        QString name;
    };

    mutable QMutex m_mutex;
    QHash<QString, QHash<QString, Entry>> m_folders; // folder -> file path -> entry
    int m_fileReads = 0;
    int m_folderReads = 0;
};
