/*
 * Routes Qt's messages either to hourly log files or to a quiet handler. With the debug switch,
 * writeLogMessage appends each message as a timestamped line to the file of its hour. Without it,
 * quietMessageHandler drops debug and info messages and passes the rest to the handler that was
 * installed before.
 */
#include "common/applog.h"

#include "common/dataroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// The handler in place before this file's first install, and the one quietMessageHandler forwards
// to.
QtMessageHandler previousHandler = nullptr;

QMutex &logFileMutex()
{
    static QMutex mutex;
    return mutex;
}

QString messageText(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtDebugMsg:
        return message;
    case QtWarningMsg:
        return QStringLiteral("Warning: ") + message;
    case QtCriticalMsg:
        return QStringLiteral("Critical: ") + message;
    case QtFatalMsg:
        return QStringLiteral("Fatal: ") + message;
    case QtInfoMsg:
        break;
    }
    // QtInfoMsg falls through to here, so an info line holds only the timestamp and ": ".
    return QString();
}

} // namespace

bool hasDebugSwitch(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("-d"), Qt::CaseSensitive);
}

QString logFilePathFor(const QDateTime &moment)
{
    // One file per hour of the moment: every line written in the same hour of a day goes to the
    // same file.
    return getApplicationDirPath() + QStringLiteral("/Log/")
           + moment.toString(QStringLiteral("yyyy_MM_dd_hh")) + QStringLiteral(".txt");
}

QString logLineFor(QtMsgType type, const QString &message, const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(": ")
           + messageText(type, message);
}

bool appendLogLine(QtMsgType type, const QString &message, const QDateTime &moment)
{
    const QString path = logFilePathFor(moment);
    const QByteArray line = (logLineFor(type, message, moment) + QLatin1Char('\n')).toUtf8();
    // One writer at a time: each line is written whole, from any thread.
    QMutexLocker locker(&logFileMutex());
    // The folder is created under the lock, so two threads writing the first line of an hour do
    // not race to create it.
    if (!QFileInfo::exists(path))
        QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A short write also reports false.
    return file.write(line) == line.size();
}

void writeLogMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context);
    appendLogLine(type, message, QDateTime::currentDateTime());
}

void quietMessageHandler(QtMsgType type, const QMessageLogContext &context,
                         const QString &message)
{
    // Debug and info messages are dropped without the debug switch.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

void installMessageHandler(bool debugSwitch)
{
    const QtMessageHandler previous =
        qInstallMessageHandler(debugSwitch ? writeLogMessage : quietMessageHandler);
    // The earlier handler is kept only when it is not one of this file's own. Otherwise a second
    // install would store quietMessageHandler as previousHandler, and it would then call itself.
    if (previous != quietMessageHandler && previous != writeLogMessage)
        previousHandler = previous;
}
