#pragma once

// Runs the loopback HTTP server of the network tests
// (tests/support/loopbackserver/server.py, copied beside the test programs)
// as a child process and talks to its control paths. The server plays the
// outside services (the analytics collect endpoint and a fake cloud API,
// loopbackserver/cloud.py), records every request it gets and can be told to
// answer slowly, with a failure status, with scripted bytes, or with a reset
// connection.
//
//     LoopbackServer server;
//     QVERIFY(server.start());
//     ... point the code under test at server.url("/collect") ...
//     QTRY_COMPARE(server.requests("/collect").size(), 1);
//
// Control calls are plain blocking HTTP exchanges: they do not run the
// event loop, so nothing else happens in the test while they wait.

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

// One scripted answer of a path: after delayMs, exactly this status, these
// headers and these bytes (a Content-Length is added when not given); or,
// with resetConnection, a connection closed with a reset and no answer.
struct ScriptedAnswer
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    bool resetConnection = false;
    // With a size (0 or more), the body is body repeated to exactly that
    // many bytes, made by the server as it sends them.
    qint64 size = -1;
    // Sent in chunked transfer coding, without a Content-Length.
    bool chunked = false;
    // Sent one byte at a time with this pause between bytes.
    int trickleMs = 0;

    // A JSON answer ("Content-Type: application/json").
    static ScriptedAnswer json(int status, const QByteArray &body);
    static ScriptedAnswer reset();
};

class LoopbackServer
{
public:
    LoopbackServer();
    ~LoopbackServer();

    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // Starts the server on a free loopback port and waits until it listens.
    // False (with the reason on the debug stream) when it does not come up.
    bool start();
    // Stops the server and waits for it to end.
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port> followed by the path.
    QUrl url(const QString &path) const;

    // The records of the requests to service paths, oldest first; with a
    // path, only those of that path. Each record is an object with "seq",
    // "method", "path", "query", "headers" (object), "body" (text), "form"
    // (array of [key, value] pairs of a form body), "inFlight" (requests to
    // the path being served when it arrived, itself included), "status"
    // (the status answered; 0 while not answered yet) and, for a scripted
    // answer, "sentBytes" (the body bytes sent before the body ended or the
    // client left).
    QJsonArray requests(const QString &path = QString()) const;
    // Forgets the records and every pending behaviour.
    bool reset();
    // The next count requests to the path answer with the status.
    bool fail(const QString &path, int count = 1, int status = 500);
    // The next count requests to the path wait delayMs before their answer.
    bool stall(const QString &path, int delayMs, int count = 1);

    // The next count requests to the path get the scripted answer.
    bool script(const QString &path, const ScriptedAnswer &answer, int count = 1);

    // Fake cloud state (see loopbackserver/cloud.py for the keys).
    bool seed(const QJsonObject &value);
    bool seedAccount(const QString &email, const QString &password, const QString &nickname);
    bool seedItems(const QJsonArray &items);
    // Serves the bytes at the path (which starts with "/files/").
    bool seedFile(const QString &path, const QByteArray &bytes);
    // Accounts (with their tokens), captchas, backups, items, files.
    QJsonObject cloudState() const;
    // The token the fake cloud issued to the account's last login; empty
    // when it has none.
    QString tokenOf(const QString &email) const;

    // The form fields of a record as a list of "key=value" texts, in order.
    static QStringList formItems(const QJsonObject &record);
    // The value of the first form field with the key (empty when absent).
    static QString formValue(const QJsonObject &record, const QString &key);
    // A request header of a record, looked up without regard to case.
    static QString header(const QJsonObject &record, const QString &name);
    // The raw bytes of a record's body.
    static QByteArray body(const QJsonObject &record);
    // The parts of a record's multipart body: objects with "headers",
    // "name", "filename", "size" and "md5".
    static QJsonArray parts(const QJsonObject &record);

private:
    // One blocking exchange with a control path: the answer's body; *ok is
    // false when the exchange failed or the status was not 200.
    QByteArray control(const QByteArray &method, const QString &path,
                       const QJsonObject &arguments, bool *ok) const;

    QProcess m_process;
    quint16 m_port = 0;
};
