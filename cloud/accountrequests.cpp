/*
 * Implements the six account requests. Each class's constructor connects the base's sigFinished to
 * its own handler. Its request method packs its texts with makeJson and posts them to one
 * endpoint, and the handler turns the reply into a code and a message for its result signal.
 * LoginAccount alone keeps state (the e-mail of its latest request) and alone writes to the token
 * store, after a successful reply. The other five read the reply with takeOutcome and pass the
 * result straight on.
 */
#include "cloud/accountrequests.h"

#include "vocabulary/logging.h"
#include "common/trace.h"
#include "config/operatetoken.h"

#include <QNetworkReply>

namespace {

// Given to readOutcome for login replies; the other requests pass 0 in that place.
constexpr int kLoginCodeWhenMissing = 10;

// The value of a response header, its name compared without regard to case
// (HTTP/2 sends names in lower case).
QByteArray responseHeader(const QNetworkReply *reply, const QByteArray &name)
{
    // The first pair whose name matches wins, so a repeated header yields only its first value.
    for (const auto &pair : reply->rawHeaderPairs()) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    // No match gives an empty array, which the login handler treats as a reply without a token.
    return QByteArray();
}

} // namespace

// --- LoginAccount -----------------------------------------------------------

LoginAccount::LoginAccount(QObject *parent)
    : ZKAccountManage(parent)
{
    // This connection is how each finished reply reaches the handler; the same wiring is repeated
    // in every class below.
    connect(this, &ZKAccountManage::sigFinished, this, &LoginAccount::slots_onSigFinished);
}

QByteArray LoginAccount::makeJson(const QString &emailAccount, const QString &passwd)
{
    // Both values go into the body as texts under the keys "email" and "password".
    return compactJson({{QStringLiteral("email"), emailAccount}, {QStringLiteral("password"), passwd}});
}

void LoginAccount::ZkPostLoginJson(const QString &emailAccount, const QString &passwd)
{
    // The reply does not carry the e-mail, so it is kept here until the handler stores it. A
    // second login posted before the first answer overwrites it, so whichever reply comes back
    // stores the e-mail of the latest request.
    m_email = emailAccount;
    postJson(EndpointLogin, makeJson(emailAccount, passwd), true);
}

void LoginAccount::slots_onSigFinished(QNetworkReply *reply)
{
    // Logs the network error as its numeric value; 0 means no error.
    printTimeDebug(QStringLiteral("slots_onSigFinished ") + QString::number(int(reply->error())));
    Outcome outcome = readOutcome(reply, kLoginCodeWhenMissing);
    // Success needs all three at once: no network error, a readable envelope and code 0. Anything
    // else leaves the stored account untouched.
    if (!outcome.networkError && outcome.reply.isEnvelope() && outcome.code == 0) {
        // The message sent with the signal becomes the nickname from the reply's data instead of
        // the server's text.
        outcome.message = outcome.reply.dataText(QStringLiteral("nickname"));
        const QByteArray token = responseHeader(reply, "Authorization");
        if (!token.isEmpty()) {
            // The && chain stops at the first failed write. If SetToken fails, the e-mail and
            // nickname are never written.
            const bool stored = tokenStore()->SetToken(QString::fromUtf8(token))
                                && tokenStore()->SetEmail(m_email)
                                && tokenStore()->SetNickName(outcome.message);
            // A storage failure is only logged; the signal below still reports code 0 with the
            // nickname.
            if (!stored)
                qCWarning(lcCloud) << "the login succeeded but the account could not be stored";
        } else {
            // Without a token nothing is stored, yet the signal still carries code 0.
            qCWarning(lcCloud) << "a successful login reply carried no token; nothing stored";
        }
    }
    // The reply is deleted only here because the header was read after the outcome; deleteLater
    // defers the deletion to the event loop.
    reply->deleteLater();
    // Emitted for every reply, failed or not.
    emit sigLoginRet(outcome.code, outcome.message);
}

// --- RegisterAccount --------------------------------------------------------

RegisterAccount::RegisterAccount(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &RegisterAccount::slots_onSigFinished);
}

QByteArray RegisterAccount::makeJson(const QString &nickName, const QString &email,
                                     const QString &password, const QString &rePassword)
{
    return compactJson({{QStringLiteral("nickname"), nickName},
                        {QStringLiteral("email"), email},
                        {QStringLiteral("password"), password},
                        {QStringLiteral("rePassword"), rePassword}});
}

