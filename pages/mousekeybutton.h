#pragma once

// One button beside the mouse picture: a label that shows what a mouse
// button is assigned to, or the small marker of that button on the
// picture. Pointing at it lights it and asks for the picture with its mouse
// button lit; clicking it asks for the button assignment dialog. Main
// thread only.

#include "config/mousekeystate.h"
#include "vocabulary/enumtexts.h"

#include <QMetaType>
#include <QPushButton>
#include <QString>

// Mouse buttons travel in the page's signals.
Q_DECLARE_METATYPE(KeyEnumList)

class MyPushButton : public QPushButton
{
    Q_OBJECT

public:
    MyPushButton(QWidget *parent, int key);

    int key() const { return m_key; }
    int mouseType() const { return m_mouseType; }
    int keyState() const { return m_state; }
    QString keyText() const { return m_text; }
    bool isAlignLeft() const { return m_alignLeft; }

    // The assignment shown: the macro mark for single and list macros, the
    // text cut to the button's width (the whole text as tool tip).
    void setKeyState(int state, const QString &text);
    // Lights or dims the label; a list macro's mark turns with it.
    void setHovered(bool hovered);
    void setAlignLeft(bool alignLeft);
    void applyStyleSheet(const QString &sheet);
    void setMouseType(int type);
    void setButtonText(const QString &text);

signals:
    void sig_ChangeBackground(int button, bool mousePictureState);
    void sig_ButtonBeHover(bool isHover, int button);
    void sig_MouseButtonBeClicked(KeyEnumList key, MouseKeyStringState state, QString text);

public slots:
    void slot_Click();
    void slot_HoverButtonBeClicked(KeyEnumList key, MouseKeyStringState state, QString text);

protected:
    bool event(QEvent *event) override;

private:
    int m_key;
    int m_mouseType = -1;
    bool m_alignLeft = true;
    int m_state = MouseKeyStateDefault;
    QString m_text;
};
