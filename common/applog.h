#pragma once

// The diagnostics of the programs. With the switch "-d" every message, from
// any thread, becomes one line of the hour's log file in the data root's
// "/Log" folder; without it debug and info lines are dropped and warnings
// and graver messages go to the default output (standard error), so a
// normal run started from a terminal prints nothing but warnings.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Whether one of the arguments (the program path included) is exactly "-d".
bool hasDebugSwitch(const QStringList &arguments);

// The data root + "/Log/" + the moment as "yyyy_MM_dd_hh" + ".txt".
QString logFilePathFor(const QDateTime &moment);

// One line of the log file, without its line end: the moment as
// "yyyy-MM-dd hh:mm:ss", ": ", then the message for debug messages,
// "Warning: ", "Critical: " or "Fatal: " and the message for the graver
// kinds, and nothing for info messages.
QString logLineFor(QtMsgType type, const QString &message, const QDateTime &moment);

// Appends the line of one message to the file of its hour, making the
// folder when missing. Calls from several threads never interleave within a
// line. False when the file could not be written (the message is dropped).
bool appendLogLine(QtMsgType type, const QString &message, const QDateTime &moment);

// The message handler of "-d": appendLogLine at the current local time.
void writeLogMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The message handler without "-d": drops debug and info messages and hands
// every other one to the handler that was installed before it.
void quietMessageHandler(QtMsgType type, const QMessageLogContext &context,
                         const QString &message);

// Installs writeLogMessage when debugSwitch is set, else quietMessageHandler.
void installMessageHandler(bool debugSwitch);
