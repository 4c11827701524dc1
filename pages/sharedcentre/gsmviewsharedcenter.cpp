/*
 * Runs the shared-centre page. It has three tabs (configurations, macros, screen pictures), each
 * with a hot and a new list, plus a search. Selecting a tab sends two cloud requests, one per
 * order. Their replies are stored in mLists and paged into that tab's QListWidget through
 * updateListWidget and fillRows. The order buttons and the pager only re-page what is already
 * held. mCurrentType and mCurrentOrder choose what is on show, mIsSearching swaps in the stored
 * search results, and the row buttons lead to detail views or downloads chosen by the current tab.
 */
#include "pages/sharedcentre/gsmviewsharedcenter.h"

#include "pages/sharedcentre/gsmlistwidgetitem.h"
#include "pages/sharedcentre/gsmwidgetpaging.h"
#include "pages/sharedcentre/sharedcentreroutes.h"
#include "widgets/gsmdialogwarning.h"

#include "cloud/cloudtransport.h"
#include "common/analyticssink.h"
#include "common/appsettings.h"
#include "common/qprogressindicatorctl.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/logging.h"
#include "vocabulary/modelpredicates.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVariant>

namespace {

// The analytics screen name for every event this page sends.
const QString kScreenName = QStringLiteral("分享界面");
const QString kNormal = QStringLiteral("Normal");
const QString kListStyleSheet = QStringLiteral(":/qss/ListWidget-Main.qss");
// Passed to the busy indicator when a tab's lists are requested; a successful reply stops it.
constexpr int kBusyMilliseconds = 5000;

// The [select="true"] rule gives a button the hover look for good; setButtonSelected sets that
// property.
QString selectableButtonStyle(int fontPixels)
{
    const QString font = QStringLiteral("font-family:\"Source Han Sans CN\";font-size:%1px;border:none;")
                             .arg(fontPixels);
    return QStringLiteral("QPushButton{color:#68aeb4;background:#183339;%1}").arg(font)
           + QStringLiteral("QPushButton:hover{color:#40c5dd;background:#144e5b;%1}").arg(font)
           + QStringLiteral("QPushButton[select=\"true\"]{color:#40c5dd;background:#144e5b;%1}").arg(font);
}

QString tabButtonStyle()
{
    return selectableButtonStyle(14);
}

QString orderButtonStyle()
{
    return selectableButtonStyle(12);
}

// Index into the per-tab arrays (lists, requests, stacked pages): the tab type minus
// ItemTypeConfig, so the configuration tab is 0.
int tabIndex(int type)
{
    return type - ItemTypeConfig;
}

void sendCentreEvent(const QString &action)
{
    sendUIEventToGA(action, kNormal, kScreenName);
}

} // namespace

GSMViewSharedCenter::GSMViewSharedCenter(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    initConnections();
    // Set after initConnections, which has already styled the hot button as selected.
    mCurrentOrder = OrderTypeHot;
    qCDebug(lcUi) << "+GSMViewSharedCenter";
    for (QListWidget *list : mListWidgets)
        setStyleSheetFromFile(list, kListStyleSheet);
    // Joins on_mNextBtn_clicked, on_mPreviousBtn_clicked and on_mSearchBtn_clicked by object name.
    // Return in the search field reaches the same search slot through the explicit connection.
    QMetaObject::connectSlotsByName(this);
}

GSMViewSharedCenter::~GSMViewSharedCenter()
{
    qCDebug(lcUi) << "-GSMViewSharedCenter";
}

// An unreadable file is logged and leaves the widget's style unchanged; the result tells whether
// the sheet was applied.
bool GSMViewSharedCenter::setStyleSheetFromFile(QWidget *widget, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "style sheet not readable:" << path;
        return false;
    }
    widget->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

bool GSMViewSharedCenter::isFetching() const
{
    // True while any of the seven requests is busy: the search and a hot and a new request per
    // tab.
    bool fetching = mSearchRequest.isBusy();
    for (int i = 0; i < 3; ++i)
        fetching = fetching || mHotRequests[i].isBusy() || mNewRequests[i].isBusy();
    return fetching;
}

