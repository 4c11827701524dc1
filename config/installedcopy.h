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
// file, so the next start checks the copies again (config/templates.h),
// puts a damaged one back with replaceFileSyncedLater and removes the
// temporary files such a start left (removeInstallLeftovers). The pool
// finishes its syncs before the application object ends.

#include <QByteArray>
#include <QString>

// True when a regular file stands at path afterwards (written now, or there
// already). False for an empty path or one ending in "/", when its folder
// cannot be made, when something other than a regular file stands there,
// and when not every byte could be written.
bool writeNewFileSyncedLater(const QString &path, const QByteArray &data);

// The same write put over whatever file stands at path (a shipped copy
// found damaged). False for an empty path or one ending in "/", when the
// folder cannot be made, and when the file could not be written or put in
// place (what stood there is then left as it was).
bool replaceFileSyncedLater(const QString &path, const QByteArray &data);

// Removes the temporary files that writes to path left when their start
// ended part-way ("<name>.<process id>.<attempt>.part" in its folder). The
// number removed; one that cannot be removed is logged.
int removeInstallLeftovers(const QString &path);
