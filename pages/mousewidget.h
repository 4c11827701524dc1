#pragma once

// One model tile of the firmware update dialog: the model's picture over a
// background, its name on a title plate, and a transparent click area. A
// click on a selectable tile gives it the pressed look and reports its
// mouse type. Main thread only.

#include <QWidget>

class QLabel;
class QPushButton;

class MouseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MouseWidget(QWidget *parent = nullptr);

    // setModel, setPressedLook and setSelectable, in this order.
    void initTile(int mouseType, bool pressed, bool selectable);
    void setModel(int mouseType);
    void setPressedLook(bool pressed);
    void setSelectable(bool selectable);

    int type() const { return m_mouseType; }
    bool hasPressedLook() const { return m_pressed; }
    bool isSelectable() const { return m_selectable; }
    QPushButton *selectButton() const { return m_selectButton; }
    QLabel *nameLabel() const { return m_nameLabel; }

signals:
    void sig_OtherMouseBeGray(int mouseType);

public slots:
    void on_selectButton_clicked();

private:
    int m_mouseType = 0;
    bool m_pressed = false;
    bool m_selectable = false;
    QPushButton *m_background = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_selectButton = nullptr;
};
