/*
 * Builds the computer-settings page at fixed positions and connects it to the SysParameterControll
 * singleton. The controller's answers fill the pointer slider and wheel controls only until each
 * has shown a value, whether read or chosen by the user. After that, user changes go straight to
 * setParameter and later answers only refresh the note. Report-rate buttons emit their index for
 * the device side. Most user actions also send an analytics event.
 */
#include "pages/computerparameterpage.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/desktoppointersettings.h"
#include "config/sysparametercontroll.h"
#include "widgets/myslider.h"
#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"
#include "vocabulary/logging.h"
#include "widgets/uspinbox.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QThread>

namespace Names = AnalyticsEventNames;

namespace {

// These tables are indexed by the report-rate button id 0..3 and must stay in the same order as
// kRateCount.
const char *const kRateNames[] = {"Hz125", "Hz250", "Hz500", "Hz1000"};
const char *const kRateTexts[] = {"125Hz", "250Hz", "500Hz", "1000Hz"};
const int kRateX[] = {42, 124, 209, 291};
constexpr int kRateCount = 4;
// The analytics value sent instead of a number when the wheel scrolls one screen at a time.
const QString kWholeScreen = QStringLiteral("整屏滚动");

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QRadioButton *makeRadio(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    radio->setGeometry(geometry);
    // No focus, so the radios react to clicks only.
    radio->setFocusPolicy(Qt::NoFocus);
    return radio;
}

} // namespace

QString ComputerParameterPage::keptOnlyNote()
{
    return tr("此桌面未接受该设置，数值仅保存在本程序中");
}

ComputerParameterPage::ComputerParameterPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ComputerParameterPage"));
    resize(406, 444);
    buildForm();

    m_pointerSlider = new OneKindSingleStepOfMySlider_Double(this, kPointerSpeedMinimum,
                                                             kPointerSpeedMaximum, 1);
    m_pointerSlider->setGeometry(93, 67, 238, 9);
    m_pointerSlider->setStyleSheet(getSliderStyleSheet());
    connect(m_pointerSlider, &MySlider::sig_SliderValueChange, this,
            &ComputerParameterPage::slot_ChangePointSpeedValue);
    connect(m_pointerSlider, &MySlider::sig_IsMovingSlider, this,
            &ComputerParameterPage::onSliderMoving);

    m_wheelSpinBox = new OneKindStepOfComputerParameterUSpinBox(this, kWheelLinesMinimum,
                                                                 kWheelLinesMaximum, 1);
    m_wheelSpinBox->setGeometry(219, 229, 69, 22);
    // Disabled until a by-lines wheel value is shown or chosen.
    m_wheelSpinBox->setSpinBoxEnabled(false);
    m_wheelSpinBox->show();
    connect(m_wheelSpinBox, &USpinBox::sig_SpinBoxValueChange, this,
            &ComputerParameterPage::slot_changeTrolleySpeedValue);

    // The desktop's values: known ones at once, the first read when it comes.
    SysParameterControll *controller = SysParameterControll::instance();
    connect(controller, &SysParameterControll::sig_ParameterValue, this,
            &ComputerParameterPage::showParameter);
    for (int kind : {PointerSpeedSetting, WheelLinesSetting}) {
        int value = 0;
        // Only kinds the controller already knows are shown now. applied is true unless the value
        // is kept only by the program. Later reads arrive through showParameter.
        if (controller->getParameter(kind, value))
            showParameter(kind, value, !controller->isKeptOnlyInProgram(kind));
    }
}

