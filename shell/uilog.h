#pragma once

// The logging category of the user interface (shell, pages, the restarter's
// window). Trace lines keep their texts; the category only sorts them.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
