/*
 * Builds the lighting page from the control panel and the mouse picture at fixed places and passes
 * the panel's four change signals on as its own. The zone shown is kept in step both ways: a click
 * on the picture switches the panel's zone, and the panel's sig_CurrentLightState redraws the
 * picture. A device record goes to the panel through setLightParameter, while each echo only
 * rewrites one field of the panel's stored copy through storeEcho.
 */
#include "pages/lightmain.h"

#include "pages/lightoperator.h"
#include "pages/lightpanelrules.h"
#include "pages/mouselightwidget.h"
#include "pages/sessionmousetype.h"

#include <QPushButton>

LightMain::LightMain(QWidget *parent)
    : QWidget(parent)
{
    resize(1150, 552);
    m_panel = new LightOperator(this);
    m_panel->setObjectName(QStringLiteral("widget_operater"));
    m_panel->setGeometry(25, 22, 406, 515);
    m_picture = new MouseLightWidget(this);
    m_picture->setObjectName(QStringLiteral("widget_mouse"));
    m_picture->setGeometry(513, 2, 600, 525);

    // Signal-to-signal connections: each panel change leaves this page unchanged, with the same
    // zone flag and value.
    connect(m_panel, &LightOperator::sig_MouseColor, this, &LightMain::sig_MouseColor);
    connect(m_panel, &LightOperator::sig_MouseLightMode, this, &LightMain::sig_MouseLightMode);
    connect(m_panel, &LightOperator::sig_MouseContinueLightDegree, this,
            &LightMain::sig_MouseContinueLightDegree);
    connect(m_panel, &LightOperator::sig_MouseBreathSpeed, this, &LightMain::sig_MouseBreathSpeed);
    connect(m_panel, &LightOperator::sig_CurrentLightState, this,
            &LightMain::slot_CurrentLightState);
    // A zone clicked on the picture switches the panel to that zone.
    connect(m_picture, &MouseLightWidget::sig_LightStateChange, m_panel,
            &LightOperator::slot_LogoOrWheelButtonClick);
    m_panel->logoButton()->setText(tr("RGB灯光"));
    m_panel->wheelButton()->setText(tr("滚轮灯光"));
}

void LightMain::prepareModeList(int mouseType)
{
    m_panel->prepareModeList(mouseType);
}

void LightMain::preparePicture(int mouseType)
{
    // Static: it prepares per mouse type and needs no page instance.
    MouseLightWidget::preparePicture(mouseType);
}

void LightMain::slot_SetLightParameter(LightColorParam tmpParameter)
{
    // The picture's wheel button follows the session's model before the panel shows the record.
    m_picture->wheelButton()->setVisible(LightPanel::hasWheelZone(currentSessionMouseType()));
    // The panel returns to the logo zone and has the picture follow.
    m_panel->setLightParameter(tmpParameter);
}

void LightMain::slot_RefreashMouseColorOnPage(bool isWheelLightChange, COLORREF color)
{
    // Each lambda captures its value by copy and writes one field of the chosen zone.
    m_panel->storeEcho(isWheelLightChange, [color](LightZoneParam &zone) { zone.color = color; });
}

void LightMain::slot_RefreashMouseLightModeOnPage(bool isWheelLightChange, int value)
{
    // quint8 keeps the low 8 bits of the value, so 260 would be stored as 4.
    m_panel->storeEcho(isWheelLightChange,
                       [value](LightZoneParam &zone) { zone.mode = quint8(value); });
}

void LightMain::slot_RefreashMouseContinueLightDegreeOnPage(bool isWheelLightChange, int value)
{
    m_panel->storeEcho(isWheelLightChange,
                       [value](LightZoneParam &zone) { zone.brightness = quint8(value); });
}

void LightMain::slot_RefreashMouseBreathRateOnPage(bool isWheelLightChange, int value)
{
    m_panel->storeEcho(isWheelLightChange,
                       [value](LightZoneParam &zone) { zone.speed = quint8(value); });
}

void LightMain::slot_CurrentLightState(bool isWheelLight)
{
    m_picture->changeMouse(currentSessionMouseType(), isWheelLight);
}
