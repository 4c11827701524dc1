// The macro editor's file: writing it, the macro properties and the buttons
// that confirm, cancel and clear.

#include "pages/macroedit/kmacroeditwidget.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/gsmtipsctl.h"
#include "config/jsonhandle.h"
#include "pages/macroedit/kmacroeditmenu.h"
#include "vocabulary/logging.h"
#include "vocabulary/settingmodes.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The macro types the three property pairs choose.
constexpr int kTypeRepeat = MacroTypeUnset; // played "RepeatTimes" times
// These types are written as kMacroType and matched in loadSettings to check one selector pair.
constexpr int kTypeToggle = MacroTypeToggle;
constexpr int kTypeWhileHeld = MacroTypeWhileHeld;

void uiEvent(const QString &action)
{
    sendUIEventToGA(action, AnalyticsEventNames::Normal, AnalyticsEventNames::MacroListScreen);
}

} // namespace

// --- The file -----------------------------------------------------------------------

bool KMacroEditWidget::saveToFile(const QString &path)
{
    // With no file loaded, nothing is written and no tip is shown.
    if (path.isEmpty())
        return false;
    // Every value is read from the widgets before the update, so the callback only copies locals.
    const int ignoreDelays = mIgnoreDelay->isChecked() ? kMacroIgnoreDelays : 0;
    // The first checked selector wins. With none checked, for example after a file with an unknown
    // type, the repeat type is written.
    const int macroType = mCycleNum->isChecked()     ? kTypeRepeat
                          : mKeySwitch->isChecked()  ? kTypeToggle
                          : mPlay->isChecked()       ? kTypeWhileHeld
                                                     : kTypeRepeat;
    // toInt gives 0 for empty or non-numeric text.
    const int repeatTimes = lineEdit_CycleNum->text().toInt();
    // The row data is read in row order and turned into the file's macro items.
    const QList<MacroItem> events = MacroEdit::itemDataToMacroItems(itemDataList());
    const int eventCount = mEventCount;
    // The callback returns false when the file no longer exists. The update then reports failure
    // and the tip is shown.
    const bool written = JsonHandle::update(path, [&](QJsonObject &file) {
        // A file removed meanwhile is not made again.
        if (!QFileInfo(path).isFile())
            return false;
        file.insert(JsonHandle::kIgnoreDelayTime, ignoreDelays);
        file.insert(JsonHandle::kMacroType, macroType);
        file.insert(JsonHandle::kRepeatTimes, repeatTimes);
        file.insert(JsonHandle::kMacro, JsonHandle::macroEventsToJsonArray(events));
        // The stored length is mEventCount, not the number of rows, so waiting rows are left out.
        file.insert(JsonHandle::kMacroLength, eventCount);
        return true;
    });
    if (!written) {
        qCWarning(lcUi) << "the macro file could not be written:" << path;
        GSMTipsCtl::instance()->showTips(tr("文件写入失败"), GSMDialogTipsFail, 2000);
        return false;
    }
    // The root path is always empty; the file path tells the tree which file to reload.
    emit sigEditFinish(QString(), path);
    return true;
}

void KMacroEditWidget::loadSettings(const QString &path)
{
    // All type buttons are unchecked first, so at most one pair ends up checked. With no path, the
    // count goes back to 1, delays are not ignored and no type stays checked.
    for (QPushButton *button : {mCycleNum, mCycleNumText, mKeySwitch, mKeySwitchText, mPlay, mPlayText})
        button->setChecked(false);
    if (path.isEmpty()) {
        lineEdit_CycleNum->setText(QStringLiteral("1"));
        setIgnoreDelays(false);
        return;
    }
    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(path);
    setIgnoreDelays(macro.ignoreDelayTime == kMacroIgnoreDelays);
    lineEdit_CycleNum->setText(QString::number(macro.repeatTimes));
    switch (macro.macroType) {
    case kTypeRepeat:
        mCycleNum->setChecked(true);
        mCycleNumText->setChecked(true);
        break;
    case kTypeToggle:
        mKeySwitch->setChecked(true);
        mKeySwitchText->setChecked(true);
        break;
    case kTypeWhileHeld:
        mPlay->setChecked(true);
        mPlayText->setChecked(true);
        break;
    // An unknown type leaves every selector unchecked.
    default:
        qCDebug(lcUi) << "error: 未找到宏类型" << macro.macroType;
        break;
    }
}

// --- Properties -------------------------------------------------------------------

void KMacroEditWidget::chooseMacroType(QPushButton *selector, QPushButton *text)
{
    // Radio behaviour by hand. A click on an already checked selector has just toggled it off, and
    // setChecked(true) turns it back on. Each choice is written at once, so cancel does not undo
    // it.
    for (QPushButton *button : {mCycleNum, mCycleNumText, mKeySwitch, mKeySwitchText, mPlay, mPlayText})
        button->setChecked(false);
    selector->setChecked(true);
    text->setChecked(true);
    saveToFile(mPath);
    refreshView(false);
}

void KMacroEditWidget::on_mCycleNum_clicked()
{
    uiEvent(QStringLiteral("宏属性-循环次数"));
    chooseMacroType(mCycleNum, mCycleNumText);
}

