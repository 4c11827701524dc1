#pragma once

// Waiting on the UI thread without blocking it: a local event loop that runs
// until it is woken or its limit has passed, and a piece of slow work (a
// file walk, an archive) run on a thread of its own while such a loop keeps
// the window alive. Used where a page walks through steps one after the
// other, each waiting for a queued answer.
//
// A local loop processes every event, user input included: the caller keeps
// a second operation out itself (a busy flag, an overlay).
//
// Thread: the thread that owns the object (the UI thread); wake() only from
// that thread.

#include <QEventLoop>
#include <QTimer>

#include <functional>

class LocalWait
{
public:
    LocalWait();
    LocalWait(const LocalWait &) = delete;
    LocalWait &operator=(const LocalWait &) = delete;

    // Runs the local loop until wake() or until limitMs have passed; true
    // when woken. A wake() before run() counts for the next run().
    bool run(int limitMs);
    // Ends the running loop (or the next one at once).
    void wake();
    bool isRunning() const { return m_loop.isRunning(); }

private:
    QEventLoop m_loop;
    QTimer m_limit;
    bool m_woken = false;
};

// Runs work on a new thread and keeps the calling thread's events flowing
// until it has ended. work must not touch widgets or objects of the caller's
// thread.
void runOffThisThread(const std::function<void()> &work);
