#pragma once

// The control panel of the lighting page: zone buttons, a tick box that
// applies each change to both zones, the mode list, one slider for
// brightness or breathing speed, the colour picker with its inputs and
// presets, the two colour swatches and the confirm button.
//
// The panel keeps a copy of both zones' values (the last parameter record
// and the device's echoes) and turns user input into the four change signals
// (zone, value); the rules behind them are pages/lightpanelrules.h. Values
// that arrive from the device never send anything. Main thread only.

#include "common/windowstypes.h"
#include "config/records.h"
#include "pages/lightmodecombobox.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class ColorPicker;
class OneKindSingleStepOfMySlider_Double;
class QCheckBox;
class QLabel;
class QPushButton;
class RgbWidget;
class SpareColorWidget;

class LightOperator : public QWidget
{
    Q_OBJECT

public:
    explicit LightOperator(QWidget *parent = nullptr);

    // A parameter record: a new mode list for the current mouse type, the
    // record as the copy, the zone controls of the model, and the logo zone
    // selected; sig_CurrentLightState(false) then has the picture follow.
    void setLightParameter(const LightColorParam &parameter);
    // Before a record of that model: builds its mode list, hidden and kept
    // apart (modeList() stays as it is), for the record to take. Another
    // model's record drops it.
    void prepareModeList(int type);
    // Shows a colour as the colour in use: swatch, picker and inputs.
    void setLightColor(const QColor &color);
    // Stores a device echo in the copy; nothing changes on screen.
    void storeEcho(bool isWheel, const std::function<void(LightZoneParam &)> &change);

    bool isEditingWheel() const { return m_editingWheel; }
    QColor currentColor() const { return m_currentColor; }
    const LightColorParam &parameterCopy() const { return m_parameter; }
    // The mode list of the last record; null before the first.
    LightModeComboBox *modeList() const { return m_modeList; }
    OneKindSingleStepOfMySlider_Double *slider() const { return m_slider; }
    ColorPicker *colorPicker() const { return m_picker; }
    RgbWidget *rgbInputs() const { return m_rgb; }
    SpareColorWidget *presets() const { return m_presets; }
    QPushButton *logoButton() const { return m_logoButton; }
    QPushButton *wheelButton() const { return m_wheelButton; }
    QCheckBox *synchroniseBox() const { return m_syncBox; }
    // The entry code the list shows; -1 before the first record.
    int currentEntryCode() const;

signals:
    void sig_MouseColor(bool setIsWheelLightChangeState, COLORREF color);
    void sig_MouseLightMode(bool setIsWheelLightChangeState, int value);
    void sig_MouseContinueLightDegree(bool setIsWheelLightChangeState, int value);
    void sig_MouseBreathSpeed(bool setIsWheelLightChangeState, int value);
    void sig_CurrentLightState(bool isWheelLight);

public slots:
    void slot_LogoOrWheelButtonClick(bool isLogoButtonClick);
    void on_pushButton_wheel_clicked();
    void on_pushButton_comfirm_clicked();
    void on_checkbox_synchronous_clicked();
    void slot_ChangeLightMode(int mode);
    void slot_SliderValueChanged(int value);
    void slot_ColorChangedFromPicker(const QColor &color);
    void slot_ColorChangedFromRgb(const QColor &color);
    void SpareColorClicked(int colorId);

private:
    void buildForm();
    QLabel *addLabel(const char *name, const QRect &geometry, const QString &text = QString());
    QLabel *addSwatch(const char *name, const QRect &geometry);
    LightModeComboBox *makeModeList(int type);
    void rebuildModeList();
    void setUpSlider(int entryCode);
    void showAdjustedColor(const QColor &color);
    bool isSynchronising() const;
    const LightZoneParam &editingZone() const;
    void sendUsageEvent(const QString &action) const;

    QColor m_currentColor;
    LightColorParam m_parameter{};
    bool m_editingWheel = true;
    int m_mouseType = 0;

    QPointer<LightModeComboBox> m_modeList;
    QPointer<LightModeComboBox> m_preparedModeList;
    OneKindSingleStepOfMySlider_Double *m_slider = nullptr;
    ColorPicker *m_picker = nullptr;
    RgbWidget *m_rgb = nullptr;
    SpareColorWidget *m_presets = nullptr;
    QPushButton *m_logoButton = nullptr;
    QPushButton *m_wheelButton = nullptr;
    QCheckBox *m_syncBox = nullptr;
    QLabel *m_sliderHead = nullptr;
    QLabel *m_sliderLow = nullptr;
    QLabel *m_sliderHigh = nullptr;
    QLabel *m_usingSwatch = nullptr;
    QLabel *m_adjustedSwatch = nullptr;
};
