/*
 * Builds one CPI level row and keeps its slider and spin box in step. The constructor makes only
 * the number label, the tick box and the range labels. setMouseType() either builds the value
 * controls (rebuildControls, then createControls and connectControls) or, for the type the row
 * already has, returns them to its minimum. A null m_slider is the shared sign that no model is
 * set yet. setCPIValue writes both controls without their change signals, while user edits and
 * ticks leave as the row's signals, and a slider drag switches between the normal and active style
 * sheets.
 */
#include "pages/cpiform.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "config/factorydefaults.h"
#include "vocabulary/cpilevels.h"
#include "vocabulary/modelpredicates.h"
#include "pages/cpilevelrules.h"
#include "widgets/myslider.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"
#include "widgets/uspinbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace Names = AnalyticsEventNames;

namespace {

// The limits' own size, over the program's label size.
const QString kLimitSize = QStringLiteral("QLabel{font-size:13px;}");

// The label belongs to parent and takes no focus or context menu, so the row reacts only through
// its tick box and value controls.
QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFocusPolicy(Qt::NoFocus);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    return label;
}

} // namespace

CPIForm::CPIForm(QWidget *parent, int level)
    : QWidget(parent)
    , m_level(level)
{
    setObjectName(QStringLiteral("CPIForm"));
    resize(328, 29);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Levels are shown counting from 1: level 0 shows "1".
    m_numberLabel = makeLabel(this, "NumberLabel", QRect(0, 1, 10, 20), QString::number(level + 1));
    m_numberLabel->setFont(QFont(QStringLiteral("Source Han Sans CN Regular")));
    m_numberLabel->setAlignment(Qt::AlignCenter);

    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("CPICheckBox"));
    m_checkBox->setGeometry(20, 2, 17, 17);
    // A new row counts as ticked until setCPIValue brings the device's state.
    m_checkBox->setChecked(true);
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setContextMenuPolicy(Qt::NoContextMenu);
    // Before a model the row has nothing to send.
    m_checkBox->setEnabled(false);

    // Placeholder limits; createControls writes the model's own minimum and maximum here.
    m_leftLabel = makeLabel(this, "LeftLabel", QRect(57, 13, 45, 14), QStringLiteral("50"));
    m_rightLabel = makeLabel(this, "RightLabel", QRect(204, 13, 45, 14), QStringLiteral("16000"));
    m_rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // clicked comes only from the user and drives the signals and analytics; stateChanged also
    // follows setChecked() from code, so a tick set by the program still enables or disables the
    // controls.
    connect(m_checkBox, &QCheckBox::clicked, this, &CPIForm::on_CPICheckBox_clicked);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &CPIForm::on_CPICheckBox_stateChanged);
    setNormalLook();
}

void CPIForm::setMouseType(int type)
{
    // The same model's controls are kept, brought back to where new ones
    // would start; another model gets new ones for its scale.
    if (m_slider && type == m_mouseType) {
        resetControls();
        return;
    }
    m_mouseType = type;
    rebuildControls();
}

void CPIForm::resetControls()
{
    // Once connected, the slider's valueChanged also writes the spin box through
    // slot_SetCPISpinboxValue.
    m_slider->setValue(m_minimum);
    m_spinBox->setValueWithoutSignal(m_minimum);
    // Reapplies the tick, so an unticked row keeps its reset controls disabled.
    enableControls(isChecked());
    setNormalLook();
}

void CPIForm::rebuildControls()
{
    // Deleting the old controls also drops their connections, so connectControls on the new ones
    // does not deliver anything twice.
    delete m_slider;
    delete m_spinBox;
    m_slider = nullptr;
    m_spinBox = nullptr;
    createControls();
    connectControls();
    setNormalLook();
}

