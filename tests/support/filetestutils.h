#pragma once

// Small file helpers for tests: read and write whole files without going
// through the code under test, make writes fail part-way, and put a named
// pipe where a file is expected.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/time.h>

namespace FileTest {

// The bytes of a picture file of that size in one colour, with a white
// pixel at (1, 1) so that a scaled copy still shows something, in the
// format given ("BMP", "PNG").
inline QByteArray pictureFileBytes(QSize size, QColor colour, const char *format = "BMP")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (size.width() > 1 && size.height() > 1)
        image.setPixel(1, 1, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The whole file; an empty array when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes as the whole file, creating its folder.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes an INI file the program reads through QSettings. QSettings keeps a
// file's parsed contents while its size and modification time stay the same,
// so a rewrite of equal size within one timestamp tick would go unseen; each
// call gives the file a time no earlier call gave.
inline bool writeIniFile(const QString &path, const QByteArray &bytes)
{
    static qint64 step = 0;
    if (!writeBytes(path, bytes))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(++step),
                               QFileDevice::FileModificationTime);
}

// Sets the modification (and access) time of a file or folder.
inline bool setModificationTime(const QString &path, const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    const struct timeval times[2] = {{time_t(ms / 1000), suseconds_t(ms % 1000 * 1000)},
                                     {time_t(ms / 1000), suseconds_t(ms % 1000 * 1000)}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

// Limits the size of any file this process writes while it lives, so that a
// write fails part-way as on a full disk. Applies to root as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    struct rlimit m_saved {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Puts a named pipe at path (nothing may stand there).
inline bool makePipe(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool isPipe(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// The permission bits of a file or folder (as 0600); -1 when there is none.
inline int modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Sets the process's file mode creation mask while it lives, so that the
// mode a file gets without the code under test asking is known.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_saved;
};

// Runs call on a worker thread and waits up to limitMs for it. A call still
// blocked after that (in the open of the pipe at pipePath) is set free by
// opening the pipe's other ends, as often as needed, so that the test can go
// on; the result is false then.
inline bool returnsWithin(int limitMs, const QString &pipePath, const std::function<void()> &call)
{
    std::unique_ptr<QThread> worker(QThread::create(call));
    worker->start();
    if (worker->wait(limitMs))
        return true;
    const QByteArray native = QFile::encodeName(pipePath);
    for (int i = 0; i < 200 && !worker->wait(50); ++i) {
        for (const int mode : {O_WRONLY, O_RDONLY}) {
            const int fd = ::open(native.constData(), mode | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    worker->wait();
    return false;
}

// For a call on this thread that may block on the pipe at pipePath: while
// the guard lives, a helper thread waits limitMs and then sets a blocked call
// free by opening the pipe's other ends, as often as needed; fired() tells
// whether it had to.
class PipeUnblocker
{
public:
    PipeUnblocker(int limitMs, const QString &pipePath)
        : m_path(QFile::encodeName(pipePath))
    {
        m_helper.reset(QThread::create([this, limitMs] {
            QMutexLocker lock(&m_mutex);
            if (m_done || m_dismissed.wait(&m_mutex, ulong(limitMs)))
                return;
            m_fired = true;
            while (!m_done) {
                for (const int mode : {O_WRONLY, O_RDONLY}) {
                    const int fd = ::open(m_path.constData(), mode | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
                m_dismissed.wait(&m_mutex, 50);
            }
        }));
        m_helper->start();
    }
    ~PipeUnblocker()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_done = true;
            m_dismissed.wakeAll();
        }
        m_helper->wait();
    }
    PipeUnblocker(const PipeUnblocker &) = delete;
    PipeUnblocker &operator=(const PipeUnblocker &) = delete;

    bool fired() const
    {
        QMutexLocker lock(&m_mutex);
        return m_fired;
    }

private:
    const QByteArray m_path;
    mutable QMutex m_mutex;
    QWaitCondition m_dismissed;
    bool m_done = false;
    bool m_fired = false;
    std::unique_ptr<QThread> m_helper;
};

} // namespace FileTest
