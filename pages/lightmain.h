#pragma once

// The lighting page: the control panel and the picture of the mouse. Every
// user change leaves the page at once as one of the four change signals
// (zone: true = wheel, and the value), which the main window connects to
// the device worker; the worker's parameter record fills the page, its
// echoes update the panel's copy of the values. Main thread only.

#include "common/windowstypes.h"
#include "config/records.h"

#include <QWidget>

class LightOperator;
class MouseLightWidget;

class LightMain : public QWidget
{
    Q_OBJECT

public:
    explicit LightMain(QWidget *parent = nullptr);

    // The type of the opened mouse, set by the main window.
    void setMouseType(int mouseType) { m_mouseType = mouseType; }
    int mouseType() const { return m_mouseType; }
    // Before a record of a model, each in its own turn: builds its mode
    // list apart and decodes the picture its record shows first.
    void prepareModeList(int mouseType);
    static void preparePicture(int mouseType);

    LightOperator *panel() const { return m_panel; }
    MouseLightWidget *picture() const { return m_picture; }

signals:
    void sig_MouseColor(bool setIsWheelLightChangeState, COLORREF color);
    void sig_MouseLightMode(bool setIsWheelLightChangeState, int value);
    void sig_MouseContinueLightDegree(bool setIsWheelLightChangeState, int value);
    void sig_MouseBreathSpeed(bool setIsWheelLightChangeState, int value);

public slots:
    void slot_SetLightParameter(LightColorParam tmpParameter);
    void slot_RefreashMouseColorOnPage(bool isWheelLightChange, COLORREF color);
    void slot_RefreashMouseLightModeOnPage(bool isWheelLightChange, int value);
    void slot_RefreashMouseContinueLightDegreeOnPage(bool isWheelLightChange, int value);
    void slot_RefreashMouseBreathRateOnPage(bool isWheelLightChange, int value);
    void slot_CurrentLightState(bool isWheelLight);

private:
    int m_mouseType = 0;
    LightOperator *m_panel = nullptr;
    MouseLightWidget *m_picture = nullptr;
};
