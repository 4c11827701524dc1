/*
 * Builds the pairing screen: a background picture with a stacked widget of two pages over it. The
 * first page shows three step pictures with captions, a pair button and an exit button. The second
 * page shows two more pictures with captions and its own exit button. The buttons reach their
 * slots through connectSlotsByName, so each button's object name must match its on_<name>_clicked
 * slot. Pairing emits sig_startCode, and either exit button emits sig_stopCode. showFirstCodePage
 * and showSecondCodePage switch pages by index.
 */
#include "pages/codewidget.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "widgets/lookwhenshown.h"
#include "widgets/texthelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace Names = AnalyticsEventNames;

namespace {

// The transparent background lets the page's background picture show through the captions.
const QString kCaptionStyle = QStringLiteral(
    "QLabel{font-family:SourceHanSansCN-Regular;font-size:12px;color:#68aeb4;"
    "background:transparent;}");
const QString kPairButtonStyle = QStringLiteral(
    "QPushButton{border:none;background-color:#00a2ba;color:#ffffff;font-size:14px;}"
    "QPushButton:hover{background-color:#0696ab;}"
    "QPushButton:pressed{background-color:#02c3e0;}");
// The screen name reported with every button event from this page.
const QString kScreenName = QStringLiteral("对码界面");

} // namespace

CodeWidget::CodeWidget(QWidget *parent)
    : QWidget(parent)
{
    // The background frame is placed at (26, 23) with a fixed 1097 by 513 size.
    resize(1150, 552);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget"));
    background->setGeometry(26, 23, 1097, 513);
    setStyleSheetWhenShown(
        background, QStringLiteral("border-image: url(:/pictures/pictures/peiduibeijingkuang.png);"));

    m_steps = new QStackedWidget(this);
    m_steps->setObjectName(QStringLiteral("stackedWidget_Code"));
    m_steps->setGeometry(26, 23, 1150, 552);
    // Transparent, so the background picture shows through the pages.
    m_steps->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget_Code{background:transparent;}"));
    // Created without a parent; addWidget gives the stack ownership of each page.
    auto *first = new QWidget;
    first->setObjectName(QStringLiteral("page_code_1"));
    auto *second = new QWidget;
    second->setObjectName(QStringLiteral("page_code_2"));
    m_steps->addWidget(first);
    m_steps->addWidget(second);

    addPicture(first, "label", QRect(235, 106, 200, 290), "peidui_yi");
    addPicture(first, "label_3", QRect(475, 106, 200, 290), "peidui_er");
    addPicture(first, "label_4", QRect(715, 106, 200, 290), "peidui_san");
    // Placed inside the third picture's area (x 715 to 915, y 106 to 396), over that picture.
    addCaption(first, "label_code_3_5", QRect(760, 220, 111, 41), tr("配对"));
    addCaption(first, "receiverLabel", QRect(235, 345, 200, 31), tr("将接收器插入电脑"));
    addCaption(first, "closeMousePowerLabel", QRect(475, 345, 200, 31), tr("关闭鼠标电源开关"));
    addCaption(first, "clickMacthButtonLabel", QRect(715, 345, 200, 31),
               tr("点击下方的“配对”按钮"));
    // The object name ties this button to on_pushButton_code_clicked through connectSlotsByName,
    // so renaming it cuts the connection.
    QPushButton *pair = addButton(first, "pushButton_code", QRect(496, 433, 167, 32));
    pair->setStyleSheet(kPairButtonStyle);
    pair->setFlat(true);
    setButtonTextElided(pair, tr("配对"), 1.0);
    QPushButton *stop = addButton(first, "pushButton_stopCode", QRect(830, 470, 100, 28));
    setButtonTextElided(stop, tr("退出配对"), 1.0);
    // Both exit buttons start hidden.
    stop->hide();

    addPicture(second, "label_2", QRect(355, 107, 200, 290), "peidui_si");
    addPicture(second, "label_5", QRect(595, 107, 200, 290), "peidui_wu");
    addCaption(second, "openMousePowerLabel", QRect(355, 345, 200, 31), tr("打开鼠标电源开关"));
    addCaption(second, "pressLeftMiddleRightLabel", QRect(595, 345, 200, 31),
               tr("请同时按下左、中、右三键"));
    QPushButton *stopPairing = addButton(second, "pushButton_stopCode_3", QRect(870, 470, 100, 28));
    setButtonTextElided(stopPairing, tr("退出配对"), 1.0);
    stopPairing->hide();

    // The first page added, index 0, is shown first.
    m_steps->setCurrentWidget(first);
    // Runs after every child has been created and named, because it connects only the objects that
    // exist at this point.
    QMetaObject::connectSlotsByName(this);
}

QLabel *CodeWidget::addPicture(QWidget *page, const char *name, const QRect &geometry,
                               const char *picture)
{
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // The picture name fills the resource path: "peidui_yi" gives
    // :/pictures/pictures/peidui_yi.png.
    setStyleSheetWhenShown(label, QStringLiteral("border-image: url(:/pictures/pictures/%1.png);")
                                      .arg(QLatin1String(picture)));
    return label;
}

QLabel *CodeWidget::addCaption(QWidget *page, const char *name, const QRect &geometry,
                               const QString &text)
{
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kCaptionStyle);
    setLabelTextElided(label, text);
    return label;
}

QPushButton *CodeWidget::addButton(QWidget *page, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // None of the page's buttons take keyboard focus.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void CodeWidget::showFirstCodePage()
{
    // Indices follow the addWidget order: 0 is the first page, 1 the second.
    m_steps->setCurrentIndex(0);
}

void CodeWidget::showSecondCodePage()
{
    m_steps->setCurrentIndex(1);
}

void CodeWidget::sendButtonEvent(const QString &buttonText)
{
    // The label is the translated button text plus a suffix, so it follows the current language.
    sendUIEventToGA(buttonText + Names::ButtonSuffix, Names::MatchCode, kScreenName);
}

void CodeWidget::on_pushButton_code_clicked()
{
    sendButtonEvent(tr("配对"));
    emit sig_startCode();
}

void CodeWidget::on_pushButton_stopCode_3_clicked()
{
    sendButtonEvent(tr("退出配对"));
    emit sig_stopCode();
}

// Unlike the second page's exit button, this one sends no analytics event.
void CodeWidget::on_pushButton_stopCode_clicked()
{
    emit sig_stopCode();
}
