/*
 * Lets one instance per user run: the first takes an advisory flock on a file in the runtime
 * folder and listens on a local socket, and later ones send it a message. The constructor builds
 * the key, and isRunning() decides once through takeLock(). Only when the lock was taken does it
 * go on to listen(). acceptConnection() gathers each client's bytes, up to kMaxMessageBytes, and
 * emits them as messageReceived once the client disconnects. The destructor unlinks the lock file
 * before closing the descriptor, which releases the lock.
 */
#include "common/singleinstanceguard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Times the lock is taken again when the file it locked was removed by an
// instance that ended meanwhile.
constexpr int kLockAttempts = 3;

// The login name of the real user, or the numeric uid when the password database has no entry for
// it.
QString userName()
{
    if (const passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &identifier, QObject *parent)
    : QObject(parent)
{
    // Every character outside letters, digits, underscore, dot and hyphen becomes an underscore:
    // "app id" and "user" give "app_id-user", which lockFilePath() turns into "app_id-user.lock".
    m_key = QString(identifier + QLatin1Char('-') + userName());
    m_key.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    connect(&m_server, &QLocalServer::newConnection, this,
            &SingleInstanceGuard::acceptConnection);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    m_server.close();
    if (m_lockFd >= 0) {
        // Removed while still locked, so a starting instance never locks a
        // file that is about to go.
        ::unlink(QFile::encodeName(lockFilePath()).constData());
        ::close(m_lockFd);
    }
}

QString SingleInstanceGuard::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QDir::tempPath() : QDir::cleanPath(runtime);
}

QString SingleInstanceGuard::lockFilePath() const
{
    return runtimeFolder() + QLatin1Char('/') + m_key + QStringLiteral(".lock");
}

QString SingleInstanceGuard::socketPath() const
{
    return runtimeFolder() + QLatin1Char('/') + m_key + QStringLiteral(".socket");
}

bool SingleInstanceGuard::isRunning()
{
    // Later calls return the first answer without touching the lock or socket again.
    if (m_decided)
        return m_otherRunning;
    m_decided = true;
    // Both HeldByAnother and Failed count as running, so a guard that cannot lock makes the
    // program end like a second instance.
    m_otherRunning = takeLock() != Lock::Taken;
    if (!m_otherRunning)
        listen();
    return m_otherRunning;
}

SingleInstanceGuard::Lock SingleInstanceGuard::refuseLock(int fd, const QString &reason)
{
    // fd is -1 when the caller already closed it or never opened one; the reason goes into
    // failure().
    if (fd >= 0)
        ::close(fd);
    m_failure = QStringLiteral("the single-instance lock %1 cannot be made: %2").arg(lockFilePath(), reason);
    return Lock::Failed;
}

SingleInstanceGuard::Lock SingleInstanceGuard::takeLock()
{
    const QByteArray path = QFile::encodeName(lockFilePath());
    // Each pass that locks a file that has since been unlinked closes it and tries again. After
    // kLockAttempts such passes the lock is reported as held by another.
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Never through a link, and without waiting on a pipe or device
        // someone put there.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            const int error = errno;
            return refuseLock(-1, error == ELOOP ? QStringLiteral("it is a symbolic link")
                                                 : QString::fromLocal8Bit(::strerror(error)));
        }
        struct stat locked;
        if (::fstat(fd, &locked) != 0)
            return refuseLock(fd, QString::fromLocal8Bit(::strerror(errno)));
        if (!S_ISREG(locked.st_mode))
            return refuseLock(fd, QStringLiteral("it is not a regular file"));
        // Non-blocking: EWOULDBLOCK means a live process holds it; any other error is a failure,
        // not another instance.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Lock::HeldByAnother;
            return refuseLock(-1, QString::fromLocal8Bit(::strerror(error)));
        }
        // Held only when the locked file is still the one at the path: an
        // instance that ended between the open and the lock removed it.
        struct stat named;
        if (::lstat(path.constData(), &named) == 0 && locked.st_dev == named.st_dev
            && locked.st_ino == named.st_ino) {
            // Three newline-ended lines: pid, application name, host name. The old contents are
            // truncated first; a write error only warns, because the lock is already held.
            const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                                      + QCoreApplication::applicationName().toUtf8() + '\n'
                                      + QSysInfo::machineHostName().toUtf8() + '\n';
            if (::ftruncate(fd, 0) != 0 || ::write(fd, holder.constData(), size_t(holder.size())) != holder.size())
                qWarning() << "SingleInstanceGuard: cannot write" << lockFilePath();
            m_lockFd = fd;
            return Lock::Taken;
        }
        ::close(fd);
    }
    return Lock::HeldByAnother;
}

void SingleInstanceGuard::listen()
{
    // A socket file left by a killed instance would block listening.
    QLocalServer::removeServer(socketPath());
    // Restricts connections to the same user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath()))
        qWarning() << "SingleInstanceGuard: cannot listen on" << socketPath()
                   << m_server.errorString();
}

bool SingleInstanceGuard::sendMessage(const QString &message, int timeoutMsec)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    // False when no instance listens within the time-out, e.g. when it just ended.
    if (!socket.waitForConnected(timeoutMsec))
        return false;
    socket.write(message.toUtf8());
    const bool written = socket.waitForBytesWritten(timeoutMsec);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMsec);
    return written;
}

void SingleInstanceGuard::acceptConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
            // Reads no more than the room left, so the buffer never grows past kMaxMessageBytes; a
            // client that fills it is aborted.
            received->append(socket->read(kMaxMessageBytes - received->size()));
            if (received->size() >= kMaxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            // Trims the final read to the remaining room: with 4000 bytes received and 200
            // pending, only 96 are kept.
            received->append(socket->readAll().left(kMaxMessageBytes - received->size()));
            emit messageReceived(QString::fromUtf8(*received));
            socket->deleteLater();
        });
    }
}
