#pragma once

// The kit's combo box: its popup is a list of centred label rows, each
// carrying a value; clicking a row shows its text in the box and reports
// the value. The box is shown through a read-only line edit that opens the
// popup when clicked. The mouse wheel and keys never change it. Main thread
// only.

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QSignalMapper;

// A line edit without keyboard focus that reports every click.
class PopupLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PopupLineEdit(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// One row of the popup: a centred label.
class ComboBoxItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ComboBoxItemWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    // Sizes the row and its label.
    void resizeItem(int width, int height);

signals:
    void sig_ItemBeClicked(const QString &text);
    void sig_ItemClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_label = nullptr;
};

class MyComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit MyComboBox(QWidget *parent = nullptr);

    // Fills the popup: one row of itemWidth x itemHeight per text, carrying
    // the value of the same position. Meant to be called once (a second call
    // adds rows; a click is still reported once).
    void setItems(const QStringList &texts, const QList<int> &values, int itemWidth,
                  int itemHeight);
    // The text shown for n. The base reads texts[values[n]], so it suits
    // value lists 0, 1, 2, ... in list order; "" when either index is out of
    // range. Subclasses whose values are other numbers look n up as a value.
    virtual QString getItemText(int n) const;
    // Shows getItemText(n) and stores n; no signal.
    void setCurrentItem(int n);
    int currentItemIndex() const { return m_currentItem; }

    QListWidget *popupList() const { return m_popupList; }

signals:
    // Declared for owners that listen to it; nothing emits it.
    void sig_CurrentModeClick();
    void sig_ComBoxValueChanged(int value);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QStringList m_texts;
    QList<int> m_values;

private slots:
    // id is the clicked row's value.
    void slot_ItemBeClick(int id);
    void slot_PopOut();

private:
    QListWidget *m_popupList = nullptr;
    QSignalMapper *m_mapper = nullptr;
    int m_currentItem = 0;
};
