/*
 * Maps five SET keys of the system INI to setters that store raw text and to getters that turn the
 * stored dash-joined text into compact JSON through toKeyRecordText. Each setter writes one key
 * through m_ini. SetDefault empties all five with one write through setEmptyTexts.
 */
#include "config/opfunconffile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace {

const QString kMidKey = QStringLiteral("/SET/Mid_key");
const QString kMidWheel = QStringLiteral("/SET/Mid_wheel");
const QString kSideDownKey = QStringLiteral("/SET/Side_downkey");
const QString kSideUpKey = QStringLiteral("/SET/Side_upkey");
const QString kSideWheel = QStringLiteral("/SET/Side_wheel");

} // namespace

OpFunConfFile::OpFunConfFile(QObject *parent)
    : SystemIniObject(parent)
{
}

QStringList OpFunConfFile::keys()
{
    return {kMidKey, kMidWheel, kSideDownKey, kSideUpKey, kSideWheel};
}

QString OpFunConfFile::toKeyRecordText(const QString &stored)
{
    // KeepEmptyParts keeps field positions fixed: "a--b" gives three fields with an empty index,
    // which becomes null; "a-1-b-c" gives four fields and so the empty text.
    const QStringList fields = stored.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (fields.size() != 3)
        return QString();
    bool isNumber = false;
    const int index = fields.at(1).toInt(&isNumber);
    const QJsonObject record{
        {QStringLiteral("name"), fields.at(0)},
        {QStringLiteral("index"), isNumber ? QJsonValue(index) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("tag"), fields.at(2)},
    };
    // QJsonObject keeps its keys sorted, so the text always reads index, name, tag whatever the
    // order above.
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

QString OpFunConfFile::recordText(const QString &key) const
{
    // The absent value "NULL" and the not-open text contain no "-", so each splits into one field
    // and gives the empty text.
    return toKeyRecordText(m_ini.value(key));
}

bool OpFunConfFile::SetMidKeyVal(const QString &val) { return m_ini.setValue(kMidKey, val); }
bool OpFunConfFile::SetMidWheelVal(const QString &val) { return m_ini.setValue(kMidWheel, val); }
bool OpFunConfFile::SetSideDownkeyVal(const QString &val) { return m_ini.setValue(kSideDownKey, val); }
bool OpFunConfFile::SetSideUpkeyVal(const QString &val) { return m_ini.setValue(kSideUpKey, val); }
bool OpFunConfFile::SetSideWheel(const QString &val) { return m_ini.setValue(kSideWheel, val); }

bool OpFunConfFile::SetDefault()
{
    return setEmptyTexts(keys());
}

QString OpFunConfFile::GetMidKeyVal() const { return recordText(kMidKey); }
QString OpFunConfFile::GetMidWheelVal() const { return recordText(kMidWheel); }
QString OpFunConfFile::GetSideDownkeyVal() const { return recordText(kSideDownKey); }
QString OpFunConfFile::GetSideUpkeyVal() const { return recordText(kSideUpKey); }
QString OpFunConfFile::GetSideWheel() const { return recordText(kSideWheel); }
