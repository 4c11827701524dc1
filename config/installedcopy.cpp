#include "config/installedcopy.h"

#include "config/filehelpers.h"
#include "vocabulary/logging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRunnable>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names tried for the temporary file before giving up (one per left-over
// of an earlier start that ended while writing).
constexpr int kTemporaryNameAttempts = 8;

void syncToDisk(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0)
        qCWarning(lcConfig) << "Cannot sync" << QFile::decodeName(path) << ::strerror(errno);
    ::close(fd);
}

void syncSoon(const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    QThreadPool::globalInstance()->start(QRunnable::create([path, folder] {
        syncToDisk(path);
        syncToDisk(folder); // the new name
    }));
}

// Writes the whole of data to a new file; the descriptor is closed.
bool writeAll(int fd, const QByteArray &data)
{
    qint64 written = 0;
    while (written < data.size()) {
        const ssize_t step = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += step;
    }
    return ::close(fd) == 0 && written == data.size();
}

} // namespace

bool writeNewFileSyncedLater(const QString &path, const QByteArray &data)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return false;
    const QFileInfo target(path);
    if (target.exists())
        return target.isFile();
    if (!QFileInfo(target.absolutePath()).isDir() && !QDir().mkpath(target.absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    // Created as a plain new file, so the user's umask shapes its mode as
    // it would a file written in place.
    const mode_t mode = isOwnerOnlyFile(path) ? 0600 : 0666;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray temporary = name + '.' + QByteArray::number(QCoreApplication::applicationPid())
                                     + '.' + QByteArray::number(attempt) + ".part";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (!writeAll(fd, data)) {
            ::unlink(temporary.constData());
            return false;
        }
        // Never replaces: a file that appeared meanwhile stays (Qt renames
        // without replacing, or links, where the file system can).
        const QString temporaryPath = QFile::decodeName(temporary);
        const bool placed = QFile::rename(temporaryPath, target.absoluteFilePath());
        if (!placed)
            QFile::remove(temporaryPath);
        else
            syncSoon(target.absoluteFilePath());
        return QFileInfo(path).isFile();
    }
    return false;
}
