#pragma once

// Opening files that must be regular files. A named pipe at a configuration
// path would block a plain open for ever, and a device or socket would feed
// data that is no file of ours. These helpers open without blocking, check
// what was opened and keep only regular files (links to one included); any
// other kind of entry counts as "not a regular file". Any thread may call
// them.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

enum class RegularFileOpen {
    Opened,     // a regular file, open for reading
    Missing,    // nothing at the path (or a folder on the way is missing)
    NotRegular, // a folder, pipe, socket or device
    Failed,     // it exists but cannot be opened (no permission, I/O error)
};

// Opens path read-only when it is a regular file. On success `file` is open
// and owns the descriptor, and `status` (when given) holds the file's status.
// On failure `error` (when given) says why.
RegularFileOpen openRegularFile(const QString &path, QFile &file, struct stat *status = nullptr,
                                QString *error = nullptr);

struct RegularFileRead
{
    RegularFileOpen result = RegularFileOpen::Missing;
    QByteArray bytes; // the whole content when result is Opened
    QString error;    // why the file could not be read

    bool isRead() const { return result == RegularFileOpen::Opened; }
};

// Reads the whole file when it is a regular file. A read that fails part-way
// counts as Failed and gives no bytes.
RegularFileRead readRegularFile(const QString &path);
