#pragma once

// The picture of the mouse on the lighting page, with one button per light
// zone. The picture shows the zone being edited ("<model>_wheel" or
// "<model>_logo"); a click on the other zone's button switches to it and
// tells the panel. Main thread only.

#include <QWidget>

class QPushButton;

class MouseLightWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MouseLightWidget(QWidget *parent = nullptr);

    // Shows the zone of the model: picture and highlighted button.
    void changeMouse(int mouseType, bool isWheel);
    // Decodes the picture a model's record shows first (its logo zone) into
    // the pixmap cache, where the sheet that names it finds it; nothing on
    // screen changes.
    static void preparePicture(int mouseType);

    int mouseType() const { return m_mouseType; }
    bool isWheelShown() const { return m_isWheel; }
    QWidget *picture() const { return m_picture; }
    QPushButton *logoButton() const { return m_logoButton; }
    QPushButton *wheelButton() const { return m_wheelButton; }

signals:
    // true: the logo zone was chosen.
    void sig_LightStateChange(bool state);

public slots:
    void on_pushButton_logo_clicked();
    void on_pushButton_wheel_clicked();

private:
    int m_mouseType = 0;
    bool m_isWheel = true;
    QWidget *m_picture = nullptr;
    QPushButton *m_logoButton = nullptr;
    QPushButton *m_wheelButton = nullptr;
};
