#pragma once

// The title of a macro file: its top-level "Name". The file name on disk is
// independent of it. These are the one reader and writer of that member;
// the macro tree, the macro controller and the share flow all use them.
// Any thread.

#include <QString>
#include <QStringList>

// The "Name" of the macro file; "" when the file cannot be read, is not a
// JSON object, or holds no "Name".
QString readMacroName(const QString &path);

// The "Name" of each file, in the order of paths, as readMacroName gives it.
// The files are read by the global thread pool's threads together with the
// calling thread, which returns when every file was read.
QStringList readMacroNames(const QStringList &paths);

// Sets "Name" in one locked update, written back indented. False, and the
// file untouched, when it cannot be read, is not a JSON object, holds no
// "Name" (a file without a title is not made one), or cannot be written.
bool writeMacroName(const QString &path, const QString &name);
