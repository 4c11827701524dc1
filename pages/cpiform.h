#pragma once

// One CPI level of the CPI page: a tick box that enables the level, a
// slider and a spin box for its value, and the limits of the model's range.
// The slider and the spin box are made for the model by setMouseType(), on
// the one-step scale or, for the K516C, the two-step scale; before that the
// row has neither and takes no input. Values shown by program
// (setCPIValue) never leave the row; only the user's tick, drag, click or
// typed value does, as sig_CurrentCPIValue or sig_CheckIsLastOneCPI.
// Main thread only.

#include <QWidget>

class MySlider;
class QCheckBox;
class QLabel;
class QMouseEvent;
class USpinBox;

class CPIForm : public QWidget
{
    Q_OBJECT

public:
    CPIForm(QWidget *parent, int level);

    int level() const { return m_level; }
    int mouseType() const { return m_mouseType; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // Replaces the slider and spin box by new ones for the model's scale;
    // for the model the row has already, brings them back to their start.
    void setMouseType(int type);
    // Shows a value read from the mouse (see cpiValueToShow) and the tick;
    // emits nothing. Ignored before a mouse type is set.
    void setCPIValue(int value, bool ticked);
    // The slider's value; 0 before a mouse type is set.
    int value();
    bool isChecked() const;

    // The row's controls, for the page's tests and screenshots; null before
    // a mouse type is set.
    MySlider *slider() const { return m_slider; }
    USpinBox *spinBox() const { return m_spinBox; }
    QCheckBox *checkBox() const { return m_checkBox; }

signals:
    // The row's value changed by the user, or the row was ticked.
    void sig_CurrentCPIValue();
    // The row was unticked by the user.
    void sig_CheckIsLastOneCPI(int level);
    // The row was ticked by the user.
    void sig_SetCheckStateBeTrue(int level);

public slots:
    void on_CPICheckBox_clicked();
    void on_CPICheckBox_stateChanged(int state);
    void slot_SetCPISliderValue(int value);
    void slot_SetCPISpinboxValue(int value);
    void slot_ToSigCPISliderValue();
    void slot_ToSigCPISpinboxValue();
    void slot_ValueChanging(bool state);

protected:
    // Hands a release to the slider, so a drag that ends anywhere completes.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuildControls();
    void resetControls();
    void createControls();
    void connectControls();
    void setNormalLook();
    void setActiveLook();
    void enableControls(bool enabled);
    int fallbackValue() const;

    int m_level;
    int m_mouseType = 0;
    int m_minimum = 0;
    int m_maximum = 0;
    QLabel *m_numberLabel = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QLabel *m_leftLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    MySlider *m_slider = nullptr;
    USpinBox *m_spinBox = nullptr;
};
