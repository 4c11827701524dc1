/*
 * Runs the lighting control panel, whose zone buttons, sync box, mode list, slider, colour picker,
 * RGB fields and presets all edit one stored LightColorParam that holds a logo zone and a wheel
 * zone. m_editingWheel picks the zone that every control reads and every change signal names. When
 * the sync box is shown and ticked, mode changes, confirmed colours and slider changes that
 * sliderSend marks as synchronising are sent for the other zone too. setLightParameter takes a
 * device record and rebuilds the mode list only when the model changes, while storeEcho only
 * updates the stored copy. A colour moves between picker, RGB fields and presets as the adjusted
 * colour and reaches the device only when it is confirmed.
 */
#include "pages/lightoperator.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "pages/colorpicker.h"
#include "pages/lightmodecombobox.h"
#include "pages/lightpanelrules.h"
#include "resources/presetcolors.h"
#include "pages/rgbwidget.h"
#include "pages/sessionmousetype.h"
#include "pages/sparecolorwidget.h"
#include "widgets/lookwhenshown.h"
#include "widgets/myslider.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Names = AnalyticsEventNames;

namespace {

// Every mode list, prepared or shown, takes this place, so putting one list in for another leaves
// the form unchanged.
const QRect kModeListGeometry(110, 128, 250, 28);

// A swatch shows its colour as its background: the palette's window colour,
// and the same in its style sheet, which the program's sheet (transparent
// labels) would otherwise override.
void fillSwatch(QLabel *swatch, const QColor &color)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::All, QPalette::Window, color);
    swatch->setPalette(palette);
    swatch->setStyleSheet(QStringLiteral("QLabel{background-color:%1;}").arg(color.name()));
}

} // namespace

LightOperator::LightOperator(QWidget *parent)
    : QWidget(parent)
{
    // buildForm comes first: the connections below use its children, and connectSlotsByName at the
    // end finds the on_<name>_clicked slots only among children that already carry their object
    // names.
    buildForm();
    connect(m_picker, &ColorPicker::signal_colorChanged, this,
            &LightOperator::slot_ColorChangedFromPicker);
    connect(m_rgb, &RgbWidget::signal_colorChanged, this, &LightOperator::slot_ColorChangedFromRgb);
    connect(m_presets, &SpareColorWidget::signal_colorClicked, this,
            &LightOperator::SpareColorClicked);
    connect(m_slider, &MySlider::sig_SliderValueChange, this,
            &LightOperator::slot_SliderValueChanged);
    // While the handle is dragged the slider takes the handle style sheet, and it returns to the
    // plain one on release.
    connect(m_slider, &MySlider::sig_IsMovingSlider, this, [this](bool moving) {
        m_slider->setStyleSheet(moving ? getHandleSliderStyleSheet() : getSliderStyleSheet());
    });
    // Starts the adjusted swatch at the picker's initial colour, before any record arrives.
    showAdjustedColor(m_picker->color());
    QMetaObject::connectSlotsByName(this);
}

