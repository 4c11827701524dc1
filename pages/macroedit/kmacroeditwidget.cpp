// The macro editor: loading a file, its rows and the view.

#include "pages/macroedit/kmacroeditwidget.h"

#include "common/deviceclock.h"
#include "common/gsmtipsctl.h"
#include "config/filehelpers.h"
#include "config/jsonhandle.h"
#include "pages/macroedit/kmacroeditmenu.h"
#include "widgets/lookwhenshown.h"
#include "vocabulary/logging.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The course picture, shown as the editor's background while it has no rows and is not recording.
const QString kCourseLook =
    QStringLiteral("QWidget{background-image: url(:/pictures/pictures/hon_Course.png);}");

} // namespace

KMacroEditWidget::KMacroEditWidget(QWidget *parent)
    : QWidget(parent)
    , mClock(&DeviceClock::system())
{
    // Registration lets KMacroEditItemData travel through queued signal connections and QVariant.
    qRegisterMetaType<KMacroEditItemData>("KMacroEditItemData");
    setupForm();
    refreshView(true);
}

KMacroEditWidget::~KMacroEditWidget() = default;

void KMacroEditWidget::setClock(DeviceClock *clock)
{
    // A null clock brings back the system clock, so mClock is never null.
    mClock = clock ? clock : &DeviceClock::system();
}

KMacroEditWidgetItem *KMacroEditWidget::createItem(int eventType, QWidget *parent)
{
    switch (eventType) {
    // Key and mouse-button events share one row class. Unknown types give null, and every caller
    // skips them.
    case MacroEditKey:
    case MacroEditMouseButton:
        return new KMacroEditWidgetItemKB(parent);
    case MacroEditMove:
        return new KMacroEditWidgetItemCoordinate(parent);
    case MacroEditPause:
        return new KMacroEditWidgetItemDelay(parent);
    default:
        return nullptr;
    }
}

QList<KMacroEditItemData> KMacroEditWidget::itemDataList() const
{
    QList<KMacroEditItemData> data;
    for (KMacroEditWidgetItem *row : mItems)
        data.append(row->data());
    return data;
}

// --- Loading ----------------------------------------------------------------------

void KMacroEditWidget::initWidgetByPath(const QString &path)
{
    // Clicking the file that is already shown keeps the editor as it is.
    if (path == mPath)
        return;
    // slotReloadView passes an empty path. Unless the path is already empty, this clears the
    // editor, and refreshView then hides the start button while there are no rows.
    mPath = path;
    removeAllItems();
    resetEditing();
    mStartRecodeBtn->setText(tr("开始录制"));
    mOKBtn->setEnabled(true);
    mScrollBar->setEnabled(true);
    if (fileExists(path)) {
        const QList<KMacroEditItemData> rows =
            MacroEdit::macroItemsToItemData(JsonHandle::getMacroEvents(path));
        // Counts every record, even one whose type makes no row, so it can exceed mItems.size().
        mEventCount = rows.size();
        initWidgetByData(rows);
    } else {
        mEventCount = 0;
    }
    loadSettings(path);
    // Settings load after the rows, then the visible rows are laid out.
    refreshView(true);
}

void KMacroEditWidget::resetEditing()
{
    mEditMode = false;
    mCapturing = false;
    mRecording = false;
    mFirstLine = 0;
    mSelectedItem = nullptr;
    mPendingItems.clear();
    // hideMenu also collapses it, so the next showing starts narrow.
    mMenu->hideMenu();
}

void KMacroEditWidget::initWidgetByData(const QList<KMacroEditItemData> &data)
{
    removeAllItems();
    for (const KMacroEditItemData &record : data) {
        KMacroEditWidgetItem *row = createItem(record.eventType, this);
        if (!row)
            continue;
        row->setData(record);
        connect(row, &KMacroEditWidgetItem::sigItemClicked, this, &KMacroEditWidget::slotItemClicked);
        connect(row, &KMacroEditWidgetItem::sigItemEdited, this, &KMacroEditWidget::slotItemEdited);
        // Rows stay hidden until relayRows shows the ones in view.
        row->hide();
        mItems.append(row);
    }
}

void KMacroEditWidget::slotReloadView()
{
    initWidgetByPath(QString());
}

// --- Rows ---------------------------------------------------------------------------