void CPIForm::createControls()
{
    int step = 0;
    // getTwoStepCPIRange fills the range, both steps and the threshold through its reference
    // arguments; the one-step branch fills the range and a single step.
    if (isK516C(m_mouseType)) {
        int lowStep = 0;
        int highStep = 0;
        int threshold = 0;
        getTwoStepCPIRange(m_mouseType, m_minimum, m_maximum, lowStep, highStep, threshold);
        m_slider = new TwoKindStepOfMySlider(this, m_minimum, m_maximum, lowStep, highStep, threshold);
        m_spinBox = new TwoKindsStepUSpinBox(this, m_minimum, m_maximum, lowStep, highStep, threshold);
    } else {
        getOneStepCPIRange(m_mouseType, m_minimum, m_maximum, step);
        m_slider = new OneKindSingleStepOfMySlider(this, m_minimum, m_maximum, step);
        m_spinBox = new OneKindStepUSpinBox(this, m_minimum, m_maximum, step);
    }
    // Replaces the placeholder 50 and 16000 with the range just read.
    m_leftLabel->setText(QString::number(m_minimum));
    m_rightLabel->setText(QString::number(m_maximum));
    // The slider sits from x 57, between the range labels, and the spin box at x 264 on the right.
    m_slider->move(57, 0);
    m_slider->show();
    m_spinBox->resize(65, 20);
    m_spinBox->move(264, 2);
    m_spinBox->show();
    // The tick box was disabled in the constructor; now there is a value it can send.
    m_checkBox->setEnabled(true);
    // The typed value commits only while the level is ticked.
    enableControls(isChecked());
}

void CPIForm::connectControls()
{
    // Slider to spin box writes without a signal, and spin box to slider sets the slider, whose
    // valueChanged writes the spin box again without a signal, so the pair never loops.
    connect(m_slider, &QSlider::valueChanged, this, &CPIForm::slot_SetCPISpinboxValue);
    connect(m_spinBox, &USpinBox::sig_SpinBoxValueChange, this, &CPIForm::slot_SetCPISliderValue);
    connect(m_spinBox, &USpinBox::sig_SpinBoxValueChange, this, &CPIForm::slot_ToSigCPISpinboxValue);
    connect(m_slider, &MySlider::sig_SliderValueChange, this, &CPIForm::slot_ToSigCPISliderValue);
    connect(m_slider, &MySlider::sig_IsMovingSlider, this, &CPIForm::slot_ValueChanging);
}

void CPIForm::enableControls(bool enabled)
{
    // The number label greys out with the controls.
    m_numberLabel->setEnabled(enabled);
    // The null checks are needed because stateChanged can call this before any model is set.
    if (m_slider)
        m_slider->setEnabled(enabled);
    if (m_spinBox)
        m_spinBox->setSpinBoxEnabled(enabled);
}

int CPIForm::fallbackValue() const
{
    // The model's default for this level, used when the current value lies outside the range.
    return getDefaultCPIValue(m_mouseType, m_level);
}

void CPIForm::setCPIValue(int value, bool ticked)
{
    qCDebug(lcUi) << "CPIForm setCPIValue" << value;
    // Before a model, even the tick stays as it is.
    if (!m_slider)
        return;
    m_checkBox->setChecked(ticked);
    // setChecked emits stateChanged only when the state changes; this call enables the controls in
    // either case.
    enableControls(ticked);
    // Example with range 50..16000 and current 800: value 0 keeps 800, value 20000 shows 16000;
    // value 0 with current 0 shows the fallback, clamped to the range.
    const int shown = cpiValueToShow(value, m_slider->value(), m_minimum, m_maximum, fallbackValue());
    m_slider->setValue(shown);
    m_spinBox->setValueWithoutSignal(shown);
}

int CPIForm::value()
{
    // 0 stands for "no model yet".
    return m_slider ? m_slider->returnValue() : 0;
}

bool CPIForm::isChecked() const
{
    // Compared with Qt::Checked, so a partially checked box counts as unticked.
    return m_checkBox->checkState() == Qt::Checked;
}

