#pragma once

// Three number inputs for the red, green and blue of a colour (0 to 255).
// A change of any input, by its buttons or by a typed number, reports the
// whole colour; setRgb shows a colour without reporting it. Main thread
// only.

#include <QColor>
#include <QWidget>

class OneKindStepUSpinBox;
class QLabel;

class RgbWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RgbWidget(QWidget *parent = nullptr);

    // Shows the colour in the three inputs without signals.
    void setRgb(const QColor &color);
    QColor rgb() const { return QColor(m_red, m_green, m_blue, 255); }

    OneKindStepUSpinBox *redInput() const { return m_redInput; }
    OneKindStepUSpinBox *greenInput() const { return m_greenInput; }
    OneKindStepUSpinBox *blueInput() const { return m_blueInput; }

signals:
    void signal_colorChanged(const QColor &col);

public slots:
    void slot_textChange_red(int inputValue);
    void slot_textChange_green(int inputValue);
    void slot_textChange_blue(int inputValue);

private:
    OneKindStepUSpinBox *addInput(const char *name, int y);
    QLabel *addLabel(const char *name, const QString &text, const QRect &geometry);

    OneKindStepUSpinBox *m_redInput = nullptr;
    OneKindStepUSpinBox *m_greenInput = nullptr;
    OneKindStepUSpinBox *m_blueInput = nullptr;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};
