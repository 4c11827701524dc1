#pragma once

// The local checks of the account dialog's forms, as plain functions: what
// a page refuses before anything is sent. The pages turn a fault into its
// message. Any thread.

#include <QString>

enum class AccountInputFault {
    None,
    PasswordsDiffer,
    PasswordTooShort,
    PasswordTooLong,
    EmptyInput,
    NameTooLong,
    EmptyAddress,
    BadAddress,
    EmptyCode,
};

struct AccountInputLimits
{
    static constexpr int kMinPassword = 6;
    static constexpr int kMaxPassword = 16;
    static constexpr int kMaxName = 7;
};

// A new password and its repetition: they differ, then too short or too
// long (counted in characters).
AccountInputFault checkNewPassword(const QString &password, const QString &again);

// The register form, in this order: the two passwords (as above), any
// input empty, the name too long.
AccountInputFault checkRegisterInputs(const QString &name, const QString &email,
                                      const QString &password, const QString &again);

// The address the verification code is mailed to: letters and digits, "@",
// letters and digits, then at least one group of any one character followed
// by letters and digits.
AccountInputFault checkRecoveryAddress(const QString &email);

// The verification code: not empty.
AccountInputFault checkVerificationCode(const QString &code);

// The pattern of the verification-code input: the text 10000 or at most
// four digits.
QString verificationCodePattern();
