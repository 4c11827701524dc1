#pragma once

// The button assignment dialog: gives one physical mouse button a new
// function. Three pages (a key combination captured from the keyboard, macro
// files ticked in the macro chooser, a list of basic functions), a box that
// disables the button and a button that restores its factory function.
//
// The dialog writes nothing itself: every choice leaves it as one of three
// signals (sig_ButtonChangeToKey, sig_WriteSingleMacro, sig_WriteListMacro)
// for the device facade, or as a warning number; every path of OK, restore
// and close ends in close(). The main window makes it for one click, shows
// it at (0, 0) over itself as a frameless layer and connects it with
// connectKeySettingDialogToFacade (keysettingwiring.h).
//
// Key presses are read as Windows virtual-key codes (common/keytranslation.h),
// never as the native virtual key of the event (an X keysym on Linux). On the
// key page every key is captured, Tab, Esc and Enter included; on the other
// pages key presses do nothing. Main thread only.

#include "pages/keysetting/keyassignmentrules.h"

#include <QDialog>
#include <QStringList>

class KMacroTreeWidget;
class KMacroTreeWidgetWithoutShareControl;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

class KeySettingDialog : public QDialog
{
    Q_OBJECT

public:
    // The pages of the stacked widget.
    enum Page { KeyPage = 0, MacroPage = 1, BasicFunctionPage = 2 };

    KeySettingDialog(QWidget *parent, int button);
    ~KeySettingDialog() override;

    // The button being edited; its tab, OK, restore and disable texts, the
    // basic-function list, the tick limit and the title.
    void setButton(int button);
    // The state (MouseKeyStringState) and text of the button's present
    // assignment: places and fills the label, ticks the disable box for a
    // disabled button and picks the frame's picture.
    void setKeyStateAndText(int state, const QString &text);

    int button() const { return m_button; }
    int macroTickLimit() const { return m_tickLimit; }
    quint32 capturedKey() const { return m_capture.capturedKey(); }
    KMacroTreeWidgetWithoutShareControl *macroChooser() const { return m_macroChooser; }

signals:
    void sig_ButtonChangeToKey(int button, uint changeKey, uint changedModifyKey, int changeType);
    void sig_WriteSingleMacro(int button, QString path);
    void sig_WriteListMacro(QStringList macroList);
    void sig_ShowWarningDialog(int warningType);

public slots:
    void on_CloseBattaryButton_clicked();
    void on_ConbinationKeyButton_clicked();
    void on_MarcoEditButton_clicked();
    void on_BasicFunctionButton_clicked();
    void on_OKButton_clicked();
    void on_BackToDefalutButton_clicked();
    void setPage(int type);
    // Toggles the box.
    void setCheckBoxCheckState(QCheckBox *checkBox);
    // Sends the record of the current row of the basic-function list.
    void setKeyToBasicFunction();
    // The first ticked macro file ("" when none is ticked) and all ticked
    // ones, in tree order.
    QString getMacroSinglePath() const;
    QStringList getMacroListPath() const;
    // 1 Ctrl + 2 Shift + 4 Alt + 8 Win, of the ticked boxes.
    uint countModifyValue() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void buildKeyPage(QWidget *page);
    void buildMacroPage(QWidget *page);
    void buildBasicFunctionPage(QWidget *page);
    void buildMacroChooser();
    void fillBasicFunctionList();

    void applyDisableKey();
    void applyCombinationKey();
    void applyMacroPage();
    bool checkMacroForButton(const QString &path);
    void writeSingleMacro(int button, const QString &path);
    void writeListMacro(const QStringList &paths);
    void emitButtonChangeToKey(const ButtonAssignment &assignment, const QString &eventAction,
                               const QString &eventLabel);
    void whenNothingChosen();
    void sendUiEvent(const QString &word);
    QString physicalButtonName() const;

    int m_button = 0;
    KeyCapture m_capture;
    uint m_modifierBits = 0;
    int m_state = 0;
    int m_tickLimit = 1;
    KMacroTreeWidgetWithoutShareControl *m_macroChooser = nullptr;

    QWidget *m_panel = nullptr;
    QPushButton *m_titleButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QFrame *m_frame = nullptr;
    QPushButton *m_keyTab = nullptr;
    QPushButton *m_macroTab = nullptr;
    QPushButton *m_functionTab = nullptr;
    QStackedWidget *m_stack = nullptr;
    QCheckBox *m_ctrlBox = nullptr;
    QCheckBox *m_altBox = nullptr;
    QCheckBox *m_shiftBox = nullptr;
    QCheckBox *m_winBox = nullptr;
    QLineEdit *m_keyEdit = nullptr;
    KMacroTreeWidget *m_macroTree = nullptr;
    QListWidget *m_functionList = nullptr;
    QCheckBox *m_disableBox = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QLabel *m_valueLabel = nullptr;
};