void RegisterAccount::ZkPostRegisiterJson(const QString &nickName, const QString &email,
                                          const QString &password, const QString &rePassword)
{
    postJson(EndpointRegister, makeJson(nickName, email, password, rePassword), true);
}

void RegisterAccount::slots_onSigFinished(QNetworkReply *reply)
{
    // Unlike the login, this reads the reply with takeOutcome and passes 0 as its second argument.
    // The reply is not deleted here.
    const Outcome outcome = takeOutcome(reply, 0);
    emit sigRegisterRet(outcome.code, outcome.message);
}

// --- UpdatePasswdAccount ----------------------------------------------------

UpdatePasswdAccount::UpdatePasswdAccount(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &UpdatePasswdAccount::slots_onSigFinished);
}

QByteArray UpdatePasswdAccount::makeJson(const QString &email, const QString &passwd,
                                         const QString &rePasswd)
{
    return compactJson({{QStringLiteral("email"), email},
                        {QStringLiteral("password"), passwd},
                        {QStringLiteral("rePassword"), rePasswd}});
}

void UpdatePasswdAccount::ZkUpdatePasswdJson(const QString &email, const QString &passwd,
                                             const QString &rePasswd)
{
    postJson(EndpointUpdatePassword, makeJson(email, passwd, rePasswd), true);
}

void UpdatePasswdAccount::slots_onSigFinished(QNetworkReply *reply)
{
    // Network errors are logged with their code and text before the outcome is read; the outcome
    // still goes out either way.
    if (reply->error() != QNetworkReply::NoError)
        qCDebug(lcCloud).noquote() << "[Error] uploadfile" << int(reply->error()) << reply->errorString();
    const Outcome outcome = takeOutcome(reply, 0);
    qCDebug(lcCloud).noquote() << "rtCode " << outcome.code << outcome.message;
    emit sigUpdatePwdRet(outcome.code, outcome.message);
}

// --- FindPasswd -------------------------------------------------------------

FindPasswd::FindPasswd(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &FindPasswd::slots_onSigFinished);
}

QByteArray FindPasswd::makeJson(const QString &email)
{
    return compactJson({{QStringLiteral("email"), email}});
}

void FindPasswd::ZkFindPasswdJson(const QString &email)
{
    // The answer mails a code that lets its holder set a new password.
    postJson(EndpointFindPassword, makeJson(email), true);
}

void FindPasswd::slots_onSigFinished(QNetworkReply *reply)
{
    const Outcome outcome = takeOutcome(reply, 0);
    emit sigFindPwdRet(outcome.code, outcome.message);
}

// --- ValidatePassword -------------------------------------------------------

ValidatePassword::ValidatePassword(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &ValidatePassword::slots_onSigFinished);
}

QByteArray ValidatePassword::makeJson(const QString &email, const QString &captcha)
{
    return compactJson({{QStringLiteral("email"), email}, {QStringLiteral("captcha"), captcha}});
}

void ValidatePassword::ZkValidatePasswordJson(const QString &email, const QString &captcha)
{
    postJson(EndpointValidatePassword, makeJson(email, captcha), true);
}

void ValidatePassword::slots_onSigFinished(QNetworkReply *reply)
{
    const Outcome outcome = takeOutcome(reply, 0);
    emit sigValidateCodeRet(outcome.code, outcome.message);
}

// --- NewPassword ------------------------------------------------------------

NewPassword::NewPassword(QObject *parent)
    : ZKAccountManage(parent)
{
    connect(this, &ZKAccountManage::sigFinished, this, &NewPassword::slots_onSigFinished);
}

QByteArray NewPassword::makeJson(const QString &email, const QString &captcha, const QString &password)
{
    return compactJson({{QStringLiteral("email"), email},
                        {QStringLiteral("captcha"), captcha},
                        {QStringLiteral("password"), password}});
}

void NewPassword::ZkNewPasswordJson(const QString &email, const QString &captcha, const QString &password)
{
    postJson(EndpointNewPassword, makeJson(email, captcha, password), true);
}

void NewPassword::slots_onSigFinished(QNetworkReply *reply)
{
    const Outcome outcome = takeOutcome(reply, 0);
    emit sigAlterPwdRet(outcome.code, outcome.message);
}
