#pragma once

// The row widgets of the macro tree. The tree controller
// (KMacroTreeWidgetControl) makes one per folder or macro file and puts it
// into its tree item; rows show a title, let the user edit it within
// kMacroTitleMaxLength characters and report the result. Main thread only;
// each row belongs to its tree and is rebuilt with it.
//
// Rows carry no style sheet of their own: the tree's sheet
// (macroTreeStyleSheet) styles them by object name ("mTitle", "mShareBtn",
// "label_2"), the default folder's icon by the property "defaultFolder".

#include "pages/macrotree/kmacrotreewidgettypes.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class KMacroTreeWidgetItem : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItem(const KMacroTreeWidgetItemData &data, QWidget *parent = nullptr);
    ~KMacroTreeWidgetItem() override;

    const KMacroTreeWidgetItemData &data() const { return m_data; }
    // Stores the record, then shows its title.
    void setData(const KMacroTreeWidgetItemData &data);
    // Whether the row still looks and behaves as when it was made (no title
    // edit begun, no box ticked), so that a rebuild may keep it.
    virtual bool isAsMade() const { return true; }

signals:
    // A file row's share request.
    void sig_item1(KMacroTreeWidgetItemData data);
    // A new title (the record carries it as its name).
    void sig_item2(KMacroTreeWidgetItemData data);
    // Never emitted.
    void sig_item3(KMacroTreeWidgetItemData data);
    void sig_item4(KMacroTreeWidgetItemData data);

public slots:
    // Opens the title for editing (rows with a title input).
    virtual void startEdit();
    // Moves the share button (file rows with one).
    virtual void moveShareButton(int x, int y);
    // Shows the record's title.
    virtual void updateTitle() = 0;

protected:
    KMacroTreeWidgetItemData m_data;
};

// The title input shared by file and folder rows: disabled until an edit
// starts, cut to kMacroTitleMaxLength characters as it changes.
class KMacroTitleRow : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    using KMacroTreeWidgetItem::KMacroTreeWidgetItem;

    QLineEdit *titleEdit() const { return mTitle; }
    bool isAsMade() const override { return !m_editBegun; }

public slots:
    void startEdit() override;
    void textChange(const QString &text);
    virtual void editingFinished() = 0;

protected:
    // Makes "mTitle" at the geometry with the rows' look.
    void buildTitle(const QRect &geometry);
    // Ends the edit: false when none was open (the input reports its end
    // twice when it loses the focus on being disabled).
    bool finishEdit();
    // Shows the record's name again, with the tip when asked.
    void restoreTitle(bool tooLong);

    QLineEdit *mTitle = nullptr;

private:
    bool m_editing = false;
    bool m_editBegun = false;
};

// A macro file row (kind 3): title and a share button.
class KMacroTreeWidgetItemFile : public KMacroTitleRow
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFile(const KMacroTreeWidgetItemData &data, QWidget *parent = nullptr);

    // The share button, made when first asked for: it stays hidden.
    QPushButton *shareButton();

public slots:
    void moveShareButton(int x, int y) override;
    void updateTitle() override;
    void editingFinished() override;
    void on_mShareBtn_clicked();

private:
    QPushButton *mShareBtn = nullptr;
    QPoint m_sharePos;
};

// A folder row (kind 1): icon and title.
class KMacroTreeWidgetItemFolder : public KMacroTitleRow
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFolder(const KMacroTreeWidgetItemData &data, QWidget *parent = nullptr);

    QLabel *icon() const { return label_2; }

public slots:
    void updateTitle() override;
    void editingFinished() override;

private:
    QLabel *label_2 = nullptr;
};

// A macro file row of the macro chooser (kind 5): a check box with the
// title. The box takes no mouse input: a click anywhere on the row reaches
// the tree, whose controller applies the tick rule and toggles the box.
class KMacroTreeWidgetItemFileWithoutShare : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFileWithoutShare(const KMacroTreeWidgetItemData &data,
                                                  QWidget *parent = nullptr);

    // Whether the box is fully checked.
    bool isChecked() const;
    bool isAsMade() const override;
    QString fullPath() const { return m_data.fullPath; }
    QCheckBox *checkBox() const { return mCheckBox; }

public slots:
    // Toggles the box.
    void setChecked();
    void updateTitle() override;

private:
    QCheckBox *mCheckBox = nullptr;
};

// A compact row (kinds 2 and 4): the title only, with no edit and no share
// button. The tree controllers make none; the kinds keep their rows for
// callers that list macros in little room.
class KMacroTreeWidgetItemSmall : public KMacroTreeWidgetItem
{
    Q_OBJECT

public:
    KMacroTreeWidgetItemSmall(const KMacroTreeWidgetItemData &data, int kind, QWidget *parent);
    QLabel *titleLabel() const { return mTitle; }

public slots:
    void updateTitle() override;

private:
    QLabel *mTitle = nullptr;
};

// A compact folder row (kind 2).
class KMacroTreeWidgetItemFolderSmall : public KMacroTreeWidgetItemSmall
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFolderSmall(const KMacroTreeWidgetItemData &data, QWidget *parent = nullptr);
};

// A compact macro file row (kind 4).
class KMacroTreeWidgetItemFileSmall : public KMacroTreeWidgetItemSmall
{
    Q_OBJECT

public:
    explicit KMacroTreeWidgetItemFileSmall(const KMacroTreeWidgetItemData &data, QWidget *parent = nullptr);
};

// The row widget of a kind; nullptr for a kind without rows.
KMacroTreeWidgetItem *createMacroTreeRow(int kind, const KMacroTreeWidgetItemData &data,
                                         QWidget *parent = nullptr);
// The size of the rows of a kind; invalid for a kind without rows.
QSize macroTreeRowSize(int kind);