void ComputerParameterPage::buildForm()
{
    m_pointerLabel = makeLabel(this, "ponitSpeedLabel", QRect(41, 29, 300, 16));
    m_slowLabel = makeLabel(this, "SlowLabel", QRect(42, 62, 21, 20));
    m_slowLabel->setAlignment(Qt::AlignCenter);
    m_slowLabel->setText(tr("慢"));
    m_fastLabel = makeLabel(this, "FastLabel", QRect(355, 61, 21, 20));
    m_fastLabel->setText(tr("快"));
    m_sensorLabel = makeLabel(this, "SensorLabel", QRect(40, 115, 300, 16));
    m_sensorLabel->setEnabled(false);
    // The lift-off height row is shown disabled and belongs to no button group. The 3mm button
    // also cannot be checked.
    QRadioButton *twoMm = makeRadio(this, "radioButton_2", QRect(42, 149, 91, 18));
    twoMm->setText(tr("  2mm"));
    twoMm->setEnabled(false);
    QRadioButton *threeMm = makeRadio(this, "radioButton_3", QRect(156, 149, 91, 18));
    threeMm->setText(tr("  3mm"));
    threeMm->setEnabled(false);
    threeMm->setCheckable(false);
    m_wheelLabel = makeLabel(this, "TrolleySpeedLabel", QRect(42, 198, 300, 16));

    // The two wheel modes share an exclusive group, so checking one clears the other.
    m_wheelGroup = new QButtonGroup(this);
    m_wheelGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_scrollByNumber = makeRadio(this, "ScrollByNumberRadioButton", QRect(43, 234, 161, 18));
    m_scrollOneScreen = makeRadio(this, "ScrollOneScreenRadioButton", QRect(43, 262, 241, 18));
    m_wheelGroup->addButton(m_scrollByNumber);
    m_wheelGroup->addButton(m_scrollOneScreen);
    connect(m_scrollByNumber, &QRadioButton::clicked, this,
            &ComputerParameterPage::on_ScrollByNumberRadioButton_clicked);
    connect(m_scrollOneScreen, &QRadioButton::clicked, this,
            &ComputerParameterPage::on_ScrollOneScreenRadioButton_clicked);

    m_noteLabel = makeLabel(this, "KeptOnlyNoteLabel", QRect(43, 285, 340, 18));
    m_noteLabel->setStyleSheet(QStringLiteral("QLabel{color:#4f9aa3;font-size:12px;}"));
    // Hidden until updateNote finds a value kept only by the program.
    m_noteLabel->hide();

    m_reportLabel = makeLabel(this, "USBReportLabel", QRect(42, 312, 300, 16));
    m_rateGroup = new QButtonGroup(this);
    m_rateGroup->setObjectName(QStringLiteral("buttonGroup_2"));
    const char *const objectNames[] = {"Hz125RadioButton", "Hz250RadioButton", "Hz500RadioButton",
                                       "Hz1000RadioButton"};
    for (int i = 0; i < kRateCount; ++i) {
        QRadioButton *radio = makeRadio(this, objectNames[i], QRect(kRateX[i], 348, 91, 18));
        radio->setText(QLatin1String(kRateTexts[i]));
        // The button id equals the index, so rateButton and sig_SendReportRate use the same 0..3
        // numbering.
        m_rateGroup->addButton(radio, i);
    }
    connect(rateButton(0), &QRadioButton::clicked, this, &ComputerParameterPage::on_Hz125RadioButton_clicked);
    connect(rateButton(1), &QRadioButton::clicked, this, &ComputerParameterPage::on_Hz250RadioButton_clicked);
    connect(rateButton(2), &QRadioButton::clicked, this, &ComputerParameterPage::on_Hz500RadioButton_clicked);
    connect(rateButton(3), &QRadioButton::clicked, this, &ComputerParameterPage::on_Hz1000RadioButton_clicked);

    for (QLabel *title : {m_pointerLabel, m_wheelLabel, m_reportLabel})
        title->setStyleSheet(getLabelNormalStyleSheet());
    m_sensorLabel->setStyleSheet(getLabelDisabledStyleSheet());
    m_slowLabel->setStyleSheet(getLabelDarkStyleSheet());
    m_fastLabel->setStyleSheet(getLabelDarkStyleSheet());
    setLabelTextElided(m_pointerLabel, tr("Windows指针速度设置"));
    setLabelTextElided(m_sensorLabel, tr("Sensor静默高度"));
    setLabelTextElided(m_wheelLabel, tr("Windows滚轮速度设置"));
    setLabelTextElided(m_reportLabel, tr("USB报告率"));
    setButtonTextElidedDefault(m_scrollByNumber, tr("一次按设置的行数滚动"));
    setButtonTextElidedDefault(m_scrollOneScreen, tr("一次滚动一个屏幕"));
}

QRadioButton *ComputerParameterPage::rateButton(int index) const
{
    // QButtonGroup::button returns null for an unknown id, so setReportRate ignores out-of-range
    // values.
    return qobject_cast<QRadioButton *>(m_rateGroup->button(index));
}

void ComputerParameterPage::setReportRate(int value)
{
    if (QRadioButton *radio = rateButton(value))
        radio->setChecked(true);
}

void ComputerParameterPage::sendReportRate(int index)
{
    emit sig_SendReportRate(index);
    // index is used unchecked on kRateNames; the four click slots pass only 0 to 3.
    sendReportRateEvent(QLatin1String(kRateNames[index]));
}

void ComputerParameterPage::sendReportRateEvent(const QString &name)
{
    // The screen name comes first in these events.
    sendUIEventToGA(Names::MainSettingsScreen, Names::ChangeReportRate + name + Names::ButtonSuffix,
                    Names::Mouse);
}

