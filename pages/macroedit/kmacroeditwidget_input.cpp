// The macro editor's input: the recorder, rows that wait for a key or mouse
// press, presses on rows and the pop-up's commands.

#include "pages/macroedit/kmacroeditwidget.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/deviceclock.h"
#include "common/keytranslation.h"
#include "config/keycodes.h"
#include "pages/macroedit/kmacroeditmenu.h"
#include "pages/macroedit/kmacroeditwidgetitem.h"
#include "vocabulary/logging.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The time between a pop-up command and the first input it takes.
constexpr int kCaptureDelayMs = 100;

// Left, right and middle: the mouse buttons a macro holds (Qt's values are
// the macro's values).
bool isMacroButton(int button)
{
    // Back, forward and other extra buttons return false, so they fall through to the normal press
    // handling.
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

// A row that waits for its first input holds no event yet.
bool holdsEvent(const KMacroEditItemData &data)
{
    // Pause and move rows always count as holding an event. A key or mouse-button row holds one
    // only when its value is non-zero. mEventCount relies on this: recordInput adds one when a row
    // first gets an input, and delete subtracts one only from rows that held an event.
    const bool keyOrButton = data.eventType == MacroEditKey || data.eventType == MacroEditMouseButton;
    return !keyOrButton || data.value != 0;
}

QString inputName(int eventType, int value)
{
    // Values 1, 2 and 4 are Qt's left, right and middle buttons, the same values isMacroButton
    // accepts.
    if (eventType == MacroEditMouseButton) {
        switch (value) {
        case 1: return QStringLiteral("MS Left");
        case 2: return QStringLiteral("MS Right");
        case 4: return QStringLiteral("MS Middle");
        default: break;
        }
    }
    // Every other value, including all key rows, is taken as a Windows virtual-key code.
    return VKCodeTransToString(value);
}

void uiEvent(const QString &action)
{
    // Reports a press of an editor button under the macro list screen. The properties file has its
    // own copy of this helper.
    sendUIEventToGA(action, AnalyticsEventNames::Normal, AnalyticsEventNames::MacroListScreen);
}

} // namespace

// --- Recording and waiting rows ---------------------------------------------------

void KMacroEditWidget::startCapture()
{
    // The capture switches on only kCaptureDelayMs later, so no input in the first 100 ms after
    // the command fills the row. The timer is bound to this widget and does not fire once it is
    // gone.
    QTimer::singleShot(kCaptureDelayMs, this, [this] {
        // Loading, clearing or a delete may have ended the wait meanwhile.
        if (!mPendingItems.isEmpty())
            mCapturing = true;
    });
    // Moves the keyboard focus into the row area, away from the repeat-count box, so key presses
    // reach the editor's handlers.
    mEditWidget->setFocus(Qt::OtherFocusReason);
}

// Fills the oldest waiting row with the input. If rows are still waiting, capture continues at
// once. If this was a single change, it only redraws. While recording, it adds a pause row for the
// time since the previous input and appends a new waiting row.
void KMacroEditWidget::recordInput(int eventType, int value, bool isRelease)
{
    // Capture ends and OK comes back before any early return, so every return path leaves the
    // editor not capturing unless it is switched on again below.
    mCapturing = false;
    mOKBtn->setEnabled(true);
    qCDebug(lcUi) << "================== recordResult " << eventType << value << isRelease;

    // A QPointer becomes null when its row was deleted while it waited; such entries are dropped
    // here.
    while (!mPendingItems.isEmpty() && mPendingItems.first().isNull())
        mPendingItems.removeFirst();
    if (mPendingItems.isEmpty()) {
        refreshView(true);
        return;
    }
    KMacroEditWidgetItem *row = mPendingItems.takeFirst();
    KMacroEditItemData record = row->data();
    // Only an empty row adds to the count. Changing a row that already held a key leaves the count
    // as it was, for example 3 stays 3.
    if (!holdsEvent(record))
        ++mEventCount;
    record.eventType = eventType;
    record.value = value;
    record.isRelease = isRelease ? 1 : 0;
    row->setData(record);
    const QString name = inputName(eventType, value);
    sendOperationEventToGA(QStringLiteral("宏事件-按键"), QStringLiteral("宏事件-按键") + name, name);
    qCDebug(lcUi) << "================== recordResult2 " << eventType << value << isRelease
                  << record.delay << mItems.size() << mPendingItems.size();

    // More rows are waiting, so capture turns back on at once without the start delay, and OK
    // stays off.
    if (!mPendingItems.isEmpty()) {
        mCapturing = true;
        mOKBtn->setEnabled(false);
        refreshView(true);
        return;
    }
    if (!mRecording) {
        refreshView(true);
        return;
    }
    // With at least two rows, addRecordedPause puts the pause at mItems.size() - 2, next to the
    // row just filled.
    if (mItems.size() > 1) {
        addRecordedPause();
        if (!mRecording)
            return; // the limit has stopped the recording
    }
    // The clock is read after the pause is measured, so the next pause counts from this input.
    mLastInputTime = mClock->elapsedMs();
    // Keeps the newest rows in sight by jumping to the last page once the rows no longer fit.
    if (mItems.size() > MacroEdit::kVisibleRows)
        mFirstLine = MacroEdit::lastPageFirstLine(mItems.size());
    refreshView(true);
    // The new waiting row has the same type as the input just taken. If no row is made, capture
    // stays off.
    KMacroEditWidgetItem *waiting = insertItem(mItems.size() - 1, eventType);
    if (!waiting)
        return;
    mPendingItems.append(waiting);
    mCapturing = true;
}

