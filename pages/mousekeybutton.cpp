/*
 * Implements the mouse button label. setKeyState records a button's assignment and shows it as
 * text, with a macro mark where needed. Hover events swap its style sheet and report the button,
 * and a click reports the button, its state and its text for the assignment dialog. The style
 * depends on m_alignLeft, which takes effect only at the next hover change.
 */
#include "pages/mousekeybutton.h"

#include "common/appfonts.h"
#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"
#include "vocabulary/logging.h"

#include <QEvent>
#include <QIcon>

MyPushButton::MyPushButton(QWidget *parent, int key)
    : QPushButton(parent)
    , m_key(key)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("mouseKeyButton", true);
    setFlat(true);
    // Hover enter and leave swap the picture.
    setAttribute(Qt::WA_Hover);
    // The true matches m_alignLeft's starting value.
    setStyleSheet(getMouseKeyButtonNormalStyleSheet(true));
    connect(this, &QPushButton::clicked, this, &MyPushButton::slot_Click);
}

void MyPushButton::setKeyState(int state, const QString &text)
{
    m_state = state;
    m_text = text;
    // Both single and list macros get the mark; any other state clears the icon with an empty
    // QIcon.
    const bool macro = state == MouseKeyStateMacro || state == MouseKeyStateMacroList;
    setIcon(macro ? QIcon(getMacroIconNormalPath()) : QIcon());
    setButtonText(text);
}

void MyPushButton::setButtonText(const QString &text)
{
    setFont(getBoldFont());
    setButtonTextElided(this, text, 1.0);
    qCDebug(lcUi) << "setButtonText" << text;
}

void MyPushButton::setHovered(bool hovered)
{
    // Only a list macro's mark has a lit form; other icons stay as setKeyState left them.
    if (m_state == MouseKeyStateMacroList)
        setIcon(QIcon(hovered ? getMacroIconPressedPath() : getMacroIconNormalPath()));
    applyStyleSheet(hovered ? getMouseKeyButtonHoverStyleSheet(m_alignLeft)
                            : getMouseKeyButtonNormalStyleSheet(m_alignLeft));
}

void MyPushButton::setAlignLeft(bool alignLeft)
{
    m_alignLeft = alignLeft;
}

void MyPushButton::applyStyleSheet(const QString &sheet)
{
    setStyleSheetIfChanged(this, sheet);
}

void MyPushButton::setMouseType(int type)
{
    m_mouseType = type;
}

void MyPushButton::slot_Click()
{
    emit sig_MouseButtonBeClicked(KeyEnumList(m_key), MouseKeyStringState(m_state), m_text);
}

// The arguments are ignored; the button reports its own key, state and text instead.
void MyPushButton::slot_HoverButtonBeClicked(KeyEnumList, MouseKeyStringState, QString)
{
    slot_Click();
}

bool MyPushButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        const bool entered = event->type() == QEvent::HoverEnter;
        applyStyleSheet(entered ? getMouseKeyButtonHoverStyleSheet(m_alignLeft)
                                : getMouseKeyButtonNormalStyleSheet(m_alignLeft));
        emit sig_ChangeBackground(m_key, entered);
        emit sig_ButtonBeHover(entered, m_key);
    }
    // Hover events also go on to the base class, so the button's own handling continues.
    return QPushButton::event(event);
}