void CPIForm::on_CPICheckBox_clicked()
{
    qCDebug(lcUi) << "on_CPICheckBox_clicked";
    if (!m_slider)
        return;
    // clicked arrives after the state has changed, so unticked here means the user has just
    // cleared the box; the page decides whether it was the last enabled level and may tick it
    // again.
    if (!isChecked()) {
        emit sig_CheckIsLastOneCPI(m_level);
    } else {
        // A current value outside the range is replaced by the clamped fallback;
        // sig_CurrentCPIValue then makes the page send lists that include this level.
        setCPIValue(cpiValueWhenTicked(m_slider->value(), m_minimum, m_maximum, fallbackValue()), true);
        emit sig_CurrentCPIValue();
        emit sig_SetCheckStateBeTrue(m_level);
    }
    // Recorded in both directions, even when the page ticks the row again.
    sendUIEventToGA(Names::ChangeCpiCheckBox, Names::Mouse, Names::MainSettingsScreen);
}

void CPIForm::on_CPICheckBox_stateChanged(int state)
{
    // A partially checked state leaves the controls as they are.
    if (state == Qt::Checked)
        enableControls(true);
    else if (state == Qt::Unchecked)
        enableControls(false);
}

void CPIForm::slot_SetCPISliderValue(int value)
{
    if (m_slider)
        m_slider->setValue(value);
}

void CPIForm::slot_SetCPISpinboxValue(int value)
{
    if (m_spinBox)
        m_spinBox->setValueWithoutSignal(value);
}

void CPIForm::slot_ToSigCPISliderValue()
{
    emit sig_CurrentCPIValue();
    sendUIEventToGA(Names::ChangeCpiSlider, Names::Mouse, Names::MainSettingsScreen);
    // Only the slider path records the operation event, with the slider's value and the level
    // counted from 1; the spin box path sends the UI event alone, under the same name.
    sendOperationEventToGA(Names::ChangeCpi, QString::number(m_slider->value()),
                           QString::number(m_level + 1));
}

void CPIForm::slot_ToSigCPISpinboxValue()
{
    emit sig_CurrentCPIValue();
    sendUIEventToGA(Names::ChangeCpiSlider, Names::Mouse, Names::MainSettingsScreen);
}

void CPIForm::slot_ValueChanging(bool state)
{
    // true while the slider reports a drag.
    if (state)
        setActiveLook();
    else
        setNormalLook();
}

void CPIForm::mouseReleaseEvent(QMouseEvent *event)
{
    // The release ends here. A disabled slider ignores it, and an ignored
    // release would climb back through this row to the main window, which
    // hands every release to the rows again, without end.
    if (m_slider && m_slider->isEnabled()) {
        // Copies the release into the slider's coordinates, so the slider sees it at the same
        // screen spot.
        QMouseEvent release(QEvent::MouseButtonRelease, m_slider->mapFrom(this, event->pos()),
                            event->windowPos(), event->screenPos(), event->button(),
                            event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(m_slider, &release);
    }
    // Accepted in every case, even with no slider or a disabled one.
    event->accept();
}

void CPIForm::setNormalLook()
{
    setStyleSheetIfChanged(m_numberLabel, getCPILabelStyleSheet());
    setStyleSheetIfChanged(m_leftLabel, getLabelDarkStyleSheet() + kLimitSize);
    setStyleSheetIfChanged(m_rightLabel, getLabelDarkStyleSheet() + kLimitSize);
    setStyleSheetIfChanged(m_checkBox, getCheckBoxHoverStyleSheet());
    if (m_spinBox)
        setStyleSheetIfChanged(m_spinBox, getSpinBoxNormalStyleSheet());
    if (m_slider)
        setStyleSheetIfChanged(m_slider, getSliderStyleSheet());
}

void CPIForm::setActiveLook()
{
    // The active look leaves the number label and the tick box as setNormalLook set them.
    setStyleSheetIfChanged(m_leftLabel, getCPILabelStyleSheet() + kLimitSize);
    setStyleSheetIfChanged(m_rightLabel, getCPILabelStyleSheet() + kLimitSize);
    if (m_spinBox)
        setStyleSheetIfChanged(m_spinBox, getSpinBoxActiveStyleSheet());
    if (m_slider)
        setStyleSheetIfChanged(m_slider, getHandleSliderStyleSheet());
}
