/*
 * Builds and writes trace lines to qDebug. The pure text builders are kept apart from the printers
 * so their output can be checked without a stream. Each printer layers on the one below and ends
 * in printTimeDebug.
 */
#include "common/trace.h"

#include <QDebug>

QString formatTraceLine(const QDateTime &moment, const QString &text)
{
    // The date pattern ends in a blank and the time pattern starts with one, which gives the two
    // blanks; the text follows the milliseconds directly.
    return moment.date().toString(QStringLiteral("yyyy MM dd "))
           + moment.time().toString(QStringLiteral(" hh:mm:ss.zzz")) + text;
}

QString functionTraceText(const QString &function, const QString &value)
{
    return QStringLiteral("Fuction : %1 , Value : %2 ").arg(function, value);
}

QString traceStepWord(int step)
{
    switch (step) {
    case TraceEnter:
        return QStringLiteral("Enter");
    case TraceEquals:
        return QStringLiteral("Equals");
    case TraceNotEquals:
        return QStringLiteral("NotEquals");
    case TraceEnd:
        return QStringLiteral("End");
    default:
        return QString();
    }
}

bool printTimeDebug(const QString &text)
{
    qDebug().noquote() << formatTraceLine(QDateTime::currentDateTime(), text);
    // Always true, whatever the debug stream does.
    return true;
}

void printFunctionValue(const QString &function, const QString &value)
{
    printTimeDebug(functionTraceText(function, value));
}

void printFunctionStep(const QString &function, int step)
{
    // An unknown step writes the line with an empty value.
    printFunctionValue(function, traceStepWord(step));
}

void printNothing(const QString &label)
{
    Q_UNUSED(label);
}