QLabel *LightOperator::addLabel(const char *name, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLabel *LightOperator::addSwatch(const char *name, const QRect &geometry)
{
    QLabel *swatch = addLabel(name, geometry);
    // Lets the label paint the palette window colour that fillSwatch sets.
    swatch->setAutoFillBackground(true);
    return swatch;
}

void LightOperator::buildForm()
{
    resize(406, 515);
    // The panel's texts are smaller than the program's labels, to fit the
    // panel's design sizes.
    setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:#68aeb4;}"));
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget"));
    background->setGeometry(0, 0, 406, 515);
    setStyleSheetWhenShown(background, QStringLiteral(
        "QWidget#widget\n{\nborder-image: url(:/pictures/pictures/zhu_shezhikuang.png);\n}"));

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("layoutWidget"));
    row->setGeometry(40, 40, 321, 41);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(13);
    rowLayout->setContentsMargins(0, 0, 0, 9);
    m_logoButton = new QPushButton(row);
    m_logoButton->setObjectName(QStringLiteral("pushButton_logo"));
    m_logoButton->setCheckable(true);
    // The logo zone starts selected, and its button is disabled.
    m_logoButton->setChecked(true);
    m_logoButton->setEnabled(false);
    m_wheelButton = new QPushButton(row);
    m_wheelButton->setObjectName(QStringLiteral("pushButton_wheel"));
    m_wheelButton->setCheckable(true);
    rowLayout->addWidget(m_logoButton);
    rowLayout->addWidget(m_wheelButton);

    m_syncBox = new QCheckBox(this);
    m_syncBox->setObjectName(QStringLiteral("checkbox_synchronous"));
    m_syncBox->setGeometry(39, 92, 141, 18);

    addLabel("label", QRect(39, 129, 60, 20), tr("灯光模式"));
    m_sliderHead = addLabel("label_LightHead", QRect(39, 173, 30, 20));
    m_sliderLow = addLabel("label_Left", QRect(105, 175, 16, 16));
    m_sliderHigh = addLabel("label_Right", QRect(345, 175, 16, 16));
    // Starts on the brightness range with step 1; setUpSlider sets each mode's own range later.
    m_slider = new OneKindSingleStepOfMySlider_Double(this, LightPanel::kBrightnessMin,
                                                      LightPanel::kBrightnessMax, 1);
    m_slider->setObjectName(QStringLiteral("horizontalSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setGeometry(139, 179, 183, 9);
    m_slider->setStyleSheet(getSliderStyleSheet());

    addLabel("label_5", QRect(39, 203, 309, 17),
             tr("请选择在使用呼吸模式和灯光常亮模式时要使用的颜色"));
    addLabel("label_6", QRect(39, 243, 89, 20), tr("当前使用颜色"));
    // Two swatches: this one shows the colour in use, and m_adjustedSwatch the colour still
    // waiting for confirm.
    m_usingSwatch = addSwatch("label_curUsingColor", QRect(138, 244, 18, 18));
    auto *wheelBackground = new QWidget(this);
    wheelBackground->setObjectName(QStringLiteral("ColorWheelBackgroundWidget"));
    wheelBackground->setGeometry(38, 280, 130, 130);
    m_picker = new ColorPicker(this);
    m_picker->setObjectName(QStringLiteral("widget_colorPicker"));
    m_picker->setGeometry(39, 281, 128, 128);
    m_rgb = new RgbWidget(this);
    m_rgb->setObjectName(QStringLiteral("widget_rgb"));
    m_rgb->setGeometry(208, 289, 116, 111);
    addLabel("label_8", QRect(39, 421, 89, 20), tr("当前调节颜色"));
    m_adjustedSwatch = addSwatch("label_curColor", QRect(138, 422, 18, 18));
    auto *confirm = new QPushButton(tr("确定"), this);
    confirm->setObjectName(QStringLiteral("pushButton_comfirm"));
    confirm->setGeometry(208, 418, 56, 26);
    addLabel("label_10", QRect(39, 459, 45, 20), tr("预设："));
    m_presets = new SpareColorWidget(this);
    m_presets->setObjectName(QStringLiteral("widget_spareColor"));
    m_presets->setGeometry(95, 456, 264, 21);
}

int LightOperator::currentEntryCode() const
{
    // -1 before the first record has built a list.
    return m_modeList ? m_modeList->currentItemIndex() : -1;
}

const LightZoneParam &LightOperator::editingZone() const
{
    // Returns a reference into m_parameter, so an echo stored by storeEcho is seen on the next
    // read.
    return m_editingWheel ? m_parameter.wheel : m_parameter.logo;
}

bool LightOperator::isSynchronising() const
{
    // A hidden box counts as unticked, so a tick left from a model with a wheel zone sends nothing
    // once a model without one hides the box.
    return !m_syncBox->isHidden() && m_syncBox->isChecked();
}

void LightOperator::sendUsageEvent(const QString &action) const
{
    // The usage event name gets one of two suffixes, chosen by the zone being edited.
    const QString zone = m_editingWheel ? QStringLiteral("_滚轮") : QStringLiteral("_Logo");
    sendUIEventToGA(action + zone, Names::Normal, Names::Normal);
}

// --- Records from the device ------------------------------------------------------

LightModeComboBox *LightOperator::makeModeList(int type)
{
    // The list is parented to the panel, so it is deleted with the panel.
    auto *list = new LightModeComboBox(this, type);
    list->setObjectName(QStringLiteral("comboBox_lightMode"));
    list->setGeometry(kModeListGeometry);
    // The list set its own sheet as it filled itself.
    setStyleSheetIfChanged(list, getComboBoxStyleSheet());
    return list;
}

void LightOperator::prepareModeList(int type)
{
    // There is nothing to prepare when the shown or the prepared list already belongs to this
    // model.
    if ((m_modeList && m_modeList->mouseType() == type)
        || (m_preparedModeList && m_preparedModeList->mouseType() == type))
        return;
    // Only one prepared list is held; one built for another model is dropped.
    delete m_preparedModeList;
    m_preparedModeList = makeModeList(type);
    m_preparedModeList->hide();
    // The list stays hidden until rebuildModeList takes it, and ensurePolished applies its style
    // now, before the record comes.
    m_preparedModeList->ensurePolished();
}

void LightOperator::rebuildModeList()
{
    const int type = currentSessionMouseType();
    // The same model's list is kept: only the entry it shows changes (set by
    // the zone that follows), and an open popup closes as a new list's would.
    if (m_modeList && m_modeList->mouseType() == type) {
        // The model number is still refreshed on this path.
        m_mouseType = type;
        m_modeList->hidePopup();
        return;
    }
    // The old list is deleted before its replacement is made, and its connection goes with it.
    delete m_modeList;
    m_mouseType = type;
    // A list prepared for this model before the record is taken as it is.
    if (m_preparedModeList && m_preparedModeList->mouseType() == type) {
        m_modeList = m_preparedModeList;
        m_preparedModeList.clear();
    } else {
        m_modeList = makeModeList(type);
    }
    // Any prepared list still held here is for another model and is dropped; when it was taken,
    // clear() left it null, and deleting null does nothing.
    delete m_preparedModeList;
    m_modeList->show();
    // Only a new list is connected; the early return above keeps a kept list from being connected
    // twice, which would deliver each mode change twice.
    connect(m_modeList, &MyComboBox::sig_ComBoxValueChanged, this,
            &LightOperator::slot_ChangeLightMode);
}

void LightOperator::setLightParameter(const LightColorParam &parameter)
{
    // The rebuild runs first, so m_mouseType names the new model before hasWheelZone and the zone
    // refresh read it.
    rebuildModeList();
    m_parameter = parameter;
    const bool wheelZone = LightPanel::hasWheelZone(m_mouseType);
    m_wheelButton->setVisible(wheelZone);
    m_syncBox->setVisible(wheelZone);
    // Every record opens on the logo zone with its button shown pressed.
    slot_LogoOrWheelButtonClick(true);
    // LightMain turns this into a redraw of the picture for the logo zone.
    emit sig_CurrentLightState(false);
}

void LightOperator::storeEcho(bool isWheel, const std::function<void(LightZoneParam &)> &change)
{
    // Only the stored copy changes; the controls show it the next time its zone is selected.
    change(isWheel ? m_parameter.wheel : m_parameter.logo);
}

// --- Zones ------------------------------------------------------------------------

void LightOperator::slot_LogoOrWheelButtonClick(bool isLogoButtonClick)
{
    // The box names the zone it copies to, which is the other one.
    m_syncBox->setText(isLogoButtonClick ? tr("同步至滚轮灯光") : tr("同步至LOGO灯光"));
    // This must be set before editingZone() below reads it.
    m_editingWheel = !isLogoButtonClick;
    setStyleSheetIfChanged(m_logoButton, isLogoButtonClick ? getSettingButtonPressedStyleSheet()
                                                           : getSettingButtonNormalStyleSheet());
    setStyleSheetIfChanged(m_wheelButton, isLogoButtonClick ? getSettingButtonNormalStyleSheet()
                                                            : getSettingButtonPressedStyleSheet());
    const LightZoneParam &zone = editingZone();
    // Before the first record there is no list yet: only the slider follows.
    const int entryCode = LightPanel::entryOfMode(m_mouseType, zone.mode);
    setUpSlider(entryCode);
    if (m_modeList)
        m_modeList->setCurrentItem(entryCode);
    // The stored COLORREF is converted to a QColor for the swatch, picker and RGB fields.
    setLightColor(LightPanel::colorOfRef(zone.color));
}

void LightOperator::on_pushButton_wheel_clicked()
{
    // Acts like a click on the picture: the panel switches to the wheel zone first, then tells the
    // picture.
    slot_LogoOrWheelButtonClick(false);
    emit sig_CurrentLightState(true);
    sendUsageEvent(QStringLiteral("滚轮灯光按钮"));
}

void LightOperator::setUpSlider(int entryCode)
{
    const LightPanel::SliderSetup setup =
        LightPanel::sliderSetup(m_mouseType, entryCode, editingZone());
    const bool shown = setup.role != LightPanel::SliderRole::Hidden;
    m_slider->setVisible(shown);
    // The texts are set even for a hidden slider, so labels from the previous mode never stay
    // behind.
    m_sliderHead->setText(tr(setup.head));
    m_sliderLow->setText(tr(setup.low));
    m_sliderHigh->setText(tr(setup.high));
    if (!shown)
        return;
    // The range is set before the value, so the value is not clamped to the previous mode's range.
    m_slider->setSliderRange(setup.minimum, setup.maximum, 1);
    m_slider->setValue(setup.value);
}

// --- Mode and slider ----------------------------------------------------------------

void LightOperator::slot_ChangeLightMode(int mode)
{
    // mode is an entry code from the list; it is converted to the device mode before it is sent.
    setUpSlider(mode);
    const int lightMode = LightPanel::modeOfEntry(m_mouseType, mode);
    emit sig_MouseLightMode(m_editingWheel, lightMode);
    if (isSynchronising())
        emit sig_MouseLightMode(!m_editingWheel, lightMode);
}

void LightOperator::slot_SliderValueChanged(int value)
{
    // Reads the session's model and the list's current entry, which is -1 before any list exists;
    // sliderSend decides what, if anything, the value means.
    const LightPanel::SliderSend send =
        LightPanel::sliderSend(currentSessionMouseType(), currentEntryCode(), value);
    if (send.kind == LightPanel::SliderSend::Nothing)
        return;
    // The same choice of signal serves both the edited zone and the synchronised one.
    const auto emitFor = [&](bool wheel) {
        if (send.kind == LightPanel::SliderSend::Brightness)
            emit sig_MouseContinueLightDegree(wheel, send.value);
        else
            emit sig_MouseBreathSpeed(wheel, send.value);
    };
    emitFor(m_editingWheel);
    // Only values that sliderSend marks as synchronising are copied to the other zone.
    if (send.synchronises && isSynchronising())
        emitFor(!m_editingWheel);
    if (!send.usageEvent.isEmpty())
        sendUsageEvent(send.usageEvent);
}

// --- Colour -----------------------------------------------------------------------

void LightOperator::showAdjustedColor(const QColor &color)
{
    // m_currentColor is the colour that confirm sends.
    m_currentColor = color;
    fillSwatch(m_adjustedSwatch, color);
}

void LightOperator::setLightColor(const QColor &color)
{
    qCDebug(lcUi) << "Enter" << "setLightColor";
    // Shows an applied colour: the in-use swatch, the picker and the RGB fields follow it, while
    // the adjusted swatch is left alone.
    fillSwatch(m_usingSwatch, color);
    m_picker->setColor(color);
    m_rgb->setRgb(color);
}

void LightOperator::slot_ColorChangedFromPicker(const QColor &color)
{
    // The swatch takes the picker's own colour, and the RGB fields take the colour passed in.
    showAdjustedColor(m_picker->color());
    m_rgb->setRgb(color);
}

void LightOperator::slot_ColorChangedFromRgb(const QColor &color)
{
    showAdjustedColor(color);
    m_picker->setColor(color);
    sendUsageEvent(QStringLiteral("spinbox修改颜色"));
}

void LightOperator::SpareColorClicked(int colorId)
{
    qCDebug(lcUi) << "colorId:" << colorId;
    // An id outside the table, such as -1, is ignored.
    if (colorId < 0 || colorId >= kPresetColorCount)
        return;
    // Each preset entry is parsed by QColor as a colour name.
    const QColor color(QLatin1String(kPresetColors[colorId]));
    showAdjustedColor(color);
    m_rgb->setRgb(color);
    m_picker->setColor(color);
}

void LightOperator::on_pushButton_comfirm_clicked()
{
    // Confirming turns the adjusted colour into the colour in use.
    fillSwatch(m_usingSwatch, m_currentColor);
    const COLORREF color = LightPanel::colorRefOf(m_currentColor);
    emit sig_MouseColor(m_editingWheel, color);
    if (isSynchronising())
        emit sig_MouseColor(!m_editingWheel, color);
    sendUsageEvent(QStringLiteral("确定取色按钮"));
}

void LightOperator::on_checkbox_synchronous_clicked()
{
    sendUsageEvent(QStringLiteral("同步灯光按钮"));
    // Only ticking the box copies anything; unticking sends just the usage event.
    if (!m_syncBox->isChecked())
        return;
    // A copy of the edited zone's four values; the mode goes out as the stored device mode, with
    // no entry code conversion.
    const LightZoneParam zone = editingZone();
    const bool other = !m_editingWheel;
    qCDebug(lcUi) << "on_checkbox_synchronous_clicked" << zone.mode;
    emit sig_MouseColor(other, zone.color);
    emit sig_MouseLightMode(other, zone.mode);
    emit sig_MouseContinueLightDegree(other, zone.brightness);
    emit sig_MouseBreathSpeed(other, zone.speed);
}
