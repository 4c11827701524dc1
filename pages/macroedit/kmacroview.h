#pragma once

// The macro page ("mMacroView", page 2 of the main window's stack): the tree
// of macro folders and files on the left (filled by its own
// KMacroTreeWidgetControl, made without a parent and kept for the page's
// life), the macro editor on the right, and "新建宏" below the tree. The page
// holds no macro logic: it builds the halves, wires them and relays a few
// signals to the main window. Main thread only.

#include <QWidget>

#include <memory>

class KMacroEditWidget;
class KMacroTreeWidget;
class KMacroTreeWidgetControl;
class QPushButton;

class KMacroView : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroView(QWidget *parent = nullptr);
    ~KMacroView() override;

    KMacroTreeWidget *treeWidget() const { return mTreeWidget; }
    KMacroTreeWidgetControl *treeControl() const { return mTreeControl.get(); }
    KMacroEditWidget *editor() const { return mMacroRight; }
    QPushButton *addMacroButton() const { return mAddMacroBtn; }

signals:
    // The shared-configuration centre on a tab (3: its macro tab).
    void sigJumpToSharePage(int type = 3);
    void sigSelectItem(QString filePath);
    void sigAddMacro(QString rootDirPath);

public slots:
    // The tree rebuilt from disk, then the editor emptied: a macro file
    // changed elsewhere (a download, a restore).
    void slotReloadView();
    void on_mAddMacroBtn_clicked();
    void on_pushButton_HotRecommend_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupForm();
    void retranslate();

    QWidget *bg_widget2 = nullptr;
    QWidget *bg_widget = nullptr;
    QPushButton *pushButton_HotRecommend = nullptr;
    KMacroTreeWidget *mTreeWidget = nullptr;
    QPushButton *mAddMacroBtn = nullptr;
    KMacroEditWidget *mMacroRight = nullptr;
    std::unique_ptr<KMacroTreeWidgetControl> mTreeControl;
};
