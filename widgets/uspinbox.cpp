/*
 * A spin box built from a line edit and two buttons. The buttons change the value at once through
 * the step slots, while a typed number is committed by the event filter when the pointer leaves
 * the field. Each commit goes through setValue or slot_LineEditEditFinished; both store m_value
 * and emit sig_SpinBoxValueChange, then sig_CpiSliderChange(false). setValueWithoutSignal stores a
 * value without any signal. The subclasses choose geometry, range and steps in their constructors,
 * and TwoKindsStepUSpinBox overrides the button slots to switch the step size at a threshold.
 */
#include "widgets/uspinbox.h"

#include "common/trace.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

USpinBox::USpinBox(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_upButton(new QPushButton(this))
    , m_downButton(new QPushButton(this))
{
    // The properties are set before the style sheet is applied, so the first polish already
    // matches the property selectors.
    m_lineEdit->setProperty("spinLineEdit", true);
    m_upButton->setProperty("spinUpButton", true);
    m_downButton->setProperty("spinDownButton", true);

    // The validator bounds only what can be typed (1 to 16000); the commit then clamps to
    // m_minimum and m_maximum.
    m_lineEdit->setValidator(new QIntValidator(1, 16000, m_lineEdit));
    m_lineEdit->setAlignment(Qt::AlignCenter);
    m_lineEdit->setFocusPolicy(Qt::ClickFocus);
    m_lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // The commit waits for the pointer to leave the field: hover events.
    m_lineEdit->setAttribute(Qt::WA_Hover);
    // The spin box filters its own line edit's events; eventFilter watches for HoverLeave.
    m_lineEdit->installEventFilter(this);
    m_upButton->setFocusPolicy(Qt::ClickFocus);
    m_downButton->setFocusPolicy(Qt::ClickFocus);

    // Default layout: a 44 x 22 field with two 14 x 11 buttons stacked to its right. The
    // subclasses call placeChildren again with their own sizes.
    placeChildren(QRect(0, 0, 44, 22), QRect(44, 0, 14, 11), QRect(44, 11, 14, 11));
    // The gap between the field and the buttons in the field's colour.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x0a, 0x30, 0x36));
    setPalette(background);
    setAutoFillBackground(true);
    setStyleSheet(getSpinBoxNormalStyleSheet());

    connect(m_upButton, &QPushButton::clicked, this, &USpinBox::slot_UpButtonClicked);
    connect(m_downButton, &QPushButton::clicked, this, &USpinBox::slot_DownButtonClicked);
}

void USpinBox::placeChildren(const QRect &lineEdit, const QRect &up, const QRect &down)
{
    m_lineEdit->setGeometry(lineEdit);
    m_upButton->setGeometry(up);
    m_downButton->setGeometry(down);
    // The widget grows to the bottom-right corner of the union of the three rects. For the default
    // layout the union is (0,0) to (58,22), so the size is 58 x 22.
    const QRect all = lineEdit.united(up).united(down);
    resize(all.x() + all.width(), all.y() + all.height());
}

void USpinBox::setRangeAndSteps(int minimum, int maximum, int step, int highStep, int threshold)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_highStep = highStep;
    m_threshold = threshold;
    // Only the text changes here; m_value keeps its earlier number, 200 at first, until a commit.
    m_lineEdit->setText(QString::number(minimum));
}

int USpinBox::value() const
{
    // toInt gives 0 for empty or non-numeric text.
    return m_lineEdit->text().toInt();
}

void USpinBox::setValue(int value)
{
    // Only the lower bound applies. With a minimum of 100, setValue(50) shows and stores 100.
    value = std::max(value, m_minimum);
    m_lineEdit->setText(QString::number(value));
    m_value = value;
    emit sig_SpinBoxValueChange(value);
    emit sig_CpiSliderChange(false);
}

void USpinBox::setValueWithoutSignal(int value)
{
    m_lineEdit->setText(QString::number(value));
    m_value = value;
}

void USpinBox::setSpinBoxEnabled(bool enabled)
{
    m_enabled = enabled;
    setEnabled(enabled);
}

void USpinBox::slot_UpButtonClicked()
{
    qCDebug(lcUi) << "slot_UpButtonClicked";
    const int current = value();
    // The step is capped at the maximum. With a maximum of 16000 and a step of 100, 15950 becomes
    // 16000.
    if (current < m_maximum)
        setValue(std::min(current + m_step, m_maximum));
}

void USpinBox::slot_DownButtonClicked()
{
    qCDebug(lcUi) << "slot_DownButtonClicked";
    const int current = value();
    // setValue lifts a result below the minimum back up. With a minimum of 100 and a step of 50,
    // 120 becomes 70 and then 100.
    if (current > m_minimum)
        setValue(current - m_step);
}

