/*
 * Shows the local configurations as a panel that slides in from its right edge and out again.
 * updateWidgetData asks LocalConfigReader for a device's records. When they arrive, continueFill
 * changes the existing rows to match, making at most 12 new rows per turn with an 8 ms pause
 * between turns. finishFill then applies any selection or scrolling that was asked for during the
 * fill. Adding or deleting a row during a fill reads the records again, so the fill ends on the
 * stored state. Each row's buttons share, delete (after confirmation) or reload the list after a
 * rename.
 */
#include "pages/sharedcentre/gsmviewtraditionconfig.h"

#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/localconfigreader.h"
#include "pages/sharedcentre/sharedcentreroutes.h"
#include "widgets/formchild.h"

#include "common/analyticssink.h"
#include "common/trace.h"
#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "vocabulary/logging.h"

#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// Screen name and level sent with every analytics event from this panel.
const QString kScreenName = QStringLiteral("配置列表");
const QString kNormal = QStringLiteral("Normal");
constexpr int kPanelWidth = 343;
// The panel's size; the list fills the 429 pixels below the title and button strip.
constexpr int kPanelHeight = 519;
constexpr int kAnimationMs = 300;
// Up to this many rows added or removed, a list on show changes in place.
constexpr int kRowsChangedInPlace = 8;
// Rows made in one turn of the event loop (about 0.6 ms each), and the
// pause after it, in which the loop lays the list out, paints and takes
// input.
constexpr int kRowsMadePerTurn = 12;
constexpr int kPauseBetweenTurnsMs = 8;

void sendListEvent(const QString &action)
{
    sendUIEventToGA(action, kNormal, kScreenName);
}

QString textButtonStyle()
{
    return QStringLiteral("QPushButton{color:#76b4ba;font-size:13px;border:none;background:transparent;}");
}

} // namespace

// buildForm must run first, because every later line uses the widgets it creates.
GSMViewTraditionConfig::GSMViewTraditionConfig(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_btnRecommend->hide();
    // Closed is a zero-width rect at the right edge and open is the full panel, so showing moves
    // the left edge from x 343 to x 0 over 300 ms.
    const QRect closed(kPanelWidth, 0, 0, kPanelHeight);
    const QRect open(0, 0, kPanelWidth, kPanelHeight);
    mShowAnimation = new QPropertyAnimation(m_widgetMain, "geometry");
    mShowAnimation->setDuration(kAnimationMs);
    mShowAnimation->setEasingCurve(QEasingCurve::Linear);
    mShowAnimation->setStartValue(closed);
    mShowAnimation->setEndValue(open);
    mHideAnimation = new QPropertyAnimation(m_widgetMain, "geometry");
    mHideAnimation->setDuration(kAnimationMs);
    mHideAnimation->setEasingCurve(QEasingCurve::Linear);
    mHideAnimation->setStartValue(open);
    mHideAnimation->setEndValue(closed);
    // Only the end of the hide animation hides the widget; the show animation leaves it visible
    // throughout.
    connect(mHideAnimation, &QPropertyAnimation::finished, this, &GSMViewTraditionConfig::on_closedAnimation);
    connect(m_listWidget, &QListWidget::clicked, this, &GSMViewTraditionConfig::on_clickItem);
    mReader = new LocalConfigReader(this);
    connect(mReader, &LocalConfigReader::recordsRead, this, &GSMViewTraditionConfig::onRecordsRead);
    GSMViewSharedCenter::setStyleSheetFromFile(m_listWidget, QStringLiteral(":/qss/ListWidget-Main.qss"));
    // Binds on_m_btnAdd_clicked and on_m_btnRecommend_clicked to the buttons by the object names
    // set in buildForm, so those names must not change.
    QMetaObject::connectSlotsByName(this);
}

GSMViewTraditionConfig::~GSMViewTraditionConfig()
{
    // Both animations were created without a parent, so they are deleted here.
    delete mShowAnimation;
    delete mHideAnimation;
}

