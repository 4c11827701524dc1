#pragma once

// The one rule for addresses that come from outside (the server, other
// users, the settings): they are fetched or opened only when their scheme is
// http or https and they name a host. Any thread.

#include <QUrl>

bool isWebAddress(const QUrl &url);
