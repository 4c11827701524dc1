/*
 * Reads integers from JSON only when the double is whole and in range, and otherwise returns the
 * fallback.
 */
#include "vocabulary/jsonnumbers.h"

#include <cmath>
#include <limits>

int wholeJsonNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // NaN fails the whole-number test and infinities fail the range test.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return fallback;
    return int(number);
}

int wholeJsonNumber(const QJsonValue &value, int fallback, int min, int max)
{
    const int number = wholeJsonNumber(value, fallback);
    // A fallback from the first step is returned even when it lies outside [min, max].
    return number == fallback || (number >= min && number <= max) ? number : fallback;
}

quint8 jsonByte(const QJsonValue &value, quint8 fallback)
{
    return quint8(wholeJsonNumber(value, fallback, 0, 255));
}
