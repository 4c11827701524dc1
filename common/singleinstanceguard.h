#pragma once

// Makes sure one instance of a program runs per user. The first instance
// holds a lock file and listens on a local socket; a later one finds the
// lock held, sends its message over the socket and ends. Both live in the
// user's runtime folder (XDG_RUNTIME_DIR, else the temporary folder), named
// by the identifier and the user name; the socket is open to this user
// only. The lock is the system's advisory lock on the file, which ends with
// its process however that ends, so a lock file left by a killed instance
// is taken over, and a socket file left behind is replaced: they never
// block the next start. The lock file names the holding process but is not
// synced to disk (the lock itself lives in the kernel), so taking it costs
// no disk wait. Checking creates no file for an instance that is not the
// first. The lock file is opened without following a symbolic link, and
// anything there that is not a regular file is refused: a guard that cannot
// make its lock reports it as running (so the program ends as a second
// instance does) and says why in failure(). Main thread only.

#include <QLocalServer>
#include <QObject>
#include <QString>

class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    // Longest message a running instance accepts.
    static constexpr int kMaxMessageBytes = 4096;

    explicit SingleInstanceGuard(const QString &identifier, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when another instance holds the guard, or when the lock could
    // not be made (failure() then says why). The first call decides: when
    // neither, this instance takes the lock and starts listening.
    bool isRunning();
    // Why the lock could not be made: the lock file's path and the reason;
    // empty while the guard works (another instance holding it included).
    QString failure() const { return m_failure; }
    // Sends a message to the running instance; false when it could not be
    // delivered within the time-out.
    bool sendMessage(const QString &message, int timeoutMsec);

    // The identifier followed by the user name, reduced to file-name
    // characters.
    QString key() const { return m_key; }
    QString lockFilePath() const;
    QString socketPath() const;

    // XDG_RUNTIME_DIR when it is set, else the temporary folder.
    static QString runtimeFolder();

signals:
    // A message of a later instance (the first kMaxMessageBytes bytes).
    void messageReceived(const QString &message);

private:
    enum class Lock { Taken, HeldByAnother, Failed };

    Lock takeLock();
    Lock refuseLock(int fd, const QString &reason);
    void listen();
    void acceptConnection();

    QString m_key;
    // The locked lock file while this instance holds the guard, else -1.
    int m_lockFd = -1;
    QLocalServer m_server;
    bool m_decided = false;
    bool m_otherRunning = false;
    QString m_failure;
};
