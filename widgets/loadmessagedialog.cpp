/*
 * Shows a dimming overlay whose picture turns a quarter each tick while loading. Begin and end
 * calls count open operations, and the last end asks for a stop. A stop waits until the turn count
 * passes the minimum, and the tick handler then finishes it. The timer pauses while the dialog is
 * hidden by other means and resumes when it shows again.
 */
#include "widgets/loadmessagedialog.h"

#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QLabel>
#include <QTransform>

LoadMessageDialog::LoadMessageDialog(QWidget *parent)
    : QDialog(parent)
    , m_picture(getLoadingPicturePath())
{
    buildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    m_timer.setInterval(kTickMsec);
    connect(&m_timer, &QTimer::timeout, this, &LoadMessageDialog::transform);
    // The overlay shows and turns as soon as it is built.
    slot_StartLoadingDialog();
}

void LoadMessageDialog::buildForm()
{
    setObjectName(QStringLiteral("LoadMessageDialog"));
    resize(1200, 730);
    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0,0.7);"));
    setWindowTitle(tr("Dialog"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(583, 348, 34, 34);
    m_label->setStyleSheet(QStringLiteral("background:transparent;"));
}

void LoadMessageDialog::slot_StartLoadingDialog()
{
    qCDebug(lcUi) << "+++++++++";
    m_timer.start(kTickMsec);
    show();
    s_minimumTurn = kNormalMinimumTurn;
}

void LoadMessageDialog::slot_StopLoadingDialog()
{
    if (m_operations > 0) {
        // An operation still runs: its end asks for the stop again.
        m_stopPending = false;
        return;
    }
    // Too few turns so far: the stop stays pending, and transform calls this again once the count
    // passes the minimum.
    if (m_turnCount <= s_minimumTurn) {
        m_stopPending = true;
        s_minimumTurn = kNormalMinimumTurn;
        return;
    }
    m_stopPending = false;
    m_timer.stop();
    hide();
    qCDebug(lcUi) << "-----------";
}

void LoadMessageDialog::startLoadingForAWhile()
{
    slot_StartLoadingDialog();
    // Set after the start, so the longer minimum holds. The pending stop hides the overlay after
    // that many turns unless an operation is open.
    s_minimumTurn = kLongMinimumTurn;
    m_stopPending = true;
}

void LoadMessageDialog::beginOperation()
{
    if (++m_operations == 1)
        slot_StartLoadingDialog();
}

void LoadMessageDialog::endOperation()
{
    if (m_operations == 0) {
        qCDebug(lcUi) << "An operation ended that had not begun; the overlay stays as it is";
        return;
    }
    if (--m_operations == 0)
        slot_StopLoadingDialog();
}

void LoadMessageDialog::transform()
{
    if (m_turnCount > s_minimumTurn) {
        if (m_stopPending)
            slot_StopLoadingDialog();
        // The count restarts once past the minimum, so the shown angles cycle through multiples of
        // 90 degrees.
        m_turnCount = 0;
    }
    m_label->setPixmap(m_picture.transformed(QTransform().rotate(m_turnCount * 90.0)));
    ++m_turnCount;
}

void LoadMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_pausedWhileHidden) {
        m_pausedWhileHidden = false;
        m_timer.start(kTickMsec);
    }
}

void LoadMessageDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Only a running timer is marked paused. The stop path halts the timer before hiding, so the
    // next show does not restart it.
    if (m_timer.isActive()) {
        m_pausedWhileHidden = true;
        m_timer.stop();
    }
}
