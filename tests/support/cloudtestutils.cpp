#include "cloudtestutils.h"

#include "common/appsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

namespace {

QMutex capturedMutex;
QStringList captured;

} // namespace

bool setCloudBaseUrl(const QString &baseUrl)
{
    const QString path = AppSettings::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(QStringLiteral("Cloud/ApiBaseUrl"), baseUrl);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    AppSettings::reload();
    return AppSettings::current().cloudBaseUrl == baseUrl;
}

bool useAsCloud(const LoopbackServer &server)
{
    return server.isRunning() && setCloudBaseUrl(server.url(QString()).toString());
}

CapturedLog::CapturedLog()
{
    QMutexLocker lock(&capturedMutex);
    captured.clear();
    m_previous = qInstallMessageHandler(&CapturedLog::collect);
}

CapturedLog::~CapturedLog()
{
    qInstallMessageHandler(m_previous);
}

void CapturedLog::collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker lock(&capturedMutex);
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
