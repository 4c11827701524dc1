#pragma once

// The row of page tabs under the title bar: one NavigationButton for each of
// the navigation targets 0 to 4. A click marks its tab and reports the target
// with reloadData true; the main window decides whether the target is shown
// and then makes it the current one (setCurrentButton), or refuses it and
// puts the look back (reselectButton). Main thread only.

#include "widgets/navigationnumber.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

class NavigationButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kWidth = 126;
    static constexpr int kHeight = 33;
    // Share of the width a name may take before it is cut.
    static constexpr double kTextFactor = 0.8;

    explicit NavigationButton(int target, QWidget *parent = nullptr);

    int target() const { return m_target; }
    void setPressedStyle(bool pressed);
    bool hasPressedStyle() const { return m_pressed; }

    // The tab's name of a target ("主要设置" ... "方案共享"); empty for a
    // target without a name.
    static QString targetName(int target);

signals:
    void sig_ButtonBePressed(int type);

public slots:
    void slot_ButtonBePressed();

private:
    int m_target;
    bool m_pressed = false;
};

class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    // Horizontal distance between two tabs.
    static constexpr int kTabPitch = 140;

    explicit NavigationBar(QWidget *parent = nullptr);

    // Stores the current target and updates the looks; no signal.
    void setCurrentButton(NavigationNumber type);
    // Updates the looks for the target and reports it with reloadData false.
    void selectButton(NavigationNumber type);
    // Puts the look back on the stored current target and reports it with
    // reloadData true.
    void reselectButton();

    NavigationNumber currentButton() const { return m_current; }
    const QList<NavigationButton *> &buttons() const { return m_buttons; }
    // The tab of a target; nullptr for a target without a tab.
    NavigationButton *button(int target) const;

signals:
    void sig_buttonBePressed(NavigationNumber buttonType, bool reloadData);

public slots:
    // A tab was clicked: its look becomes the pressed one and the target is
    // reported with reloadData true. The current target stays as it was.
    void slot_buttonBePress(int pressedButtonType);

private:
    // Every tab normal, then the target's tab (if it has one) pressed.
    void showPressed(int target);

    QList<NavigationButton *> m_buttons;
    NavigationNumber m_current = NavigationMainSettings;
};
