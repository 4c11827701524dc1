/*
 * Runs the button assignment dialog, which stacks three pages (key combination, macro, basic
 * function) beside a disable box and OK, restore and close actions. The constructor builds the
 * form, then sets the button, which fills the function list and fixes the macro tick limit; only
 * after that does it build the macro chooser with that limit. OK looks at the disable box first
 * and then the open page. It turns the choice into a ButtonAssignment or a macro write, emits it,
 * and logs an analytics event with the physical button name. The mouse type is read from
 * MouseConfigControl on each use.
 */
#include "pages/keysetting/keysettingdialog.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/keytranslation.h"
#include "config/jsonhandle.h"
#include "config/keycodes.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousekeystate.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"
#include "widgets/stylesheets.h"
#include "widgets/texthelpers.h"
#include "vocabulary/keyfunctionnames.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/logging.h"
#include "vocabulary/settingmodes.h"
#include "vocabulary/warnings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace Names = AnalyticsEventNames;

namespace {

const QString kScreenName = QStringLiteral("改键页面");
const QString kCloseWord = QStringLiteral("关闭");
const QString kRestoreEventSuffix = QStringLiteral("_恢复默认");
const QString kSingleMacroLabel = QStringLiteral("单宏");
const QString kListMacroLabel = QStringLiteral("压枪宏");

// Returns 0 when no control instance exists, so row filtering, the tick limit and button names
// then use type 0.
int currentMouseType()
{
    MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : 0;
}

} // namespace

KeySettingDialog::KeySettingDialog(QWidget *parent, int button) : QDialog(parent)
{
    buildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    m_stack->setCurrentIndex(KeyPage);
    setButton(button);
    // Must come after setButton, because the chooser is created with the m_tickLimit that
    // setButton computes.
    buildMacroChooser();
    setPage(KeyPage);
}

KeySettingDialog::~KeySettingDialog() = default;

void KeySettingDialog::setButton(int button)
{
    m_button = button;
    setButtonTextElided(m_keyTab, tr("组合键"), 1.0);
    setButtonTextElided(m_macroTab, tr("宏设置"), 1.0);
    setButtonTextElided(m_functionTab, tr("基本功能"), 1.0);
    setButtonTextElided(m_okButton, tr("确定"), 1.0);
    setButtonTextElided(m_restoreButton, tr("恢复默认"), 1.0);
    setCheckBoxText(m_disableBox, tr("禁用按键"));
    fillBasicFunctionList();
    // The limit reaches the macro chooser only when the chooser is built after this call, as the
    // constructor does.
    m_tickLimit = ::macroTickLimit(button, currentMouseType());
    m_titleButton->setText(physicalButtonName());
}

// Item text is translated at fill time. The row code travels in Qt::UserRole so
// setKeyToBasicFunction can look the row up again.
void KeySettingDialog::fillBasicFunctionList()
{
    m_functionList->clear();
    for (const BasicFunctionRow &row : basicFunctionRows(m_button, currentMouseType())) {
        auto *item = new QListWidgetItem(
            QCoreApplication::translate("KeySettingDialog", row.text), m_functionList);
        item->setData(Qt::UserRole, row.code);
    }
}

void KeySettingDialog::buildMacroChooser()
{
    m_macroChooser = new KMacroTreeWidgetWithoutShareControl(this, m_tickLimit);
    m_macroChooser->setTreeWidget(m_macroTree, true);
}

// The stored state is what whenNothingChosen and restore test later. Disabled ticks the disable
// box and shows no text; any unknown state keeps the label's current geometry. The frame style
// always follows the state.
void KeySettingDialog::setKeyStateAndText(int state, const QString &text)
{
    m_state = state;
    QString shown = text;
    switch (state) {
    case MouseKeyStateFunction:
        m_valueLabel->setGeometry(242, 45, 132, 20);
        break;
    case MouseKeyStateCombination:
        m_valueLabel->setGeometry(0, 45, 186, 20);
        break;
    case MouseKeyStateMacro:
    case MouseKeyStateMacroList:
        m_valueLabel->setGeometry(0, 45, 428, 20);
        break;
    case MouseKeyStateDisabled:
        m_disableBox->setChecked(true);
        shown.clear();
        break;
    default:
        break;
    }
    setLabelTextElided(m_valueLabel, shown);
    m_frame->setStyleSheet(getKeyPageFrameStyleSheet(state));
}

// --- Pages and keys ------------------------------------------------------------------

void KeySettingDialog::setPage(int type)
{
    // All three tabs are reset first, so an index outside the three pages leaves no tab
    // highlighted.
    for (QPushButton *tab : {m_keyTab, m_macroTab, m_functionTab})
        tab->setStyleSheet(getTextButtonNormalStyleSheet());
    m_stack->setCurrentIndex(type);
    if (QPushButton *tab = type == KeyPage ? m_keyTab
                           : type == MacroPage ? m_macroTab
                           : type == BasicFunctionPage ? m_functionTab
                                                       : nullptr)
        tab->setStyleSheet(getTextButtonCheckedStyleSheet());
}

