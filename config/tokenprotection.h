#pragma once

// Protection of the login token at rest: the token is sealed with a secret
// key that only the current user can read, a random 32-byte key in a file of
// mode 0600 in the user's configuration folder ("TesselDriver/token.key").
// A key file of another user is never used (a token sealed with it reads as
// unreadable, and the next login replaces the file with a key of our own); a
// key file that group or others may read is set back to 0600, with a
// warning, before it is used.
// The stored form is "enc1:" followed by base64 of nonce and sealed bytes.
// Nothing here logs or shows a token. Any thread may call these functions.

#include <QString>

namespace TokenProtection {

// Prefix of the protected form.
inline const QString kPrefix = QStringLiteral("enc1:");

// Path of the key file.
QString keyFilePath();

// Whether a stored value is in the protected form.
bool isProtected(const QString &stored);

// Seals the token into the protected form, creating the key file when there
// is none. False (and stored left empty) when no key could be had or the
// sealing failed; the token is then not to be stored at all.
bool protect(const QString &token, QString &stored);

// Opens a protected value. False when the value is not in the protected form,
// is damaged, was sealed with another key or no key can be read; token is
// left empty then. Never creates the key file.
bool unprotect(const QString &stored, QString &token);

} // namespace TokenProtection
