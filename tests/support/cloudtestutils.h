#pragma once

// Helpers of the cloud tests: point the program's cloud base address at the
// loopback server, log in or out, and capture every log line (of any thread)
// to check that none gives a secret away.

#include "loopbackserver.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Writes the base address into system/settings.ini of the data root and
// makes the process read its settings again.
bool setCloudBaseUrl(const QString &baseUrl);
// http://127.0.0.1:<port> of the running server.
bool useAsCloud(const LoopbackServer &server);

// The start of every cloud test case: forgets the server's records and state,
// points the cloud address at it, seeds one account and forgets the stored
// one.
bool prepareCloudCase(LoopbackServer &server, const QString &email, const QString &password,
                      const QString &nickname);

// Forgets the stored account (the INFO group of system.ini).
void clearStoredAccount();
// Logs in with the real login request and waits for its answer; true for
// code 0 (the account is then stored).
bool loginOnCloud(const QString &email, const QString &password);

// While it lives, every message of the process (all categories and levels,
// all threads) is kept instead of printed.
class CapturedLog
{
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    QStringList lines() const;
    // The lines that contain the text.
    QStringList linesWith(const QString &text) const;

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QtMessageHandler m_previous;
};
