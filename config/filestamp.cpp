/*
 * Fills a FileStamp from the stat record's whole-nanosecond times and judges its age in
 * milliseconds.
 */
#include "config/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

bool FileStamp::isSettled(qint64 nowMs) const
{
    // The later of the two times counts, truncated to ms. For example, changedNs 12,000,500,000
    // gives 12,000 ms, and nowMs 15,000 leaves 3,000, so the stamp is just settled.
    return nowMs - qMax(modifiedNs, changedNs) / 1000000 >= kSettleMs;
}

FileStamp fileStampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.modifiedNs = nanoseconds(status.st_mtim);
    stamp.changedNs = nanoseconds(status.st_ctim);
    stamp.size = qint64(status.st_size);
    return stamp;
}

bool readFileStamp(const QString &path, FileStamp &stamp)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    stamp = fileStampOf(status);
    return true;
}
