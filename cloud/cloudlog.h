#pragma once

#include <QLoggingCategory>

// Log category of the cloud request layers ("tessel.cloud"). The trace lines
// the program is specified to write keep their texts; no line of this
// category holds a password, a verification code or the login token.
Q_DECLARE_LOGGING_CATEGORY(lcCloud)