void GSMViewTraditionConfig::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GSMViewTraditionConfig"));
    resize(kPanelWidth, kPanelHeight);
    setWindowTitle(QStringLiteral("Form"));
    m_widgetMain = formChild<QWidget>(this, "widgetMain", QRect(0, 0, kPanelWidth, kPanelHeight),
                                      QStringLiteral("#widgetMain{background:rgba(9, 32, 37, 0.89);}"));
    // Without this attribute a plain QWidget would not paint its style-sheet background.
    m_widgetMain->setAttribute(Qt::WA_StyledBackground);
    m_title = formChild<QLabel>(m_widgetMain, "m_title", QRect(0, 14, kPanelWidth, 24),
                                QStringLiteral("QLabel{color:#76b4ba;font-size:16px;background:transparent;}"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(tr("配置设置"));
    auto *strip = formChild<QWidget>(m_widgetMain, "widget", QRect(0, 52, kPanelWidth, 35),
                                     QStringLiteral("#widget{background:rgba(104, 174, 180, 0.04);}"));
    strip->setAttribute(Qt::WA_StyledBackground);
    m_btnAdd = formChild<QPushButton>(strip, "m_btnAdd", QRect(35, 10, 60, 17), textButtonStyle());
    m_btnAdd->setText(tr("添加"));
    m_btnAdd->setCursor(Qt::PointingHandCursor);
    m_btnRecommend = formChild<QPushButton>(strip, "m_btnRecommend", QRect(258, 10, 70, 17), textButtonStyle());
    m_btnRecommend->setText(tr("热门推荐"));
    m_listWidget = formChild<QListWidget>(m_widgetMain, "m_listWidget", QRect(0, 90, kPanelWidth, 429));
}

void GSMViewTraditionConfig::showWithAnimation()
{
    // Show first so the animation can be seen. Stopping the hide keeps the two animations from
    // fighting over the geometry. The start value is fixed, so a panel caught mid-hide jumps to
    // closed before it opens.
    if (isHidden())
        show();
    mHideAnimation->stop();
    mShowAnimation->start();
}

void GSMViewTraditionConfig::hideWithAnimation()
{
    mShowAnimation->stop();
    mHideAnimation->start();
}

void GSMViewTraditionConfig::on_closedAnimation()
{
    hide();
}

// Still busy when a reading is pending or rows are still being made across turns.
bool GSMViewTraditionConfig::isFilling() const
{
    return mReader->isReading() || mMakingRows;
}

void GSMViewTraditionConfig::updateWidgetData(int deviceType, bool selectStored)
{
    mFillType = deviceType;
    // A request to select the stored configuration accumulates until finishFill performs it, even
    // if a later call passes false.
    mSelectStoredAfterFill = mSelectStoredAfterFill || selectStored;
    mReader->read(deviceType);
}

void GSMViewTraditionConfig::onRecordsRead(const QVector<TransferModel> &records)
{
    // A newer reading replaces the records. When turns are already running, the next turn picks
    // them up instead of starting a second chain.
    mReadRecords = records;
    if (!mMakingRows)
        continueFill();
}

void GSMViewTraditionConfig::continueFill()
{
    // syncRows returns false when it stops with rows still to make. For example, 30 new records on
    // an empty list take three turns: 12, 12 and then 6 rows.
    mMakingRows = !syncRows(mReadRecords, kRowsMadePerTurn);
    if (mMakingRows)
        QTimer::singleShot(kPauseBetweenTurnsMs, Qt::PreciseTimer, this, &GSMViewTraditionConfig::continueFill);
    else
        finishFill();
}

void GSMViewTraditionConfig::finishFill()
{
    mReadRecords.clear();
    if (mReader->isReading())
        return; // a later reading follows
    // As after a rebuild: nothing current, the top in view; a selection
    // asked for meanwhile holds for the new rows.
    m_listWidget->setCurrentItem(nullptr);
    m_listWidget->scrollToTop();
    if (!mTitleAfterFill.isNull())
        selectItemByTitle(std::exchange(mTitleAfterFill, QString()));
    if (std::exchange(mScrollToBottomAfterFill, false))
        m_listWidget->scrollToBottom();
    if (std::exchange(mSelectStoredAfterFill, false))
        MouseConfigControl::instance()->selectConfigFromIni(true, true);
}

namespace {

using RowKey = QPair<int, QString>;

// Rows match records by id and name together; duplicate keys are counted, not merged.
RowKey rowKey(const TransferModel &record)
{
    return {record.localId, record.configName};
}

// Rows to add or remove to go from the rows to the records (by key and
// count).
int rowsToChange(const QHash<RowKey, int> &records, const QHash<RowKey, int> &rows)
{
    int changes = 0;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        changes += qAbs(it.value() - rows.value(it.key()));
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        changes += records.contains(it.key()) ? 0 : it.value();
    return changes;
}

} // namespace

bool GSMViewTraditionConfig::syncRows(const QVector<TransferModel> &records, int rowsToMake)
{
    // Rows whose record comes next are kept; rows the records no longer
    // hold (or hold further on) go; new records get a row where they stand.
    QHash<RowKey, int> ahead; // records not placed yet
    for (const TransferModel &record : records)
        ++ahead[rowKey(record)];
    QHash<RowKey, int> existing; // rows not passed yet
    for (const GSMListWidgetItemWithText *row : qAsConst(mItemWidgets))
        ++existing[rowKey(row->getModel())];
    // Removes a key once its count reaches zero, so contains() means at least one is still left.
    const auto take = [](QHash<RowKey, int> &counts, const RowKey &key) {
        if (--counts[key] <= 0)
            counts.remove(key);
    };
    // A list on show lays every row out again for each row added: hidden
    // while many rows change, it lays them out once when it shows again.
    const bool hide = m_listWidget->isVisible() && rowsToChange(ahead, existing) > kRowsChangedInPlace;
    if (hide)
        m_listWidget->hide();
    int index = 0;
    for (const TransferModel &record : records) {
        // Stops before this record once the budget is spent, leaving later rows untouched. The
        // next turn syncs again from the top, and the rows already made match and are kept.
        if (rowsToMake == 0) {
            if (hide)
                m_listWidget->show();
            return false;
        }
        const RowKey key = rowKey(record);
        while (index < mItemWidgets.size()) {
            const RowKey here = rowKey(mItemWidgets.at(index)->getModel());
            // The row here is kept when it matches the record, or when a later record still needs
            // it while this record has no existing row, so a new row goes in front of it.
            // Otherwise the row is removed. Example: rows [A, B] and records [B, A] remove A, keep
            // B, then insert A.
            if (here == key || (ahead.contains(here) && !existing.contains(key)))
                break;
            take(existing, here);
            removeRow(index);
        }
        if (index < mItemWidgets.size() && rowKey(mItemWidgets.at(index)->getModel()) == key) {
            take(existing, key);
        } else {
            insertRow(index, record);
            --rowsToMake;
        }
        take(ahead, key);
        ++index;
    }
    // Rows left beyond the last record have no record to match and are dropped.
    while (mItemWidgets.size() > index)
        removeRow(mItemWidgets.size() - 1);
    if (hide)
        m_listWidget->show();
    return true;
}

// An edit made during a fill reads the records again, so the fill does not end on a list read
// before the edit.
void GSMViewTraditionConfig::rereadIfFilling()
{
    if (isFilling())
        mReader->read(mFillType);
}

void GSMViewTraditionConfig::updateWidgetDataSingle()
{
    // The flag is consumed by finishFill once the new reading has been shown.
    mScrollToBottomAfterFill = true;
    updateWidgetData(MouseConfigControl::instance()->getMouseType(), false);
}

void GSMViewTraditionConfig::addListItem(TransferModel data)
{
    addListItem(data, false);
}

void GSMViewTraditionConfig::addListItem(TransferModel data, bool first)
{
    // Records without a name get no row.
    if (data.configName.isEmpty()) {
        qCDebug(lcUi) << "warring : title empty!";
        return;
    }
    insertRow(first ? 0 : mItemWidgets.size(), data);
    rereadIfFilling();
}

void GSMViewTraditionConfig::insertRow(int index, const TransferModel &data)
{
    // Made where the list puts it: moved there later, the row and its
    // children would take their style a second time.
    auto *row = new GSMListWidgetItemWithText(m_listWidget->viewport());
    auto *item = new QListWidgetItem;
    m_listWidget->insertItem(index, item);
    // The list item takes the row widget's height so the row is shown in full.
    item->setSizeHint(row->size());
    m_listWidget->setItemWidget(item, row);
    row->setModel(data);
    connect(row, &GSMListWidgetItem::sig_clickBtn1, this, &GSMViewTraditionConfig::onSharedButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn2, this, &GSMViewTraditionConfig::onDeleteButtonClicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn3, this, [this] {
        QTimer::singleShot(kReloadAfterRenameMs, this, &GSMViewTraditionConfig::updateWidgetDataSingle);
    });
    // mItemWidgets mirrors the list's rows index for index, so insertRow and removeRow always
    // change both together.
    mItemWidgets.insert(index, row);
}

void GSMViewTraditionConfig::removeRow(int row)
{
    delete m_listWidget->takeItem(row);
    mItemWidgets.removeAt(row);
}

void GSMViewTraditionConfig::deleteListItemByIndex(int index)
{
    if (index >= 0 && index < mItemWidgets.size()) {
        removeRow(index);
        rereadIfFilling();
    }
}

void GSMViewTraditionConfig::deleteListItemByTitle(QString title)
{
    for (int row = 0; row < mItemWidgets.size(); ++row) {
        if (mItemWidgets.at(row)->getModel().configName == title) {
            removeRow(row);
            rereadIfFilling();
            qCDebug(lcUi) << "delete item " << title;
            return;
        }
    }
    qCDebug(lcUi) << "not found item : " << title;
}

QListWidgetItem *GSMViewTraditionConfig::itemOfTitle(const QString &title) const
{
    // For the default configuration name the first matching row wins; for any other name the last
    // one does.
    const bool isDefault = title == MouseConfigControl::kDefaultConfigName;
    int found = -1;
    for (int row = 0; row < mItemWidgets.size(); ++row) {
        if (mItemWidgets.at(row)->getModel().configName == title) {
            found = row;
            if (isDefault)
                break;
        }
    }
    return found < 0 ? nullptr : m_listWidget->item(found);
}

void GSMViewTraditionConfig::selectItemByTitle(const QString &title)
{
    // During a fill the title is remembered and applied again in finishFill, because the rows may
    // still change. It is still selected now if it is already present.
    if (isFilling())
        mTitleAfterFill = title;
    if (QListWidgetItem *item = itemOfTitle(title))
        m_listWidget->setCurrentItem(item);
}

void GSMViewTraditionConfig::on_clickItem(QModelIndex index)
{
    sendListEvent(QStringLiteral("切换配置"));
    printFunctionValue(QStringLiteral("on_clickItem"), QStringLiteral("Enter"));
    const int row = index.row();
    // Clicks outside the known rows emit nothing.
    if (row >= 0 && row < mItemWidgets.size())
        emit sig_itemClicked(mItemWidgets.at(row)->getModel());
}

void GSMViewTraditionConfig::onSharedButtonClicked(TransferModel model)
{
    SharedCentreRoutes::shareConfig(model);
    sendListEvent(QStringLiteral("分享"));
}

void GSMViewTraditionConfig::onDeleteButtonClicked(TransferModel model)
{
    sendListEvent(QStringLiteral("删除"));
    SharedCentreRoutes::confirm(
        tr("提示"), tr("确定删除此配置?"),
        [this, model] {
            qCDebug(lcUi) << "执行删除操作" << model.configName << model.localId;
            if (!MouseConfigControl::instance()->deleteConfigById(model.localId, false)) {
                qCDebug(lcUi) << "删除失败, id:" << model.localId;
                return;
            }
            MouseOLEDControl::instance()->deleteOLEDPicture(model.localId);
            deleteListItemByTitle(model.configName);
        },
        [model] { qCDebug(lcUi) << "取消删除" << model.configName; });
}

void GSMViewTraditionConfig::on_m_btnAdd_clicked()
{
    sendListEvent(QStringLiteral("添加"));
    m_btnAdd->setEnabled(false);
    const TransferModel record = MouseConfigControl::instance()->addNewConfig();
    // A negative id means creation failed; otherwise the new row goes last and is scrolled into
    // view.
    if (record.localId < 0) {
        qCDebug(lcUi) << "配置创建失败" << record.configName;
    } else {
        addListItem(record, false);
        m_listWidget->scrollToBottom();
    }
    m_btnAdd->setEnabled(true);
}

void GSMViewTraditionConfig::on_m_btnRecommend_clicked()
{
    sendListEvent(QStringLiteral("热门配置"));
    emit sig_hotShareButtonClicked(ItemTypeConfig);
}
