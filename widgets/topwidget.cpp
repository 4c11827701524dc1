/*
 * Builds the title bar of the main window from child widgets at fixed positions, then keeps it
 * current through setBattery, setWiredState, setUserName and setLoginText. The constructor runs
 * buildIndicators, buildAccountAndButtons and buildFrame in that order. The frame pieces are then
 * lowered, so the earlier children stay on top. Button clicks only re-emit signals, and the owner
 * of the bar decides what minimising, quitting or logging in does.
 */
#include "widgets/formchild.h"
#include "widgets/topwidget.h"

#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kFullBattery = 100;
// A wireless icon sits after the battery picture and label (x 45 to 124). A wired icon moves left
// into the space they leave when setWiredState hides them.
const QPoint kWirelessIconPosition(126, 8);
const QPoint kWiredIconPosition(43, 11);

QString pictureButtonStyleSheet(const QString &stem)
{
    // One template fills all three states from a stem: "zhu_suoxiao" gives zhu_suoxiao_normal.png,
    // _hover.png and _press.png. The same %1 appears three times and arg replaces each.
    return QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/%1_normal.png);}"
                          "QPushButton:hover{border-image: url(:/pictures/pictures/%1_hover.png);}"
                          "QPushButton:pressed{border-image: url(:/pictures/pictures/%1_press.png);}")
        .arg(stem);
}

} // namespace

TopWidget::TopWidget(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    // Logged out until told otherwise: the name label lies under the login
    // text and would be drawn over it.
    m_nameLabel->hide();
    // Goes through the eliding helper, so an overlong translation is cut to fit the button and
    // kept whole in its tool tip.
    setLoginText(mainProgramLoginText());
}

QString TopWidget::mainProgramLoginText()
{
    return tr("登录") + QLatin1Char('/') + tr("注册");
}

void TopWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TopWidget"));
    resize(1168, 48);
    setWindowTitle(QStringLiteral("Form"));
    buildIndicators();
    buildAccountAndButtons();
    buildFrame();
}

void TopWidget::buildIndicators()
{
    m_batteryLabel = formChild<QLabel>(this, "BatteryLabel", QRect(83, 15, 41, 17));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    m_batteryLabel->setFont(font);
    m_batteryLabel->setStyleSheet(QStringLiteral("color: #10758b;"));
    // Centred both ways: the CJK fallback face's line is taller than the
    // label, and at the top its digits lose their lower edge.
    m_batteryLabel->setAlignment(Qt::AlignCenter);

    // Starts with the picture getBatteryStyleSheet gives for level 0, so before the first
    // setBattery it looks the same as an unknown level.
    m_batteryButton = formChild<QPushButton>(this, "BattaryButton", QRect(45, 19, 38, 12));
    m_batteryButton->setFocusPolicy(Qt::NoFocus);
    m_batteryButton->setStyleSheet(
        QStringLiteral("border-image: url(:/pictures/pictures/zhu_dianchiyichang.png);"));

    // Placed at the wireless spot with no style sheet. setWiredState later moves it and gives it
    // its picture.
    m_wiredWidget = formChild<QWidget>(this, "WiredWidget", QRect(126, 8, 13, 24));
    m_wiredWidget->setFocusPolicy(Qt::NoFocus);
}

