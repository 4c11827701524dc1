#include "common/singleinstanceguard.h"

#include <QDebug>
#include <QDir>
#include <QLocalSocket>
#include <QRegularExpression>

#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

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
    m_key = QString(identifier + QLatin1Char('-') + userName());
    m_key.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    connect(&m_server, &QLocalServer::newConnection, this,
            &SingleInstanceGuard::acceptConnection);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    m_server.close();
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
    if (m_decided)
        return m_otherRunning;
    m_decided = true;
    m_lock.reset(new QLockFile(lockFilePath()));
    // Stale only when its process is gone, never by age.
    m_lock->setStaleLockTime(0);
    m_otherRunning = !m_lock->tryLock(0);
    if (!m_otherRunning)
        listen();
    return m_otherRunning;
}

void SingleInstanceGuard::listen()
{
    // A socket file left by a killed instance would block listening.
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath()))
        qWarning() << "SingleInstanceGuard: cannot listen on" << socketPath()
                   << m_server.errorString();
}

bool SingleInstanceGuard::sendMessage(const QString &message, int timeoutMsec)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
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
            received->append(socket->read(kMaxMessageBytes - received->size()));
            if (received->size() >= kMaxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            received->append(socket->readAll().left(kMaxMessageBytes - received->size()));
            emit messageReceived(QString::fromUtf8(*received));
            socket->deleteLater();
        });
    }
}