QListWidget *GSMViewSharedCenter::listWidget(int type) const
{
    // Null for anything that is not one of the three tabs, including the search-results type.
    return isSharedTab(type) ? mListWidgets[tabIndex(type)] : nullptr;
}

QAbstractButton *GSMViewSharedCenter::tabButton(int type) const
{
    switch (type) {
    case ItemTypeConfig:
        return mCommonConfigButton;
    case ItemTypeMacro:
        return mMaroConfig;
    case ItemTypeOled:
        return mOLEDConfig;
    default:
        return nullptr;
    }
}

QAbstractButton *GSMViewSharedCenter::orderButton(int order) const
{
    // Any value other than OrderTypeHot gives the newest button.
    return order == OrderTypeHot ? mHottest : mNewest;
}

void GSMViewSharedCenter::initConnections()
{
    connect(mPaging, &GSMWidgetPaging::currentPageChanged, this, &GSMViewSharedCenter::ChangeCurrentPage);
    connect(mSearchContent, &QLineEdit::returnPressed, this, &GSMViewSharedCenter::on_mSearchBtn_clicked);
    for (QListWidget *list : mListWidgets)
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mLeftButtonGroup.addButton(mCommonConfigButton);
    mLeftButtonGroup.addButton(mMaroConfig);
    mLeftButtonGroup.addButton(mOLEDConfig);
    connect(&mLeftButtonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &GSMViewSharedCenter::onLeftButtonClicked);
    mTopButtonGroup.addButton(mHottest);
    mTopButtonGroup.addButton(mNewest);
    connect(&mTopButtonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &GSMViewSharedCenter::onTopButtonClicked);
    // The first tab and the hot order start out looking selected, but nothing is requested until a
    // tab is selected.
    mCurrentType = ItemTypeConfig;
    for (QAbstractButton *tab : mLeftButtonGroup.buttons())
        setButtonSelected(tab, tabButtonStyle(), tab == mCommonConfigButton);
    for (QAbstractButton *order : mTopButtonGroup.buttons())
        setButtonSelected(order, orderButtonStyle(), order == mHottest);
    for (QListWidget *list : mListWidgets)
        connect(list, &QListWidget::clicked, this, &GSMViewSharedCenter::onItemClicked);
}

void GSMViewSharedCenter::setButtonSelected(QAbstractButton *button, const QString &styleSheet, bool selected)
{
    // The property is set before the sheet is applied again, so the [select="true"] rule is
    // evaluated anew. With an empty sheet the property changes, but the button is not restyled
    // here.
    button->setProperty("select", selected ? QStringLiteral("true") : QStringLiteral("false"));
    if (!styleSheet.isEmpty())
        button->setStyleSheet(styleSheet);
}

void GSMViewSharedCenter::requestData(int type, bool showBusy)
{
    // Anything that is not a tab maps to ShareTypeNone; it is logged and nothing is sent.
    const ShareType shareType = shareTypeOfItemType(type);
    if (shareType == ShareTypeNone) {
        qCDebug(lcUi) << "error: 未找到类型" << type;
        return;
    }
    qCDebug(lcUi) << "requestData" << type;
    // The picture tab's visibility follows the current mouse type on every request.
    mOLEDConfig->setVisible(isKR610KR740OrKR740Q(MouseConfigControl::instance()->getMouseType()));
    // Without a cloud address there is nothing to ask: the lists stay empty.
    if (CloudTransport::baseUrl().isEmpty()) {
        qCDebug(lcCloud).noquote() << "shared centre: the cloud is not configured (Cloud/ApiBaseUrl in"
                                   << AppSettings::filePath() + QStringLiteral("); no lists requested");
        return;
    }
    if (showBusy)
        QProgressIndicatorCtl::instance()->startIndicator(kBusyMilliseconds);
    const int index = tabIndex(type);
    // Both orders are fetched from page 1 with kSharedListRequestSize records. Each reply fills
    // its own order independently, in whatever order they come back.
    mHotRequests[index].get(shareType, OrderTypeHot, [this, type](bool ok, QVector<TransferModel> list) {
        onListReply(type, OrderTypeHot, ok, list);
    }, 1, kSharedListRequestSize);
    mNewRequests[index].get(shareType, OrderTypeNew, [this, type](bool ok, QVector<TransferModel> list) {
        onListReply(type, OrderTypeNew, ok, list);
    }, 1, kSharedListRequestSize);
}

