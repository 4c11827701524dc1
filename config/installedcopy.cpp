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
// The end of a temporary file's name.
constexpr const char *kTemporarySuffix = ".part";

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

// Writes data under a temporary name beside the target and puts it in
// place: renamed without replacing, or over what stands there.
bool writeAndPlace(const QString &path, const QByteArray &data, bool replace)
{
    const QFileInfo target(path);
    if (!QFileInfo(target.absolutePath()).isDir() && !QDir().mkpath(target.absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    // Created as a plain new file, so the user's umask shapes its mode as
    // it would a file written in place.
    const mode_t mode = isOwnerOnlyFile(path) ? 0600 : 0666;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray temporary = name + '.' + QByteArray::number(QCoreApplication::applicationPid())
                                     + '.' + QByteArray::number(attempt) + kTemporarySuffix;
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
        bool placed = false;
        if (replace) {
            placed = ::rename(temporary.constData(), name.constData()) == 0;
        } else {
            // Never replaces: a file that appeared meanwhile stays (Qt
            // renames without replacing, or links, where the file system
            // can).
            placed = QFile::rename(QFile::decodeName(temporary), target.absoluteFilePath());
        }
        if (!placed)
            ::unlink(temporary.constData());
        else
            syncSoon(target.absoluteFilePath());
        return replace ? placed : QFileInfo(path).isFile();
    }
    return false;
}

// Whether name is one of writeAndPlace's temporary names for fileName:
// "<fileName>.<digits>.<digits>.part".
bool isLeftoverOf(const QString &name, const QString &fileName)
{
    const QString suffix = QLatin1String(kTemporarySuffix);
    if (!name.startsWith(fileName + QLatin1Char('.')) || !name.endsWith(suffix))
        return false;
    const QStringList numbers = name.mid(fileName.size() + 1, name.size() - fileName.size() - 1 - suffix.size())
                                    .split(QLatin1Char('.'));
    if (numbers.size() != 2)
        return false;
    for (const QString &number : numbers) {
        if (number.isEmpty())
            return false;
        for (const QChar c : number) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

bool isUsablePath(const QString &path)
{
    return !path.isEmpty() && !path.endsWith(QLatin1Char('/'));
}

} // namespace

bool writeNewFileSyncedLater(const QString &path, const QByteArray &data)
{
    if (!isUsablePath(path))
        return false;
    const QFileInfo target(path);
    if (target.exists())
        return target.isFile();
    return writeAndPlace(path, data, false);
}

bool replaceFileSyncedLater(const QString &path, const QByteArray &data)
{
    return isUsablePath(path) && writeAndPlace(path, data, true);
}

int removeInstallLeftovers(const QString &path)
{
    if (!isUsablePath(path))
        return 0;
    const QFileInfo target(path);
    const QDir folder(target.absolutePath());
    int removed = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isLeftoverOf(name, target.fileName()))
            continue;
        const QString leftover = folder.absoluteFilePath(name);
        if (::unlink(QFile::encodeName(leftover).constData()) == 0)
            ++removed;
        else
            qCWarning(lcConfig) << "Cannot remove the left-over" << leftover << ::strerror(errno);
    }
    return removed;
}
