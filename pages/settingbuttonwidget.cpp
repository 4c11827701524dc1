/*
 * Builds three fixed-size tab buttons from a table and restyles them so that only the selected one
 * looks pressed. Every selection, whether by click, by selectCPIButton or from outside through
 * setCurrentButton, stores the index and emits sig_SettingButtonBePressed. The DPI and parameter
 * clicks also send an analytics event. setMouseType only shows or hides the screen button and
 * leaves the stored choice alone.
 */
#include "pages/settingbuttonwidget.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "vocabulary/modelpredicates.h"
#include "widgets/stylesheets.h"

#include <QPushButton>

namespace Names = AnalyticsEventNames;

SettingButtonWidget::SettingButtonWidget(QWidget *parent)
    : QWidget(parent)
{
    resize(329, 30);
    // Table order must match the ButtonType values (0, 1, 2), because the buttons are looked up by
    // those values in m_buttons.
    const struct
    {
        const char *name;
        QString text;
        int x;
    } buttons[] = {{"DPIButton", QStringLiteral("DPI"), 1},
                   {"ParameterButton", tr("参数"), 113},
                   {"OLEDButton", QStringLiteral("OLED"), 226}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.text, this);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.x, 0, 103, 30);
        QFont font = button->font();
        font.setPointSize(15);
        button->setFont(font);
        // No focus and no context menu, so a click only selects.
        button->setFocusPolicy(Qt::NoFocus);
        button->setContextMenuPolicy(Qt::NoContextMenu);
        m_buttons << button;
    }
    // at() here relies on the loop having appended exactly three buttons.
    connect(m_buttons.at(CpiButton), &QPushButton::clicked, this, &SettingButtonWidget::on_DPIButton_clicked);
    connect(m_buttons.at(ParameterButton), &QPushButton::clicked, this,
            &SettingButtonWidget::on_ParameterButton_clicked);
    connect(m_buttons.at(ScreenButton), &QPushButton::clicked, this, &SettingButtonWidget::on_OLEDButton_clicked);
    // Runs inside the constructor, so its signal reaches no outside receiver yet; it only sets the
    // first style and m_current.
    setCurrentButton(CpiButton);
}

void SettingButtonWidget::setCurrentButton(int index)
{
    for (QPushButton *button : qAsConst(m_buttons))
        button->setStyleSheet(getSettingButtonNormalStyleSheet());
    // value() gives nullptr for an index out of range. Then every button is shown normal, yet the
    // index is still stored and emitted.
    if (QPushButton *pressed = m_buttons.value(index))
        pressed->setStyleSheet(getSettingButtonPressedStyleSheet());
    m_current = index;
    emit sig_SettingButtonBePressed(index);
}

void SettingButtonWidget::on_DPIButton_clicked()
{
    setCurrentButton(CpiButton);
    // The analytics name uses "CPI" while the button text reads "DPI".
    sendUIEventToGA(QStringLiteral("CPI") + Names::ButtonSuffix, Names::Normal, Names::MainSettingsScreen);
}

void SettingButtonWidget::on_ParameterButton_clicked()
{
    setCurrentButton(ParameterButton);
    sendUIEventToGA(QStringLiteral("参数") + Names::ButtonSuffix, Names::Normal, Names::MainSettingsScreen);
}

void SettingButtonWidget::on_OLEDButton_clicked()
{
    // Selects the screen page but sends no analytics event.
    setCurrentButton(ScreenButton);
}

void SettingButtonWidget::setMouseType(int type)
{
    // Hiding the button leaves m_current as it is, even when the screen button was selected.
    m_buttons.at(ScreenButton)->setVisible(isKR610KR740OrKR740Q(type));
}

void SettingButtonWidget::selectCPIButton()
{
    setCurrentButton(CpiButton);
}
