#pragma once

#include <QJsonValue>
#include <QtGlobal>

// Whole numbers taken from JSON. A JSON number is a double, and converting a
// double that lies outside the target type is undefined behaviour, so every
// integer read from a JSON file or answer passes through these checks.

// A JSON number that is a whole number within int (12.0 counts, 12.5 and
// "12" do not); fallback for anything else, a missing value included.
int wholeJsonNumber(const QJsonValue &value, int fallback = 0);

// The same within [min, max], for a member narrower than int: a number
// outside reads as fallback, never wrapped around.
int wholeJsonNumber(const QJsonValue &value, int fallback, int min, int max);

// A byte member (0 to 255); fallback for anything else.
quint8 jsonByte(const QJsonValue &value, quint8 fallback = 0);
