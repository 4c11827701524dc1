#pragma once

// The right half of the macro page: one macro file as a grid of rows (key
// down or up, mouse button down or up, relative cursor move, pause), the
// recorder, the pop-up that inserts, changes and deletes single rows, and
// the three macro properties (how the macro plays, the repeat count, whether
// pauses are ignored).
//
// The recorder reads only what reaches this window: keys while the editor
// holds the keyboard focus and presses and releases on the editor and its
// rows. Pauses between inputs are measured on a monotonic clock (a
// DeviceClock, replaceable by tests). Codes come from the key-translation
// helper (common/keytranslation.h) as Windows virtual-key codes.
//
// Every write of the file is one locked update of all members the editor
// owns; a write that fails (or a file that has gone) shows the tip
// "文件写入失败". After every write sigEditFinish asks the tree to reload.
//
// Main thread only. The editor owns its rows (deleted later when they leave
// the list) and its pop-up.

#include "pages/macroedit/kmacroeditwidgetitem.h"
#include "pages/macroedit/macroeditrules.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class DeviceClock;
class KMacroEditMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class KMacroEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KMacroEditWidget(QWidget *parent = nullptr);
    ~KMacroEditWidget() override;

    // The clock the pauses of a recording are measured on (the system's
    // monotonic clock unless a test gives its own; not owned).
    void setClock(DeviceClock *clock);

    static KMacroEditWidgetItem *createItem(int eventType, QWidget *parent);

    // State, for the page and for tests.
    QString path() const { return mPath; }
    int eventCount() const { return mEventCount; }
    int firstLine() const { return mFirstLine; }
    bool isCapturing() const { return mCapturing; }
    bool isRecording() const { return mRecording; }
    bool isEditMode() const { return mEditMode; }
    const QList<KMacroEditWidgetItem *> &items() const { return mItems; }
    int pendingCount() const { return mPendingItems.size(); }
    KMacroEditWidgetItem *selectedItem() const { return mSelectedItem; }
    KMacroEditMenu *menu() const { return mMenu; }
    QScrollBar *scrollBar() const { return mScrollBar; }
    QList<KMacroEditItemData> itemDataList() const;

signals:
    // After every write of the file: "" and the file's path.
    void sigEditFinish(QString rootPath, QString filePath);

public slots:
    void initWidgetByPath(const QString &path);
    void initWidgetByData(const QList<KMacroEditItemData> &data);
    void slotReloadView();
    void slotItemClicked(int button, KMacroEditWidgetItem *row);
    void slotMenuClicked(const QString &btnName);
    void slotItemEdited(KMacroEditWidgetItem *row);
    void slot_sliderMoved(int position);

    void on_mStartRecodeBtn_clicked();
    void on_mCleanBtn_clicked();
    void on_mOKBtn_clicked();
    void on_mCancelBtn_clicked();
    void on_mCycleUp_clicked();
    void on_mCycleDown_clicked();
    void on_lineEdit_CycleNum_editingFinished();
    void on_mCycleNum_clicked();
    void on_mCycleNumText_clicked();
    void on_mKeySwitch_clicked();
    void on_mKeySwitchText_clicked();
    void on_mPlay_clicked();
    void on_mPlayText_clicked();
    void on_mIgnoreDelay_clicked();
    void on_mIgnoreDelayText_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Tab and Backtab are recorded like any key while input is captured,
    // not used to move the focus.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    // Form (kmacroeditwidget_form.cpp).
    void setupForm();
    void setupPropertyButtons();
    void setupActionButtons();
    void retranslate();

    // Rows and view (kmacroeditwidget.cpp).
    KMacroEditWidgetItem *insertItem(int index, int eventType);
    void refreshView(bool relayItems);
    void relayRows();
    void removeLastItems(int n);
    void removeItemAt(int index);
    void removeAllItems();
    void resetEditing();

    // Input (kmacroeditwidget_input.cpp).
    void recordInput(int eventType, int value, bool isRelease);
    void addRecordedPause();
    void startCapture();
    void stopRecording();
    void handleKey(QKeyEvent *event, bool isRelease);
    void sendInputEvent(int eventType, int value);
    void changeSelectedRow();
    void addRowAfterSelected(int eventType);

    // File and properties (kmacroeditwidget_properties.cpp).
    bool saveToFile(const QString &path);
    void loadSettings(const QString &path);
    void chooseMacroType(QPushButton *selector, QPushButton *text);
    void setIgnoreDelays(bool checked);
    void setRepeatText(int count);

    // Form widgets.
    QPushButton *mIgnoreDelay = nullptr;
    QPushButton *mIgnoreDelayText = nullptr;
    QPushButton *mCycleNum = nullptr;
    QPushButton *mCycleNumText = nullptr;
    QLineEdit *lineEdit_CycleNum = nullptr;
    QPushButton *mCycleUp = nullptr;
    QPushButton *mCycleDown = nullptr;
    QPushButton *mKeySwitch = nullptr;
    QPushButton *mKeySwitchText = nullptr;
    QPushButton *mPlay = nullptr;
    QPushButton *mPlayText = nullptr;
    QWidget *mEditWidget = nullptr;
    QLabel *mRecordTip = nullptr;
    QPushButton *mCancelBtn = nullptr;
    QPushButton *mStartRecodeBtn = nullptr;
    QPushButton *mOKBtn = nullptr;
    QPushButton *mCleanBtn = nullptr;
    QScrollBar *mScrollBar = nullptr;
    KMacroEditMenu *mMenu = nullptr;

    QString mPath;
    QList<KMacroEditWidgetItem *> mItems;
    QList<QPointer<KMacroEditWidgetItem>> mPendingItems;
    int mEventCount = 0;
    int mFirstLine = 0;
    QPointer<KMacroEditWidgetItem> mSelectedItem;
    bool mEditMode = false;
    bool mCapturing = false;
    bool mRecording = false;
    qint64 mLastInputTime = 0;
    int mMaxRepeat = MacroEdit::kMaxRepeat;
    DeviceClock *mClock = nullptr;
};
