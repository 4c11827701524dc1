#pragma once

// Copies of stored files that were read but could not be understood (a JSON
// file that holds no valid object, an INI file with a format error). Such a
// file reads as its defaults and the next save rewrites it, so its content
// is kept first: a nearly intact file (one bad byte) is never lost. Any
// thread may call this; the caller holds the file's path lock.

#include <QByteArray>
#include <QString>

// Where the copy of the file at path is kept: the Damaged folder of the data
// root followed by the file's path below the data root (its model folder and
// file name), or by its absolute path for a file outside the data root.
QString damagedCopyPath(const QString &path);

// Writes content as the copy of the file at path, replacing an older copy,
// and logs where it went. False when the copy could not be written.
bool keepDamagedCopy(const QString &path, const QByteArray &content);
