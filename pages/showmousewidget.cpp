/*
 * Shows a mouse model's picture with, for each of its buttons, a marker on the picture and a label
 * beside it, and carries the user's pointing and clicking on them back to the picture and to the
 * page. Both sets of buttons are made once for every button number and kept in two maps keyed by
 * that number. setMouseType picks the model: it shows only the placements of that model and sets
 * its plain picture. While the pointer rests on a marker or a label, the picture's sheet is
 * swapped for that button's pressed picture. A click on either set reaches the page as
 * sig_showKeySettingDialog.
 */
#include "pages/showmousewidget.h"

#include "common/mousebuttonlayout.h"
#include "common/trace.h"
#include "pages/mousekeybutton.h"
#include "widgets/lookwhenshown.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QPixmap>

#include <algorithm>

// Siblings are stacked in the order they are made, so the background sits lowest, the picture
// widget above it, and the labels and markers on top where they can take the pointer.
ShowMouseWidget::ShowMouseWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ShowMouseWidget"));
    resize(600, 527);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("BackgroundWidget"));
    background->setGeometry(0, 27, 600, 500);
    setStyleSheetWhenShown(background, QStringLiteral(
        "QWidget#BackgroundWidget{border-image:url(:/pictures/pictures/zhu_shubiaokuang.png);}"));
    // The picture widget starts 25 pixels higher and is 25 pixels taller than the background, so
    // the picture can reach above the frame drawn behind it.
    m_picture = new QWidget(this);
    m_picture->setObjectName(QStringLiteral("widget"));
    m_picture->setGeometry(0, 2, 600, 525);

    for (int button = kFirstPictureButton; button <= kLastPictureButton; ++button) {
        auto *label = new MyPushButton(this, button);
        label->resize(kButtonLabelWidth, kButtonLabelHeight);
        label->hide();
        m_labels.insert(button, label);
        connect(label, &MyPushButton::sig_ChangeBackground, this, &ShowMouseWidget::slot_changeMousePicture);
        connect(label, &MyPushButton::sig_ButtonBeHover, this, &ShowMouseWidget::slot_PushButtonBeHover);
        connect(label, &MyPushButton::sig_MouseButtonBeClicked, this, &ShowMouseWidget::sig_showKeySettingDialog);
    }
    // The marker for a button number is made after its label, so the label is already in m_labels
    // when the marker's click is connected to it.
    for (int button = kFirstPictureButton; button <= kLastPictureButton; ++button) {
        auto *marker = new MyPushButton(this, button);
        marker->resize(kButtonMarkerSize, kButtonMarkerSize);
        marker->hide();
        m_markers.insert(button, marker);
        connect(marker, &MyPushButton::sig_ChangeBackground, this, &ShowMouseWidget::slot_changeMousePicture);
        connect(marker, &MyPushButton::sig_ButtonBeHover, this, &ShowMouseWidget::slot_PushButtonBeHover);
        // A marker's click goes through the label of the same number, so the dialog request leaves
        // from one place whichever of the two was clicked.
        connect(marker, &MyPushButton::sig_MouseButtonBeClicked, m_labels.value(button),
                &MyPushButton::slot_HoverButtonBeClicked);
    }
}

void ShowMouseWidget::setMouseType(int type)
{
    printFunctionStep(QStringLiteral("setMouseType"), TraceEnter);
    // The type is stored first because the picture slot reads m_mouseType when a button later
    // lights the picture.
    m_mouseType = type;
    for (MyPushButton *button : m_labels.values() + m_markers.values())
        button->setMouseType(type);
    placeButtons(type);
    setDefaultMousePicture(type);
}

void ShowMouseWidget::preparePicture(int type)
{
    QPixmap(mousePicturePath(type));
}

void ShowMouseWidget::placeButtons(int type)
{
    // Everything is hidden first, so buttons that the previous model used and this one does not
    // stay hidden; only the buttons in this model's placements are shown again.
    for (MyPushButton *button : m_labels.values() + m_markers.values())
        button->hide();
    for (const ButtonPlacement &placement : buttonPlacements(type)) {
        MyPushButton *marker = m_markers.value(placement.button);
        marker->move(placement.marker);
        marker->show();
        MyPushButton *label = m_labels.value(placement.button);
        label->move(labelPosition(placement));
        label->setAlignLeft(placement.alignLeft);
        label->applyStyleSheet(getMouseKeyButtonNormalStyleSheet(placement.alignLeft));
        label->show();
    }
}

void ShowMouseWidget::setDefaultMousePicture(int type)
{
    const QString sheet = getMousePictureStyleSheet(type);
    qCDebug(lcUi) << "setDefaultMousePicture" << sheet;
    // The sheet is applied only when it differs from the current one, so choosing the same model
    // again does not restyle the picture.
    setStyleSheetIfChanged(m_picture, sheet);
}

void ShowMouseWidget::refreshButtons(const QList<MouseKeyStateAndString> &list)
{
    // Entry i sets label i + 1 and the count is capped at the highest button number: a list of 3
    // sets labels 1 to 3, and a longer list stops at kLastPictureButton.
    const int count = std::min(int(list.size()), kLastPictureButton);
    for (int i = 0; i < count; ++i)
        m_labels.value(i + 1)->setKeyState(list.at(i).state, list.at(i).text);
}

void ShowMouseWidget::slot_changeMousePicture(int button, bool state)
{
    if (state)
        m_picture->setStyleSheet(
            getMouseButtonPressPictureStyleSheet(m_mouseType, buttonPictureName(m_mouseType, button)));
    else
        m_picture->setStyleSheet(getMousePictureStyleSheet(m_mouseType));
}

void ShowMouseWidget::slot_PushButtonBeHover(bool hoverState, int button)
{
    // A button number that has no label gives a null pointer from the map and is ignored.
    if (MyPushButton *label = m_labels.value(button))
        label->setHovered(hoverState);
}
