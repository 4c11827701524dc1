#pragma once

// What the shared-configuration centre holds between requests: the hottest
// and the newest list of each tab and the last search results, and the
// paging over them. Pages are cut locally from the held lists (a list reply
// carries up to 200 items); no request is made per page. Plain code, main
// thread.

#include "vocabulary/transfermodel.h"

#include <QVector>

// The internal tab number of search results: shown in the list page of the
// current tab.
inline constexpr int kSearchResultsType = 5;
// Items asked for per list.
inline constexpr int kSharedListRequestSize = 200;

// Rows per page of a tab: 6 on the screen-picture tab, 8 on the others.
int sharedPageSize(int itemType);
// The kind the server knows a tab by (1, 2, 3); ShareTypeNone for any other
// number.
ShareType shareTypeOfItemType(int itemType);
// Whether the number is one of the three tabs.
bool isSharedTab(int itemType);

// One page of a held list.
struct SharedPage
{
    int pageCount = 1;   // at least 1
    int pageNumber = 1;  // 1-based, of the first row shown
    QVector<TransferModel> rows;
};
// The page of list that starts at row start, at most size rows.
SharedPage sharedPageAt(const QVector<TransferModel> &list, int start, int size);

class SharedCentreLists
{
public:
    // Stores the list of a tab in an order (1 hottest, 0 newest); false for
    // a number that is no tab.
    bool store(int itemType, int order, const QVector<TransferModel> &list);
    void storeSearch(const QVector<TransferModel> &list) { m_search = list; }

    // The list a tab's page shows: the search results while searching, else
    // the tab's list in the order.
    const QVector<TransferModel> &shown(int itemType, int order, bool searching) const;
    const QVector<TransferModel> &search() const { return m_search; }

private:
    QVector<TransferModel> m_hot[3];
    QVector<TransferModel> m_new[3];
    QVector<TransferModel> m_search;
};
