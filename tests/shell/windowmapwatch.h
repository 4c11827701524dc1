#pragma once

// Watches an X display for the moment a top-level window of a given size is
// mapped: what the X server knows as the window shown, before anything is
// painted in it. A plain X client of its own on the display (libxcb), for
// the start-up benchmark.

#include <QSize>
#include <QString>

struct xcb_connection_t;

class WindowMapWatch
{
public:
    WindowMapWatch() = default;
    ~WindowMapWatch();

    WindowMapWatch(const WindowMapWatch &) = delete;
    WindowMapWatch &operator=(const WindowMapWatch &) = delete;

    // Connects to the display and listens for maps of the root's children;
    // false when the display cannot be reached.
    bool open(const QString &display);
    // Forgets every map seen so far.
    void clear();
    // Reads the events that arrived; true once a window of this size was
    // mapped since the last clear().
    bool sawMapOf(const QSize &size);

private:
    xcb_connection_t *m_connection = nullptr;
    bool m_seen = false;
};
