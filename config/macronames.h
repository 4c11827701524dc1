#pragma once

// The title of a macro file: its top-level "Name". The file name on disk is
// independent of it. These are the one reader and writer of that member;
// the macro tree, the macro controller and the share flow all use them.
// Any thread.

#include <QString>

// The "Name" of the macro file; "" when the file cannot be read, is not a
// JSON object, or holds no "Name".
QString readMacroName(const QString &path);

// Sets "Name" in one locked update, written back indented. False, and the
// file untouched, when it cannot be read, is not a JSON object, holds no
// "Name" (a file without a title is not made one), or cannot be written.
bool writeMacroName(const QString &path, const QString &name);
