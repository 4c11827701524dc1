/*
 * Implements the press, drag and release cycle of the kit's sliders. The base tracks the left
 * button in m_pressed and calls virtual hooks: moveToClickPosition on press and on each move while
 * pressed, roundValue on release. The subclasses map the pointer to a value with pointerValue
 * while dragging, then on release round it with the step helpers and hand it to reportRounded,
 * which sets and emits it.
 */
#include "widgets/myslider.h"

#include "vocabulary/cpilevels.h"
#include "common/trace.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

MySlider::MySlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Tracking delivers moves without a button too; mouseMoveEvent filters them by m_pressed.
    setMouseTracking(true);
}

int MySlider::returnValue()
{
    return 200;
}

void MySlider::moveToClickPosition(QMouseEvent *event)
{
    Q_UNUSED(event);
}

void MySlider::roundValue() {}

void MySlider::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    // The drag start is announced before the handle moves, so listeners know a drag runs before
    // any value change.
    emit sig_IsMovingSlider(true);
    m_pressed = true;
    moveToClickPosition(event);
}

void MySlider::mouseMoveEvent(QMouseEvent *event)
{
    if (isEnabled() && m_pressed)
        moveToClickPosition(event);
}

void MySlider::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(lcUi) << "mouseReleaseEvent" << event->button();
    // A release on a disabled slider is passed on unhandled; disabling during a drag has already
    // ended it in changeEvent.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // A release with no recorded press reports nothing, e.g. after a right-button press.
    if (!m_pressed)
        return;
    emit sig_IsMovingSlider(false);
    m_pressed = false;
    roundValue();
}

void MySlider::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
}

void MySlider::keyReleaseEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
}

void MySlider::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void MySlider::changeEvent(QEvent *event)
{
    QSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_pressed) {
        m_pressed = false;
        emit sig_IsMovingSlider(false);
    }
}

double MySlider::pointerValue(const QMouseEvent *event) const
{
    // A zero width would divide by zero, so the minimum is answered.
    if (width() <= 0)
        return minimum();
    // E.g. minimum 50, maximum 2000, width 188, x 94: 50 + 94/188 x 1950 = 1025. A pointer dragged
    // outside the widget gives a value past the range, which setValue clamps.
    return minimum() + double(event->pos().x()) / width() * (maximum() - minimum());
}

void MySlider::reportRounded(int value)
{
    setValue(value);
    setSliderPosition(value);
    emit sig_SliderValueChange(value);
}

// --- Two step sizes ---------------------------------------------------------------

TwoKindStepOfMySlider::TwoKindStepOfMySlider(QWidget *parent, int minimum, int maximum,
                                             int stepLow, int stepHigh, int threshold)
    : MySlider(parent)
    , m_stepLow(stepLow)
    , m_stepHigh(stepHigh)
    , m_threshold(threshold)
{
    setStyleSheet(getSliderStyleSheet());
    resize(188, 20);
    setMinimum(minimum);
    setMaximum(maximum);
    setSingleStep(stepLow);
}

int TwoKindStepOfMySlider::returnValue()
{
    printFunctionValue(QStringLiteral("TwoKindStepCPISlider::returnValue"), QString::number(value()));
    return value();
}

void TwoKindStepOfMySlider::moveToClickPosition(QMouseEvent *event)
{
    // int() cuts towards zero; rounding to the steps waits for the release.
    setValue(int(pointerValue(event)));
}

void TwoKindStepOfMySlider::roundValue()
{
    reportRounded(
        roundToTwoSteps(value(), m_threshold, minimum(), maximum(), m_stepLow, m_stepHigh));
}

// --- One step size ----------------------------------------------------------------

OneKindSingleStepOfMySlider::OneKindSingleStepOfMySlider(QWidget *parent, int minimum,
                                                         int maximum, int step)
    : MySlider(parent)
    , m_step(step)
{
    setStyleSheet(getSliderStyleSheet());
    resize(188, 20);
    setSliderRange(minimum, maximum, step);
}

void OneKindSingleStepOfMySlider::setSliderRange(int minimum, int maximum, int step)
{
    m_step = step;
    setMinimum(minimum);
    setMaximum(maximum);
    setSingleStep(step);
}

int OneKindSingleStepOfMySlider::returnValue()
{
    printFunctionValue(QStringLiteral("OneKindSingleStepCPISlider::returnValue"),
                       QString::number(value()));
    return value();
}

void OneKindSingleStepOfMySlider::moveToClickPosition(QMouseEvent *event)
{
    setValue(int(pointerValue(event)));
}

void OneKindSingleStepOfMySlider::roundValue()
{
    reportRounded(roundToOneStep(value(), minimum(), maximum(), m_step));
}

OneKindSingleStepOfMySlider_Double::OneKindSingleStepOfMySlider_Double(QWidget *parent,
                                                                       int minimum, int maximum,
                                                                       int step)
    : OneKindSingleStepOfMySlider(parent, 50, 2000, 200)
{
    // The base constructor's range is replaced at once by the caller's.
    setSliderRange(minimum, maximum, step);
}

void OneKindSingleStepOfMySlider_Double::moveToClickPosition(QMouseEvent *event)
{
    const double position = pointerValue(event);
    // E.g. 1025.5 stays 1025, as its fraction is not above 0.5, while 1025.6 becomes 1026.
    double whole = std::trunc(position);
    if (position - whole > 0.5)
        whole += 1;
    setValue(int(whole));
}
