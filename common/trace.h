#pragma once

#include <QDateTime>
#include <QString>

// Trace lines of operations, written to the Qt debug stream (and so to the
// log file when the file log is on). Any thread may call them.

// Step words of printFunctionStep.
enum TraceStep { TraceEnter = 0, TraceEquals = 1, TraceNotEquals = 2, TraceEnd = 3 };

// "yyyy MM dd " + " hh:mm:ss.zzz" of the moment, followed by the text (two
// blanks between date and time, none before the text).
QString formatTraceLine(const QDateTime &moment, const QString &text);
// "Fuction : <function> , Value : <value> ".
QString functionTraceText(const QString &function, const QString &value);
// "Enter", "Equals", "NotEquals", "End"; empty for any other step.
QString traceStepWord(int step);

// Writes the text with the current local time stamp as one debug message.
bool printTimeDebug(const QString &text);
void printFunctionValue(const QString &function, const QString &value);
void printFunctionStep(const QString &function, int step);
// Takes a trace label and writes nothing: a trace point switched off.
void printNothing(const QString &label);
