#pragma once

// The waiting rule of the toast widget: one tip is shown at a time; tips
// that arrive meanwhile wait, at most kMaxWaiting of them, and the oldest
// waiting tip gives way to a newer one. Thread-safe.

#include "common/gsmtipsctl.h"

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QVector>

#include <optional>

// One tip.
struct TipsModel
{
    QString msg;
    GSMDialogTipsType type = GSMDialogTipsSuccess;
    int msec = 0; // how long the tip stays before it rolls away
};

Q_DECLARE_METATYPE(TipsModel)

class TipsQueue
{
public:
    static constexpr int kMaxWaiting = 2;

    // True when the tip is to be shown now (nothing was showing; the queue
    // is busy from now on); false when it was put in the queue.
    bool offer(const TipsModel &tip);
    // The shown tip has gone: the next waiting tip to show (the queue stays
    // busy), or nothing (the queue is idle again).
    std::optional<TipsModel> finishCurrent();

    bool isBusy() const;
    QVector<TipsModel> waiting() const;

private:
    mutable QMutex m_mutex;
    bool m_busy = false;
    QVector<TipsModel> m_waiting; // oldest first
};

// Registers TipsModel (and the tip type) for queued connections.
void registerTipsModelMetaType();
