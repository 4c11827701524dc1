/*
 * Implements the busy-indicator controller: startIndicator and stopIndicator only emit signals
 * that are queued to this object's own slots, so the spinner is shown and hidden on the
 * controller's thread in the order the requests were made. The slots reach the spinner only
 * through view(), and a single-shot timer ends each start after its limit.
 */
#include "common/qprogressindicatorctl.h"

#include "common/mainthreadinstance.h"

#include <QDebug>

namespace {

using Holder = MainThreadInstance<QProgressIndicatorCtl>;

} // namespace

QProgressIndicatorCtl::QProgressIndicatorCtl()
{
    // Single shot: each start restarts it with its own delay.
    m_timer.setSingleShot(true);
    connect(this, &QProgressIndicatorCtl::sigStartIndicator, this,
            &QProgressIndicatorCtl::slotStartIndicator, Qt::QueuedConnection);
    connect(this, &QProgressIndicatorCtl::sigStopIndicator, this,
            &QProgressIndicatorCtl::slotStopIndicator, Qt::QueuedConnection);
    connect(&m_timer, &QTimer::timeout, this, &QProgressIndicatorCtl::loopTimeout);
}

QProgressIndicatorCtl *QProgressIndicatorCtl::instance()
{
    return Holder::instance("QProgressIndicatorCtl", [] { return new QProgressIndicatorCtl; });
}

void QProgressIndicatorCtl::resetInstance()
{
    Holder::reset();
}

bool QProgressIndicatorCtl::attachIndicator(QObject *indicator)
{
    auto *spinner = qobject_cast<BusyIndicatorView *>(indicator);
    if (!spinner) {
        qWarning() << "QProgressIndicatorCtl::attachIndicator: object is no spinner" << indicator;
        return false;
    }
    m_indicator = indicator;
    m_attached = true;
    spinner->stopAndHide();
    return true;
}

BusyIndicatorView *QProgressIndicatorCtl::view() const
{
    // Null before an attach or once the attached object is destroyed, since the QPointer clears
    // itself; the slots then do nothing.
    return m_attached ? qobject_cast<BusyIndicatorView *>(m_indicator.data()) : nullptr;
}

void QProgressIndicatorCtl::startIndicator(int delayTime)
{
    emit sigStartIndicator(delayTime);
}

void QProgressIndicatorCtl::stopIndicator()
{
    emit sigStopIndicator();
}

void QProgressIndicatorCtl::slotStartIndicator(int delayTime)
{
    BusyIndicatorView *spinner = view();
    if (!spinner)
        return;
    spinner->showAndAnimate();
    // For example, startIndicator(3000) shows the spinner, and 3000 ms later loopTimeout hides it
    // unless a stop came first.
    m_timer.start(delayTime);
    m_running = true;
}

void QProgressIndicatorCtl::slotStopIndicator()
{
    BusyIndicatorView *spinner = view();
    if (!spinner)
        return;
    spinner->stopAndHide();
    m_timer.stop();
    m_running = false;
}

void QProgressIndicatorCtl::loopTimeout()
{
    // A stop already stopped the timer; the check keeps a late timeout from hiding again.
    if (m_attached && m_running)
        slotStopIndicator();
}
