#pragma once

#include <QJsonValue>

// A JSON number that is a whole number within int (12.0 counts, 12.5 and
// "12" do not); fallback for anything else, a missing value included.
int wholeJsonNumber(const QJsonValue &value, int fallback = 0);
