/*
 * Implements the screen options page: a switch, three radio choices of what the screen shows, and
 * a font size box. A checked switch means the screen is off. A radio click turns the screen back
 * on, sends the choice and keeps it in the state record, and switching on again restores the kept
 * choice. setScreenBehaviour shows values read from the device without sending anything, and the
 * font size is only relayed to the editor.
 */
#include "pages/oledchoosewidget.h"

#include "config/staterecords.h"
#include "pages/fontsizecombobox.h"
#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"
#include "vocabulary/logging.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// What the screen shows.
enum : int { ScreenOff = 0, ScreenCpi = 1, ScreenApm = 2, ScreenPicture = 3 };

// The checked indicator is the screen's off state, as on_OLEDCheckBox_clicked and
// setScreenBehaviour use it.
const QString kSwitchStyle = QStringLiteral(
    "QCheckBox::indicator{width:29px;height:14px;}"
    "QCheckBox::indicator:unchecked{border-image:url(:/pictures/pictures/zhu_oled_kai.png);}"
    "QCheckBox::indicator:checked{border-image:url(:/pictures/pictures/zhu_oled_guang.png);}");

// Group membership makes the radios exclusive: checking one unchecks the others.
QRadioButton *makeRadio(QWidget *parent, QButtonGroup *group, const char *name, const QRect &geometry)
{
    auto *radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    radio->setGeometry(geometry);
    radio->setFocusPolicy(Qt::NoFocus);
    group->addButton(radio);
    return radio;
}

} // namespace

OLEDChooseWidget::OLEDChooseWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OLEDChooseWidget"));
    resize(406, 444);

    m_oledLabel = new QLabel(QStringLiteral("OLED"), this);
    m_oledLabel->setObjectName(QStringLiteral("OLEDLabel"));
    m_oledLabel->setGeometry(41, 29, 42, 20);
    m_oledLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#76b4ba;}"));

    m_switch = new QCheckBox(this);
    m_switch->setObjectName(QStringLiteral("OLEDCheckBox"));
    m_switch->setGeometry(98, 32, 32, 14);
    m_switch->setFocusPolicy(Qt::NoFocus);
    m_switch->setStyleSheet(kSwitchStyle);

    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("buttonGroup"));
    m_cpi = makeRadio(this, m_group, "CPIRadioButton", QRect(40, 64, 73, 18));
    m_apm = makeRadio(this, m_group, "APMRadioButton", QRect(134, 64, 101, 18));
    m_picture = makeRadio(this, m_group, "PictureRadioButton", QRect(237, 64, 141, 18));
    // Never shown. An exclusive group cannot uncheck its checked button, so showChoice checks this
    // one to leave no visible choice checked.
    m_hidden = makeRadio(this, m_group, "hideRadioButton", QRect(270, 90, 91, 18));
    m_hidden->hide();
    // This is the starting choice until setScreenBehaviour shows the device's.
    m_picture->setChecked(true);
    for (QRadioButton *radio : {m_cpi, m_apm, m_picture})
        radio->setStyleSheet(getRadioButtonStyleSheet());
    setButtonTextElidedDefault(m_cpi, tr("CPI显示"));
    m_apm->setText(tr("APM显示"));
    m_picture->setText(tr("自定义文字/图像"));

    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    m_sizeLabel->setGeometry(22, 115, 61, 20);
    m_sizeLabel->setAlignment(Qt::AlignCenter);
    m_sizeLabel->setStyleSheet(getLabelNormalStyleSheet() + QStringLiteral("QLabel{font-size:13px;}"));
    setLabelTextElided(m_sizeLabel, tr("字体") + tr("大小"));

    m_fontSize = new FontSizeComboBox(this);
    m_fontSize->setGeometry(112, 113, 130, 28);

    connect(m_switch, &QCheckBox::clicked, this, &OLEDChooseWidget::on_OLEDCheckBox_clicked);
    connect(m_cpi, &QRadioButton::clicked, this, &OLEDChooseWidget::on_CPIRadioButton_clicked);
    connect(m_apm, &QRadioButton::clicked, this, &OLEDChooseWidget::on_APMRadioButton_clicked);
    connect(m_picture, &QRadioButton::clicked, this, &OLEDChooseWidget::on_PictureRadioButton_clicked);
    connect(m_fontSize, &MyComboBox::sig_ComBoxValueChanged, this, &OLEDChooseWidget::fontSizeBeChoose);
}

QRadioButton *OLEDChooseWidget::radioOf(int behaviour) const
{
    // ScreenOff and any unknown value give nullptr.
    switch (behaviour) {
    case ScreenCpi:
        return m_cpi;
    case ScreenApm:
        return m_apm;
    case ScreenPicture:
        return m_picture;
    default:
        return nullptr;
    }
}

void OLEDChooseWidget::showChoice(int behaviour)
{
    QRadioButton *radio = radioOf(behaviour);
    (radio ? radio : m_hidden)->setChecked(true);
}

void OLEDChooseWidget::chooseWhileOn(int behaviour)
{
    m_switch->setChecked(false);
    emit sig_OLEDScreenParameter(behaviour);
    // A failed write is only logged; the device has already been told.
    if (!setOLEDStateRecord(behaviour))
        qCWarning(lcUi) << "screen choice" << behaviour << "not kept";
}

void OLEDChooseWidget::on_CPIRadioButton_clicked()
{
    chooseWhileOn(ScreenCpi);
}

void OLEDChooseWidget::on_APMRadioButton_clicked()
{
    chooseWhileOn(ScreenApm);
}

void OLEDChooseWidget::on_PictureRadioButton_clicked()
{
    chooseWhileOn(ScreenPicture);
}

void OLEDChooseWidget::on_OLEDCheckBox_clicked()
{
    // clicked arrives after the toggle, so isChecked already gives the new state.
    if (m_switch->isChecked()) {
        showChoice(ScreenOff);
        emit sig_OLEDScreenParameter(ScreenOff);
        return;
    }
    // Switching off leaves the record unchanged, so this restores the last radio choice; for
    // example, a kept 2 checks APM and sends 2.
    const int kept = getOLEDStateRecord();
    showChoice(kept);
    emit sig_OLEDScreenParameter(kept);
}

void OLEDChooseWidget::setScreenBehaviour(int behaviour)
{
    // setChecked does not emit clicked, so showing device values sends nothing back.
    m_switch->setChecked(behaviour == ScreenOff);
    showChoice(behaviour);
}

void OLEDChooseWidget::fontSizeBeChoose(int id)
{
    qCDebug(lcUi) << "font size" << id;
    emit sig_LineEditFontSize(id);
}
