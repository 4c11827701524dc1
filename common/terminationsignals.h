#pragma once

// Ending the program cleanly when the system asks it to (SIGTERM at logout or
// from a service manager, SIGINT from a terminal, SIGHUP when the terminal
// goes): the signal only writes a byte into a pipe; the event loop then runs
// the given action on the main thread, so the program ends through its own
// exit path. Main thread only; once per process.

#include <QObject>

#include <functional>

// Installs the handlers; the action runs for every signal that arrives. The
// watcher is a child of owner and stops with it (later signals then do
// nothing). False, with a warning, when the pipe or a handler could not be
// set up.
bool runOnTerminationSignals(QObject *owner, const std::function<void()> &action);
