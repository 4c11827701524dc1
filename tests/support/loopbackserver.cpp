/*
 * Runs the loopback test server as a child process and drives it over blocking HTTP. start()
 * launches the Python script with port 0 and reads the child's output until a "LISTENING <port>"
 * line gives the port that all later calls use. Every control call goes through control(): one
 * fresh connection per call, a hand-written HTTP/1.1 request, and a read that ends when the server
 * closes the connection. The remaining methods only build the JSON each control path expects, or
 * decode the request records the server returns. m_port is the shared state: it is nonzero only
 * between a reported start and stop().
 */
#include "loopbackserver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// The start timeout is used twice, once for the process launch and once for the port line, so
// start() can take up to 30 s in all.
constexpr int kStartTimeoutMs = 15000;
constexpr int kControlTimeoutMs = 10000;
const QByteArray kListening = "LISTENING ";

// Reads the blocking socket until the server closed it or the time ran out.
QByteArray readAll(QTcpSocket &socket, const QElapsedTimer &clock)
{
    QByteArray data;
    // The clock comes from the caller. In control() it is started before the write, so sending and
    // reading together share one 10 s budget.
    while (clock.elapsed() < kControlTimeoutMs) {
        data += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState)
            break;
        socket.waitForReadyRead(50);
    }
    // A last read picks up bytes that arrived between the final wait and the disconnect or the
    // timeout.
    return data + socket.readAll();
}

} // namespace

LoopbackServer::LoopbackServer()
{
    // Server tracebacks show up in the test's output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

bool LoopbackServer::start()
{
    // A second start() on a running server keeps the same process and port.
    if (isRunning())
        return true;
    // Port 0 lets the server choose a free port; the script is looked up beside the test program.
    m_process.start(QStringLiteral(TESSEL_PYTHON3),
                    {QCoreApplication::applicationDirPath()
                         + QStringLiteral("/loopbackserver/server.py"),
                     QStringLiteral("--port"),
                     QStringLiteral("0")});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        qWarning() << "loopback server did not start:" << m_process.errorString();
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
        // Lines may already be buffered from an earlier wait, so the buffer is checked before
        // waiting. A child that has exited ends the loop at once instead of waiting out the
        // timeout.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(100)) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith(kListening)) {
                bool ok = false;
                // For example, "LISTENING 54321" gives mid(10) = "54321", so the port is 54321. A
                // value that is not a number, is 0 or is above 65535 is ignored, and reading
                // continues.
                const uint port = line.mid(kListening.size()).toUInt(&ok);
                if (ok && port > 0 && port <= 0xFFFF) {
                    m_port = quint16(port);
                    return true;
                }
            }
        }
    }
    qWarning() << "loopback server did not report its port";
    // A process that started but never reported a port is stopped, so the next start() launches a
    // fresh one.
    stop();
    return false;
}

void LoopbackServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server ends when its input closes
    // The server gets 5 s to exit on its own; after that it is killed, and the second wait reaps
    // it.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Clearing the port makes isRunning() false, so a later start() really restarts.
    m_port = 0;
}

bool LoopbackServer::isRunning() const
{
    // A process that runs but has not reported its port yet does not count as running.
    return m_process.state() == QProcess::Running && m_port != 0;
}

QUrl LoopbackServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QByteArray LoopbackServer::control(const QByteArray &method, const QString &path,
                                   const QJsonObject &arguments, bool *ok) const
{
    *ok = false;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    if (!socket.waitForConnected(kControlTimeoutMs)) {
        qWarning() << "loopback server control: cannot connect" << socket.errorString();
        return QByteArray();
    }
    // Empty arguments send no body, with "Content-Length: 0".
    const QByteArray body =
        arguments.isEmpty() ? QByteArray() : QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    // "Connection: close" makes the server close the socket after answering, which is how readAll
    // knows the answer is complete.
    QByteArray request = method + ' ' + path.toUtf8() + " HTTP/1.1\r\n"
                         + "Host: 127.0.0.1\r\nConnection: close\r\n"
                         + "Content-Type: application/json\r\n"
                         + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                         + body;
    socket.write(request);
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0 && clock.elapsed() < kControlTimeoutMs)
        socket.waitForBytesWritten(50);

    const QByteArray answer = readAll(socket, clock);
    const int headerEnd = answer.indexOf("\r\n\r\n");
    // Only an "HTTP/1.1 200" answer with a complete header counts. A 404, a 500 or a cut-off
    // answer fails, and its first 200 bytes are logged.
    if (headerEnd < 0 || !answer.startsWith("HTTP/1.1 200")) {
        qWarning() << "loopback server control: bad answer to" << path << answer.left(200);
        return QByteArray();
    }
    *ok = true;
    // The body is taken raw after the blank line, with no chunked decoding.
    return answer.mid(headerEnd + 4);
}

ScriptedAnswer ScriptedAnswer::json(int status, const QByteArray &body)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    return answer;
}

ScriptedAnswer ScriptedAnswer::reset()
{
    ScriptedAnswer answer;
    answer.resetConnection = true;
    return answer;
}

