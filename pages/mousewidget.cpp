/*
 * Implements a model tile. The constructor stacks a background button, a title plate, the model
 * picture and the name on the plate. On top of these sits a transparent click button covering the
 * picture area, disabled until the tile is made selectable. initTile fills a tile by setting its
 * model, its pressed or normal look and whether it can be chosen. A click on a selectable tile
 * gives it the pressed look and emits its mouse type; the tile never returns itself to the normal
 * look.
 */
#include "pages/mousewidget.h"

#include "vocabulary/mousetype.h"
#include "widgets/stylesheets.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

// Name text colours for the pressed and the normal look.
const QString kPressedName = QStringLiteral("#00deff");
const QString kNormalName = QStringLiteral("#68aeb4");

} // namespace

MouseWidget::MouseWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MouseWidget"));
    setFixedSize(184, 344);
    setStyleSheet(QStringLiteral("border:0px;"));

    m_background = new QPushButton(this);
    m_background->setObjectName(QStringLiteral("btn_MouseBackground"));
    m_background->setGeometry(0, 54, 184, 290);
    m_background->setFocusPolicy(Qt::NoFocus);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("mouseTitleLabel"));
    m_titleLabel->setGeometry(49, 0, 87, 38);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(QFont(QStringLiteral("微软雅黑"), 12));
    // This plate picture holds only until the first setPressedLook replaces it.
    m_titleLabel->setStyleSheet(
        QStringLiteral("border-image: url(:/pictures/pictures/zhu_anniu_hover.png);"));

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setObjectName(QStringLiteral("mousePictureLabel"));
    m_pictureLabel->setGeometry(0, 54, 184, 290);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("mouseNameLabel"));
    m_nameLabel->setGeometry(49, 0, 87, 38);
    m_nameLabel->setAlignment(Qt::AlignCenter);

    // Created last, so it lies above all the others and catches clicks over the picture area.
    m_selectButton = new QPushButton(this);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setGeometry(0, 54, 184, 290);
    m_selectButton->setFocusPolicy(Qt::NoFocus);
    m_selectButton->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    m_selectButton->setEnabled(false);

    QMetaObject::connectSlotsByName(this);
}

void MouseWidget::initTile(int mouseType, bool pressed, bool selectable)
{
    setModel(mouseType);
    setPressedLook(pressed);
    setSelectable(selectable);
}

void MouseWidget::setModel(int mouseType)
{
    m_mouseType = mouseType;
    // The name shown is the model's folder name in capitals.
    m_nameLabel->setText(getMouseTypeFolderName(mouseType).toUpper());
    m_pictureLabel->setStyleSheet(getModelTileStyleSheet(mouseType));
}

void MouseWidget::setPressedLook(bool pressed)
{
    m_pressed = pressed;
    m_nameLabel->setStyleSheet(QStringLiteral("font-size:14px;color:%1;background:transparent;")
                                   .arg(pressed ? kPressedName : kNormalName));
    // Only the normal look has a hover picture; a pressed tile keeps a single background.
    m_background->setStyleSheet(
        pressed ? QStringLiteral("QPushButton{border:none;border-image: "
                                 "url(:/pictures/pictures/sj_background_pre.png);}")
                : QStringLiteral("QPushButton{border:none;border-image: "
                                 "url(:/pictures/pictures/sj_background_nr.png);}"
                                 "QPushButton:hover{border-image: "
                                 "url(:/pictures/pictures/sj_background_ov.png);}"));
    m_titleLabel->setStyleSheet(QStringLiteral("border-image: url(:/pictures/pictures/zhu_anniu_%1.png);")
                                    .arg(pressed ? QStringLiteral("press") : QStringLiteral("normal")));
}

void MouseWidget::setSelectable(bool selectable)
{
    m_selectable = selectable;
    m_selectButton->setEnabled(selectable);
}

void MouseWidget::on_selectButton_clicked()
{
    // The click button is also disabled while not selectable, so this check only matters for
    // direct calls.
    if (!m_selectable)
        return;
    setPressedLook(true);
    emit sig_OtherMouseBeGray(m_mouseType);
}
