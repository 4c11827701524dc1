#pragma once

// The cells of the macro editor's grid: 42 x 42 widgets that each hold one
// row record and show it. A key or button row shows the key's short name or
// a mouse picture with a down or up arrow, a pause row the pause in a
// readable unit, a move row its X and Y (Y shown negated). Pause and move
// rows edit their values in place between startEdit and the end of the edit.
// The editor creates, places, selects and deletes the rows; a row only
// shows, edits and reports. Main thread only.

#include "pages/macroedit/macroeditrules.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;

// Sets a style sheet only when it changes: setting one restyles the widget,
// and the editor relays up to a page of rows after every recorded input.
inline void setLook(QWidget *widget, const QString &look)
{
    if (widget->styleSheet() != look)
        widget->setStyleSheet(look);
}

class KMacroEditWidgetItem : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItem(QWidget *parent = nullptr);
    ~KMacroEditWidgetItem() override;

    KMacroEditItemData data() const { return m_data; }
    void setData(const KMacroEditItemData &data) { m_data = data; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int line() const { return m_data.line; }
    int column() const { return m_data.column; }
    void setLine(int line) { m_data.line = line; }
    void setColumn(int column) { m_data.column = column; }
    QPoint gridPos() const { return m_gridPos; }
    void setGridPos(const QPoint &pos) { m_gridPos = pos; }

signals:
    // Any mouse press on the row, with the button's value (1 left, 2 right,
    // 4 middle); the press goes no further.
    void sigItemClicked(int button, KMacroEditWidgetItem *row);
    // A pause or move row took a new value.
    void sigItemEdited(KMacroEditWidgetItem *row);

public slots:
    // Shows the record.
    virtual void updateView() {}
    // Prepares for a new value.
    virtual void startEdit() {}
    // The selected or the normal look.
    virtual void setSelected(bool selected) { Q_UNUSED(selected) }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The row's background widget, as every row has one.
    QWidget *makeBackground(const QString &objectName, const QString &styleSheet);

    KMacroEditItemData m_data;

private:
    QPoint m_gridPos;
    int m_index = 0;
};

// Key rows (event type 0) and mouse-button rows (event type 1).
class KMacroEditWidgetItemKB : public KMacroEditWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItemKB(QWidget *parent = nullptr);

    QLabel *nameLabel() const { return mImg; }
    QLabel *arrowLabel() const { return mImg2; }

public slots:
    void updateView() override;
    void startEdit() override;
    void setSelected(bool selected) override;

private:
    void updateArrow(bool isRelease);

    QWidget *mBg = nullptr;
    QLabel *mImg2 = nullptr;
    QLabel *mImg = nullptr;
};

// Pause rows (event type 3). The typed number is always milliseconds.
class KMacroEditWidgetItemDelay : public KMacroEditWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItemDelay(QWidget *parent = nullptr);

    QLineEdit *delayEdit() const { return mDelay; }
    QLabel *unitLabel() const { return mUnit; }

public slots:
    void updateView() override;
    void startEdit() override;
    void setSelected(bool selected) override;
    void slotEditFinish();

private:
    QWidget *mBg = nullptr;
    QLineEdit *mDelay = nullptr;
    QLabel *mUnit = nullptr;
    bool mEditing = false;
};

// Relative cursor moves (event type 2): X, Enter, Y, Enter; the stored y is
// the negation of what the user typed.
class KMacroEditWidgetItemCoordinate : public KMacroEditWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroEditWidgetItemCoordinate(QWidget *parent = nullptr);

    QLineEdit *xEdit() const { return mX; }
    QLineEdit *yEdit() const { return mY; }

public slots:
    void updateView() override;
    void startEdit() override;
    void setSelected(bool selected) override;
    void slotEditFinishX();
    void slotEditFinishY();
    void textChanged(const QString &str);
    void returnPressed() {}

private:
    void placeLabel(QLabel *label, QLineEdit *input, int shown);

    QWidget *mBg = nullptr;
    QLabel *labelX = nullptr;
    QLineEdit *mX = nullptr;
    QLabel *labelY = nullptr;
    QLineEdit *mY = nullptr;
};
