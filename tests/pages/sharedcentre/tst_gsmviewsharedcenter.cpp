// The shared-configuration centre page against the fake cloud over real
// HTTP: lists per tab and order, local paging, search, the picture tab's
// visibility, late replies, the rows' texts and the download's model check.

#include "pages/sharedcentre/gsmlistwidgetitem.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmwidgetpaging.h"
#include "widgets/gsmdialogwarning.h"

#include "cloud/cloudtransport.h"
#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "vocabulary/mousetype.h"

#include "centretabs.h"
#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "pagestage.h"
#include "recordinganalytics.h"
#include "testmain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Upper bound for the QTRY waits on list replies and pictures, so a case that never sees them
// fails instead of hanging; initTestCase sets the transfer timeout to 2000 ms, below this bound.
constexpr int kWaitMs = 8000;
using CentreTabs::kListPath;

// Gives the kind word that an item carries as "shareType" and that a list request carries in its
// query. Any type other than configuration or macro gives "oled", so every other type counts as a
// picture.
QString kindWord(int itemType)
{
    return itemType == ItemTypeConfig ? QStringLiteral("config")
                                      : itemType == ItemTypeMacro ? QStringLiteral("macro") : QStringLiteral("oled");
}

// Item n of a kind: the hottest order is n = 1, 2, ...; the newest n = N, ..., 1.
QJsonObject sharedItem(int itemType, int n, const QString &device = QStringLiteral("kr740"))
{
    // Names are the prefix plus n padded to two digits: configuration 9 is "配置09". Because of the
    // padding, the search for "图1" among 12 pictures matches only 10, 11 and 12, and not 01 to 09.
    const QString prefix = itemType == ItemTypeConfig ? QStringLiteral("配置")
                                                      : itemType == ItemTypeMacro ? QStringLiteral("宏") : QStringLiteral("图");
    // The id keeps kinds apart as long as their type values differ and n stays under 1000. A
    // downloadCount of 1000 - n makes n = 1 the hottest, and day n of the created time makes the
    // largest n the newest. Tests check both orders against these rules.
    return QJsonObject{
        {"id", itemType * 1000 + n},
        {"shareType", kindWord(itemType)},
        {"configName", QStringLiteral("%1%2").arg(prefix).arg(n, 2, 10, QLatin1Char('0'))},
        {"description", QStringLiteral("第%1个分享").arg(n)},
        {"deviceName", device},
        {"nickname", QStringLiteral("玩家%1").arg(n)},
        {"createdTime", QStringLiteral("2024-03-%1 10:00").arg(n, 2, 10, QLatin1Char('0'))},
        {"downloadCount", 1000 - n},
    };
}

// Items 1..count of one kind, in hottest order. A count of 0 gives an empty array, which the "no
// configuration" paging row seeds.
QJsonArray sharedItems(int itemType, int count)
{
    QJsonArray items;
    for (int n = 1; n <= count; ++n)
        items.append(sharedItem(itemType, n));
    return items;
}

// Reads the names of the rows in list order. An entry whose widget is not a GSMListWidgetItem
// gives "<no row>", so a comparison fails with a readable list instead of touching a null pointer.
QStringList rowNames(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        auto *row = qobject_cast<GSMListWidgetItem *>(list->itemWidget(list->item(i)));
        names << (row ? row->getModel().configName : QStringLiteral("<no row>"));
    }
    return names;
}

// The names of items first..last of a kind, in that order.
QStringList namesOf(int itemType, int first, int last)
{
    QStringList names;
    // Counts down when first is greater than last. For example, namesOf(config, 9, 2) gives 配置09
    // down to 配置02, which is the first newest page of 9 items at 8 per page. The loop stops at
    // last + step, so last is included, and first == last gives a single name.
    const int step = first <= last ? 1 : -1;
    for (int n = first; n != last + step; n += step)
        names << sharedItem(itemType, n).value("configName").toString();
    return names;
}

