#pragma once

// Writing a new file without waiting for the disk, for the copies of
// shipped files that a first start installs into the data root (templates,
// factory screen pictures, the restarter's texts). The caller's thread
// writes the file under a temporary name in the target's folder and links
// it in place, so a reader sees it whole or not at all and a file that
// stands there already is never replaced; a thread of the global pool then
// syncs the file and its folder to disk. The start waits for no disk flush:
// a lost power in the moments after a first start can leave such a copy
// incomplete, while a synced write would have cost the start one flush per
// file. The pool finishes its syncs before the application object ends.

#include <QByteArray>
#include <QString>

// True when a regular file stands at path afterwards (written now, or there
// already). False for an empty path or one ending in "/", when its folder
// cannot be made, when something other than a regular file stands there,
// and when not every byte could be written.
bool writeNewFileSyncedLater(const QString &path, const QByteArray &data);