void KMacroEditWidget::on_mCycleNumText_clicked()
{
    // Sends the text button through the selector's handler, so both report and save in the same
    // way.
    on_mCycleNum_clicked();
}

void KMacroEditWidget::on_mKeySwitch_clicked()
{
    const QString word = QStringLiteral("宏属性-指派按键播放");
    uiEvent(word);
    sendOperationEventToGA(word, word, word);
    chooseMacroType(mKeySwitch, mKeySwitchText);
}

void KMacroEditWidget::on_mKeySwitchText_clicked()
{
    on_mKeySwitch_clicked();
}

void KMacroEditWidget::on_mPlay_clicked()
{
    const QString word = QStringLiteral("宏属性-按下播放");
    uiEvent(word);
    sendOperationEventToGA(word, word, word);
    chooseMacroType(mPlay, mPlayText);
}

void KMacroEditWidget::on_mPlayText_clicked()
{
    on_mPlay_clicked();
}

void KMacroEditWidget::setIgnoreDelays(bool checked)
{
    mIgnoreDelay->setChecked(checked);
    mIgnoreDelayText->setChecked(checked);
}

void KMacroEditWidget::on_mIgnoreDelay_clicked()
{
    // The clicked button has toggled itself; its partner follows.
    QPushButton *clicked = qobject_cast<QPushButton *>(sender());
    // sender() is null when the text button's handler calls this directly. The state then comes
    // from mIgnoreDelay, and the text button's own toggle is overwritten by setIgnoreDelays.
    const bool checked = clicked ? clicked->isChecked() : mIgnoreDelay->isChecked();
    const QString word = QStringLiteral("宏属性-忽略事件之间的延迟");
    const QString choice = checked ? QStringLiteral("忽略") : QStringLiteral("不忽略");
    uiEvent(QStringLiteral("宏属性-忽略延时"));
    sendOperationEventToGA(word, word + QLatin1Char('_') + choice, word + QStringLiteral("_忽略") + choice);
    setIgnoreDelays(checked);
    saveToFile(mPath);
    refreshView(false);
}

void KMacroEditWidget::on_mIgnoreDelayText_clicked()
{
    on_mIgnoreDelay_clicked();
}

void KMacroEditWidget::setRepeatText(int count)
{
    lineEdit_CycleNum->setText(QString::number(count));
}

void KMacroEditWidget::on_mCycleUp_clicked()
{
    const QString count = lineEdit_CycleNum->text();
    const QString word = QStringLiteral("宏属性-循环次数");
    sendOperationEventToGA(word, word + QLatin1Char(':') + count, count);
    // At mMaxRepeat the click is reported but nothing is changed or written. For example, "3"
    // becomes "4" and is saved.
    if (count.toInt() >= mMaxRepeat)
        return;
    setRepeatText(count.toInt() + 1);
    saveToFile(mPath);
    refreshView(true);
}

void KMacroEditWidget::on_mCycleDown_clicked()
{
    const QString count = lineEdit_CycleNum->text();
    const QString word = QStringLiteral("宏属性-循环次数");
    sendOperationEventToGA(word, word + QLatin1Char(':') + count, count);
    // At 1 the count stays 1, but the file is still written.
    if (count.toInt() > 1)
        setRepeatText(count.toInt() - 1);
    saveToFile(mPath);
    refreshView(true);
}

void KMacroEditWidget::on_lineEdit_CycleNum_editingFinished()
{
    // An empty box is reset to 1 before saving, so the file never gets the 0 that toInt would give
    // for empty text.
    if (lineEdit_CycleNum->text().isEmpty())
        lineEdit_CycleNum->setText(QStringLiteral("1"));
    const QString count = lineEdit_CycleNum->text();
    const QString word = QStringLiteral("宏属性-循环次数");
    sendOperationEventToGA(word, word + QLatin1Char(':') + count, count);
    saveToFile(mPath);
}

// --- Confirm, cancel, clear -----------------------------------------------------------

void KMacroEditWidget::on_mOKBtn_clicked()
{
    uiEvent(QStringLiteral("确定"));
    // OK does nothing while a row waits for input.
    if (mCapturing)
        return;
    if (!mPath.isEmpty())
        saveToFile(mPath);
    mEditMode = false;
    refreshView(true);
}

void KMacroEditWidget::on_mCancelBtn_clicked()
{
    uiEvent(QStringLiteral("取消"));
    mOKBtn->setEnabled(true);
    const QString path = mPath;
    // The path is cleared before the same file is loaded again, so the rows are rebuilt from what
    // was last written. Property changes were written when they were made, so cancel keeps them.
    mPath.clear();
    initWidgetByPath(path);
    mEditMode = false;
    refreshView(true);
}

void KMacroEditWidget::on_mCleanBtn_clicked()
{
    uiEvent(QStringLiteral("清除按钮"));
    mOKBtn->setEnabled(true);
    // The cleared rows and the zero count are written at once, so cancel cannot bring them back.
    removeAllItems();
    resetEditing();
    mEventCount = 0;
    saveToFile(mPath);
    refreshView(true);
}
