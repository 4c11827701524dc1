#pragma once

// The mouse picture of the main settings page: the current model's
// picture, and for each of its buttons a marker on the picture and a label
// with the button's assignment, placed from common/mousebuttonlayout.h.
// Pointing at a marker or a label shows the picture with that mouse button
// lit and lights the label; clicking either asks for the button assignment
// dialog of that mouse button. Main thread only.

#include "config/mousekeystate.h"
#include "vocabulary/enumtexts.h"
#include "pages/mousekeybutton.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class MyPushButton;

class ShowMouseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShowMouseWidget(QWidget *parent = nullptr);

    // Brings the picture and the buttons to a model.
    void setMouseType(int type);
    // Decodes a model's picture into the pixmap cache, where the sheet that
    // names it finds it when the model is set; nothing on screen changes.
    static void preparePicture(int type);
    // The assignments of buttons 1, 2, ... in order; entries past the list's
    // end leave their labels as they are.
    void refreshButtons(const QList<MouseKeyStateAndString> &list);

    int mouseType() const { return m_mouseType; }
    // The widget under the markers that shows the picture (its own sheet
    // carries it, so a swap restyles only this widget).
    QWidget *picture() const { return m_picture; }
    MyPushButton *label(int button) const { return m_labels.value(button); }
    MyPushButton *marker(int button) const { return m_markers.value(button); }

signals:
    void sig_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text);

private slots:
    void slot_changeMousePicture(int button, bool state);
    void slot_PushButtonBeHover(bool hoverState, int button);

private:
    void placeButtons(int type);
    void setDefaultMousePicture(int type);

    int m_mouseType = 0;
    QWidget *m_picture = nullptr;
    QMap<int, MyPushButton *> m_labels;
    QMap<int, MyPushButton *> m_markers;
};
