/*
 * Maps the centre's tab numbers to share kinds and cuts pages from held lists. A tab indexes m_hot
 * and m_new by its offset from ItemTypeConfig, and only numbers with a share kind are stored or
 * returned.
 */
#include "pages/sharedcentre/sharedcentrelists.h"

#include "cloud/khttp.h"

#include <QtGlobal>

namespace {

int tabIndex(int itemType)
{
    // Only valid after isSharedTab; store and shown check it first.
    return itemType - ItemTypeConfig;
}

} // namespace

int sharedPageSize(int itemType)
{
    return itemType == ItemTypeConfig || itemType == ItemTypeMacro ? 8 : 6;
}

ShareType shareTypeOfItemType(int itemType)
{
    switch (itemType) {
    case ItemTypeConfig:
        return ShareTypeConfig;
    case ItemTypeMacro:
        return ShareTypeMacro;
    case ItemTypeOled:
        return ShareTypeOled;
    default:
        return ShareTypeNone;
    }
}

bool isSharedTab(int itemType)
{
    return shareTypeOfItemType(itemType) != ShareTypeNone;
}

SharedPage sharedPageAt(const QVector<TransferModel> &list, int start, int size)
{
    SharedPage page;
    // Rounds up: 17 rows with 8 per page give 3 pages; an empty list still counts one. A start of
    // 8 is page 2.
    page.pageCount = qMax(1, (list.size() + size - 1) / size);
    page.pageNumber = start / size + 1;
    // A negative start or one past the end yields no rows.
    for (int i = start; i >= 0 && i < list.size() && page.rows.size() < size; ++i)
        page.rows.append(list.at(i));
    return page;
}

bool SharedCentreLists::store(int itemType, int order, const QVector<TransferModel> &list)
{
    if (!isSharedTab(itemType))
        return false;
    (order == OrderTypeHot ? m_hot : m_new)[tabIndex(itemType)] = list;
    return true;
}

const QVector<TransferModel> &SharedCentreLists::shown(int itemType, int order, bool searching) const
{
    // A static empty list, so the returned reference stays valid after the call.
    static const QVector<TransferModel> none;
    if (searching)
        return m_search;
    if (!isSharedTab(itemType))
        return none;
    return (order == OrderTypeHot ? m_hot : m_new)[tabIndex(itemType)];
}
