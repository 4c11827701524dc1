#pragma once

// The reply envelope of the cloud API, the body of every reply:
//     {"code": <integer>, "msg": <text>, "data": {<the request's fields>}}
// "code" 0 is success, any other value a result code of the API; "data" may
// be absent. Both request layers read their replies through this one value.
// Pure value; any thread.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class CloudReply
{
public:
    // Reads a reply body; isEnvelope() is false unless it is a JSON object.
    static CloudReply parse(const QByteArray &body);

    bool isEnvelope() const { return m_isEnvelope; }
    const QJsonObject &envelope() const { return m_envelope; }

    // "code" when it is a whole number; otherwise (missing, text, a
    // fraction) the given value.
    int code(int whenMissing) const;
    bool hasMsg() const;
    // "msg" when it is a text; else empty.
    QString msg() const;
    // "data" when it is an object; else an empty object.
    QJsonObject data() const;
    // A text under "data"; empty when missing or not a text.
    QString dataText(const QString &key) const;
    // A text at the top level; empty when missing or not a text.
    QString topLevelText(const QString &key) const;

private:
    bool m_isEnvelope = false;
    QJsonObject m_envelope;
};
