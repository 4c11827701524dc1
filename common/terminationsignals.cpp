/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of an action on the event loop. The handler writes
 * one byte into one end of a Unix socket pair. A QSocketNotifier on the other end drains the bytes
 * and runs the action.
 */
#include "common/terminationsignals.h"

#include <QDebug>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Created once on the first call and never closed; [0] is written by the handler, [1] read by the
// notifier.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe drops the byte, which
    // is harmless (one pending byte is enough to act).
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

bool runOnTerminationSignals(QObject *owner, const std::function<void()> &action)
{
    if (g_signalPipe[0] < 0) {
        // Non-blocking on both ends, so the handler never blocks on a full buffer and the drain
        // loop stops when it is empty.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
            qWarning() << "termination signals: no socket pair, errno" << errno;
            return false;
        }
    }
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [action] {
        char buffer[16];
        // Drains every pending byte, so several signals that arrived together run the action once.
        while (::read(g_signalPipe[1], buffer, sizeof buffer) > 0) {
        }
        action();
    });
    struct sigaction handler = {};
    handler.sa_handler = onSignal;
    sigemptyset(&handler.sa_mask);
    // Restarts system calls the signal interrupted instead of letting them fail with EINTR.
    handler.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signalNumber, &handler, nullptr) != 0) {
            qWarning() << "termination signals: no handler for signal" << signalNumber;
            return false;
        }
    }
    return true;
}