void TopWidget::buildAccountAndButtons()
{
    // The name label (x 893 to 1024) and the login button (x 903 to 1024) overlap and both end at
    // x 1024. Both are right-aligned so their text ends at the same edge.
    m_nameLabel = formChild<QLabel>(this, "NameLabel", QRect(893, 14, 131, 22));
    m_nameLabel->setStyleSheet(QStringLiteral("font-size:15px;color:#89b6ba;"));
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel->setTextFormat(Qt::PlainText); // the nickname comes from the server
    m_nameLabel->setText(QStringLiteral("Name"));

    m_loginButton = formChild<QPushButton>(this, "LoginButton", QRect(903, 14, 121, 21));
    m_loginButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:none;font-size:15px;text-align:right;"
        "color:#89b6ba;}QPushButton:hover{color:#BCBCBC;}"));

    m_minimumButton = formChild<QPushButton>(this, "minimumButton", QRect(1080, 19, 13, 11));
    m_minimumButton->setStyleSheet(pictureButtonStyleSheet(QStringLiteral("zhu_suoxiao")));
    m_quitButton = formChild<QPushButton>(this, "quitButton", QRect(1116, 19, 13, 11));
    m_quitButton->setStyleSheet(pictureButtonStyleSheet(QStringLiteral("zhu_guangbi")));

    // Each slot only forwards to its signal, so a listener on the signals sees every click.
    connect(m_minimumButton, &QPushButton::clicked, this, &TopWidget::on_minimumButton_clicked);
    connect(m_quitButton, &QPushButton::clicked, this, &TopWidget::on_quitButton_clicked);
    connect(m_loginButton, &QPushButton::clicked, this, &TopWidget::on_LoginButton_clicked);
}

// The frame picture and the empty title label span the whole bar; they lie
// beneath the indicators and buttons, which would otherwise be covered and
// lose their clicks to the label.
void TopWidget::buildFrame()
{
    auto *frame = formChild<QWidget>(this, "widget", QRect(0, 0, 1168, 48));
    frame->setStyleSheet(QStringLiteral("#widget{border-image: url(:/pictures/pictures/zhu_shezhikuang_s.png);}"));
    auto *title = formChild<QLabel>(this, "label", QRect(0, 0, 1168, 48));
    title->setStyleSheet(QStringLiteral("font:bold 21px;color:#76b4ba;"));
    // title is lowered first, then frame, so the frame ends at the very bottom and the title just
    // above it, both beneath every earlier child.
    title->lower();
    frame->lower();

    auto *separator = formChild<QLabel>(this, "frameLabel", QRect(1060, 17, 2, 10));
    separator->setStyleSheet(QStringLiteral("background-color:#0c2f36;"));
    formChild<QLabel>(this, "label_topLogo", QRect(547, 13, 74, 22));
}

void TopWidget::setLoginText(const QString &text)
{
    // Factor 1.0 rather than the default 1.2. getElidedText keeps 80 % of the passed width, so on
    // the 121-pixel button the text is limited to int(121 × 0.8) = 96 pixels.
    setButtonTextElided(m_loginButton, text, 1.0);
}

void TopWidget::setUserName(bool loggedIn, const QString &name)
{
    // The two widgets are always switched together, so exactly one of them shows in the shared
    // corner.
    m_nameLabel->setVisible(loggedIn);
    m_loginButton->setVisible(!loggedIn);
    m_nameLabel->setText(name);
}

void TopWidget::setBattery(int level)
{
    // Levels outside 1 to 100 count as unknown: the label goes blank and the level-0 picture is
    // used. So 0, -1 and 101 all look alike, while 100 shows "100%" with the top picture.
    const bool known = level > 0 && level <= kFullBattery;
    m_batteryLabel->setText(known ? QString::number(level) + QLatin1Char('%') : QString());
    m_batteryButton->setStyleSheet(getBatteryStyleSheet(known ? level : 0));
}

void TopWidget::setWiredState(bool isWireless)
{
    m_batteryLabel->setVisible(isWireless);
    m_batteryButton->setVisible(isWireless);
    m_wiredWidget->setStyleSheet(isWireless ? getWirelessIconStyleSheet() : getWiredIconStyleSheet());
    // Picture and position change together, so each icon sits at the spot its own layout expects.
    m_wiredWidget->move(isWireless ? kWirelessIconPosition : kWiredIconPosition);
}

void TopWidget::on_minimumButton_clicked()
{
    emit sig_MinimalButtonClicked();
}

void TopWidget::on_quitButton_clicked()
{
    emit sig_QuitButtonClicked();
}

void TopWidget::on_LoginButton_clicked()
{
    emit sig_LoginButtonClicked();
}
