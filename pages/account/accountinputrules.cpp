/*
 * Checks the account forms' inputs in a fixed order and returns the first fault found, or None;
 * nothing is shown or sent here. checkRegisterInputs reuses checkNewPassword, so password faults
 * outrank the emptiness and name checks.
 */
#include "pages/account/accountinputrules.h"

#include <QRegularExpression>

AccountInputFault checkNewPassword(const QString &password, const QString &again)
{
    // The comparison runs first: "abc" against "abd" gives PasswordsDiffer, not PasswordTooShort.
    // Two empty passwords are equal and then fail as too short, since 0 < 6.
    if (password != again)
        return AccountInputFault::PasswordsDiffer;
    if (password.size() < AccountInputLimits::kMinPassword)
        return AccountInputFault::PasswordTooShort;
    if (password.size() > AccountInputLimits::kMaxPassword)
        return AccountInputFault::PasswordTooLong;
    return AccountInputFault::None;
}

AccountInputFault checkRegisterInputs(const QString &name, const QString &email,
                                      const QString &password, const QString &again)
{
    const AccountInputFault passwordFault = checkNewPassword(password, again);
    if (passwordFault != AccountInputFault::None)
        return passwordFault;
    // This is reached only after both passwords matched with 6 to 16 characters, so here it can
    // only catch an empty name or email; for example name "" gives EmptyInput.
    if (email.isEmpty() || name.isEmpty() || password.isEmpty() || again.isEmpty())
        return AccountInputFault::EmptyInput;
    if (name.size() > AccountInputLimits::kMaxName)
        return AccountInputFault::NameTooLong;
    return AccountInputFault::None;
}

AccountInputFault checkRecoveryAddress(const QString &email)
{
    if (email.isEmpty())
        return AccountInputFault::EmptyAddress;
    static const QRegularExpression address(
        QStringLiteral("^[a-zA-Z0-9]+@[a-zA-Z0-9]+(.[a-zA-Z0-9]+)+$"));
    return address.match(email).hasMatch() ? AccountInputFault::None : AccountInputFault::BadAddress;
}

AccountInputFault checkVerificationCode(const QString &code)
{
    return code.isEmpty() ? AccountInputFault::EmptyCode : AccountInputFault::None;
}

QString verificationCodePattern()
{
    return QStringLiteral("10000|([0-9]{0,4})");
}
