#pragma once

// Opening a tab of the centre page as the user does (a click on its button)
// and waiting until both of its lists came back from the fake cloud; the
// rows of a list page found by their item's name.

#include "pages/sharedcentre/gsmlistwidgetitem.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"

#include "loopbackserver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace CentreTabs {

inline const QString kListPath = QStringLiteral("/v1/config/share");

// The list requests the fake cloud answered so far.
inline int answeredLists(const LoopbackServer &server)
{
    int answered = 0;
    for (const QJsonValue &request : server.requests(kListPath))
        answered += request.toObject().value("status").toInt() != 0 ? 1 : 0;
    return answered;
}

// Clicks the tab's button and waits for its two lists; false when they did
// not come in time.
inline bool openTab(GSMViewSharedCenter &page, const LoopbackServer &server, int itemType, int waitMs = 8000)
{
    const int before = answeredLists(server);
    QTest::mouseClick(page.tabButton(itemType), Qt::LeftButton);
    return QTest::qWaitFor([&] { return answeredLists(server) >= before + 2 && !page.isFetching(); }, waitMs);
}

// Whether a list page has rows and each row shows its picture.
inline bool picturesShown(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        const auto *image = list->itemWidget(list->item(i))->findChild<QLabel *>(QStringLiteral("mImage"));
        if (!image || image->pixmap(Qt::ReturnByValue).isNull())
            return false;
    }
    return list->count() > 0;
}

// The row of a list page that shows the item of that name, or nullptr.
inline GSMListWidgetItem *rowNamed(const QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        auto *row = qobject_cast<GSMListWidgetItem *>(list->itemWidget(list->item(i)));
        if (row && row->getModel().configName == name)
            return row;
    }
    return nullptr;
}

} // namespace CentreTabs
