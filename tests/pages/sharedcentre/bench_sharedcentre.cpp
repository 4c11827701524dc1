// Times the shared-configuration centre and the local configuration list,
// each action triggered through events and run by the event loop, with the
// UI thread's largest stretch without a wait (aim 16 ms):
//   - the local list filled from 200 configuration files (copies of the
//     model's template), refilled with the files unchanged, and refilled
//     after one rename;
//   - a centre tab click until both 200-item lists came from the fake cloud
//     and the first page shows, and a page change;
//   - the picture tab's first showing: picture fetches per row;
//   - a configuration download: name checks (readings of the configuration
//     folder) and configuration files parsed, with 200 local files whose
//     names were not read yet; one name check once they were.
// Reported, not asserted. Runs offscreen in a private data root.

#include "uistretch.h"
#include "benchtiming.h"

#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"

#include "cloud/cloudtransport.h"
#include "cloud/sharedcloudrequestset.h"
#include "config/confignamecache.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/templates.h"
#include "vocabulary/mousetype.h"

#include "centretabs.h"
#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kConfigurations = 200;
constexpr int kSharedItems = 200;
constexpr int kPictures = 12;
constexpr int kRuns = 11;
constexpr int kWaitMs = 10000;

// Time and largest UI-thread stretch of one action, over several runs.
struct ActionFigures
{
    std::vector<double> times;
    std::vector<double> stretches;
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs the action once: prepare (not measured), trigger (through events),
// then the event loop until done.
void measureOnce(ActionFigures &figures, const std::function<void()> &trigger, const std::function<bool()> &done)
{
    settle();
    auto *app = StretchMeasuringApplication::instance();
    app->resetLargestStretch();
    QElapsedTimer timer;
    timer.start();
    trigger();
    while (!done() && timer.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    figures.times.push_back(double(timer.nsecsElapsed()) / 1e6);
    figures.stretches.push_back(app->largestStretchMs());
}

void report(const char *what, const ActionFigures &figures)
{
    const double largest = *std::max_element(figures.stretches.begin(), figures.stretches.end());
    std::printf("%-48s median %8.2f ms   largest UI stretch: median %6.2f ms, max %6.2f ms%s\n", what,
                medianOf(figures.times), medianOf(figures.stretches), largest,
                medianOf(figures.stretches) > 16 ? "   OVER 16 MS" : "");
}

// A queued call: the event loop runs it, as it runs a signal's slot.
void post(QObject *context, const std::function<void()> &work)
{
    QMetaObject::invokeMethod(context, work, Qt::QueuedConnection);
}

bool writeConfigurations(int mouseType)
{
    const QJsonObject base = MouseConfigControl::readConfigJsonObject(MouseConfigControl::getTemplateFilePath(mouseType));
    for (int id = 1; id <= kConfigurations; ++id) {
        QJsonObject object = base;
        object.insert(QStringLiteral("configName"),
                      id == 1 ? MouseConfigControl::kDefaultConfigName : QStringLiteral("配置%1").arg(id));
        if (!MouseConfigControl::writeConfigJsonObject(id, object, mouseType))
            return false;
    }
    return true;
}

QJsonObject sharedItem(const char *kind, int n)
{
    return QJsonObject{{"id", n},
                       {"shareType", kind},
                       {"configName", QStringLiteral("分享%1").arg(n)},
                       {"description", QStringLiteral("第%1个分享的项").arg(n)},
                       {"deviceName", "kr740"},
                       {"nickname", QStringLiteral("玩家%1").arg(n)},
                       {"createdTime", QStringLiteral("2024-03-01 10:%1").arg(n % 60, 2, 10, QLatin1Char('0'))},
                       {"downloadCount", 1000 - n}};
}

bool seedCentre(LoopbackServer &server)
{
    QJsonArray items;
    for (int n = 1; n <= kSharedItems; ++n) {
        items.append(sharedItem("config", n));
        items.append(sharedItem("macro", 1000 + n));
    }
    const QByteArray png = FileTest::pictureFileBytes(QSize(64, 64), QColor(0x10, 0x60, 0x70), "PNG");
    for (int n = 1; n <= kPictures; ++n) {
        QJsonObject item = sharedItem("oled", 2000 + n);
        const QString path = QStringLiteral("/files/pic%1/drawImage.BMP").arg(n);
        if (!server.seedFile(path, png))
            return false;
        item.insert("fileUrl", server.url(path).toString());
        items.append(item);
    }
    // The item a download stores: its file is a configuration.
    const QByteArray config = R"({"configName":"下载","DPI":{"Gear":2}})";
    if (!server.seedFile(QStringLiteral("/files/cfg/c.json"), config))
        return false;
    QJsonObject download = sharedItem("config", 0);
    download.insert("configName", QStringLiteral("下载的配置"));
    download.insert("downloadCount", 100000);
    download.insert("fileUrl", server.url(QStringLiteral("/files/cfg/c.json")).toString());
    items.append(download);
    return server.seedItems(items);
}

void benchLocalList()
{
    GSMViewTraditionConfig list;
    list.show();
    const auto filled = [&] { return list.rows().size() == kConfigurations && !list.isFilling(); };
    ActionFigures first;
    for (int run = 0; run < kRuns; ++run) {
        auto *fresh = new GSMViewTraditionConfig;
        fresh->show();
        measureOnce(
            first, [&] { post(fresh, [fresh] { fresh->updateWidgetData(KR740, false); }); },
            [&] { return fresh->rows().size() == kConfigurations && !fresh->isFilling(); });
        delete fresh;
    }
    std::printf("local list: %d configuration files\n", kConfigurations);
    report("first fill", first);
    list.updateWidgetData(KR740, false);
    while (!filled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The refill has run when the queued call came and the rows are there.
    bool called = false;
    const auto refill = [&] {
        called = false;
        post(&list, [&] {
            list.updateWidgetData(KR740, false);
            called = true;
        });
    };
    ActionFigures unchanged;
    for (int run = 0; run < kRuns; ++run)
        measureOnce(unchanged, refill, [&] { return called && filled(); });
    report("refill, files unchanged", unchanged);
    ActionFigures renamed;
    for (int run = 0; run < kRuns; ++run) {
        const QString name = QStringLiteral("改名%1").arg(run);
        MouseConfigControl::instance()->renameConfig(2 + run, name);
        measureOnce(renamed, refill,
                    [&] { return called && filled() && list.rows().last()->getModel().configName == name; });
    }
    report("refill after one rename", renamed);
}

void benchCentre(LoopbackServer &server)
{
    ActionFigures firstTabs;
    for (int run = 0; run < kRuns; ++run) {
        GSMViewSharedCenter fresh;
        fresh.resize(1150, 552);
        fresh.show();
        const int before = CentreTabs::answeredLists(server);
        measureOnce(firstTabs, [&] { QTest::mouseClick(fresh.tabButton(ItemTypeMacro), Qt::LeftButton); },
                    [&] { return CentreTabs::answeredLists(server) >= before + 2 && !fresh.isFetching(); });
    }
    GSMViewSharedCenter centre;
    centre.resize(1150, 552);
    centre.show();
    const auto answered = [&](int before) {
        return [&server, &centre, before] {
            return CentreTabs::answeredLists(server) >= before + 2 && !centre.isFetching();
        };
    };
    ActionFigures tabs;
    for (int run = 0; run < kRuns; ++run) {
        const int type = run % 2 ? ItemTypeConfig : ItemTypeMacro;
        const int before = CentreTabs::answeredLists(server);
        measureOnce(tabs, [&] { QTest::mouseClick(centre.tabButton(type), Qt::LeftButton); },
                    answered(before));
    }
    std::printf("centre: %d items per list\n", kSharedItems);
    report("first tab click of a page, rows made", firstTabs);
    report("tab click, both lists, first page", tabs);
    auto *next = centre.findChild<QPushButton *>(QStringLiteral("mNextBtn"));
    auto *previous = centre.findChild<QPushButton *>(QStringLiteral("mPreviousBtn"));
    ActionFigures pages;
    for (int run = 0; run < kRuns; ++run)
        measureOnce(pages, [&] { QTest::mouseClick(run % 2 ? previous : next, Qt::LeftButton); },
                    [] { return true; });
    report("page change", pages);

    QListWidget *pictures = centre.listWidget(ItemTypeOled);
    const auto picturesShown = [pictures] { return CentreTabs::picturesShown(pictures); };
    ActionFigures pictureTab;
    const int before = CentreTabs::answeredLists(server);
    measureOnce(pictureTab, [&] { QTest::mouseClick(centre.tabButton(ItemTypeOled), Qt::LeftButton); },
                [&] { return answered(before)() && picturesShown(); });
    QTest::qWait(200); // fetches of a second round would be on their way
    int fetches = 0;
    for (const QJsonValue &request : server.requests()) {
        if (request.toObject().value("path").toString().startsWith(QLatin1String("/files/pic")))
            ++fetches;
    }
    report("picture tab click, pictures shown", pictureTab);
    std::printf("picture fetches per row: %.2f (%d fetches, %d rows)\n",
                pictures->count() ? double(fetches) / pictures->count() : 0.0, fetches, pictures->count());

    // A download of a configuration with 200 local files whose names are
    // not read yet.
    const int beforeConfig = CentreTabs::answeredLists(server);
    QTest::mouseClick(centre.tabButton(ItemTypeConfig), Qt::LeftButton);
    if (!QTest::qWaitFor(answered(beforeConfig), kWaitMs))
        std::printf("the configuration lists did not come\n");
    QWidget *row = CentreTabs::rowNamed(centre.listWidget(ItemTypeConfig), QStringLiteral("下载的配置"));
    if (!row) {
        std::printf("download: the item is not on the first page\n");
        return;
    }
    QTest::qWait(int(ConfigNameCache::kSettleMs) + 100); // the files' times settle
    ConfigNameCache &cache = ConfigNameCache::instance();
    cache.clear();
    const int checks = cache.folderReads();
    const int parses = cache.fileReads();
    const QDir configFiles(MouseConfigControl::getModelFolderPath(KR740, MouseConfigControl::kConfigSubFolder));
    ActionFigures download;
    measureOnce(download,
                [&] { QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("mDownloadBtn")), Qt::LeftButton); },
                [&] { return configFiles.entryList(QDir::Files).size() > kConfigurations; });
    report("configuration download until stored", download);
    std::printf("download: %d name checks (the last one the store's, under the folder lock), %d files parsed, "
                "%d local files\n",
                cache.folderReads() - checks, cache.fileReads() - parses, kConfigurations);
    // The check of a download once the names were read (as the local list
    // reads them when a mouse opens).
    ActionFigures warm;
    for (int run = 0; run < kRuns; ++run) {
        bool checked = false;
        measureOnce(warm, [&] {
            post(&centre, [&] {
                MouseConfigControl::configNameExists(QStringLiteral("下载的配置"), KR740);
                checked = true;
            });
        }, [&] { return checked; });
    }
    report("one name check, names read before", warm);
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
    benchLocalList();

    LoopbackServer server;
    installSharedCloudRequests();
    if (!server.start() || !useAsCloud(server) || !seedCentre(server)) {
        std::fprintf(stderr, "the fake cloud did not start\n");
        return 1;
    }
    benchCentre(server);
    server.stop();
    return 0;
}

} // namespace

TESSEL_STRETCH_BENCH_MAIN(run)
