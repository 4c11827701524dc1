#pragma once

// Small helpers of the widget-kit tests.

#include <QList>
#include <QSignalSpy>

// The first argument of every emission, as an int.
inline QList<int> reportedValues(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}
