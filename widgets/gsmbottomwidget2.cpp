/*
 * Builds the bottom bar's configuration strip by hand: a fixed label, the name label and the
 * toggle, side by side in 265 by 23 pixels. A click reports a usage event, flips the open state,
 * restyles the toggle and emits the new state.
 */
#include "widgets/gsmbottomwidget2.h"

#include "widgets/localbytetext.h"
#include "widgets/formchild.h"

#include "common/analyticssink.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString toggleStyle(bool open)
{
    // While open, the pressed picture serves for both normal and hover, so hovering changes
    // nothing; while closed, hover has its own picture.
    const QString normal = open ? QStringLiteral(":/pictures/pictures/zhu_zhinengmoshi_press.png")
                                : QStringLiteral(":/pictures/pictures/zhu_zhinengmoshi_normal.png");
    const QString hover = open ? QStringLiteral(":/pictures/pictures/zhu_zhinengmoshi_press.png")
                               : QStringLiteral(":/pictures/pictures/zhu_zhinengmoshi_hoven.png");
    return QStringLiteral("QPushButton{border:none;border-image:url(%1);}"
                          "QPushButton:hover{border-image:url(%2);}")
        .arg(normal, hover);
}

QString nameLabelStyle()
{
    return QStringLiteral("QLabel{color:#68aeb4;font-size:14px;font-family:\"Source Han Sans CN\";"
                          "background:transparent;}");
}

} // namespace

GSMBottomWidget2::GSMBottomWidget2(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    // Needs buildForm first: it wires on_mBtn_clicked to the button through the object name "mBtn"
    // that formChild set.
    QMetaObject::connectSlotsByName(this);
}

void GSMBottomWidget2::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GSMBottomWidget2"));
    resize(265, 23);
    auto *label = formChild<QLabel>(this, "label", QRect(0, 0, 47, 23), nameLabelStyle());
    label->setText(tr("配置 ："));
    mConfigName = formChild<QLabel>(this, "mConfigName", QRect(47, 0, 120, 23), nameLabelStyle());
    // Plain text, so a configuration name shows as typed and is never read as markup.
    mConfigName->setTextFormat(Qt::PlainText);
    mBtn = formChild<QPushButton>(this, "mBtn", QRect(167, 6, 11, 12), toggleStyle(false));
    mBtn->setCursor(Qt::PointingHandCursor);
}

void GSMBottomWidget2::setButtonState(bool open)
{
    mIsOpen = open;
    mBtn->setStyleSheet(toggleStyle(open));
    emit sig_shareWidgetStatusChange(open);
}

void GSMBottomWidget2::setConfigName(const QString &name)
{
    mConfigName->setText(truncateByLocalBytes(name, kNameBytes, QStringLiteral("...")));
}

void GSMBottomWidget2::on_mBtn_clicked()
{
    // The action names what this click does, closing from open and opening from closed, and is
    // sent before the state flips.
    sendUIEventToGA(QStringLiteral("配置列表-") + (mIsOpen ? QStringLiteral("关") : QStringLiteral("开")),
                    QStringLiteral("Normal"), QStringLiteral("BottomPage"));
    setButtonState(!mIsOpen);
}
