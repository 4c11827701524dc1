#pragma once

// The open mouse's session: which model is open and which of its
// configurations is selected. The configuration controller owns it and
// changes it only through MouseConfigControl::changeSession(); everything
// else reads it.

#include "vocabulary/mousetype.h"

struct MouseSession
{
    int mouseType = MouseTypeNone;
    int configId = -1; // the selected configuration; -1: none

    friend bool operator==(const MouseSession &a, const MouseSession &b)
    {
        return a.mouseType == b.mouseType && a.configId == b.configId;
    }
    friend bool operator!=(const MouseSession &a, const MouseSession &b) { return !(a == b); }
};

// A part of the program that keeps its own copy of the session (the device
// facade keeps the selected id it was specified with). The controller hands
// every change to each registered holder inside changeSession(), under its
// session lock and on the thread that changed the session, so no copy ever
// lags behind the owner. An implementation stores the values (atomically,
// when another thread reads them) and calls back into nothing.
class MouseSessionHolder
{
public:
    virtual ~MouseSessionHolder() = default;
    virtual void holdSession(const MouseSession &session) = 0;
};
