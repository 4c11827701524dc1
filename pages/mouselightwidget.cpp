/*
 * Implements the lighting page's mouse picture. changeMouse stores the model and zone, lights that
 * zone's button and puts the matching picture behind the widget. A click on the button of the zone
 * not shown reports the choice and then calls changeMouse for that zone. Clicks on the zone
 * already shown do nothing.
 */
#include "pages/mouselightwidget.h"

#include "vocabulary/mousetype.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QPixmap>
#include <QPushButton>

namespace {

QPushButton *zoneButton(QWidget *parent, const char *name, const QRect &geometry,
                        const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString picturePath(int mouseType, bool isWheel)
{
    // For example, with the wheel chosen the path ends in "<folder name>_wheel.png", where the
    // folder name comes from getMouseTypeFolderName.
    return QStringLiteral(":/pictures/pictures/%1_%2.png")
        .arg(getMouseTypeFolderName(mouseType), isWheel ? QStringLiteral("wheel") : QStringLiteral("logo"));
}

} // namespace

MouseLightWidget::MouseLightWidget(QWidget *parent)
    : QWidget(parent)
{
    resize(600, 525);
    // Created first, so the background and buttons created after it stack above the picture.
    m_picture = new QWidget(this);
    m_picture->setObjectName(QStringLiteral("widget_mouse"));
    m_picture->setGeometry(0, 0, 600, 525);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("widget_background"));
    background->setGeometry(0, 25, 600, 500);
    m_logoButton = zoneButton(this, "pushButton_logo", QRect(73, 209, 91, 41), tr("RGB灯"));
    m_wheelButton = zoneButton(this, "pushButton_wheel", QRect(500, 60, 91, 41), tr("滚轮灯"));
    // Connects the on_..._clicked slots by the object names zoneButton set, so those names must
    // stay as they are.
    QMetaObject::connectSlotsByName(this);
}

void MouseLightWidget::changeMouse(int mouseType, bool isWheel)
{
    qCDebug(lcUi) << "changeMouse" << isWheel;
    m_mouseType = mouseType;
    m_isWheel = isWheel;
    setStyleSheetIfChanged(m_logoButton, getColorTextButtonStyleSheet(!isWheel));
    setStyleSheetIfChanged(m_wheelButton, getColorTextButtonStyleSheet(isWheel));
    setStyleSheetIfChanged(m_picture, QStringLiteral("QWidget#widget_mouse{border-image: url(%1);}")
                                          .arg(picturePath(mouseType, isWheel)));
}

void MouseLightWidget::preparePicture(int mouseType)
{
    // The pixmap is dropped at once; only the loading is wanted.
    QPixmap(picturePath(mouseType, false));
}

void MouseLightWidget::on_pushButton_logo_clicked()
{
    qCDebug(lcUi) << "on_pushButton_logo_clicked" << m_isWheel;
    if (!m_isWheel)
        return;
    // The signal goes out before the picture changes, while m_isWheel still holds the old zone.
    emit sig_LightStateChange(true);
    changeMouse(m_mouseType, false);
}

void MouseLightWidget::on_pushButton_wheel_clicked()
{
    qCDebug(lcUi) << "on_pushButton_wheel_clicked" << m_isWheel;
    if (m_isWheel)
        return;
    emit sig_LightStateChange(false);
    changeMouse(m_mouseType, true);
}