void ComputerParameterPage::on_Hz125RadioButton_clicked()
{
    sendReportRate(0);
}

void ComputerParameterPage::on_Hz250RadioButton_clicked()
{
    sendReportRate(1);
}

void ComputerParameterPage::on_Hz500RadioButton_clicked()
{
    sendReportRate(2);
}

void ComputerParameterPage::on_Hz1000RadioButton_clicked()
{
    sendReportRate(3);
}

void ComputerParameterPage::slot_ChangePointSpeedValue(int value)
{
    qCDebug(lcUi) << "slot_ChangePointSpeedValue" << QThread::currentThread();
    // Marking the pointer as shown keeps later controller answers from moving the slider away from
    // the user's choice.
    m_pointerShown = true;
    SysParameterControll::instance()->setParameter(PointerSpeedSetting, value);
    sendOperationEventToGA(Names::ChangePointerSpeed, QString::number(value), QString());
}

void ComputerParameterPage::slot_changeTrolleySpeedValue(int value)
{
    m_wheelShown = true;
    SysParameterControll::instance()->setParameter(WheelLinesSetting, value);
    // kWheelOneScreen is reported as kWholeScreen rather than as its number.
    sendOperationEventToGA(Names::ChangeWheelSpeed,
                           value == kWheelOneScreen ? kWholeScreen : QString::number(value), QString());
}

void ComputerParameterPage::on_ScrollByNumberRadioButton_clicked()
{
    m_wheelSpinBox->setSpinBoxEnabled(true);
    // Switching modes writes the spin box's current line count at once, without waiting for the
    // user to edit it.
    slot_changeTrolleySpeedValue(m_wheelSpinBox->value());
    sendUIEventToGA(Names::MainSettingsScreen, tr("一次按设置的行数滚动") + Names::ButtonSuffix,
                    Names::Computer);
}

void ComputerParameterPage::on_ScrollOneScreenRadioButton_clicked()
{
    m_wheelSpinBox->setSpinBoxEnabled(false);
    m_wheelShown = true;
    SysParameterControll::instance()->setParameter(WheelLinesSetting, kWheelOneScreen);
    sendOperationEventToGA(Names::ChangeWheelSpeed, kWholeScreen, QString());
    sendUIEventToGA(Names::MainSettingsScreen, tr("一次滚动一个屏幕") + Names::ButtonSuffix,
                    Names::Computer);
}

void ComputerParameterPage::onSliderMoving(bool moving)
{
    // Uses the handle style while the slider is being dragged and the normal style afterwards.
    m_pointerSlider->setStyleSheet(moving ? getHandleSliderStyleSheet() : getSliderStyleSheet());
}

void ComputerParameterPage::showWheelLines(int value)
{
    if (value == kWheelOneScreen) {
        // setChecked from code does not emit clicked, so showing a value never triggers the click
        // slots or writes it back.
        m_scrollOneScreen->setChecked(true);
        m_wheelSpinBox->setSpinBoxEnabled(false);
    } else {
        m_scrollByNumber->setChecked(true);
        // Set without a signal so the shown value does not reach slot_changeTrolleySpeedValue and
        // mark the wheel as user-chosen.
        m_wheelSpinBox->setValueWithoutSignal(value);
        m_wheelSpinBox->setSpinBoxEnabled(true);
    }
}

void ComputerParameterPage::showParameter(int kind, int value, bool applied)
{
    Q_UNUSED(applied);
    // The controls show the desktop's values until the user changes them;
    // later answers only confirm what the user chose.
    if (kind == PointerSpeedSetting && !m_pointerShown) {
        // The flag is set first, so only the first answer for each kind reaches the controls.
        m_pointerShown = true;
        m_pointerSlider->setValue(value);
    } else if (kind == WheelLinesSetting && !m_wheelShown) {
        m_wheelShown = true;
        showWheelLines(value);
    }
    // The note is refreshed on every answer, even for kinds already shown.
    updateNote();
}

void ComputerParameterPage::updateNote()
{
    const SysParameterControll *controller = SysParameterControll::instance();
    const bool kept = controller->isKeptOnlyInProgram(PointerSpeedSetting)
                      || controller->isKeptOnlyInProgram(WheelLinesSetting);
    // The text is set only when the note is shown. It stays visible while either the pointer or
    // the wheel value is kept only by the program.
    if (kept)
        setLabelTextElided(m_noteLabel, keptOnlyNote());
    m_noteLabel->setVisible(kept);
}
