/*
 * Watches, as a separate X client, for a window of a given size being mapped. open connects and
 * asks the root of the first screen for notifications about its children; sawMapOf polls the
 * queued events without blocking, fetches each mapped window's geometry and latches a match in
 * m_seen; clear drops queued events and resets the latch. open must come first, and a match stays
 * true until clear.
 */
#include "windowmapwatch.h"

#include <xcb/xcb.h>

#include <cstdlib>

WindowMapWatch::~WindowMapWatch()
{
    // xcb_connect returns a connection object even when it fails, so a failed open is disconnected
    // here as well.
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool WindowMapWatch::open(const QString &display)
{
    m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // Substructure notification on the root reports maps of its children, the top-level windows.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Requests are buffered by xcb; the flush makes the subscription take effect before the
    // watched window appears.
    xcb_flush(m_connection);
    return true;
}

void WindowMapWatch::clear()
{
    // Each event is malloc'ed by xcb and must be freed.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
    m_seen = false;
}

bool WindowMapWatch::sawMapOf(const QSize &size)
{
    // Stops at the first match or when the queue is empty; once matched, later calls read nothing.
    while (!m_seen) {
        xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
        if (!event)
            break;
        // Masking 0x7f clears the bit marking events sent by another client, so those count too.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            // A blocking round trip; a window already gone yields a null reply, which counts as no
            // match.
            xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
                m_connection, xcb_get_geometry(m_connection, map->window), nullptr);
            m_seen = geometry && geometry->width == size.width() && geometry->height == size.height();
            std::free(geometry);
        }
        std::free(event);
    }
    return m_seen;
}