void KeySettingDialog::on_ConbinationKeyButton_clicked()
{
    setPage(KeyPage);
}

void KeySettingDialog::on_MarcoEditButton_clicked()
{
    setPage(MacroPage);
}

void KeySettingDialog::on_BasicFunctionButton_clicked()
{
    setPage(BasicFunctionPage);
}

// Flips the box rather than setting it; a null box is ignored.
void KeySettingDialog::setCheckBoxCheckState(QCheckBox *checkBox)
{
    if (checkBox)
        checkBox->setChecked(!checkBox->isChecked());
}

bool KeySettingDialog::event(QEvent *event)
{
    // Tab and Backtab on the key page are keys to capture, not focus moves.
    if (event->type() == QEvent::KeyPress && m_stack->currentIndex() == KeyPage) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QDialog::event(event);
}

// Converts the Qt key to a Windows virtual-key code. The event is accepted on every page, but only
// the key page captures keys.
void KeySettingDialog::keyPressEvent(QKeyEvent *event)
{
    const quint32 virtualKey =
        windowsKeyCode(event->key(), event->nativeScanCode(), event->modifiers()).virtualKey;
    qCDebug(lcUi).noquote() << QStringLiteral("keyPressEvent 0x%1").arg(virtualKey, 0, 16);
    event->accept();
    if (m_stack->currentIndex() != KeyPage)
        return;
    // Keeps focus on the dialog so later presses arrive here too.
    setFocus();
    // A modifier key flips its box, so pressing Ctrl twice unticks Ctrl. Any other key replaces
    // the edit's text with that key's name.
    switch (m_capture.press(virtualKey)) {
    case KeyCapture::Modifier::Shift:
        setCheckBoxCheckState(m_shiftBox);
        break;
    case KeyCapture::Modifier::Ctrl:
        setCheckBoxCheckState(m_ctrlBox);
        break;
    case KeyCapture::Modifier::Alt:
        setCheckBoxCheckState(m_altBox);
        break;
    case KeyCapture::Modifier::Win:
        setCheckBoxCheckState(m_winBox);
        break;
    case KeyCapture::Modifier::None:
        m_keyEdit->setText(VKCodeTransToString(int(virtualKey)));
        break;
    }
}

uint KeySettingDialog::countModifyValue() const
{
    return modifierBitsOf(m_ctrlBox->isChecked(), m_shiftBox->isChecked(), m_altBox->isChecked(),
                          m_winBox->isChecked());
}

// --- OK, restore, close --------------------------------------------------------------

void KeySettingDialog::on_OKButton_clicked()
{
    // The disable box takes precedence over whatever page is open.
    if (m_disableBox->isChecked()) {
        sendUiEvent(tr("禁用按键"));
        applyDisableKey();
        close();
        return;
    }
    switch (m_stack->currentIndex()) {
    case KeyPage:
        // Stored in the member because the restore path sends it as well.
        m_modifierBits = countModifyValue();
        // A key or a modifier alone is enough. For example, Ctrl with no key sends a combination
        // with key 0.
        if (m_capture.capturedKey() == 0 && m_modifierBits == 0) {
            whenNothingChosen();
            return;
        }
        qCDebug(lcUi) << "改单键" << m_button << m_capture.capturedKey();
        sendUiEvent(Names::ChangeKeyOrdinaryKey);
        applyCombinationKey();
        break;
    case MacroPage:
        // Only checks that at least one macro is ticked; the macro page decides how the paths are
        // used.
        if (getMacroSinglePath().isEmpty()) {
            whenNothingChosen();
            return;
        }
        sendUiEvent(Names::ChangeKeyMacro);
        qCDebug(lcUi) << "设置宏" << m_button;
        applyMacroPage();
        break;
    case BasicFunctionPage:
        if (!m_functionList->currentItem()) {
            whenNothingChosen();
            return;
        }
        sendUiEvent(Names::ChangeKeyBasicFunction);
        setKeyToBasicFunction();
        break;
    default:
        break;
    }
    // The macro writes have already closed the dialog; closing again covers the other pages.
    close();
}

// When nothing is chosen, a button that was disabled and now has the box unticked goes back to its
// factory function. Anything else just closes.
void KeySettingDialog::whenNothingChosen()
{
    if (!m_disableBox->isChecked() && m_state == MouseKeyStateDisabled) {
        on_BackToDefalutButton_clicked();
        return;
    }
    close();
}

