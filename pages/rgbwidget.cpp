/*
 * Builds three labelled spin boxes at fixed pixel places and keeps each channel's last value in
 * m_red, m_green and m_blue. A change in any box stores that channel and emits the whole opaque
 * colour, taking the other two channels from the stored members. setRgb writes the members and the
 * boxes without signals, so a colour pushed in from outside is not echoed back.
 */
#include "pages/rgbwidget.h"

#include "widgets/stylesheets.h"
#include "widgets/uspinbox.h"

#include <QLabel>

RgbWidget::RgbWidget(QWidget *parent)
    : QWidget(parent)
{
    // Fixed geometry: the labels sit at x 0 and the inputs at x 48, one row about every 38 pixels.
    resize(132, 111);
    addLabel("label_red", tr("Red"), QRect(0, 0, 33, 37));
    addLabel("label_green", tr("Green"), QRect(0, 38, 41, 37));
    addLabel("label_blue", tr("Blue"), QRect(0, 75, 33, 37));
    m_redInput = addInput("spinBox_red", 9);
    m_greenInput = addInput("spinBox_green", 48);
    m_blueInput = addInput("spinBox_blue", 86);
    connect(m_redInput, &USpinBox::sig_SpinBoxValueChange, this, &RgbWidget::slot_textChange_red);
    connect(m_greenInput, &USpinBox::sig_SpinBoxValueChange, this,
            &RgbWidget::slot_textChange_green);
    connect(m_blueInput, &USpinBox::sig_SpinBoxValueChange, this,
            &RgbWidget::slot_textChange_blue);
}

QLabel *RgbWidget::addLabel(const char *name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

OneKindStepUSpinBox *RgbWidget::addInput(const char *name, int y)
{
    // Range 0 to 255 with a step of 1, the range of one QColor channel.
    auto *input = new OneKindStepUSpinBox(this, 0, 255, 1);
    input->setObjectName(QLatin1String(name));
    input->setGeometry(48, y, 68, 20);
    input->setStyleSheet(getSpinBoxNormalStyleSheet());
    // Typed numbers are committed too, not only the buttons' steps.
    input->setSpinBoxEnabled(true);
    return input;
}

// The members are set as well as the boxes, so rgb() and later single-channel signals start from
// this colour.
void RgbWidget::setRgb(const QColor &color)
{
    m_red = color.red();
    m_green = color.green();
    m_blue = color.blue();
    m_redInput->setValueWithoutSignal(m_red);
    m_greenInput->setValueWithoutSignal(m_green);
    m_blueInput->setValueWithoutSignal(m_blue);
}

// Only red changes; green and blue come from the members. With 10, 20, 30 stored and red typed as
// 200, the signal carries (200, 20, 30, 255).
void RgbWidget::slot_textChange_red(int inputValue)
{
    m_red = inputValue;
    emit signal_colorChanged(rgb());
}

void RgbWidget::slot_textChange_green(int inputValue)
{
    m_green = inputValue;
    emit signal_colorChanged(rgb());
}

void RgbWidget::slot_textChange_blue(int inputValue)
{
    m_blue = inputValue;
    emit signal_colorChanged(rgb());
}
