#pragma once

// The signed-in account in the INFO group of "system.ini": e-mail, nickname
// and login token. The token is stored only in protected form (see
// tokenprotection.h) and is never logged.

#include "config/systemini.h"

class OperateToken : public SystemIniObject
{
    Q_OBJECT

public:
    explicit OperateToken(QObject *parent = nullptr);

    // The login token; "NULL" unless a real token was read: an absent key, a
    // protected value that cannot be opened (damaged, or sealed for another
    // user) and an unreadable file all give "NULL". A value stored in clear
    // by an earlier version is returned as it is.
    Q_INVOKABLE QString GetToken() const;
    // "NULL" when absent.
    Q_INVOKABLE QString GetEmail() const;
    Q_INVOKABLE QString GetNickName() const;

    // Each stores one value and writes the file; false when it could not be
    // written. SetToken stores nothing when the token cannot be protected.
    Q_INVOKABLE bool SetToken(const QString &token);
    Q_INVOKABLE bool SetEmail(const QString &email);
    Q_INVOKABLE bool SetNickName(const QString &nickName);

    // Logging out: empties the token, the e-mail and the nickname with one
    // write of the file; every other key of "system.ini" (the PATH and SET
    // groups among them) stays. False when the file could not be written.
    bool clearAccount();
};