KMacroEditWidgetItem *KMacroEditWidget::insertItem(int index, int eventType)
{
    // index must be below the row count; the new row goes after it. An index of -1 passes this
    // check and puts the row at the front.
    if (index >= mItems.size())
        return nullptr;
    // Compared with mEventCount, which this method does not raise itself.
    if (mEventCount >= MacroEdit::kEventLimit) {
        qCDebug(lcUi) << "最大长度,停止录制";
        GSMTipsCtl::instance()->showTips(tr("录制达到最大长度"), GSMDialogTipsSuccess, 2000);
        if (mRecording)
            stopRecording();
        return nullptr;
    }
    KMacroEditWidgetItem *row = createItem(eventType, this);
    if (!row)
        return nullptr;
    KMacroEditItemData record;
    record.eventType = eventType;
    row->setData(record);
    connect(row, &KMacroEditWidgetItem::sigItemClicked, this, &KMacroEditWidget::slotItemClicked);
    connect(row, &KMacroEditWidgetItem::sigItemEdited, this, &KMacroEditWidget::slotItemEdited);
    row->hide();
    mItems.insert(index + 1, row);
    // While recording, only the one row is added. Otherwise a key adds a down row and an up row,
    // and both wait in mPendingItems.
    if (eventType == MacroEditKey && !mRecording) {
        // An added key is a down row followed by an up row, filled by the
        // next press and release.
        KMacroEditWidgetItem *upRow = createItem(MacroEditKey, this);
        // The up row gets default data, while the down row above carries the event type.
        upRow->setData(KMacroEditItemData());
        connect(upRow, &KMacroEditWidgetItem::sigItemClicked, this,
                &KMacroEditWidget::slotItemClicked);
        connect(upRow, &KMacroEditWidgetItem::sigItemEdited, this,
                &KMacroEditWidget::slotItemEdited);
        upRow->hide();
        mItems.insert(index + 2, upRow);
        mPendingItems.append(row);
        mPendingItems.append(upRow);
        // OK stays disabled until capture fills the pending rows.
        mOKBtn->setEnabled(false);
        startCapture();
    }
    return row;
}

void KMacroEditWidget::removeLastItems(int n)
{
    // Removes from the end and stops early once the list is empty.
    for (int i = 0; i < n && !mItems.isEmpty(); ++i)
        removeItemAt(mItems.size() - 1);
}

void KMacroEditWidget::removeItemAt(int index)
{
    if (index < 0 || index >= mItems.size())
        return;
    KMacroEditWidgetItem *row = mItems.takeAt(index);
    mPendingItems.removeAll(row);
    row->hide();
    // deleteLater defers destruction, so a row whose own signal is being handled is not freed
    // under it.
    row->deleteLater();
}

void KMacroEditWidget::removeAllItems()
{
    removeLastItems(mItems.size());
}

// --- View ---------------------------------------------------------------------------

void KMacroEditWidget::refreshView(bool relayItems)
{
    const int rows = mItems.size();
    // The scroll bar shows only once there are at least as many rows as the view has cells.
    if (rows < MacroEdit::kVisibleRows) {
        mScrollBar->hide();
    } else {
        mScrollBar->setMaximum(MacroEdit::scrollMaximum(rows));
        mScrollBar->setValue(mFirstLine);
        mScrollBar->show();
    }

    if (mEditMode) {
        setStyleSheetWhenShown(mEditWidget, QString());
        mRecordTip->hide();
        mStartRecodeBtn->hide();
        mCleanBtn->hide();
        mCancelBtn->show();
        mOKBtn->show();
    } else {
        mCancelBtn->hide();
        mOKBtn->hide();
        if (rows > 0) {
            // With rows present, the start button shows only while recording, so it can stop the
            // recording; the clean button shows otherwise.
            mStartRecodeBtn->setVisible(mRecording);
            mCleanBtn->setVisible(!mRecording);
            mRecordTip->hide();
            setStyleSheetWhenShown(mEditWidget, QString());
        } else {
            mRecordTip->setVisible(mRecording);
            // An empty editor shows the course picture unless it is recording.
            setStyleSheetWhenShown(mEditWidget, mRecording ? QString() : kCourseLook);
            mStartRecodeBtn->setVisible(!mPath.isEmpty());
            mCleanBtn->hide();
        }
    }

    if (relayItems)
        relayRows();
}

void KMacroEditWidget::relayRows()
{
    // Everything is hidden first, so rows scrolled out of view do not stay on screen.
    for (KMacroEditWidgetItem *row : mItems)
        row->hide();
    const int first = mFirstLine * MacroEdit::kColumns;
    for (int cell = 0; cell < MacroEdit::kVisibleRows && first + cell < mItems.size(); ++cell) {
        KMacroEditWidgetItem *row = mItems.at(first + cell);
        const QPoint position = MacroEdit::cellPosition(cell);
        row->setIndex(first + cell);
        row->setLine(cell / MacroEdit::kColumns + 1);
        row->setColumn(cell % MacroEdit::kColumns + 1);
        row->setGridPos(position);
        row->move(position);
        row->updateView();
        row->show();
    }
}