// Parses the recorded request's "query" string into key/value pairs. A record without a query
// gives an empty query, whose values read as empty strings.
QUrlQuery queryOf(const QJsonValue &request)
{
    return QUrlQuery(request.toObject().value("query").toString());
}

// Looks up a push button by object name anywhere under the widget; it returns nullptr when no such
// button exists.
QPushButton *button(QWidget *page, const char *name)
{
    return page->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

// One loopback server serves the whole test case. Each case seeds its own items, and the cases
// count list requests from zero, so each case relies on init having prepared a fresh cloud case.
// Pages are staged at 1150 by 552, the window's design size.
class TestGSMViewSharedCenter : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    // Set again in every init, because cleanup resets the singleton; a pointer kept from an
    // earlier case must not be used.
    MouseConfigControl *m_control = nullptr;

    // Counts only replied requests (nonzero status). The waits compare against before + 2 because
    // one tab click asks for both orders.
    int answeredLists() const { return CentreTabs::answeredLists(m_server); }

    // Picture items 1..count, each picture served at /files/<prefix><n>/;
    // empty when a file could not be seeded.
    QJsonArray pictureItems(const QString &prefix, int count, const QColor &colour)
    {
        // One PNG is reused for every item, but each item gets its own path, so the fetches of
        // each row can be counted apart.
        const QByteArray png = FileTest::pictureFileBytes(QSize(64, 64), colour, "PNG");
        QJsonArray items;
        for (int n = 1; n <= count; ++n) {
            QJsonObject item = sharedItem(ItemTypeOled, n);
            const QString path = QStringLiteral("/files/%1%2/drawImage.BMP").arg(prefix).arg(n);
            // Stops at the first file that fails to seed; callers check for an empty array before
            // going on.
            if (!m_server.seedFile(path, png))
                return QJsonArray();
            item.insert("fileUrl", m_server.url(path).toString());
            items.append(item);
        }
        return items;
    }
    // Wraps CentreTabs::openTab so that a tab whose two lists miss the 8000 ms default is recorded
    // as a failure of the running case.
    void openTab(GSMViewSharedCenter &page, int itemType) { QVERIFY(CentreTabs::openTab(page, m_server, itemType)); }

private slots:
    // Installs the style sheet once for every case. It also sets the transfer timeout below
    // kWaitMs, so a stuck transfer ends inside the waits.
    void initTestCase()
    {
        QVERIFY(usePageLook());
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(2000);
    }
    // The singleton is reset before templates are installed and init runs, so each case starts
    // with a fresh control. KR740 is the default model; the picture-tab case sets its own.
    void init()
    {
        QVERIFY(prepareCloudCase(m_server, QStringLiteral("centre@example.com"), QStringLiteral("Centre6pass"),
                                 QStringLiteral("中心")));
        MouseConfigControl::resetInstance();
        QVERIFY(installTemplates());
        m_control = MouseConfigControl::init();
        m_control->setMouseType(KR740);
    }
    void cleanup() { MouseConfigControl::resetInstance(); }
    void cleanupTestCase() { m_server.stop(); }

    // Construction alone must not ask the cloud. The 50 ms wait gives a queued request time to
    // reach the server before the count. With no data, the page shows the configuration tab in hot
    // order, selected through the string property "select", with one page.
    void constructionAsksNothing()
    {
        GSMViewSharedCenter page;
        QTest::qWait(50);
        QCOMPARE(m_server.requests(kListPath).size(), 0);
        QCOMPARE(page.currentType(), int(ItemTypeConfig));
        QCOMPARE(page.currentOrder(), int(OrderTypeHot));
        QCOMPARE(page.tabButton(ItemTypeConfig)->property("select").toString(), QStringLiteral("true"));
        QCOMPARE(page.orderButton(OrderTypeHot)->property("select").toString(), QStringLiteral("true"));
        QCOMPARE(page.pagingBar()->maxPage(), 1);
    }

    // Paging is local: n rows of size per page, the last page holding the rest.
    void paging_data()
    {
        QTest::addColumn<int>("itemType");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageRows");
        // Pages are 8 rows for configurations and macros and 6 for pictures. So 9 configurations
        // give ceil(9/8) = 2 pages with 1 row on the last, 17 macros give 3 pages with 17 - 16 = 1
        // row, and 0 items still give 1 empty page.
        QTest::newRow("no configuration") << int(ItemTypeConfig) << 0 << 1 << 0;
        QTest::newRow("8 configurations") << int(ItemTypeConfig) << 8 << 1 << 8;
        QTest::newRow("9 configurations") << int(ItemTypeConfig) << 9 << 2 << 1;
        QTest::newRow("17 macros") << int(ItemTypeMacro) << 17 << 3 << 1;
        QTest::newRow("6 pictures") << int(ItemTypeOled) << 6 << 1 << 6;
        QTest::newRow("7 pictures") << int(ItemTypeOled) << 7 << 2 << 1;
    }
    void paging()
    {
        QFETCH(int, itemType);
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, lastPageRows);
        QVERIFY(m_server.seedItems(sharedItems(itemType, count)));
        // The page is made with new because PageStage reparents it to its host, and the host
        // deletes it as a child when the stage leaves scope. A page on the stack would be
        // destroyed twice.
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, itemType);
        QListWidget *list = page.listWidget(itemType);
        // Must match the page's page sizes, which are 6 for pictures and 8 for the others.
        const int size = itemType == ItemTypeOled ? 6 : 8;
        QCOMPARE(page.pagingBar()->maxPage(), pages);
        // The first page shows items 1 to min(size, count); with no items it shows no rows.
        QCOMPARE(rowNames(list), count ? namesOf(itemType, 1, qMin(size, count)) : QStringList());
        // Every further page by the next button: the records of that page,
        // in the server's order.
        for (int p = 2; p <= pages; ++p) {
            QTest::mouseClick(button(&page, "mNextBtn"), Qt::LeftButton);
            QCOMPARE(button(&page, "mCurrentPageBtn")->text(), QString::number(p));
            // Page p holds items (p - 1) * size + 1 to min(p * size, count). For 17 macros, page 3
            // is item 17 alone.
            QCOMPARE(rowNames(list), namesOf(itemType, (p - 1) * size + 1, qMin(p * size, count)));
        }
        // After the loop, the list shows the last page, or the only page when pages is 1.
        QCOMPARE(list->count(), lastPageRows);
        // No request per page.
        QCOMPARE(m_server.requests(kListPath).size(), 2);
    }

    void orderSwitchAsksNothing()
    {
        // 9 configurations give two pages in either order. Opening the tab fetched both orders, so
        // switching order must reuse them and must not ask again.
        QVERIFY(m_server.seedItems(sharedItems(ItemTypeConfig, 9)));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeConfig);
        QTest::mouseClick(button(&page, "mNextBtn"), Qt::LeftButton);
        QCOMPARE(page.pagingBar()->currentPage(), 2);
        // Created after the tab was opened and the page changed, so the operations expected are
        // just the two order clicks, in click order.
        RecordingAnalytics analytics;
        QTest::mouseClick(button(&page, "mNewest"), Qt::LeftButton);
        QCOMPARE(page.currentOrder(), int(OrderTypeNew));
        QCOMPARE(page.pagingBar()->currentPage(), 1);
        QCOMPARE(button(&page, "mCurrentPageBtn")->text(), QStringLiteral("1"));
        // The order switch goes back to page 1. In newest order, the first 8 of 9 items are 配置09
        // down to 配置02.
        QCOMPARE(rowNames(page.listWidget(ItemTypeConfig)), namesOf(ItemTypeConfig, 9, 2));
        QCOMPARE(page.orderButton(OrderTypeNew)->property("select").toString(), QStringLiteral("true"));
        QCOMPARE(page.orderButton(OrderTypeHot)->property("select").toString(), QStringLiteral("false"));
        QTest::mouseClick(button(&page, "mHottest"), Qt::LeftButton);
        QCOMPARE(rowNames(page.listWidget(ItemTypeConfig)), namesOf(ItemTypeConfig, 1, 8));
        // Gives a request that the switch might have sent time to reach the server before the
        // count.
        QTest::qWait(50);
        QCOMPARE(m_server.requests(kListPath).size(), 2);
        QStringList operations;
        for (const RecordingAnalytics::Event &event : analytics.events())
            if (event.kind == RecordingAnalytics::Event::Operation)
                operations << event.label;
        QCOMPARE(operations, QStringList({"配置方案共享-最新", "配置方案共享-最热"}));
    }

    void searchShowsResultsUntilTheNextOrderClick()
    {
        // 12 pictures. Newest order is picked before searching so the query's orderType can be
        // checked.
        QJsonArray items = sharedItems(ItemTypeOled, 12);
        QVERIFY(m_server.seedItems(items));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeOled);
        QTest::mouseClick(button(&page, "mNewest"), Qt::LeftButton);
        auto *box = page.findChild<QLineEdit *>(QStringLiteral("mSearchContent"));
        // Chinese is typed as an input-method commit; Return then starts the search.
        commitText(box, QStringLiteral("图1"));
        QTest::keyClick(box, Qt::Key_Return);
        // 3 answered lists means 2 for the tab plus a single request for the search, not one per
        // order.
        QTRY_COMPARE_WITH_TIMEOUT(answeredLists(), 3, kWaitMs);
        QTRY_VERIFY(!page.isFetching());
        const QUrlQuery query = queryOf(m_server.requests(kListPath).last());
        QCOMPARE(query.queryItemValue("configName"), QStringLiteral("图1"));
        QCOMPARE(query.queryItemValue("shareType"), QStringLiteral("oled"));
        QCOMPARE(query.queryItemValue("orderType"), QStringLiteral("new"));
        QVERIFY(page.isSearching());
        // The names that hold "图1", newest first.
        QCOMPARE(rowNames(page.listWidget(ItemTypeOled)), QStringList({"图12", "图11", "图10"}));
        QCOMPARE(page.pagingBar()->maxPage(), 1);
        // A later order click ends the search, empties the box and shows the tab's earlier lists
        // again without a new request, so the count stays at 3.
        QTest::mouseClick(button(&page, "mHottest"), Qt::LeftButton);
        QVERIFY(!page.isSearching());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(rowNames(page.listWidget(ItemTypeOled)), namesOf(ItemTypeOled, 1, 6));
        QCOMPARE(m_server.requests(kListPath).size(), 3);
    }

    void emptySearchAsksForTheTabAgain()
    {
        QVERIFY(m_server.seedItems(sharedItems(ItemTypeMacro, 3)));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeMacro);
        // Return on an empty box asks for the tab again: 4 = 2 for the tab plus 2 more. Both of
        // the new requests are for macros, and the last has no configName.
        QTest::keyClick(page.findChild<QLineEdit *>(QStringLiteral("mSearchContent")), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answeredLists(), 4, kWaitMs);
        QTRY_VERIFY(!page.isFetching());
        const QJsonArray requests = m_server.requests(kListPath);
        QCOMPARE(queryOf(requests.at(2)).queryItemValue("shareType"), QStringLiteral("macro"));
        QCOMPARE(queryOf(requests.at(3)).queryItemValue("shareType"), QStringLiteral("macro"));
        QVERIFY(!queryOf(requests.at(3)).hasQueryItem("configName"));
        QVERIFY(!page.isSearching());
        QCOMPARE(page.currentType(), int(ItemTypeMacro));
    }

    void pictureTabOnlyForScreenModels_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<bool>("shown");
        // Only the models listed as shown get the picture tab; MouseTypeNone counts as a model
        // without it.
        QTest::newRow("KR610") << int(KR610) << true;
        QTest::newRow("KR740") << int(KR740) << true;
        QTest::newRow("KR740Q") << int(KR740Q) << true;
        QTest::newRow("K420") << int(K420) << false;
        QTest::newRow("KR740C") << int(KR740C) << false;
        QTest::newRow("none") << int(MouseTypeNone) << false;
    }
    void pictureTabOnlyForScreenModels()
    {
        QFETCH(int, mouseType);
        QFETCH(bool, shown);
        // The model is set before the page is constructed, and the tab's visibility is read right
        // after requestData, without a click.
        m_control->setMouseType(mouseType);
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        page.requestData(ItemTypeConfig, false);
        QCOMPARE(page.tabButton(ItemTypeOled)->isVisible(), shown);
        // The window can still open the tab.
        page.showType(ItemTypeOled);
        QCOMPARE(page.currentType(), int(ItemTypeOled));
        // Index 2 of the stack is the picture tab's page.
        QCOMPARE(page.findChild<QStackedWidget *>(QStringLiteral("mStackedWidget"))->currentIndex(), 2);
        // Its lists are answered before the next case starts: a request the
        // server took late would count among that case's requests.
        QTRY_VERIFY(!page.isFetching());
    }

    // A reply for a tab not on show fills that tab's page; the bar and the
    // page number keep showing the tab the user looks at.
    void lateReplyForAnotherTabLeavesTheBarAlone()
    {
        // 9 configurations make 2 pages and 20 macros make 3, so the bar shows which tab it
        // follows.
        QJsonArray items = sharedItems(ItemTypeConfig, 9);
        for (const QJsonValue &macro : sharedItems(ItemTypeMacro, 20))
            items.append(macro);
        QVERIFY(m_server.seedItems(items));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeConfig);
        QTest::mouseClick(button(&page, "mNextBtn"), Qt::LeftButton);
        // Asks for the macro lists while page 2 of the configurations is on show, which gives 2 +
        // 2 answered lists.
        page.requestData(ItemTypeMacro, false);
        QTRY_COMPARE_WITH_TIMEOUT(answeredLists(), 4, kWaitMs);
        QTRY_VERIFY(!page.isFetching());
        // The macro page is filled with its first 8 rows, yet the bar keeps maxPage 2 and page 2
        // from the configuration tab instead of the macros' 3.
        QCOMPARE(page.listWidget(ItemTypeMacro)->count(), 8);
        QCOMPARE(page.pagingBar()->maxPage(), 2);
        QCOMPARE(page.pagingBar()->currentPage(), 2);
        QCOMPARE(button(&page, "mCurrentPageBtn")->text(), QStringLiteral("2"));
        QCOMPARE(rowNames(page.listWidget(ItemTypeConfig)), QStringList({"配置09"}));
    }

    // Tabs are told apart by their buttons: a button that only carries a
    // tab's text selects nothing.
    void tabsByButtonNotByText()
    {
        // The page is never shown. The stranger button only carries the macro tab's text.
        GSMViewSharedCenter page;
        QPushButton stranger(QStringLiteral("宏文件"));
        page.onLeftButtonClicked(&stranger);
        // After the click, the current type stays configuration, nothing is asked, and every tab
        // button reads "false" for "select".
        QCOMPARE(page.currentType(), int(ItemTypeConfig));
        QTest::qWait(50);
        QCOMPARE(m_server.requests(kListPath).size(), 0);
        for (int type : {ItemTypeConfig, ItemTypeMacro, ItemTypeOled})
            QCOMPARE(page.tabButton(type)->property("select").toString(), QStringLiteral("false"));
    }

    // Names, descriptions and nicknames come from other users: shown as
    // they are, cut by bytes, never read as markup.
    void rowsShowServerTextsAsPlainText()
    {
        // Markup sits in the name, the description and the nickname. Only the description is long
        // enough to be cut.
        QJsonObject item = sharedItem(ItemTypeConfig, 1);
        item.insert("configName", QStringLiteral("<b>粗</b>"));
        item.insert("description", QStringLiteral("<img src=x>一二三四五六七八九十十一十二十三"));
        item.insert("nickname", QStringLiteral("<i>玩家</i>"));
        QVERIFY(m_server.seedItems(QJsonArray{item}));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeConfig);
        QListWidget *list = page.listWidget(ItemTypeConfig);
        QCOMPARE(list->count(), 1);
        QWidget *row = list->itemWidget(list->item(0));
        // Every label of the row must be plain text, including labels not checked one by one
        // below.
        for (QLabel *label : row->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("mConfigName"))->text(), QStringLiteral("<b>粗</b>"));
        // 11 bytes of markup and 8 Chinese characters make 27 bytes; a ninth
        // would pass 28.
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("mDetail"))->text(),
                 QStringLiteral("<img src=x>一二三四五六七八..."));
        // Name and nickname are short enough to be shown whole, with their tags as text.
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("mUserName"))->text(), QStringLiteral("<i>玩家</i>"));
    }

    // The download asks first only for an item of another model; the
    // model's letter case does not count.
    void downloadAsksForAnotherModelOnly_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("asks");
        // Letter case of the device name is ignored when it is compared with the current model
        // KR740.
        QTest::newRow("same model, lower case") << "kr740" << false;
        QTest::newRow("same model, upper case") << "KR740" << false;
        QTest::newRow("another model") << "k420" << true;
    }
    void downloadAsksForAnotherModelOnly()
    {
        QFETCH(QString, device);
        QFETCH(bool, asks);
        QVERIFY(m_server.seedItems(QJsonArray{sharedItem(ItemTypeMacro, 1, device)}));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeMacro);
        QListWidget *list = page.listWidget(ItemTypeMacro);
        QCOMPARE(list->count(), 1);
        bool asked = false;
        // A zero timer fires inside the event loop of a modal warning that the click opens, and
        // cancels it. When no warning opens, the timer fires later in processEvents, finds no
        // modal widget and leaves asked false.
        QTimer::singleShot(0, this, [&asked] {
            if (auto *dialog = qobject_cast<GSMDialogWarningDriverType *>(QApplication::activeModalWidget())) {
                asked = true;
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("mCancelBtn")), Qt::LeftButton);
            }
        });
        QTest::mouseClick(button(list->itemWidget(list->item(0)), "mDownloadBtn"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(asked, asks);
        // Either way, no dialog may stay open after the case.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // On every tab the column headers stand over the cells of their
    // columns, and the header strip reaches as far right as the rows.
    void headersStandOverTheirCells_data()
    {
        QTest::addColumn<int>("itemType");
        QTest::newRow("configurations") << int(ItemTypeConfig);
        QTest::newRow("macros") << int(ItemTypeMacro);
        QTest::newRow("pictures") << int(ItemTypeOled);
    }
    void headersStandOverTheirCells()
    {
        QFETCH(int, itemType);
        QVERIFY(m_server.seedItems(sharedItems(itemType, 2)));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, itemType);
        QListWidget *list = page.listWidget(itemType);
        // Two rows are enough to lay out the columns; only the first row's cells are measured.
        QCOMPARE(list->count(), 2);
        const QWidget *row = list->itemWidget(list->item(0));
        // Maps a widget's rectangle into page coordinates, so headers in the strip and cells in
        // the rows can be compared.
        const auto onPage = [&page](const QWidget *widget) {
            return QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size());
        };
        const auto cell = [&](const char *name) { return onPage(row->findChild<QWidget *>(QLatin1String(name))); };
        // Pairs each header label with the cell it must stand over. The count column spans label_7
        // and mDownloadCount of the row, joined with united().
        const QList<QPair<const char *, QRect>> columns = {
            {"label", cell(itemType == ItemTypeOled ? "mImage" : "mConfigName")},
            {"mHeadDescription", cell("mDetail")},
            {"label_3", cell("mDriver")},
            {"label_4", cell("mUserName")},
            {"label_5", cell("mDate")},
            {"label_6", cell("label_7").united(cell("mDownloadCount"))},
            {"label_7", cell("mDetailBtn")},
            {"label_8", cell("mDownloadBtn")},
        };
        const QWidget *strip = page.findChild<QWidget *>(QStringLiteral("mHeadWidget"));
        for (const auto &column : columns) {
            const QLabel *header = strip->findChild<QLabel *>(QLatin1String(column.first));
            // Uses the text's width with a height of 1. alignedRect places it inside the label as
            // its alignment does, so the centre x is the middle of the drawn text. For example, 40
            // px of centred text in a 100 px label gives about x = 50.
            const QSize textSize(header->fontMetrics().horizontalAdvance(header->text()), 1);
            const QRect text = QStyle::alignedRect(Qt::LeftToRight, header->alignment(), textSize, header->contentsRect());
            const int middle = header->mapTo(&page, text.center()).x();
            // The middle must lie between the cell's left and right edges, both included.
            QVERIFY2(middle >= column.second.left() && middle <= column.second.right(),
                     qPrintable(QStringLiteral("%1 at %2, its cells %3 to %4")
                                    .arg(header->text()).arg(middle).arg(column.second.left()).arg(column.second.right())));
        }
        // The header strip's right edge must equal the list viewport's right edge.
        QCOMPARE(onPage(strip).right(), onPage(list->viewport()).right());
    }

    // A tab click asks for both orders; the rows of the page on show are
    // made once and each row's picture is fetched once. Back on a page seen
    // before, the pictures come from the picture cache.
    void picturesFetchedOncePerRow()
    {
        // 8 pictures at 6 per page: the first page shows rows 1 to 6, and 7 and 8 are fetched only
        // on page 2.
        const QJsonArray items = pictureItems(QStringLiteral("once"), 8, QColor(0x20, 0x50, 0x60));
        QVERIFY(!items.isEmpty());
        QVERIFY(m_server.seedItems(items));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        QListWidget *list = page.listWidget(ItemTypeOled);
        const auto picturesShown = [list] { return CentreTabs::picturesShown(list); };
        const auto fetches = [this](int n) {
            return m_server.requests(QStringLiteral("/files/once%1/drawImage.BMP").arg(n)).size();
        };
        openTab(page, ItemTypeOled);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(), kWaitMs);
        QCOMPARE(list->count(), 6);
        // Waits so that a second fetch of a shown row would be counted before the check.
        QTest::qWait(100); // a second round of fetches would be on its way
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(fetches(n), n <= 6 ? 1 : 0);
        // The next page fetches 7 and 8. Back on page 1, rows 1 to 6 come from the cache, so every
        // path stays at one fetch.
        QTest::mouseClick(button(&page, "mNextBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(), kWaitMs);
        QTest::mouseClick(button(&page, "mPreviousBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(), kWaitMs);
        QTest::qWait(100);
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(fetches(n), 1);
    }

    void screenshotWithRows()
    {
        // 7 pictures and 11 configurations give each tab a second page, so the paging bar shows
        // more than one page in the shots.
        QJsonArray items = pictureItems(QStringLiteral("pic"), 7, QColor(0x10, 0x60, 0x70));
        QVERIFY(!items.isEmpty());
        for (const QJsonValue &config : sharedItems(ItemTypeConfig, 11))
            items.append(config);
        QVERIFY(m_server.seedItems(items));
        auto *pageOwned = new GSMViewSharedCenter;
        PageStage stage(pageOwned, QSize(1150, 552));
        GSMViewSharedCenter &page = *pageOwned;
        openTab(page, ItemTypeConfig);
        QVERIFY(stage.save(QStringLiteral("sharedcentre_configurations")));
        openTab(page, ItemTypeOled);
        QListWidget *list = page.listWidget(ItemTypeOled);
        // Waits for the 6 rows of the first picture page to show their pictures before the
        // screenshot.
        QTRY_VERIFY_WITH_TIMEOUT(CentreTabs::picturesShown(list) && list->count() == 6, kWaitMs);
        QVERIFY(stage.save(QStringLiteral("sharedcentre_pictures")));
    }
};

TESSEL_GUI_TEST_MAIN(TestGSMViewSharedCenter)
#include "tst_gsmviewsharedcenter.moc"
