#pragma once

// Page 1 of the main settings page: the desktop's pointer speed and wheel
// scroll lines (through SysParameterControll, which never makes this page
// wait), the mouse's USB report rate (sent to the device side as an index
// 0..3), and a lift-off height row without function. A value the desktop
// cannot take is kept by the program, and a line under the wheel settings
// says so. Main thread only.

#include <QWidget>

class OneKindSingleStepOfMySlider_Double;
class OneKindStepOfComputerParameterUSpinBox;
class QButtonGroup;
class QLabel;
class QRadioButton;

class ComputerParameterPage : public QWidget
{
    Q_OBJECT

public:
    // The line shown while a value is kept only by the program.
    static QString keptOnlyNote();

    explicit ComputerParameterPage(QWidget *parent = nullptr);

    // Ticks the report-rate button of index 0..3 (without sending it); any
    // other value changes nothing.
    void setReportRate(int value);

    OneKindSingleStepOfMySlider_Double *pointerSlider() const { return m_pointerSlider; }
    OneKindStepOfComputerParameterUSpinBox *wheelSpinBox() const { return m_wheelSpinBox; }

signals:
    void sig_SendReportRate(int value);

public slots:
    void on_Hz125RadioButton_clicked();
    void on_Hz250RadioButton_clicked();
    void on_Hz500RadioButton_clicked();
    void on_Hz1000RadioButton_clicked();
    void on_ScrollByNumberRadioButton_clicked();
    void on_ScrollOneScreenRadioButton_clicked();
    void slot_ChangePointSpeedValue(int value);
    void slot_changeTrolleySpeedValue(int value);
    void onSliderMoving(bool moving);

private slots:
    // A value read or written by the controller.
    void showParameter(int kind, int value, bool applied);

private:
    void buildForm();
    QRadioButton *rateButton(int index) const;
    void sendReportRate(int index);
    void sendReportRateEvent(const QString &name);
    void showWheelLines(int value);
    void updateNote();

    QLabel *m_pointerLabel = nullptr;
    QLabel *m_slowLabel = nullptr;
    QLabel *m_fastLabel = nullptr;
    QLabel *m_sensorLabel = nullptr;
    QLabel *m_wheelLabel = nullptr;
    QLabel *m_reportLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QRadioButton *m_scrollByNumber = nullptr;
    QRadioButton *m_scrollOneScreen = nullptr;
    QButtonGroup *m_wheelGroup = nullptr;
    QButtonGroup *m_rateGroup = nullptr;
    OneKindSingleStepOfMySlider_Double *m_pointerSlider = nullptr;
    OneKindStepOfComputerParameterUSpinBox *m_wheelSpinBox = nullptr;
    // Whether the controls already show a value (read, or chosen by the user).
    bool m_pointerShown = false;
    bool m_wheelShown = false;
};
