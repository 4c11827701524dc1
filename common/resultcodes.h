#pragma once

// The messages shown for the result codes of the cloud API (the "code" of
// the reply envelope). Translated in the context "QObject"; every code the
// table does not name shows "系统繁忙". Any thread.

#include <QString>

QString getResultCodeMessage(int code);
