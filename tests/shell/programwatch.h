#pragma once

// Starting the built program on a virtual X display and watching for its
// window: shared by the smoke test and the start-up benchmark.

#include "xvfbsession.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>

// Where the program's window lies on the screen: centred, 1200 x 730.
inline QRect programWindowRect(const QSize &screen)
{
    return QRect((screen.width() - 1200) / 2, (screen.height() - 730) / 2, 1200, 730);
}

// Where and in which colour the window's no-device page shows: the message
// panel's top-left inner corner.
inline QPoint noDevicePanelPoint(const QSize &screen)
{
    return programWindowRect(screen).topLeft() + QPoint(420, 250);
}
inline constexpr QRgb kNoDevicePanelColour = 0xFF092025;

// Whether the screen shows the window's no-device page.
inline bool showsNoDevicePage(const QImage &screen)
{
    if (screen.isNull())
        return false;
    return screen.pixel(noDevicePanelPoint(screen.size())) == kNoDevicePanelColour;
}

// Waits until the no-device page shows; the milliseconds it took, or -1.
inline qint64 waitForNoDevicePage(const XvfbSession &display, const QProcess &program,
                                  const QElapsedTimer &since, int limitMs = 20000)
{
    while (since.elapsed() < limitMs && program.state() != QProcess::NotRunning) {
        if (showsNoDevicePage(display.grabScreen()))
            return since.elapsed();
        QThread::msleep(5);
    }
    return -1;
}