void KMacroEditWidget::addRecordedPause()
{
    // The elapsed milliseconds go through MacroEdit::recordedPause before they are stored. A pause
    // always holds an event, so it is counted at once.
    KMacroEditWidgetItem *pause = insertItem(mItems.size() - 2, MacroEditPause);
    if (!pause)
        return;
    KMacroEditItemData record = pause->data();
    record.delay = MacroEdit::recordedPause(mClock->elapsedMs() - mLastInputTime);
    pause->setData(record);
    ++mEventCount;
}

// Rows still waiting at the stop hold no event, so removing them leaves mEventCount unchanged. The
// loop walks a copy of the list, so removals cannot change the list it is walking. The file is
// then written and the scroll bar turned back on.
void KMacroEditWidget::stopRecording()
{
    mOKBtn->setEnabled(true);
    mCapturing = false;
    mRecording = false;
    mStartRecodeBtn->setText(tr("开始录制"));
    const QList<QPointer<KMacroEditWidgetItem>> waiting = mPendingItems;
    for (const QPointer<KMacroEditWidgetItem> &row : waiting) {
        if (row)
            removeItemAt(mItems.indexOf(row));
    }
    mPendingItems.clear();
    saveToFile(mPath);
    refreshView(true);
    mScrollBar->setEnabled(true);
}

void KMacroEditWidget::on_mStartRecodeBtn_clicked()
{
    uiEvent(mRecording ? QStringLiteral("停止录制") : QStringLiteral("开始录制"));
    if (mRecording) {
        stopRecording();
        return;
    }
    // The count restarts at zero even though existing rows are not removed.
    mEventCount = 0;
    mRecording = true;
    mStartRecodeBtn->setText(tr("停止录制"));
    refreshView(true);
    if (KMacroEditWidgetItem *waiting = insertItem(mItems.size() - 1, MacroEditKey))
        mPendingItems.append(waiting);
    startCapture();
    // The scroll bar stays off for the whole recording; slot_sliderMoved ignores drags as well.
    mScrollBar->setEnabled(false);
}

// --- Keyboard and mouse -------------------------------------------------------------

bool KMacroEditWidget::focusNextPrevChild(bool next)
{
    // Returning false keeps Tab from moving the focus, so the key goes on to keyPressEvent and is
    // recorded.
    if (mCapturing || mRecording)
        return false;
    return QWidget::focusNextPrevChild(next);
}

void KMacroEditWidget::handleKey(QKeyEvent *event, bool isRelease)
{
    // Turns the Qt key, the native scan code and the modifiers into a Windows virtual-key and scan
    // code. recordedKeyCode reduces them to the stored code, where 0 means the key has no macro
    // code.
    const WindowsKeyCode codes =
        windowsKeyCode(event->key(), event->nativeScanCode(), event->modifiers());
    qCDebug(lcUi) << (isRelease ? "keyReleaseEvent" : "keyPressEvent") << codes.virtualKey
                  << codes.scanCode;
    const int code = MacroEdit::recordedKeyCode(codes.virtualKey, codes.scanCode);
    // An ignored event goes on to the parent widget. Auto-repeats are ignored, so holding a key
    // records one press and one release.
    if (!mCapturing || event->isAutoRepeat() || code == 0) {
        event->ignore();
        return;
    }
    event->accept();
    recordInput(MacroEditKey, code, isRelease);
}

void KMacroEditWidget::keyPressEvent(QKeyEvent *event)
{
    handleKey(event, false);
}

void KMacroEditWidget::keyReleaseEvent(QKeyEvent *event)
{
    handleKey(event, true);
}

void KMacroEditWidget::mousePressEvent(QMouseEvent *event)
{
    const int button = int(event->button());
    qCDebug(lcUi) << "mousePressEvent" << button;
    if (mCapturing && isMacroButton(button)) {
        recordInput(MacroEditMouseButton, button, false);
        return;
    }
    // A press that is not recorded closes the pop-up.
    mMenu->hideMenu();
    QWidget::mousePressEvent(event);
}

void KMacroEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = int(event->button());
    qCDebug(lcUi) << "mouseReleaseEvent" << button;
    // A release is recorded only while capturing. When changing a row, the press fills it and ends
    // the capture, so its release is dropped. While recording, a new waiting row keeps capture on,
    // so the release fills that row.
    if (mCapturing && isMacroButton(button))
        recordInput(MacroEditMouseButton, button, true);
    QWidget::mouseReleaseEvent(event);
}

