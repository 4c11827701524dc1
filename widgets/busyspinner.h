#pragma once

// The busy spinner of the kit: a ring of strokes whose bright end turns
// while it is animated. The animation runs only while the spinner is
// animated and visible; nothing ticks while it is hidden. It is the view of
// the busy indicator (QProgressIndicatorCtl). Main thread only.

#include "common/qprogressindicatorctl.h"

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

class BusySpinner : public QWidget, public BusyIndicatorView
{
    Q_OBJECT
    Q_INTERFACES(BusyIndicatorView)

public:
    static constexpr int kStrokes = 12;

    explicit BusySpinner(QWidget *parent = nullptr);

    // Milliseconds between two steps of the turn (default 40).
    void setAnimationDelay(int delay);
    int animationDelay() const { return m_delay; }
    void setColor(const QColor &colour);
    QColor color() const { return m_colour; }
    // Whether the spinner is drawn while stopped (default false).
    void setDisplayedWhenStopped(bool displayed);
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }

    bool isAnimated() const { return m_animated; }
    // The stroke that is brightest now, 0 to kStrokes - 1.
    int step() const { return m_step; }
    bool isTicking() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return QSize(60, 60); }

    void showAndAnimate() override;
    void stopAndHide() override;

public slots:
    void startAnimation();
    void stopAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();

    QBasicTimer m_timer;
    QColor m_colour = Qt::black;
    int m_delay = 40;
    int m_step = 0;
    bool m_animated = false;
    bool m_displayedWhenStopped = false;
};
