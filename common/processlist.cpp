#include "common/processlist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <climits>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QLatin1String kDeletedMark(" (deleted)");

QString procPath(qint64 pid, const char *entry)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

// Target of /proc/PID/exe as the kernel reports it; empty when unreadable.
QString executableLinkTarget(qint64 pid)
{
    const QByteArray link = QFile::encodeName(procPath(pid, "exe"));
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

QString withoutDeletedMark(const QString &path)
{
    return path.endsWith(kDeletedMark) ? path.left(path.size() - kDeletedMark.size()) : path;
}

QByteArray readProcFile(qint64 pid, const char *entry)
{
    QFile file(procPath(pid, entry));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Real user id of the process, from the "Uid:" line of its status; -1 when
// it cannot be read.
qint64 realUserId(qint64 pid)
{
    const QList<QByteArray> lines = readProcFile(pid, "status").split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qint64 uid = fields.value(0).toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

// The file a path names with links resolved; the cleaned absolute path when
// the file does not exist (nothing can run from it then anyway).
QString resolvedFilePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Processes of this user, other than this one, running the given file.
QList<qint64> processesRunning(const QString &resolvedProgramPath)
{
    const qint64 self = ::getpid();
    const qint64 user = ::getuid();
    QList<qint64> found;
    for (qint64 pid : runningProcessIds()) {
        if (pid == self)
            continue;
        // A process that has ended (a zombie) has no executable link.
        const QString target = executableLinkTarget(pid);
        if (target.isEmpty() || withoutDeletedMark(target) != resolvedProgramPath)
            continue;
        if (realUserId(pid) == user)
            found.append(pid);
    }
    return found;
}

} // namespace

QList<qint64> runningProcessIds()
{
    QList<qint64> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0)
            ids.append(pid);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString processNameFrom(const QString &exeLinkTarget, const QByteArray &cmdline)
{
    if (!exeLinkTarget.isEmpty())
        return QFileInfo(withoutDeletedMark(exeLinkTarget)).fileName();
    const int end = cmdline.indexOf('\0');
    const QByteArray argv0 = end < 0 ? cmdline : cmdline.left(end);
    if (argv0.isEmpty())
        return QString();
    return QFileInfo(QFile::decodeName(argv0)).fileName();
}

QString processName(qint64 pid)
{
    const QString target = executableLinkTarget(pid);
    if (!target.isEmpty())
        return processNameFrom(target, QByteArray());
    return processNameFrom(QString(), readProcFile(pid, "cmdline"));
}

bool endProgramProcesses(const QString &programFilePath, int waitLimitMs)
{
    const QString program = resolvedFilePath(programFilePath);
    QList<qint64> running = processesRunning(program);
    QElapsedTimer waited;
    waited.start();
    while (!running.isEmpty()) {
        // Sent on every round: a process that started meanwhile is ended too.
        for (qint64 pid : running)
            ::kill(pid_t(pid), SIGKILL);
        if (waited.elapsed() >= waitLimitMs)
            return false;
        QThread::msleep(10);
        running = processesRunning(program);
    }
    return true;
}
