#pragma once

// The six account requests of the cloud API. Each sends one compact JSON body
// of texts and answers each reply with its result signal (code, message):
// code 0 is success, -1 means no envelope could be read (message "Network
// Error, please try again later" or "Server error, please try again later"),
// any other value is the API's result code. The message is the reply's "msg",
// except for a successful login, where it is the user's nickname.
//
// Thread: the object's own (see zkaccountmanage.h). The request methods are
// invokable, so an owner on another thread invokes them queued; the result
// signals are emitted on the object's thread.

#include "cloud/zkaccountmanage.h"

class LoginAccount : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit LoginAccount(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &emailAccount, const QString &passwd);

    // Logs in. Only a reply with code 0 and a non-empty "Authorization"
    // response header (its name in any letter case) stores the account:
    // token (protected), the e-mail of this request and the nickname. No
    // other reply changes the stored account. A reply without "code" counts
    // as code 10.
    Q_INVOKABLE void ZkPostLoginJson(const QString &emailAccount, const QString &passwd);

signals:
    void sigLoginRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);

private:
    QString m_email; // of the last login request
};

class RegisterAccount : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit RegisterAccount(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &nickName, const QString &email,
                               const QString &password, const QString &rePassword);
    Q_INVOKABLE void ZkPostRegisiterJson(const QString &nickName, const QString &email,
                                         const QString &password, const QString &rePassword);

signals:
    void sigRegisterRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class UpdatePasswdAccount : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit UpdatePasswdAccount(QObject *parent = nullptr);
    // "password" is the current password, "rePassword" the new one.
    static QByteArray makeJson(const QString &email, const QString &passwd, const QString &rePasswd);
    Q_INVOKABLE void ZkUpdatePasswdJson(const QString &email, const QString &passwd,
                                        const QString &rePasswd);

signals:
    void sigUpdatePwdRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class FindPasswd : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit FindPasswd(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &email);
    // Asks the cloud to mail a verification code.
    Q_INVOKABLE void ZkFindPasswdJson(const QString &email);

signals:
    void sigFindPwdRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class ValidatePassword : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit ValidatePassword(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &email, const QString &captcha);
    Q_INVOKABLE void ZkValidatePasswordJson(const QString &email, const QString &captcha);

signals:
    void sigValidateCodeRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};

class NewPassword : public ZKAccountManage
{
    Q_OBJECT

public:
    explicit NewPassword(QObject *parent = nullptr);
    static QByteArray makeJson(const QString &email, const QString &captcha, const QString &password);
    Q_INVOKABLE void ZkNewPasswordJson(const QString &email, const QString &captcha,
                                       const QString &password);

signals:
    void sigAlterPwdRet(int rCode, const QString &rMsg);

public slots:
    void slots_onSigFinished(QNetworkReply *reply);
};
