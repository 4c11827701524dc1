#pragma once

// The kit's spin box: a line edit with two small picture buttons. The
// buttons step the value at once; a typed number is snapped to the step and
// committed when the pointer leaves the field (only after the owner enabled
// the commit with setSpinBoxEnabled(true)). The looks come from
// getSpinBoxNormalStyleSheet, which selects on the children's dynamic
// properties spinLineEdit, spinUpButton and spinDownButton. Main thread only.

#include <QWidget>

class QLineEdit;
class QPushButton;

class USpinBox : public QWidget
{
    Q_OBJECT

public:
    explicit USpinBox(QWidget *parent = nullptr);

    // The line edit's text as a number; 0 when it is none.
    int value() const;
    // Raises a value below the minimum to it (no upper clamp), shows and
    // stores it, emits sig_SpinBoxValueChange(value) and
    // sig_CpiSliderChange(false).
    void setValue(int value);
    // Shows and stores the value as given; no clamp, no signal.
    void setValueWithoutSignal(int value);
    // Enables or disables the widget and the commit on leaving the field.
    void setSpinBoxEnabled(bool enabled);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The number last stored.
    int storedValue() const { return m_value; }

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPushButton *upButton() const { return m_upButton; }
    QPushButton *downButton() const { return m_downButton; }

signals:
    void sig_SpinBoxValueChange(int value);
    void sig_CpiSliderChange(bool type);

public slots:
    virtual void slot_UpButtonClicked();
    virtual void slot_DownButtonClicked();
    // The commit of a typed number: clamped to the range, else rounded down
    // to a whole multiple of the step (counted from 0), then raised to the
    // minimum when below it.
    virtual void slot_LineEditEditFinished();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

    // Places the children: line edit, up and down button.
    void placeChildren(const QRect &lineEdit, const QRect &up, const QRect &down);
    // Stores the range and steps and shows the minimum.
    void setRangeAndSteps(int minimum, int maximum, int step, int highStep, int threshold);

    QLineEdit *m_lineEdit = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_step = 1;
    int m_highStep = 1;
    int m_threshold = 1;
    int m_value = 200;
    bool m_enabled = false;

private:
    bool storedValueInRange() const;
};

// One step size.
class OneKindStepUSpinBox : public USpinBox
{
    Q_OBJECT

public:
    OneKindStepUSpinBox(QWidget *parent, int minimum, int maximum, int step);
};

// The low step below the threshold, the high step from it up (the typed
// commit uses the low step).
class TwoKindsStepUSpinBox : public USpinBox
{
    Q_OBJECT

public:
    TwoKindsStepUSpinBox(QWidget *parent, int minimum, int maximum, int stepLow, int stepHigh,
                         int threshold);

public slots:
    void slot_UpButtonClicked() override;
    void slot_DownButtonClicked() override;
};

// One step size, in the slightly larger geometry of the computer parameters.
class OneKindStepOfComputerParameterUSpinBox : public USpinBox
{
    Q_OBJECT

public:
    OneKindStepOfComputerParameterUSpinBox(QWidget *parent, int minimum, int maximum, int step);
};