void GSMViewSharedCenter::onListReply(int type, int order, bool ok, const QVector<TransferModel> &list)
{
    const int shareType = shareTypeOfItemType(type);
    // A failed reply leaves the stored list and the rows as they were and does not stop the busy
    // indicator.
    if (!ok) {
        if (order == OrderTypeHot)
            qCDebug(lcUi) << "get Shared Config Failed ";
        else
            qCDebug(lcUi) << "get Shared Config Failed " << shareType;
        return;
    }
    qCDebug(lcUi) << "get Shared Config Success " << shareType << type;
    setListWidgetData(type, list, order);
    // The first successful reply stops the indicator, even while the other order is still pending.
    QProgressIndicatorCtl::instance()->stopIndicator();
}

void GSMViewSharedCenter::showType(int type)
{
    // click() goes through the button group, so this does what a user click does: select the tab,
    // request, and then reset the order to hot. An unknown type only clicks the hot button.
    if (QAbstractButton *tab = tabButton(type))
        tab->click();
    mHottest->click();
}

void GSMViewSharedCenter::onLeftButtonClicked(QAbstractButton *button)
{
    // Any tab click ends a search and empties its field.
    mIsSearching = false;
    mSearchContent->setText(QString());
    for (int type : {ItemTypeConfig, ItemTypeMacro, ItemTypeOled}) {
        if (tabButton(type) == button) {
            selectTab(type);
            return;
        }
    }
    // A button that is not a tab leaves every tab looking unselected.
    for (QAbstractButton *tab : mLeftButtonGroup.buttons())
        setButtonSelected(tab, tabButtonStyle(), false);
}

void GSMViewSharedCenter::selectTab(int type)
{
    mIsSearching = false;
    mSearchContent->setText(QString());
    for (QAbstractButton *tab : mLeftButtonGroup.buttons())
        setButtonSelected(tab, tabButtonStyle(), tab == tabButton(type));
    // The stacked pages must be in tab order, because the page index is the tab index.
    mStackedWidget->setCurrentIndex(tabIndex(type));
    mCurrentType = type;
    requestData(type, true);
    placeTabHeaders(type);
    // One analytics action per tab, indexed like the other per-tab arrays.
    static const QString actions[3] = {QStringLiteral("配置"), QStringLiteral("宏"), QStringLiteral("OLED")};
    sendCentreEvent(actions[tabIndex(type)]);
    // The order chosen before stays: the new tab shows it.
}

void GSMViewSharedCenter::onTopButtonClicked(QAbstractButton *button)
{
    mIsSearching = false;
    mSearchContent->setText(QString());
    // A button that is neither order unstyles both, and the stored order stays as it was.
    if (button != mHottest && button != mNewest) {
        for (QAbstractButton *order : mTopButtonGroup.buttons())
            setButtonSelected(order, orderButtonStyle(), false);
        return;
    }
    const bool hottest = button == mHottest;
    setButtonSelected(mHottest, orderButtonStyle(), hottest);
    setButtonSelected(mNewest, orderButtonStyle(), !hottest);
    mCurrentOrder = hottest ? OrderTypeHot : OrderTypeNew;
    // Both orders of the tab are held: no request.
    updateListWidget(mCurrentType, 0);
    mPaging->setCurrentPage(0, false);
    sendCentreEvent(hottest ? QStringLiteral("最热") : QStringLiteral("最新"));
    // Macros get their own analytics category; the configuration and picture tabs share "配置方案共享".
    const QString what = mCurrentType == ItemTypeMacro ? QStringLiteral("宏文件方案共享")
                                                       : QStringLiteral("配置方案共享");
    const QString label = what + (hottest ? QStringLiteral("-最热") : QStringLiteral("-最新"));
    sendOperationEventToGA(what, label, label);
}

