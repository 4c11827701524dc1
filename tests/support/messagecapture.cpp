/*
 * Collects Qt log messages and standard output for tests. A handler installed by MessageCapture
 * appends each message, with its type and category, to a global list under a mutex, and the
 * handler found at construction is put back by the destructor. The list is global, so constructing
 * a second capture clears what the first had collected. StdoutCapture points descriptor 1 at an
 * unlinked temporary file and reads that file back once, when the capture ends.
 */
#include "messagecapture.h"

#include <QDir>
#include <QMutexLocker>

#include <cstdio>
#include <unistd.h>

namespace {

QMutex g_mutex;
QList<MessageCapture::Message> g_messages;
QtMessageHandler g_previous = nullptr;

// Runs on whichever thread logs, so the append is made under the mutex; a null category is stored
// as an empty string.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    QMutexLocker locker(&g_mutex);
    g_messages.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
}

// Gives the lower-case word that lines() puts first; a value outside the switch gives an empty
// string.
QString typeWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info");
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("critical");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    }
    return QString();
}

} // namespace

MessageCapture::MessageCapture()
{
    QMutexLocker locker(&g_mutex);
    g_messages.clear();
    // The returned handler is kept only so the destructor can reinstall it; messages collected
    // meanwhile are not passed on to it.
    g_previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(g_previous);
}

QList<MessageCapture::Message> MessageCapture::messages() const
{
    QMutexLocker locker(&g_mutex);
    // Returns a copy taken under the lock, so texts() and lines() iterate a snapshot while other
    // threads keep logging.
    return g_messages;
}

QStringList MessageCapture::texts() const
{
    QStringList texts;
    for (const Message &message : messages())
        texts << message.text;
    return texts;
}

QStringList MessageCapture::texts(QtMsgType type) const
{
    QStringList texts;
    for (const Message &message : messages()) {
        if (message.type == type)
            texts << message.text;
    }
    return texts;
}

QStringList MessageCapture::lines() const
{
    QStringList lines;
    // A warning in category "tessel.hid" with text "x" becomes "warning tessel.hid: x".
    for (const Message &message : messages())
        lines << QStringLiteral("%1 %2: %3").arg(typeWord(message.type), message.category, message.text);
    return lines;
}

StdoutCapture::StdoutCapture()
{
    // Flushing first sends output buffered before the capture to the real standard output rather
    // than into the file.
    std::fflush(stdout);
    const QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/stdout-XXXXXX";
    QByteArray name = pattern;
    // mkstemp fills in the XXXXXX of name in place and opens the file; unlinking it at once
    // removes the name, and the data stays reachable through the descriptor.
    m_fileFd = ::mkstemp(name.data());
    if (m_fileFd < 0)
        qFatal("StdoutCapture: no temporary file");
    ::unlink(name.constData());
    // The duplicate of the real standard output is what restore() puts back.
    m_savedFd = ::dup(STDOUT_FILENO);
    ::dup2(m_fileFd, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture()
{
    restore();
}

QByteArray StdoutCapture::take()
{
    restore();
    // A second take() returns the same bytes, because restore() returns early once it has run.
    return m_taken;
}

void StdoutCapture::restore()
{
    // The saved descriptor is -1 after the first run, so the destructor does nothing after take().
    if (m_savedFd < 0)
        return;
    // Flushing again puts the stdio buffer into the file before the descriptor is swapped back.
    std::fflush(stdout);
    ::dup2(m_savedFd, STDOUT_FILENO);
    ::close(m_savedFd);
    m_savedFd = -1;
    ::lseek(m_fileFd, 0, SEEK_SET);
    // The offset is moved back to the start before reading, since writing left it at the end;
    // reading in 4096-byte chunks continues until read returns 0 or an error.
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(m_fileFd, buffer, sizeof buffer)) > 0)
        m_taken.append(buffer, int(count));
    ::close(m_fileFd);
    m_fileFd = -1;
}
