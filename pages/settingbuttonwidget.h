#pragma once

// The selector of the main settings page: "DPI", the parameters and, on
// models with a screen, "OLED". The selected button looks pressed; the
// choice is emitted as a button type 0, 1 or 2. Main thread only.

#include <QList>
#include <QWidget>

class QPushButton;

class SettingButtonWidget : public QWidget
{
    Q_OBJECT

public:
    enum ButtonType : int { CpiButton = 0, ParameterButton = 1, ScreenButton = 2 };

    explicit SettingButtonWidget(QWidget *parent = nullptr);

    // Restyles the buttons with the one at index pressed, then emits it.
    void setCurrentButton(int index);
    // Shows the screen button only for models with a screen.
    void setMouseType(int type);
    void selectCPIButton();

    QPushButton *button(int index) const { return m_buttons.value(index); }
    int currentButton() const { return m_current; }

signals:
    void sig_SettingButtonBePressed(int buttonType);

public slots:
    void on_DPIButton_clicked();
    void on_ParameterButton_clicked();
    void on_OLEDButton_clicked();

private:
    QList<QPushButton *> m_buttons;
    int m_current = CpiButton;
};
