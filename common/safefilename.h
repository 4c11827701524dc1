#pragma once

#include <QString>

// Turns a file name that came from outside (a server reply, a shared item, a
// URL's last segment) into a name that is safe to create in a local folder:
// - "/", "\" and control characters become "_";
// - Unicode format characters (direction marks and overrides, zero-width
//   joiners, the byte order mark and the rest of category Cf) are removed,
//   so that a name cannot show reversed or pass for another;
// - blanks at both ends and leading dots go, so "." and ".." vanish and no
//   hidden file is made;
// - with a suffix (".json"), the name ends in exactly that suffix: an ending
//   that differs only in letter case is replaced, otherwise it is appended;
// - the name is cut to at most kSafeFileNameMaxChars characters (code
//   points; one is never split) and kSafeFileNameMaxBytes bytes of UTF-8,
//   suffix included, leaving room below the file system's 255 bytes for a
//   number that a caller adds to avoid a clash.
// The result is empty when nothing but the suffix would remain: the caller
// then refuses the name or picks one of its own. Pure; any thread.
inline constexpr int kSafeFileNameMaxChars = 100;
inline constexpr int kSafeFileNameMaxBytes = 200;

QString safeLocalFileName(const QString &name, const QString &suffix = QString());
