/*
 * Points the program's cloud settings at a LoopbackServer, prepares and logs in accounts there,
 * and captures log output. setCloudBaseUrl writes the INI file and reloads AppSettings.
 * prepareCloudCase chains reset, useAsCloud, seedAccount and clearStoredAccount, and stops at the
 * first step that fails. CapturedLog installs a process-wide message handler that appends to one
 * shared list under a mutex.
 */
#include "cloudtestutils.h"

#include "cloud/accountrequests.h"
#include "common/appsettings.h"
#include "config/systemini.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QSignalSpy>

namespace {

// One list for the whole process, shared by every CapturedLog. The mutex guards it because
// messages may come from any thread.
QMutex capturedMutex;
QStringList captured;

} // namespace

bool setCloudBaseUrl(const QString &baseUrl)
{
    const QString path = AppSettings::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Scoped so the QSettings is destroyed before reload reads the file again.
        QSettings ini(path, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(QStringLiteral("Cloud/ApiBaseUrl"), baseUrl);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    AppSettings::reload();
    // Checks that the reload really picked up the new address.
    return AppSettings::current().cloudBaseUrl == baseUrl;
}

bool useAsCloud(const LoopbackServer &server)
{
    return server.isRunning() && setCloudBaseUrl(server.url(QString()).toString());
}

void clearStoredAccount()
{
    QSettings ini(SystemIniObject::systemIniPath(), QSettings::IniFormat);
    ini.remove(QStringLiteral("INFO"));
    ini.sync();
}

bool prepareCloudCase(LoopbackServer &server, const QString &email, const QString &password,
                      const QString &nickname)
{
    if (!server.reset() || !useAsCloud(server) || !server.seedAccount(email, password, nickname))
        return false;
    clearStoredAccount();
    return true;
}

bool loginOnCloud(const QString &email, const QString &password)
{
    LoginAccount login;
    QSignalSpy spy(&login, &LoginAccount::sigLoginRet);
    login.ZkPostLoginJson(email, password);
    // True only when exactly one answer came within 10 s and its first argument is 0.
    return spy.wait(10000) && spy.size() == 1 && spy.first().at(0).toInt() == 0;
}

CapturedLog::CapturedLog()
{
    QMutexLocker lock(&capturedMutex);
    captured.clear();
    // The list is cleared first so that lines from an earlier capture do not show. The previous
    // handler is kept so the destructor can put it back.
    m_previous = qInstallMessageHandler(&CapturedLog::collect);
}

CapturedLog::~CapturedLog()
{
    qInstallMessageHandler(m_previous);
}

void CapturedLog::collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker lock(&capturedMutex);
    // A message without a category gets an empty one, so every line reads "category: message".
    captured.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1String(": ")
                    + message);
}

QStringList CapturedLog::lines() const
{
    QMutexLocker lock(&capturedMutex);
    return captured;
}

QStringList CapturedLog::linesWith(const QString &text) const
{
    return lines().filter(text);
}
