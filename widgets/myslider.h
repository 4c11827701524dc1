#pragma once

// The kit's sliders. The handle jumps to the pointer on a left press and
// follows it while the button is held; only on release is the value rounded
// to the model's steps and reported, once (sig_SliderValueChange), so a
// drag never sends a write per pixel. Keys and the mouse wheel never move a
// slider. Main thread only.

#include <QSlider>

class MySlider : public QSlider
{
    Q_OBJECT

public:
    explicit MySlider(QWidget *parent = nullptr);

    bool isPressed() const { return m_pressed; }

signals:
    // The rounded value at the end of a press or drag.
    void sig_SliderValueChange(int value);
    // True when a left press starts a drag, false when it ends.
    void sig_IsMovingSlider(bool state);

public slots:
    // The slider's value (the base answers 200).
    virtual int returnValue();
    // Moves the handle to the pointer (the base does nothing).
    virtual void moveToClickPosition(QMouseEvent *event);
    // Rounds the value to the model's steps and reports it (the base does
    // nothing).
    virtual void roundValue();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // A slider disabled during a drag ends the drag (its release would be
    // ignored, and the handle would then follow the pointer).
    void changeEvent(QEvent *event) override;

    // The value under the pointer: minimum + x / width x (maximum - minimum).
    double pointerValue(const QMouseEvent *event) const;
    // Sets the rounded value and reports it.
    void reportRounded(int value);

private:
    bool m_pressed = false;
};

// Two step sizes: the low step below the threshold, the high step from it.
class TwoKindStepOfMySlider : public MySlider
{
    Q_OBJECT

public:
    TwoKindStepOfMySlider(QWidget *parent, int minimum, int maximum, int stepLow, int stepHigh,
                          int threshold);

public slots:
    int returnValue() override;
    // Truncating: the position's value cut towards zero.
    void moveToClickPosition(QMouseEvent *event) override;
    void roundValue() override;

private:
    int m_stepLow;
    int m_stepHigh;
    int m_threshold;
};

// One step size.
class OneKindSingleStepOfMySlider : public MySlider
{
    Q_OBJECT

public:
    OneKindSingleStepOfMySlider(QWidget *parent, int minimum, int maximum, int step);

    void setSliderRange(int minimum, int maximum, int step);

public slots:
    int returnValue() override;
    // Truncating, as above.
    void moveToClickPosition(QMouseEvent *event) override;
    void roundValue() override;

protected:
    int m_step;
};

// One step size; the handle goes to the nearest value (a fraction above 0.5
// rounds up, exactly 0.5 down).
class OneKindSingleStepOfMySlider_Double : public OneKindSingleStepOfMySlider
{
    Q_OBJECT

public:
    OneKindSingleStepOfMySlider_Double(QWidget *parent, int minimum, int maximum, int step);

public slots:
    void moveToClickPosition(QMouseEvent *event) override;
};
