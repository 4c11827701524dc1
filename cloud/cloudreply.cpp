/*
 * Turns a reply body into a JSON object once, in parse(), and answers every later question from
 * that kept object. A body that is not a JSON object leaves the kept object empty, so each
 * accessor then returns its fallback.
 */
#include "cloud/cloudreply.h"

#include "vocabulary/jsonnumbers.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const QString kCode = QStringLiteral("code");
const QString kMsg = QStringLiteral("msg");
const QString kData = QStringLiteral("data");

} // namespace

CloudReply CloudReply::parse(const QByteArray &body)
{
    CloudReply reply;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An array or a bare value parses without error but is no envelope, so both checks must hold.
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        reply.m_isEnvelope = true;
        reply.m_envelope = document.object();
    }
    return reply;
}

int CloudReply::code(int whenMissing) const
{
    return wholeJsonNumber(m_envelope.value(kCode), whenMissing);
}

bool CloudReply::hasMsg() const
{
    // True for any value under "msg", a number or null included, while msg() then returns empty.
    return m_envelope.contains(kMsg);
}

QString CloudReply::msg() const
{
    return m_envelope.value(kMsg).toString();
}

QJsonObject CloudReply::data() const
{
    return m_envelope.value(kData).toObject();
}

QString CloudReply::dataText(const QString &key) const
{
    return data().value(key).toString();
}

QString CloudReply::topLevelText(const QString &key) const
{
    return m_envelope.value(key).toString();
}
