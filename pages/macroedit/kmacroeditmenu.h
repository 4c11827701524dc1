#pragma once

// The small pop-up next to a row of the macro editor: "删除", "修改" and
// "添加", whose second level ("按键", "延迟", "坐标") opens while the pointer
// is on "添加". It opens in one of four placements around the row (below or
// above, right or left) and reports the chosen command by its untranslated
// word, taken from the button's object name, so a translated program still
// gives the words the editor compares. One object owned by the editor, shown
// and hidden again and again; each showing starts collapsed. Main thread
// only.

#include <QPoint>
#include <QRect>
#include <QPushButton>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A button that reports the pointer entering and leaving it.
class KMacroEditMenuButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KMacroEditMenuButton(QWidget *parent = nullptr);

signals:
    void sigEnter();
    void sigLeave();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

class KMacroEditMenu : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroEditMenu(QWidget *parent = nullptr);

    bool isExpanded() const { return mExpanded; }
    int placement() const { return mPlacement; }

signals:
    // The command word: "删除", "修改", "按键", "延迟" or "坐标".
    void sigBtnClicked(QString btnName);

public slots:
    void slotBtnClicked(QAbstractButton *button);
    // Opens collapsed at the row's grid position in the placement (0 below
    // right, 1 above right, 2 below left, 3 above left).
    void showAt(const QPoint &pos, int placement);
    void hideMenu();
    void expand();
    void collapse();
    // Lays the buttons out for the placement and moves the pop-up beside
    // the anchor; an unknown placement changes nothing.
    void place(const QPoint &anchor, int placement);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void setAddPictures(bool left);

    KMacroEditMenuButton *mDelete = nullptr;
    KMacroEditMenuButton *mAdd = nullptr;
    KMacroEditMenuButton *mChange = nullptr;
    QPushButton *mAddKey = nullptr;
    QPushButton *mAddDelay = nullptr;
    QPushButton *mAddCoordinate = nullptr;
    QButtonGroup *mGroup = nullptr;
    QPoint mAnchor;
    // The row's square inside the pop-up, where the panel leaves a hole.
    QRect mRowArea;
    int mPlacement = 0;
    bool mExpanded = false;
    bool mLeftPictures = false;
};
