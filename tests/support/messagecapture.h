#pragma once

// Log and standard-output captures for tests.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every message written (on any thread) while it lives, with its
// type and category; the previous handler is restored afterwards.
class MessageCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QList<Message> messages() const;
    // The texts of the messages of one type (all types for none given).
    QStringList texts() const;
    QStringList texts(QtMsgType type) const;
    // "warning tessel.hid: <text>" lines, one per message.
    QStringList lines() const;
};

// Captures what the process writes to standard output (file descriptor 1)
// while it lives.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Everything written so far; ends the capture.
    QByteArray take();

private:
    void restore();

    int m_savedFd = -1;
    int m_fileFd = -1;
    QByteArray m_taken;
};