void GSMViewSharedCenter::setListWidgetData(int type, const QVector<TransferModel> &list, int order)
{
    // Search results are stored apart from the tab lists and shown in the current tab.
    if (type == kSearchResultsType) {
        mLists.storeSearch(list);
        updateListWidget(kSearchResultsType, 0);
        return;
    }
    // A failed store is logged, but the current page is still rebuilt from what is held.
    if (!mLists.store(type, order, list))
        qCDebug(lcUi) << "error : setListWidgetData 传入类型错误！";
    updateListWidget(type, 0);
}

void GSMViewSharedCenter::updateListWidget(int type, int start)
{
    // The search-results type has no list of its own, so it stands for the tab on show.
    int shownType = type;
    if (type == kSearchResultsType)
        shownType = mCurrentType;
    if (!isSharedTab(shownType)) {
        qCDebug(lcUi) << "error : updateListWidget 传入类型错误！";
        qCDebug(lcUi) << "error: 找不到此类型" << type;
        return;
    }
    // Once a search is on, a late hot or new reply still pages the search results, because
    // mIsSearching chooses them.
    const bool searching = type == kSearchResultsType || mIsSearching;
    const int size = sharedPageSize(shownType);
    // start is a record offset: if sharedPageSize gave 10, a start of 20 would be the third page.
    const SharedPage page = sharedPageAt(mLists.shown(shownType, mCurrentOrder, searching), start, size);
    // A reply for another tab fills that tab's page but leaves the bar of
    // the tab on show alone.
    if (shownType == mCurrentType) {
        // The pager and the page label follow only the tab on show.
        mPaging->setMaxPage(page.pageCount);
        mPaging->setCurrentPage(page.pageNumber, false);
        mCurrentPageBtn->setText(QString::number(page.pageNumber));
    }
    fillRows(shownType, page.rows);
}

void GSMViewSharedCenter::fillRows(int type, const QVector<TransferModel> &records)
{
    // The rows of a page are made once and then take the records of the
    // page on show: a page change, or the reply of the order not on show
    // (both lists come back for one click), makes no row, and a row whose
    // record stays fetches no picture again.
    QListWidget *list = listWidget(type);
    while (list->count() > records.size())
        delete list->takeItem(list->count() - 1);
    for (int i = 0; i < records.size(); ++i) {
        // The row at i is reused when it has one; otherwise a new row is appended.
        auto *row = i < list->count() ? qobject_cast<GSMListWidgetItem *>(list->itemWidget(list->item(i))) : nullptr;
        // TransferModel's comparison decides this: an unchanged record keeps its row as it is.
        if (!row)
            addSharedItem(type, records.at(i));
        else if (row->getModel() != records.at(i))
            row->setModel(records.at(i));
    }
    // As a list made anew: nothing current, the top in view.
    list->setCurrentItem(nullptr);
    list->scrollToTop();
}

void GSMViewSharedCenter::addSharedItem(int type, const TransferModel &record)
{
    QListWidget *list = listWidget(type);
    // Made where the list puts it: moved there later, the row and its
    // children would take their style a second time.
    QWidget *viewport = list ? list->viewport() : nullptr;
    GSMListWidgetItem *row = nullptr;
    switch (type) {
    case ItemTypeConfig:
        row = new GSMListWidgetItemCommon2(viewport);
        break;
    case ItemTypeMacro:
        row = new GSMListWidgetItemMacro(viewport);
        break;
    case ItemTypeOled:
        row = new GSMListWidgetItemOLED(viewport);
        break;
    // Returns before a QListWidgetItem is made, so no empty entry joins the list.
    default:
        qCDebug(lcUi) << "error : 空指针异常!";
        return;
    }
    auto *item = new QListWidgetItem(list);
    // The entry takes the size the row set in its constructor: 40 or 52 pixels high.
    item->setSizeHint(row->size());
    list->setItemWidget(item, row);
    // Only the detail and download signals are joined; centre rows emit only these two.
    connect(row, &GSMListWidgetItem::sig_clickBtn1, this, &GSMViewSharedCenter::onItemBtn1Clicked);
    connect(row, &GSMListWidgetItem::sig_clickBtn2, this, &GSMViewSharedCenter::onItemBtn2Clicked);
    // Filled last, once the row sits in the list; for picture rows this starts the picture fetch.
    row->setModel(record);
}

