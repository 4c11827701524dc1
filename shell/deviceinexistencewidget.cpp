/*
 * Builds the no-mouse page: a 1200 x 730 form covered by a dark veil, with the message panel
 * raised above the veil. The constructor builds the widgets first, then makes the text field
 * read-only and puts in the translated texts, which replace the placeholders set while building.
 * Pressing the exit button only emits sig_closeWindow, and the owner decides what follows.
 * keepFrameReachable may be called repeatedly: it creates the drag strip once and afterwards only
 * moves it and recomputes the mask.
 */
#include "shell/deviceinexistencewidget.h"

#include "widgets/texthelpers.h"
#include "widgets/titlewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QTextEdit>

DeviceInexistenceWidget::DeviceInexistenceWidget(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    // The flags name no window type, so with a parent the page stays a child widget; changing them
    // also hides the page until it is shown.
    setWindowFlags(Qt::FramelessWindowHint);
    m_messageEdit->setReadOnly(true);
    showTexts();
}

void DeviceInexistenceWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceInexistenceWidget"));
    resize(1200, 730);
    setWindowTitle(QStringLiteral("Form"));
    // The panel is created before the veil, so the veil would cover it; the raises at the end put
    // the panel back on top.
    buildPanel();

    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("widget"));
    m_veil->setGeometry(0, 0, 1200, 730);
    // 70 % black over everything beneath the page; the panel alone escapes it by being raised.
    m_veil->setStyleSheet(QStringLiteral("QWidget\n{\nbackground:rgba(0,0,0,0.7);\n}"));

    m_veil->raise();
    m_warningWidget->raise();
}

void DeviceInexistenceWidget::buildPanel()
{
    m_warningWidget = new QWidget(this);
    m_warningWidget->setObjectName(QStringLiteral("WarningWidget"));
    // Centred in the 1200 x 730 page: (1200 − 370) / 2 = 415 and (730 − 240) / 2 = 245.
    m_warningWidget->setGeometry(415, 245, 370, 240);
    m_warningWidget->setStyleSheet(QStringLiteral(
        "QWidget#WarningWidget\n{\n\tbackground-color: #092025;\n\topacity: 0.89;\n}\n"));

    m_titleLabel = new QLabel(m_warningWidget);
    m_titleLabel->setObjectName(QStringLiteral("Title_Label"));
    m_titleLabel->setGeometry(0, 0, 370, 53);
    m_titleLabel->setStyleSheet(QStringLiteral(
        "QLabel{font:bold 20px;color:#68aeb4;border-bottom:1px solid rgba(104,174,180,0.1);}"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Placeholder only; showTexts replaces it with the translated title, elided to the label's
    // width.
    m_titleLabel->setText(QStringLiteral("TextLabel"));

    m_okButton = new QPushButton(m_warningWidget);
    m_okButton->setObjectName(QStringLiteral("OkButton"));
    m_okButton->setGeometry(125, 163, 120, 32);
    m_okButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #00A2BA;color:#00A2BA;background:transparent;font-size:12px;}"
        "QPushButton:hover{border:1px solid #068DA1;color:#068DA1;}"
        "QPushButton:pressed{border:1px solid #02C3E0;color:#02C3E0;}"));
    // Also replaced by showTexts, which elides the translated text to fit the button.
    m_okButton->setText(QStringLiteral("退出程序"));
    connect(m_okButton, &QPushButton::clicked, this, &DeviceInexistenceWidget::on_OkButton_clicked);

    m_messageEdit = new QTextEdit(m_warningWidget);
    m_messageEdit->setObjectName(QStringLiteral("WarningTextEdit"));
    m_messageEdit->setGeometry(45, 84, 280, 61);
    m_messageEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_messageEdit->setFrameShape(QFrame::NoFrame);
    m_messageEdit->setStyleSheet(QStringLiteral(
        "QTextEdit{background:transparent;border:none;color:#68aeb4;font-size:13px;}"));
}

void DeviceInexistenceWidget::showTexts()
{
    setLabelTextElided(m_titleLabel, tr("设备检测中"));
    setButtonTextElided(m_okButton, tr("退出程序"), 1.0);
    // The long notice goes to the read-only text field, where it can wrap over the field's
    // 61-pixel height.
    setTextEdit(m_messageEdit, tr("尚未检测到您的鼠标,正在检测中...如若长时间没有响应,请重新插拔鼠标"));
}

void DeviceInexistenceWidget::setPageHidden(bool hidden)
{
    setVisible(!hidden);
}

void DeviceInexistenceWidget::setWarningWidgetHidden(bool hidden)
{
    m_warningWidget->setVisible(!hidden);
}

void DeviceInexistenceWidget::keepFrameReachable(const QRect &dragArea, const QRegion &openings)
{
    // Created on the first call only; later calls just move it, so repeated calls never stack
    // strips.
    if (!m_dragStrip) {
        m_dragStrip = new TitleWidget(this);
        m_dragStrip->setObjectName(QStringLiteral("dragStrip"));
    }
    m_dragStrip->setGeometry(dragArea);
    // The strip sits above the veil so drags reach it, and the panel is raised again afterwards so
    // the strip never hides it.
    m_dragStrip->raise();
    m_warningWidget->raise();
    // Clicks in a masked-out part go to the widget beneath; the veil's
    // painting leaves it out as well.
    setMask(QRegion(rect()) - openings);
}

void DeviceInexistenceWidget::on_OkButton_clicked()
{
    // Only signals; the page neither closes nor hides itself.
    emit sig_closeWindow();
}
