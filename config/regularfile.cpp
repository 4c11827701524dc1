/*
 * Opens a path with a non-blocking open, so a pipe or device at the path cannot stall the caller.
 * It sorts the errno of a failed open into the four results, then uses fstat on the same
 * descriptor to confirm a regular file before handing the descriptor to the QFile. readRegularFile
 * builds on openRegularFile and turns a read error into Failed with no bytes.
 */
#include "config/regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

RegularFileOpen openRegularFile(const QString &path, QFile &file, struct stat *status,
                                QString *error)
{
    // Stores the reason only when the caller asked for one and passes the result through, so each
    // early return is a single expression.
    auto fail = [error](RegularFileOpen result, const QString &why) {
        if (error)
            *error = why;
        return result;
    };
    if (path.isEmpty())
        return fail(RegularFileOpen::Missing, QStringLiteral("empty path"));

    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a pipe without a writer returns at once.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        const QString why = QString::fromLocal8Bit(std::strerror(openError));
        // ENOENT means nothing is at the path, and ENOTDIR means a component of the path is not a
        // folder; both count as Missing.
        if (openError == ENOENT || openError == ENOTDIR)
            return fail(RegularFileOpen::Missing, why);
        // ENXIO and EISDIR mean an entry exists but cannot be read as a file, so they map to
        // NotRegular rather than Failed.
        if (openError == ENXIO || openError == EISDIR)
            return fail(RegularFileOpen::NotRegular, QStringLiteral("not a regular file"));
        return fail(RegularFileOpen::Failed, why);
    }
    struct stat info {};
    // fstat on the open descriptor, not stat on the path, checks the kind of what was actually
    // opened even if the path changes meanwhile.
    if (::fstat(fd, &info) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return fail(RegularFileOpen::Failed, why);
    }
    // open followed any symbolic link, so a link to a regular file passes this test.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(RegularFileOpen::NotRegular, QStringLiteral("not a regular file"));
    }
    // Reads of a regular file never block; the flag is cleared all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Closing first lets a caller reuse one QFile; once opened with AutoCloseHandle, the QFile
    // closes fd itself.
    if (file.isOpen())
        file.close();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(RegularFileOpen::Failed, file.errorString());
    }
    if (status)
        *status = info;
    return RegularFileOpen::Opened;
}

RegularFileRead readRegularFile(const QString &path)
{
    RegularFileRead read;
    QFile file;
    read.result = openRegularFile(path, file, nullptr, &read.error);
    if (read.result != RegularFileOpen::Opened)
        return read;
    read.bytes = file.readAll();
    // readAll does not report a partial read, so the error state decides. The bytes are cleared so
    // that a caller never takes part of a file for the whole.
    if (file.error() != QFileDevice::NoError) {
        read.result = RegularFileOpen::Failed;
        read.error = file.errorString();
        read.bytes.clear();
    }
    return read;
}
