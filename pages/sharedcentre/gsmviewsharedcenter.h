#pragma once

// The shared-configuration centre (page 3 of the main window's stack): the
// items other users shared, in three tabs (configurations, macros, screen
// pictures), each held in two orders (hottest, newest), searchable by name,
// paged locally (8 rows a page, 6 on the picture tab). A row's buttons open
// the item's detail dialog or download it; the controllers and dialogs do
// the work (sharedcentreroutes.h).
//
// Requests: one KGetSharedConfig per list (hottest and newest of each tab,
// search), each refusing a new request while its previous one runs, so a
// tab clicked again while its lists are on their way keeps the earlier
// replies. Every reply refills its tab's list page from page 1; only a
// reply for the tab on show moves the paging bar.
//
// Main thread only: the request callbacks arrive there.

#include "cloud/sharedrequests.h"
#include "pages/sharedcentre/sharedcentrelists.h"

#include <QButtonGroup>
#include <QModelIndex>
#include <QWidget>

class GSMWidgetPaging;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

class GSMViewSharedCenter : public QWidget
{
    Q_OBJECT

public:
    explicit GSMViewSharedCenter(QWidget *parent = nullptr);
    ~GSMViewSharedCenter() override;

    // Fetches the hottest and the newest list of a tab (2, 3, 4), with the
    // busy indicator (up to 5 s) when showBusy is set; shows the picture tab
    // only for a mouse with a screen. With no cloud address set it sends
    // nothing and leaves the lists as they are (empty unless fetched before).
    void requestData(int type, bool showBusy);
    // Shows a tab (2, 3, 4) on its hottest list, as the user's clicks would;
    // any other number only selects the hottest order.
    void showType(int type);

    // Sets the widget's style sheet to the whole text of a resource; false
    // when it cannot be opened.
    static bool setStyleSheetFromFile(QWidget *widget, const QString &path);

    // Whether a list or a search is on its way.
    bool isFetching() const;

    int currentType() const { return mCurrentType; }
    int currentOrder() const { return mCurrentOrder; }
    bool isSearching() const { return mIsSearching; }
    // The list page of a tab (2, 3, 4); nullptr for any other number.
    QListWidget *listWidget(int type) const;
    GSMWidgetPaging *pagingBar() const { return mPaging; }
    QAbstractButton *tabButton(int type) const;
    QAbstractButton *orderButton(int order) const;

public slots:
    void onLeftButtonClicked(QAbstractButton *button);
    void onTopButtonClicked(QAbstractButton *button);
    void onItemBtn1Clicked(TransferModel data);
    void onItemBtn2Clicked(TransferModel data);
    void on_mPreviousBtn_clicked();
    void on_mNextBtn_clicked();
    void on_mSearchBtn_clicked();
    void onItemClicked(QModelIndex index);
    void ChangeCurrentPage(int index);

private:
    void buildForm();
    void buildHeader();
    // Stands the headers that move with the tab over that tab's columns.
    void placeTabHeaders(int type);
    void buildBottomStrip();
    void initConnections();
    void setButtonSelected(QAbstractButton *button, const QString &styleSheet, bool selected);

    // Switches to a tab: search cleared, lists requested again.
    void selectTab(int type);
    void onListReply(int type, int order, bool ok, const QVector<TransferModel> &list);
    void setListWidgetData(int type, const QVector<TransferModel> &list, int order);
    void updateListWidget(int type, int start);
    // Shows the records in the rows of a tab's list page.
    void fillRows(int type, const QVector<TransferModel> &records);
    void addSharedItem(int type, const TransferModel &record);
    void downloadItem(const TransferModel &record);
    void searchShared(const QString &text, int shareType);

    QPushButton *mCommonConfigButton = nullptr;
    QPushButton *mMaroConfig = nullptr;
    QPushButton *mOLEDConfig = nullptr;
    QPushButton *mHottest = nullptr;
    QPushButton *mNewest = nullptr;
    QLineEdit *mSearchContent = nullptr;
    QPushButton *mSearchBtn = nullptr;
    QLabel *mHeadDescription = nullptr;
    QLabel *mHeadUserName = nullptr;
    QStackedWidget *mStackedWidget = nullptr;
    QListWidget *mListWidgets[3] = {};
    QPushButton *mCurrentPageBtn = nullptr;
    GSMWidgetPaging *mPaging = nullptr;
    QPushButton *mPreviousBtn = nullptr;
    QPushButton *mNextBtn = nullptr;

    int mCurrentType = ItemTypeConfig;
    int mCurrentOrder = 1;
    bool mIsSearching = false;
    KGetSharedConfig mHotRequests[3];
    KGetSharedConfig mNewRequests[3];
    KGetSharedConfig mSearchRequest;
    QButtonGroup mLeftButtonGroup;
    QButtonGroup mTopButtonGroup;
    SharedCentreLists mLists;
};
