/*
 * Forks a child process that runs a test's work and sends back a JSON report over a pipe, and
 * gives that child ways to make writes fail or to obey file permissions as root. run() creates the
 * pipe and forks. In the parent it reads until end of file or the deadline, then reaps the child
 * and turns its exit status and bytes into a Result. The fault helpers are meant to be called
 * inside work, after the fork, so that mounts, rlimits and dropped capabilities stay with the
 * child. makeWritesFail picks either mountSmallDisk with fillDisk or limitFileSize.
 */
#include "childrun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Loops because write may take only part of the buffer. EINTR retries; any other error, or a write
// of zero bytes, gives false.
bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// True only when both the whole write and the close succeed.
bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    return ::close(fd) == 0 && written;
}

// Enters a mount namespace of its own in which this process may mount: as
// root directly, otherwise inside a new user namespace that maps the user to
// itself. Mounts made there stay there.
bool enterMountNamespace()
{
    // The ids are read before unshare because, inside a fresh user namespace and before the maps
    // are written, they no longer read as the caller's own.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // An unprivileged process must deny setgroups before it may write gid_map. Each map line
        // "id id 1" maps exactly that one id to itself.
        writeProcFile("/proc/self/setgroups", "deny");
        if (!writeProcFile("/proc/self/uid_map", QByteArray::number(uid) + ' '
                                                     + QByteArray::number(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", QByteArray::number(gid) + ' '
                                                        + QByteArray::number(gid) + " 1"))
            return false;
    }
    // Makes every mount recursively private, so the tmpfs mounted later does not propagate back to
    // the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

namespace ChildRun {

Result run(const std::function<QJsonObject()> &work, int timeoutMs)
{
    Result result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = QStringLiteral("no pipe");
        return result;
    }
    // Flushes stdio before the fork so that output still buffered is not copied into the child and
    // printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.error = QStringLiteral("no child process");
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray report = QJsonDocument(work()).toJson(QJsonDocument::Compact);
        // _exit: the child must not run the test process's exit handlers.
        ::_exit(writeAll(fds[1], report) ? 0 : 3);
    }

    ::close(fds[1]);
    QByteArray received;
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    // The loop ends at end of file, at a read error other than EINTR, or when the deadline passes.
    // A poll that times out or is interrupted comes back round and recomputes the time left: with
    // 20000 ms and 15000 ms spent, the next poll waits at most 5000 ms.
    while (!ended) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd ready{fds[0], POLLIN, 0};
        if (::poll(&ready, 1, int(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, int(n));
        else if (n == 0 || errno != EINTR)
            ended = true;
    }
    ::close(fds[0]);
    // A child still running at the deadline is killed, so the waitpid below returns once it has
    // died.
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child in every case and retries on EINTR, so no zombie is left behind.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        result.error = QStringLiteral("the child did not end within %1 ms").arg(timeoutMs);
        return result;
    }
    // Exit code 3 from a failed pipe write, any other nonzero exit, or death by a signal counts as
    // failure even when bytes arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = QStringLiteral("the child failed (status %1)").arg(status);
        return result;
    }
    // An empty or cut-off report does not parse as an object and ends here.
    const QJsonDocument document = QJsonDocument::fromJson(received);
    if (!document.isObject()) {
        result.error = QStringLiteral("the child's report is no JSON object");
        return result;
    }
    result.report = document.object();
    result.finished = true;
    return result;
}

bool mountSmallDisk(const QString &folder, qint64 sizeBytes)
{
    if (!enterMountNamespace())
        return false;
    // The tmpfs gets sizeBytes of space and is accessible only to the effective user and group,
    // which are read after the namespace is entered.
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700,uid="
                               + QByteArray::number(::geteuid()) + ",gid="
                               + QByteArray::number(::getegid());
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                   options.constData())
           == 0;
}

// Writes 4096-byte blocks until one comes back short or fails, then single bytes until one fails,
// so no byte stays free.
bool fillDisk(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    // Bounded: a disk that never fills (no tmpfs after all) ends at 64 MiB.
    bool full = false;
    for (int i = 0; i < 16384 && !full; ++i) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        // A short write and an error (-1) both count as full.
        full = n < block.size();
    }
    // Fill the last part of a block, too.
    while (full && ::write(fd, "f", 1) == 1) {
    }
    // Read before close, which could change errno. True only when the last failure was ENOSPC.
    const bool noSpace = errno == ENOSPC;
    ::close(fd);
    return full && noSpace;
}

bool limitFileSize(rlim_t limitBytes)
{
    // SIGXFSZ is ignored first; otherwise a write past the limit would end the child with that
    // signal instead of failing.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    // Only the soft limit changes. setrlimit fails when it would exceed the hard limit.
    limit.rlim_cur = limitBytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

QString makeWritesFail(const QString &folder, const std::function<void()> &prepare,
                       rlim_t fallbackLimitBytes)
{
    // On the fresh tmpfs, prepare writes the old files before the disk is filled. Without a mount,
    // prepare runs before the limit is set, so those files are written at full size.
    if (mountSmallDisk(folder)) {
        prepare();
        return fillDisk(folder) ? QStringLiteral("full disk") : QString();
    }
    prepare();
    return limitFileSize(fallbackLimitBytes) ? QStringLiteral("file-size limit") : QString();
}

bool obeyFilePermissions()
{
    // A process that is not root already obeys permissions.
    if (::geteuid() != 0)
        return true;
    // Version 3 capability data spans two 32-bit words. Capability n is bit n%32 of word n/32.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[capability / 32].effective &= ~(1u << (capability % 32));
        // Clearing the bits from the permitted set as well means the process cannot raise them
        // again.
        data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace ChildRun
