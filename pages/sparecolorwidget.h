#pragma once

// A row of ten preset colour buttons (pictures "deng_0" to "deng_9"); a
// click reports the button's number. The buttons are square and scale with
// the row's width (21 wide with gaps of 6 at a width of 264). Main thread
// only.

#include "resources/presetcolors.h"

#include <QList>
#include <QWidget>

class QPushButton;

class SpareColorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SpareColorWidget(QWidget *parent = nullptr);

    QPushButton *button(int colorId) const { return m_buttons.value(colorId); }

signals:
    void signal_colorClicked(int colId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    QList<QPushButton *> m_buttons;
};
