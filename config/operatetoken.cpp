/*
 * Reads and writes the account keys of the INFO group through the inherited m_ini, so each call
 * goes straight to the file. The token passes through TokenProtection both ways: SetToken stores
 * only the protected form, and GetToken opens it again and turns every failure into the absent
 * value.
 */
#include "config/operatetoken.h"

#include "vocabulary/logging.h"

#include "config/tokenprotection.h"

#include <QDebug>

namespace {

const QString kTokenKey = QStringLiteral("/INFO/token");
const QString kEmailKey = QStringLiteral("/INFO/email");
const QString kNickNameKey = QStringLiteral("/INFO/nickName");

} // namespace

OperateToken::OperateToken(QObject *parent)
    : SystemIniObject(parent)
{
}

QString OperateToken::GetToken() const
{
    const QString stored = m_ini.value(kTokenKey);
    // Both sentinels become the absent value, so a caller never sees the not-open text for the
    // token, only "NULL".
    if (stored == OperateIni::kNotOpenValue || stored == OperateIni::kAbsentValue)
        return OperateIni::kAbsentValue;
    if (!TokenProtection::isProtected(stored))
        return stored;
    QString token;
    if (!TokenProtection::unprotect(stored, token))
        return OperateIni::kAbsentValue;
    return token;
}

QString OperateToken::GetEmail() const
{
    return m_ini.value(kEmailKey);
}

QString OperateToken::GetNickName() const
{
    return m_ini.value(kNickNameKey);
}

bool OperateToken::SetToken(const QString &token)
{
    QString stored;
    // On failure nothing is written, so any token already stored stays as it was rather than being
    // replaced by clear text.
    if (!TokenProtection::protect(token, stored)) {
        qCWarning(lcConfig) << "the login token cannot be protected and is not stored";
        return false;
    }
    return m_ini.setValue(kTokenKey, stored);
}

bool OperateToken::SetEmail(const QString &email)
{
    return m_ini.setValue(kEmailKey, email);
}

bool OperateToken::SetNickName(const QString &nickName)
{
    return m_ini.setValue(kNickNameKey, nickName);
}

bool OperateToken::clearAccount()
{
    return setEmptyTexts({kTokenKey, kEmailKey, kNickNameKey});
}
