#pragma once

// A row of the local configuration list: the configuration's name, which the
// user may edit, and buttons to share and delete it. The default
// configuration ("默认配置") shows no button: it keeps its name and can be
// neither deleted nor shared from its row.
//
// Signals: sig_clickBtn1 (share), sig_clickBtn2 (delete), sig_clickBtn3 (a
// rename was written to the configuration's file). Main thread only.

#include "pages/sharedcentre/gsmlistwidgetitem.h"

#include <functional>

class QLineEdit;
class QPushButton;

// What ending an edit of a configuration's name does.
struct ConfigRenameCheck
{
    bool accepted = false;
    // The failure tip to show; empty when none (accepted, or nothing to do).
    QString tip;
};

// The rules of a rename: typed is the field's text, stored the current
// name, nameTaken tells whether another configuration has a name. Blanks
// around the typed name count towards nothing but are kept when it is
// stored.
ConfigRenameCheck checkConfigRename(const QString &typed, const QString &stored,
                                    const std::function<bool(const QString &)> &nameTaken);

class GSMListWidgetItemWithText : public GSMListWidgetItem
{
    Q_OBJECT

public:
    explicit GSMListWidgetItemWithText(QWidget *parent = nullptr);
    ~GSMListWidgetItemWithText() override;

    QLineEdit *titleEdit() const { return mTitle; }
    QPushButton *sharedButton() const { return mSharedBtn; }
    QPushButton *editButton() const { return mEditBtn; }
    QPushButton *deleteButton() const { return mDeleteBtn; }
    bool isEditing() const { return mIsEditing; }

protected:
    void fillFromModel() override;

private slots:
    void on_mSharedBtn_clicked();
    void on_mDeleteBtn_clicked();
    void on_titleTextEditFinish();
    void on_titleTextEdited(const QString &text);
    void on_returnPress();
    void on_mEditBtn_clicked();

private:
    void buildForm();

    QLineEdit *mTitle = nullptr;
    QPushButton *mSharedBtn = nullptr;
    QPushButton *mEditBtn = nullptr;
    QPushButton *mDeleteBtn = nullptr;
    bool mIsEditing = false;
};
