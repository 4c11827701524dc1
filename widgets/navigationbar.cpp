/*
 * Builds the tab row: NavigationBar creates one NavigationButton per target side by side, and each
 * button turns its click into its target number. showPressed keeps the looks consistent by styling
 * only the given target's tab as pressed, and the bar keeps the current target apart from the
 * pressed look, so its owner can accept a click with setCurrentButton or undo it with
 * reselectButton.
 */
#include "widgets/navigationbar.h"

#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"

#include <QVariant>

NavigationButton::NavigationButton(int target, QWidget *parent)
    : QPushButton(parent)
    , m_target(target)
{
    resize(kWidth, kHeight);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setProperty("navigationButton", true);
    // The main settings tab starts pressed, matching the bar's initial m_current.
    setPressedStyle(target == NavigationMainSettings);
    const QString name = targetName(target);
    // Two spaces on each side pad the name before it is elided to the width share.
    setButtonTextElided(this, QStringLiteral("  ") + name + QStringLiteral("  "), kTextFactor);
    connect(this, &QPushButton::clicked, this, &NavigationButton::slot_ButtonBePressed);
}

QString NavigationButton::targetName(int target)
{
    switch (target) {
    case NavigationMainSettings:
        return tr("主要设置");
    case NavigationLighting:
        return tr("灯光设置");
    case NavigationMacros:
        return tr("宏编辑");
    case NavigationSupport:
        return tr("支持");
    case NavigationPersonalCentre:
        return tr("个人中心");
    case NavigationSharedCentre:
        return tr("方案共享");
    default:
        return QString();
    }
}

void NavigationButton::setPressedStyle(bool pressed)
{
    m_pressed = pressed;
    setStyleSheetIfChanged(this, pressed ? getNavigationButtonPressedStyleSheet()
                                         : getNavigationButtonNormalStyleSheet());
}

void NavigationButton::slot_ButtonBePressed()
{
    emit sig_ButtonBePressed(m_target);
}

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
{
    // Registered so NavigationNumber can travel through queued signal connections.
    qRegisterMetaType<NavigationNumber>("NavigationNumber");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NavigationBar"));
    resize(1100, 35);
    setStyleSheet(QStringLiteral("QPushButton{\n\tborder: none;\n}\nQPushButton:hover{\n\tborder: none;\n"
                                 "\tbackground: \"#14353a\"\n}\nQPushButton:pressed{\n\tborder: none;\n}"));
    // Tab i sits at x = i x 140; the 126-wide tabs leave 14 pixels between them.
    for (int target = 0; target < kNavigationTabCount; ++target) {
        auto *tab = new NavigationButton(target, this);
        tab->setObjectName(QStringLiteral("NavigationButton%1").arg(target));
        tab->move(target * kTabPitch, 0);
        connect(tab, &NavigationButton::sig_ButtonBePressed, this, &NavigationBar::slot_buttonBePress);
        m_buttons.append(tab);
    }
}

NavigationButton *NavigationBar::button(int target) const
{
    // An out-of-range target gives nullptr, which makes showPressed leave every tab normal.
    return target >= 0 && target < m_buttons.size() ? m_buttons.at(target) : nullptr;
}

void NavigationBar::showPressed(int target)
{
    const NavigationButton *pressed = button(target);
    for (NavigationButton *tab : m_buttons)
        tab->setPressedStyle(tab == pressed);
}

void NavigationBar::slot_buttonBePress(int pressedButtonType)
{
    showPressed(pressedButtonType);
    emit sig_buttonBePressed(NavigationNumber(pressedButtonType), true);
}

void NavigationBar::setCurrentButton(NavigationNumber type)
{
    m_current = type;
    showPressed(type);
}

void NavigationBar::selectButton(NavigationNumber type)
{
    showPressed(type);
    // Unlike setCurrentButton, m_current is not changed here.
    emit sig_buttonBePressed(type, false);
}

void NavigationBar::reselectButton()
{
    showPressed(m_current);
    emit sig_buttonBePressed(m_current, true);
}