void KeySettingDialog::on_BackToDefalutButton_clicked()
{
    sendUiEvent(tr("恢复默认"));
    if (m_state != MouseKeyStateDefault) {
        // Sent only when the button is not already at default. The key and bits are the last ones
        // the key page captured and OK stored.
        emitButtonChangeToKey(factoryAssignment(m_button, m_capture.capturedKey(), m_modifierBits),
                              Names::ChangeKey + kRestoreEventSuffix, Names::Empty);
    }
    close();
}

void KeySettingDialog::on_CloseBattaryButton_clicked()
{
    sendUiEvent(kCloseWord);
    close();
}

void KeySettingDialog::applyDisableKey()
{
    emitButtonChangeToKey(disableAssignment(m_button), Names::ChangeKey + tr("禁用按键"), Names::Empty);
}

void KeySettingDialog::applyCombinationKey()
{
    const quint32 key = m_capture.capturedKey();
    emitButtonChangeToKey(combinationAssignment(m_button, key, m_modifierBits),
                          Names::ChangeKeyOrdinaryKey, combinationEventLabel(m_modifierBits, key));
}

void KeySettingDialog::setKeyToBasicFunction()
{
    QListWidgetItem *item = m_functionList->currentItem();
    // Returns without sending when the item is missing or its code has no row.
    const BasicFunctionRow *row = item ? basicFunctionRow(item->data(Qt::UserRole).toInt()) : nullptr;
    if (!row)
        return;
    emitButtonChangeToKey(basicFunctionAssignment(m_button, *row), Names::ChangeKeyBasicFunction,
                          getBasicFunctionName(row->changeType));
}

void KeySettingDialog::emitButtonChangeToKey(const ButtonAssignment &assignment,
                                             const QString &eventAction, const QString &eventLabel)
{
    // Each change sent here also logs one operation event with its action, its label and the
    // physical button name.
    emit sig_ButtonChangeToKey(assignment.button, assignment.changeKey, assignment.modifierBits,
                               assignment.changeType);
    sendOperationEventToGA(eventAction, eventLabel, physicalButtonName());
}

// --- Macros ----------------------------------------------------------------------------

QString KeySettingDialog::getMacroSinglePath() const
{
    const QStringList paths = getMacroListPath();
    // The first checked path, or empty when none is ticked.
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList KeySettingDialog::getMacroListPath() const
{
    // Empty until the macro chooser exists.
    return m_macroChooser ? m_macroChooser->getCheckedPathList() : QStringList();
}

void KeySettingDialog::applyMacroPage()
{
    const QStringList paths = getMacroListPath();
    // Only the left button takes a list. One path writes a single macro, several write a list
    // macro, and none writes nothing.
    if (m_button == LeftKey) {
        if (paths.size() == 1)
            writeSingleMacro(LeftKey, paths.first());
        else if (paths.size() > 1)
            writeListMacro(paths);
        return;
    }
    // Other buttons use only the first ticked path; value(0) gives an empty path when none is
    // ticked.
    const QString path = paths.value(0);
    if (!checkMacroForButton(path))
        return;
    if (!path.isEmpty())
        writeSingleMacro(m_button, path);
}

bool KeySettingDialog::checkMacroForButton(const QString &path)
{
    // A while-held macro is refused on either wheel direction, with a warning.
    if (isWheelButton(m_button) && JsonHandle::getMacroType(path) == MacroTypeWhileHeld) {
        emit sig_ShowWarningDialog(WarningMacroNeedsHold);
        return false;
    }
    return true;
}

void KeySettingDialog::writeSingleMacro(int button, const QString &path)
{
    // Closes first, so any warning shows after the dialog is gone. A macro with 0 events is
    // refused.
    close();
    if (JsonHandle::getMacroEventCount(path) == 0) {
        emit sig_ShowWarningDialog(WarningEmptyMacroInList);
        return;
    }
    emit sig_WriteSingleMacro(button, path);
    sendOperationEventToGA(Names::ChangeKeyMacro, kSingleMacroLabel, physicalButtonName());
}

void KeySettingDialog::writeListMacro(const QStringList &paths)
{
    close();
    // One empty macro anywhere refuses the whole list, and nothing is emitted.
    for (const QString &path : paths) {
        if (JsonHandle::getMacroEventCount(path) == 0) {
            emit sig_ShowWarningDialog(WarningEmptyMacroInListToo);
            return;
        }
    }
    qCDebug(lcUi) << "writeListMacro copyPathList" << paths.size();
    emit sig_WriteListMacro(paths);
    sendOperationEventToGA(Names::ChangeKeyMacro, kListMacroLabel, physicalButtonName());
}

// --- Events -----------------------------------------------------------------------------

void KeySettingDialog::sendUiEvent(const QString &word)
{
    // Every UI event gets the button suffix and this page's screen name.
    sendUIEventToGA(word + Names::ButtonSuffix, Names::Mouse, kScreenName);
}

QString KeySettingDialog::physicalButtonName() const
{
    return getPhysicalButtonName(currentMouseType(), m_button);
}
