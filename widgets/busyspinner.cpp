/*
 * Draws a ring of kStrokes strokes and moves the brightest one forward a step on each timer tick.
 * m_animated says whether the spinner should turn. updateTimer is the one place that starts or
 * stops the timer. It runs on start, on stop, on show and on hide, so the timer ticks only while
 * the spinner is both animated and visible. paintEvent draws nothing while stopped unless
 * displayedWhenStopped is set.
 */
#include "widgets/busyspinner.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

BusySpinner::BusySpinner(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void BusySpinner::setAnimationDelay(int delay)
{
    // A delay below 1 becomes 1. A running timer is restarted with the new interval; a stopped one
    // stays stopped.
    m_delay = std::max(1, delay);
    if (m_timer.isActive())
        m_timer.start(m_delay, this);
}

void BusySpinner::setColor(const QColor &colour)
{
    m_colour = colour;
    update();
}

void BusySpinner::setDisplayedWhenStopped(bool displayed)
{
    m_displayedWhenStopped = displayed;
    update();
}

void BusySpinner::showAndAnimate()
{
    show();
    startAnimation();
}

void BusySpinner::stopAndHide()
{
    stopAnimation();
    hide();
}

void BusySpinner::startAnimation()
{
    m_animated = true;
    updateTimer();
    update();
}

void BusySpinner::stopAnimation()
{
    m_animated = false;
    updateTimer();
    update();
}

void BusySpinner::updateTimer()
{
    if (m_animated && isVisible())
        m_timer.start(m_delay, this);
    else
        m_timer.stop();
}

void BusySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void BusySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void BusySpinner::timerEvent(QTimerEvent *event)
{
    // Timer events not from m_timer go to the base class.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Wraps around: after step 11 comes step 0.
    m_step = (m_step + 1) % kStrokes;
    update();
}

void BusySpinner::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_animated && !m_displayedWhenStopped)
        return;
    // The ring fits the smaller side and is centred. For a 60 x 60 spinner: outer 30, inner 16.8,
    // thickness about 4.29.
    const int side = std::min(width(), height());
    if (side <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side * 0.5;
    const qreal inner = side * 0.28;
    const qreal thickness = std::max(1.0, side / 14.0);
    for (int i = 0; i < kStrokes; ++i) {
        // The brightest stroke is the current step; the others fade behind it.
        const int behind = (m_step - i + kStrokes) % kStrokes;
        QColor colour = m_colour;
        colour.setAlphaF(1.0 - 0.8 * behind / (kStrokes - 1));
        painter.save();
        painter.rotate(i * 360.0 / kStrokes);
        painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::RoundCap));
        // The outer end stops half a thickness short, so the round cap stays inside the side.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        painter.restore();
    }
}