void KMacroEditWidget::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls only when the rows overflow. Each event moves one line, and the result is
    // kept between 0 and the scroll bar's maximum.
    if (mItems.size() <= MacroEdit::kVisibleRows) {
        QWidget::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        mFirstLine = qMax(0, mFirstLine - 1);
    else
        mFirstLine = qMin(mFirstLine + 1, mScrollBar->maximum());
    mMenu->hideMenu();
    refreshView(true);
}

void KMacroEditWidget::slot_sliderMoved(int position)
{
    if (mCapturing || mRecording)
        return;
    // The handle position is taken directly as the first visible line.
    mFirstLine = position;
    refreshView(true);
}

// --- Rows and the pop-up ----------------------------------------------------------

void KMacroEditWidget::slotItemClicked(int button, KMacroEditWidgetItem *row)
{
    // During a recording, a click on a row is only recorded as a press; it neither selects the row
    // nor opens the pop-up.
    if (mRecording) {
        if (isMacroButton(button))
            recordInput(MacroEditMouseButton, button, false);
        return;
    }
    // When a change is waiting, a click on a row both fills the waiting row and selects the
    // clicked row.
    if (mCapturing && isMacroButton(button))
        recordInput(MacroEditMouseButton, button, false);
    if (mSelectedItem)
        mSelectedItem->setSelected(false);
    row->setSelected(true);
    mSelectedItem = row;
    if (button == Qt::LeftButton) {
        mMenu->hideMenu();
    } else if (button == Qt::RightButton) {
        // Where the pop-up opens depends on the row's line, its column and how many rows there
        // are.
        mMenu->showAt(row->gridPos(),
                      MacroEdit::popupPlacement(row->line(), row->column(), mItems.size()));
        mMenu->raise();
    }
}

void KMacroEditWidget::slotMenuClicked(const QString &btnName)
{
    qCDebug(lcUi) << btnName << "clicked!";
    // A delete with no selection returns before edit mode is set. The other commands check the
    // selection in their helpers, so they set edit mode even when nothing is selected.
    if (btnName == MacroEdit::kCommandDelete && !mSelectedItem)
        return;
    mEditMode = true;
    if (btnName == MacroEdit::kCommandDelete) {
        KMacroEditWidgetItem *row = mSelectedItem;
        // Deleting a row that was still waiting leaves the count unchanged.
        if (holdsEvent(row->data()))
            --mEventCount;
        removeItemAt(mItems.indexOf(row));
        mSelectedItem = nullptr;
        // Capture and OK come back only when no row is waiting.
        if (mPendingItems.isEmpty()) {
            mCapturing = false;
            mOKBtn->setEnabled(true);
        }
        refreshView(true);
    } else if (btnName == MacroEdit::kCommandChange) {
        changeSelectedRow();
    } else if (btnName == MacroEdit::kCommandAddKey) {
        addRowAfterSelected(MacroEditKey);
    } else if (btnName == MacroEdit::kCommandAddDelay) {
        addRowAfterSelected(MacroEditPause);
    } else if (btnName == MacroEdit::kCommandAddMove) {
        addRowAfterSelected(MacroEditMove);
    }
}

void KMacroEditWidget::changeSelectedRow()
{
    if (!mSelectedItem)
        return;
    refreshView(true);
    KMacroEditWidgetItem *row = mSelectedItem;
    row->setSelected(true);
    row->startEdit();
    const int type = row->data().eventType;
    // Key and mouse-button rows wait for a new input with OK off. Pause and move rows are edited
    // in place and leave OK on.
    if (type == MacroEditKey || type == MacroEditMouseButton) {
        mPendingItems.append(row);
        mOKBtn->setEnabled(false);
        startCapture();
    }
}

void KMacroEditWidget::addRowAfterSelected(int eventType)
{
    if (!mSelectedItem)
        return;
    KMacroEditWidgetItem *row = insertItem(mItems.indexOf(mSelectedItem), eventType);
    if (!row)
        return;
    // Pause and move rows hold their values at once, so they are counted here; key rows are not
    // counted here.
    if (eventType == MacroEditPause || eventType == MacroEditMove)
        ++mEventCount;
    refreshView(true);
    // The selection moves to the new row, which opens for editing.
    mSelectedItem->setSelected(false);
    row->setSelected(true);
    row->startEdit();
    mSelectedItem = row;
}

// Clears the selection's highlight but keeps mSelectedItem, then reports the edited pause or move
// value.
void KMacroEditWidget::slotItemEdited(KMacroEditWidgetItem *row)
{
    if (mSelectedItem)
        mSelectedItem->setSelected(false);
    const KMacroEditItemData data = row->data();
    if (data.eventType == MacroEditPause) {
        const QString pause = MacroEdit::shortNumber(data.delay);
        sendOperationEventToGA(QStringLiteral("宏事件-延迟"), QStringLiteral("宏事件-延迟") + pause,
                               pause);
    } else if (data.eventType == MacroEditMove) {
        const QString move =
            MacroEdit::shortNumber(data.x) + QLatin1Char(':') + MacroEdit::shortNumber(data.y);
        sendOperationEventToGA(QStringLiteral("宏事件-坐标"), QStringLiteral("宏事件-坐标:") + move,
                               move);
    }
}
