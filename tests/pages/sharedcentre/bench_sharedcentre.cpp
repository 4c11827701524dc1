// Times the shared-configuration centre and the local configuration list:
// the local list rebuilt from 200 configuration files (aim 200 ms), and a
// 200-item list shown on the centre's first page plus one page change (aim
// 30 ms): once as the order switch shows it from the held list, and once
// from the request to the fake cloud until the page shows (HTTP and the
// reply's reading included). Reported, not asserted. Runs offscreen in a
// private data root.

#include "benchmain.h"
#include "benchtiming.h"

#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"

#include "cloud/cloudtransport.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "vocabulary/mousetype.h"

#include "cloudtestutils.h"
#include "loopbackserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kConfigurations = 200;
constexpr int kSharedItems = 200;
constexpr int kRuns = 15;

bool writeConfigurations(int mouseType)
{
    for (int id = 1; id <= kConfigurations; ++id) {
        const QJsonObject object{{"configName", id == 1 ? MouseConfigControl::kDefaultConfigName
                                                        : QStringLiteral("配置%1").arg(id)}};
        if (!MouseConfigControl::writeConfigJsonObject(id, object, mouseType))
            return false;
    }
    return true;
}

QJsonArray sharedItems()
{
    QJsonArray items;
    for (int n = 1; n <= kSharedItems; ++n)
        items.append(QJsonObject{{"id", n},
                                 {"shareType", "config"},
                                 {"configName", QStringLiteral("分享配置%1").arg(n)},
                                 {"description", QStringLiteral("第%1个分享的配置").arg(n)},
                                 {"deviceName", "kr740"},
                                 {"nickname", QStringLiteral("玩家%1").arg(n)},
                                 {"createdTime", QStringLiteral("2024-03-01 10:%1").arg(n % 60, 2, 10, QLatin1Char('0'))},
                                 {"downloadCount", 1000 - n}});
    return items;
}

int run()
{
    if (!installTemplates() || !MouseConfigControl::init())
        return 1;
    MouseConfigControl::instance()->setMouseType(KR740);
    if (!writeConfigurations(KR740)) {
        std::fprintf(stderr, "could not write the configurations\n");
        return 1;
    }
    GSMViewTraditionConfig list;
    list.show();
    const BenchTiming rebuild = timeRuns(kRuns, [&] { list.updateWidgetData(KR740, false); });
    std::printf("local list: %d configuration files\n", kConfigurations);
    reportTiming("rebuild of the local configuration list", rebuild, 200);

    LoopbackServer server;
    if (!server.start() || !useAsCloud(server) || !server.seedItems(sharedItems())) {
        std::fprintf(stderr, "the fake cloud did not start\n");
        return 1;
    }
    GSMViewSharedCenter centre;
    centre.resize(1150, 552);
    centre.show();
    QListWidget *rows = centre.listWidget(ItemTypeConfig);
    const BenchTiming fetched = timeRuns(kRuns, [&] {
        rows->clear();
        centre.requestData(ItemTypeConfig, false);
        while (centre.isFetching() || rows->count() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        centre.ChangeCurrentPage(2);
    });
    std::printf("centre: %d items per list\n", kSharedItems);
    reportTiming("both lists fetched, first page shown, one page change", fetched, 0);
    QAbstractButton *hottest = centre.orderButton(OrderTypeHot);
    QAbstractButton *newest = centre.orderButton(OrderTypeNew);
    int turn = 0;
    const BenchTiming shown = timeRuns(kRuns, [&] {
        (turn++ % 2 ? hottest : newest)->click();
        centre.ChangeCurrentPage(2);
    });
    reportTiming("held list: first page shown, one page change", shown, 30);
    server.stop();
    return 0;
}

} // namespace

TESSEL_WIDGET_BENCH_MAIN(run)