void GSMViewSharedCenter::ChangeCurrentPage(int index)
{
    mCurrentPageBtn->setText(QString::number(index));
    // The pager counts pages from 1: page 1 starts at record 0, and page 3 with a page size of 10
    // starts at 20.
    updateListWidget(mCurrentType, (index - 1) * sharedPageSize(mCurrentType));
}

void GSMViewSharedCenter::on_mNextBtn_clicked()
{
    // Re-paging happens in ChangeCurrentPage, through the pager's currentPageChanged connection.
    mPaging->nextPage();
    sendCentreEvent(QStringLiteral("下一页"));
}

void GSMViewSharedCenter::on_mPreviousBtn_clicked()
{
    mPaging->previousPage();
    sendCentreEvent(QStringLiteral("上一页"));
}

void GSMViewSharedCenter::on_mSearchBtn_clicked()
{
    const QString text = mSearchContent->text();
    if (text.isEmpty()) {
        // An empty search selects the tab again: its lists come anew.
        if (isSharedTab(mCurrentType))
            selectTab(mCurrentType);
        return;
    }
    sendCentreEvent(QStringLiteral("搜索"));
    // The search covers the current tab's share type, in the current order.
    searchShared(text, shareTypeOfItemType(mCurrentType));
}

void GSMViewSharedCenter::searchShared(const QString &text, int shareType)
{
    // A failure leaves the previous list and the search state as they were. Success sets
    // mIsSearching before storing, so updateListWidget pages the results.
    mSearchRequest.search(text, OrderType(mCurrentOrder), ShareType(shareType),
                          [this, text, shareType](bool ok, QVector<TransferModel> list) {
        if (!ok) {
            qCDebug(lcUi) << "get Shared Config Failed " << shareType << text;
            return;
        }
        qCDebug(lcUi) << "get Shared Config Success " << text << shareType;
        mIsSearching = true;
        setListWidgetData(kSearchResultsType, list, 0);
    }, 1, kSharedListRequestSize);
}

void GSMViewSharedCenter::onItemClicked(QModelIndex)
{
    // Only the row's own buttons act.
}

void GSMViewSharedCenter::onItemBtn1Clicked(TransferModel data)
{
    // The route depends on the tab on show, not on the row that sent the record.
    switch (mCurrentType) {
    case ItemTypeConfig:
        SharedCentreRoutes::showConfigDetail(data);
        break;
    case ItemTypeMacro:
        SharedCentreRoutes::showMacroDetail(data);
        break;
    case ItemTypeOled:
        SharedCentreRoutes::showPicturePreview(data);
        break;
    default:
        break;
    }
    sendCentreEvent(QStringLiteral("详情"));
}

void GSMViewSharedCenter::onItemBtn2Clicked(TransferModel data)
{
    const QString model = MouseConfigControl::getModelName(MouseConfigControl::instance()->getMouseType());
    sendCentreEvent(QStringLiteral("下载"));
    // Shares carry the model in lower case; the check is on the model, not
    // on its spelling.
    if (data.deviceName.compare(model, Qt::CaseInsensitive) == 0) {
        downloadItem(data);
        return;
    }
    // The dialog has no parent and is deleted after exec. The QPointer turns null if the dialog
    // was deleted during exec, so the delete is then a no-op. Confirming in it downloads through
    // the same path as a matching model.
    QPointer<GSMDialogWarningDriverType> dialog = new GSMDialogWarningDriverType(
        data, [this](TransferModel record) { downloadItem(record); }, nullptr);
    dialog->exec();
    delete dialog.data();
}

void GSMViewSharedCenter::downloadItem(const TransferModel &record)
{
    switch (mCurrentType) {
    case ItemTypeConfig:
        // A name clash does not download; it asks for a new name with this page as the parent.
        if (!SharedCentreRoutes::downloadConfigUnlessNameTaken(record)) {
            qCDebug(lcUi) << "文件已经存在 " << record.configName;
            SharedCentreRoutes::askNewNameAndDownload(record, this);
        }
        break;
    case ItemTypeMacro:
        SharedCentreRoutes::downloadMacro(record);
        break;
    case ItemTypeOled:
        SharedCentreRoutes::downloadPicture(record);
        break;
    default:
        break;
    }
}