void USpinBox::slot_LineEditEditFinished()
{
    qCDebug(lcUi) << "USpinBox::slot_LineEditEditFinished";
    int typed = value();
    qCDebug(lcUi) << "USpinBox::recalculateValue()" << typed;
    // Example with minimum 110, maximum 16000 and step 100: 20000 becomes 16000, 50 becomes 110,
    // and 1234 becomes 1200.
    if (typed < m_minimum)
        typed = m_minimum;
    else if (typed > m_maximum)
        typed = m_maximum;
    else if (m_step > 0 && typed % m_step > 0)
        typed -= typed % m_step;
    // Rounding can drop below the minimum when the minimum is not a multiple of the step: 150
    // rounds to 100, which is raised to 110.
    typed = std::max(typed, m_minimum);
    m_lineEdit->setText(QString::number(typed));
    m_value = typed;
    emit sig_SpinBoxValueChange(typed);
    emit sig_CpiSliderChange(false);
}

bool USpinBox::storedValueInRange() const
{
    return m_value >= m_minimum && m_value <= m_maximum;
}

bool USpinBox::eventFilter(QObject *object, QEvent *event)
{
    // Hover events reach here only because the constructor set WA_Hover on the field. A disabled
    // spin box never commits.
    if (object == m_lineEdit && m_enabled && event->type() == QEvent::HoverLeave) {
        // The fallback is the stored number when it lies in range; otherwise it is the minimum.
        const int restore = storedValueInRange() ? m_value : m_minimum;
        if (m_lineEdit->text().isEmpty()) {
            // An empty field is refilled silently, then committed, so the owner still receives the
            // signals with the restored number.
            setValueWithoutSignal(restore);
            slot_LineEditEditFinished();
        } else if (restore != value()) {
            slot_LineEditEditFinished();
        }
        // Taking focus away ends typing once the pointer has left.
        m_lineEdit->clearFocus();
    }
    // The event is not consumed, so the line edit still handles it.
    return QWidget::eventFilter(object, event);
}

// --- The three kinds ------------------------------------------------------------

OneKindStepUSpinBox::OneKindStepUSpinBox(QWidget *parent, int minimum, int maximum, int step)
    : USpinBox(parent)
{
    placeChildren(QRect(0, 0, 49, 21), QRect(50, 0, 15, 10), QRect(50, 10, 15, 10));
    // A high step equal to the step, with the threshold at the minimum, makes both step sizes the
    // same.
    setRangeAndSteps(minimum, maximum, step, step, minimum);
}

TwoKindsStepUSpinBox::TwoKindsStepUSpinBox(QWidget *parent, int minimum, int maximum,
                                           int stepLow, int stepHigh, int threshold)
    : USpinBox(parent)
{
    placeChildren(QRect(0, 0, 49, 21), QRect(50, 0, 15, 10), QRect(50, 10, 15, 10));
    setRangeAndSteps(minimum, maximum, stepLow, stepHigh, threshold);
}

void TwoKindsStepUSpinBox::slot_UpButtonClicked()
{
    printFunctionStep(QStringLiteral("TwoKindsStepUSpinBox slot_UpButtonClicked"), TraceEnter);
    const int current = value();
    if (current >= m_maximum)
        return;
    // Up uses the high step from the threshold on. With threshold 1000, low step 50 and high step
    // 100: 950 goes to 1000, and 1000 goes to 1100.
    const int step = current >= m_threshold ? m_highStep : m_step;
    setValue(std::min(current + step, m_maximum));
}

void TwoKindsStepUSpinBox::slot_DownButtonClicked()
{
    printFunctionStep(QStringLiteral("TwoKindsStepUSpinBox slot_DownButtonClicked"), TraceEnter);
    const int current = value();
    if (current <= m_minimum)
        return;
    // Down uses the high step only strictly above the threshold, so 1100 goes to 1000 and 1000
    // goes to 950. Stepping down retraces the values reached going up.
    setValue(current - (current > m_threshold ? m_highStep : m_step));
}

OneKindStepOfComputerParameterUSpinBox::OneKindStepOfComputerParameterUSpinBox(
    QWidget *parent, int minimum, int maximum, int step)
    : USpinBox(parent)
{
    placeChildren(QRect(0, 0, 49, 22), QRect(53, 0, 16, 11), QRect(53, 11, 16, 11));
    setRangeAndSteps(minimum, maximum, step, step, minimum);
    // Reapplying the sheet makes the style re-evaluate the children after they were moved and
    // resized.
    setStyleSheet(getSpinBoxNormalStyleSheet());
}
