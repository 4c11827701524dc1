#pragma once

// What the main window takes from outside, in one place, so that a test can
// put in its own: the device worker's clock and manager factory, the
// presence poller's ids, the process helpers, the URL opener and the tray.
// A default-constructed value is the program's own: the system clock, the
// model table's managers, the ids of the installation settings, the /proc
// process list and the desktop's starter, opener and tray.

#include "device/dcdatahandle.h"
#include "shell/systemtray.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DeviceClock;
class ProgramStarter;
class UrlOpener;

struct MainWindowServices
{
    struct PollerIds
    {
        quint16 vendorId = 0;
        QList<quint16> priorityList;
    };

    // The device worker's clock; nullptr: the system clock. Must outlive
    // the window.
    DeviceClock *deviceClock = nullptr;
    // The device worker's manager factory; empty: its own.
    DCDataHandle::ManagerFactory managerFactory;
    // The presence poller's vendor id and priority list; unset: the
    // installation settings.
    std::optional<PollerIds> pollerIds;
    // Whether a program runs, by its process name; empty: the process list.
    std::function<bool(const QString &name)> isProgramRunning;
    // Installed as ProgramStarter::instance() and UrlOpener::instance()
    // while the window lives (so no test ends or starts a program of the
    // build tree, nor opens a browser); nullptr: left as they are.
    ProgramStarter *programStarter = nullptr;
    UrlOpener *urlOpener = nullptr;
    // Makes the tray icon; empty: the desktop's.
    SystemTrayFactory makeTray;
};
