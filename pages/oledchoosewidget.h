#pragma once

// Page 2 of the main settings page, for the models with a screen: what the
// screen shows (off, the CPI, the APM or the custom picture) and the text
// size of the picture editor. The last choice made while the screen is on
// is kept (setOLEDStateRecord), so switching the screen on again restores
// it. Values from the mouse only change what the page shows. Main thread
// only.

#include <QWidget>

class FontSizeComboBox;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

class OLEDChooseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OLEDChooseWidget(QWidget *parent = nullptr);

    // Shows the behaviour code read from the mouse (0 off, 1 CPI, 2 APM,
    // 3 picture; any other value clears every choice); emits nothing.
    void setScreenBehaviour(int behaviour);

    FontSizeComboBox *fontSizeBox() const { return m_fontSize; }

signals:
    void sig_OLEDScreenParameter(int behaviour);
    void sig_LineEditFontSize(int size);

public slots:
    void on_OLEDCheckBox_clicked();
    void on_CPIRadioButton_clicked();
    void on_APMRadioButton_clicked();
    void on_PictureRadioButton_clicked();
    void fontSizeBeChoose(int id);

private:
    QRadioButton *radioOf(int behaviour) const;
    // Ticks the visible choice of the code, or none.
    void showChoice(int behaviour);
    void chooseWhileOn(int behaviour);

    QLabel *m_oledLabel = nullptr;
    QCheckBox *m_switch = nullptr;
    QRadioButton *m_cpi = nullptr;
    QRadioButton *m_apm = nullptr;
    QRadioButton *m_picture = nullptr;
    QRadioButton *m_hidden = nullptr;
    QButtonGroup *m_group = nullptr;
    QLabel *m_sizeLabel = nullptr;
    FontSizeComboBox *m_fontSize = nullptr;
};