bool LoopbackServer::script(const QString &path, const ScriptedAnswer &answer, int count)
{
    QJsonObject headers;
    // Duplicate header names collapse to the last value, because JSON object keys are unique.
    for (const auto &header : answer.headers)
        headers.insert(QString::fromLatin1(header.first), QString::fromLatin1(header.second));
    // The body travels as base64, so any bytes survive the JSON.
    QJsonObject arguments{{QStringLiteral("path"), path},
                          {QStringLiteral("count"), count},
                          {QStringLiteral("status"), answer.status},
                          {QStringLiteral("headers"), headers},
                          {QStringLiteral("bodyBase64"), QString::fromLatin1(answer.body.toBase64())},
                          {QStringLiteral("delayMs"), answer.delayMs}};
    // The action key is sent only for a reset, and size only when it is 0 or more, so the default
    // -1 leaves it out.
    if (answer.resetConnection)
        arguments.insert(QStringLiteral("action"), QStringLiteral("reset"));
    if (answer.size >= 0)
        arguments.insert(QStringLiteral("size"), answer.size);
    arguments.insert(QStringLiteral("chunked"), answer.chunked);
    arguments.insert(QStringLiteral("trickleMs"), answer.trickleMs);
    bool ok = false;
    // Only success matters here; the answer body is dropped.
    control("POST", QStringLiteral("/_control/script"), arguments, &ok);
    return ok;
}

bool LoopbackServer::seed(const QJsonObject &value)
{
    bool ok = false;
    control("POST", QStringLiteral("/_control/seed"), value, &ok);
    return ok;
}

bool LoopbackServer::seedAccount(const QString &email, const QString &password, const QString &nickname)
{
    const QJsonObject account{{QStringLiteral("email"), email},
                              {QStringLiteral("password"), password},
                              {QStringLiteral("nickname"), nickname}};
    // A single account is wrapped in a one-element array.
    return seed({{QStringLiteral("accounts"), QJsonArray{account}}});
}

bool LoopbackServer::seedItems(const QJsonArray &items)
{
    return seed({{QStringLiteral("items"), items}});
}

bool LoopbackServer::seedFile(const QString &path, const QByteArray &bytes)
{
    // Files are keyed by their path, with the content as base64.
    return seed({{QStringLiteral("files"),
                  QJsonObject{{path, QString::fromLatin1(bytes.toBase64())}}}});
}

QJsonObject LoopbackServer::cloudState() const
{
    bool ok = false;
    const QByteArray body = control("GET", QStringLiteral("/_control/state"), QJsonObject(), &ok);
    // A failed exchange or a body that is not JSON gives an empty object.
    return ok ? QJsonDocument::fromJson(body).object() : QJsonObject();
}

QString LoopbackServer::tokenOf(const QString &email) const
{
    // Each call fetches the whole state. The first exact email match wins, and an account without
    // a token gives an empty text.
    const QJsonArray accounts = cloudState().value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue &account : accounts) {
        if (account.toObject().value(QStringLiteral("email")).toString() == email)
            return account.toObject().value(QStringLiteral("token")).toString();
    }
    return QString();
}

QJsonArray LoopbackServer::requests(const QString &path) const
{
    QString target = QStringLiteral("/_control/requests");
    if (!path.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("path"), path);
        // The path is percent-encoded as a query value, so characters such as '&' or '=' in it do
        // not split the query.
        target += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    }
    bool ok = false;
    const QByteArray body = control("GET", target, QJsonObject(), &ok);
    // A failed exchange or a body that is not an array gives an empty array.
    return ok ? QJsonDocument::fromJson(body).array() : QJsonArray();
}

bool LoopbackServer::reset()
{
    bool ok = false;
    control("POST", QStringLiteral("/_control/reset"), QJsonObject(), &ok);
    return ok;
}

bool LoopbackServer::fail(const QString &path, int count, int status)
{
    bool ok = false;
    control("POST", QStringLiteral("/_control/fail"),
            {{QStringLiteral("path"), path}, {QStringLiteral("count"), count},
             {QStringLiteral("status"), status}},
            &ok);
    return ok;
}

bool LoopbackServer::stall(const QString &path, int delayMs, int count)
{
    bool ok = false;
    control("POST", QStringLiteral("/_control/stall"),
            {{QStringLiteral("path"), path}, {QStringLiteral("count"), count},
             {QStringLiteral("delayMs"), delayMs}},
            &ok);
    return ok;
}

QStringList LoopbackServer::formItems(const QJsonObject &record)
{
    QStringList items;
    const QJsonArray form = record.value(QStringLiteral("form")).toArray();
    for (const QJsonValue &pair : form) {
        const QJsonArray keyValue = pair.toArray();
        // An array of [["a","1"],["b","2"]] gives "a=1" and "b=2". A pair with a missing element
        // gives an empty text, because out-of-range at() returns an undefined value.
        items.append(keyValue.at(0).toString() + QLatin1Char('=') + keyValue.at(1).toString());
    }
    return items;
}

QString LoopbackServer::formValue(const QJsonObject &record, const QString &key)
{
    const QJsonArray form = record.value(QStringLiteral("form")).toArray();
    for (const QJsonValue &pair : form) {
        const QJsonArray keyValue = pair.toArray();
        // With repeated keys, the earliest pair wins.
        if (keyValue.at(0).toString() == key)
            return keyValue.at(1).toString();
    }
    return QString();
}

QString LoopbackServer::header(const QJsonObject &record, const QString &name)
{
    const QJsonObject headers = record.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        // "content-type" matches "Content-Type". Keys are visited in QJsonObject order, so the
        // first match in that order wins.
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    }
    return QString();
}

QByteArray LoopbackServer::body(const QJsonObject &record)
{
    // A record without a body gives an empty array.
    return QByteArray::fromBase64(record.value(QStringLiteral("bodyBase64")).toString().toLatin1());
}

QJsonArray LoopbackServer::parts(const QJsonObject &record)
{
    return record.value(QStringLiteral("parts")).toArray();
}
