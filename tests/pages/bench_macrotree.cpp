// Times a rebuild of the macro tree (reloadWidgetView) over a macro root of
// 1,000 macro files in 50 folders: the walk with the title reads on its own
// (every title read, and the titles of unchanged files kept from the walk
// before), and the whole rebuild with its rows. The macro editor rebuilds the tree
// after every save and the button dialog on opening, so the aim is a
// rebuild below 100 ms. A rebuild is timed up to the tree laid out and
// painted (the events it posts run inside the timing). Runs offscreen in a
// private data root. Rows in closed folders get their widgets when the
// folder opens; a rebuild with every folder open is timed too, and the
// opening of every folder of a tree just built. The largest stretch of the UI
// thread is printed for refills run by the event loop, as the page runs them
// (after a save, a file changed elsewhere). TESSEL_BENCH_RUNS sets the number
// of runs per figure (15), for a profiler.

#include "benchtiming.h"
#include "filetestutils.h"
#include "uistretch.h"

#include "config/jsonhandle.h"
#include "config/macrofolder.h"
#include "config/macronamecache.h"
#include "config/mouseconfigcontrol.h"
#include "pages/macrotree/kmacromenumovefolder.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetcontrol.h"
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 20;
constexpr int kEventsPerMacro = 40;
constexpr int kDefaultRuns = 15;
constexpr double kAimMs = 100;

// A macro of key presses and releases, as the recorder writes them.
QJsonObject sampleMacro(const QString &name)
{
    QJsonArray events;
    for (int i = 0; i < kEventsPerMacro; ++i) {
        events.append(QJsonObject{{"ValueType", 3},
                                  {"KeyValue", 0x41 + i % 26},
                                  {"State", i % 2 ? 0 : 1},
                                  {"TimeLapse", 35},
                                  {"Text", QString(QChar(0x41 + i % 26))}});
    }
    return QJsonObject{{"Name", name},
                       {"MacroType", 0},
                       {"RepeatTimes", 1},
                       {"IgnoreDelayTime", 0},
                       {"Macro", events}};
}

bool writeMacroRoot(const QString &root)
{
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = QStringLiteral("%1/文件夹%2").arg(root).arg(f);
        for (int n = 0; n < kFilesPerFolder; ++n) {
            const QString name = QStringLiteral("宏%1_%2").arg(f).arg(n);
            const QString path = folder + QStringLiteral("/%1.json").arg(name);
            if (!JsonHandle::writeJsonFile(sampleMacro(name), path, QJsonDocument::Indented))
                return false;
            // A user's macros were mostly written long before the tree shows them.
            if (!FileTest::setModificationTime(path, QDateTime::currentDateTime().addSecs(-3600)))
                return false;
        }
    }
    return true;
}

// A tree on screen with the macro tree's look.
void showTree(KMacroTreeWidget &tree, QSize size)
{
    tree.setStyleSheet(macroTreeStyleSheet());
    tree.resize(size);
    tree.show();
}

// A rebuild as the user sees it: the rows, then the tree's layout and
// painting, which the rebuild leaves to posted events.
void rebuildAndShow(KMacroTreeWidgetControl &control)
{
    control.reloadWidgetView();
    control.treeWidget()->viewport()->repaint();
    QCoreApplication::processEvents();
}

int runCount()
{
    const int runs = qEnvironmentVariableIntValue("TESSEL_BENCH_RUNS");
    return runs > 0 ? runs : kDefaultRuns;
}

// A rebuild queued to the event loop, as a signal of the page would run it;
// the largest UI-thread stretch until it is painted.
double refillStretch(KMacroTreeWidgetControl &control, const std::function<void()> &before)
{
    auto *app = StretchMeasuringApplication::instance();
    QCoreApplication::processEvents();
    if (before)
        before();
    app->resetLargestStretch();
    QMetaObject::invokeMethod(&control, "reloadWidgetView", Qt::QueuedConnection,
                              Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return app->largestStretchMs();
}

void reportStretches(const char *what, int runs, KMacroTreeWidgetControl &control,
                     const std::function<void()> &before)
{
    std::vector<double> stretches;
    for (int i = 0; i < runs; ++i)
        stretches.push_back(refillStretch(control, before));
    std::sort(stretches.begin(), stretches.end());
    std::printf("%-58s median %8.2f ms   best %8.2f ms   (aim < 16 ms)%s\n", what,
                stretches[stretches.size() / 2], stretches.front(),
                stretches[stretches.size() / 2] < 16 ? "" : "   LONGER THAN AIM");
}

int run()
{
    const int kRuns = runCount();
    const QString root = MouseConfigControl::getMacroFolderPath();
    if (!writeMacroRoot(root)) {
        std::fprintf(stderr, "could not write the macro root\n");
        return 1;
    }
    std::printf("macro root: %d files in %d folders, %d events each\n", kFolders * kFilesPerFolder,
                kFolders, kEventsPerMacro);
    // Titles are kept only for files whose times have settled.
    QThread::msleep(unsigned(MacroNameCache::kSettleMs) + 100);

    const BenchTiming firstWalk = timeRuns(kRuns, [&] {
        MacroFolder::scannedNames().clear();
        MacroFolder::scanMacroFolder(root);
    });
    reportTiming("walk, every title read", firstWalk, 0);
    const BenchTiming walk = timeRuns(kRuns, [&] { MacroFolder::scanMacroFolder(root); });
    reportTiming("walk, titles of unchanged files kept", walk, 0);

    KMacroTreeWidget pageTree;
    showTree(pageTree, {380, 560});
    KMacroTreeWidgetControl page;
    page.setTreeWidget(&pageTree, false);
    const BenchTiming pageRebuild = timeRuns(kRuns, [&] { rebuildAndShow(page); });
    reportTiming("rebuild of the macro page's tree", pageRebuild, kAimMs);
    std::printf("%-58s median %8.2f ms\n", "  of which rows", pageRebuild.median - walk.median);

    const BenchTiming firstRebuild = timeRuns(kRuns, [&] {
        MacroFolder::scannedNames().clear();
        rebuildAndShow(page);
    });
    reportTiming("the same with every title read (the first showing)", firstRebuild, kAimMs);

    // Rows get their widgets when their folder is open: the same rebuild
    // with every folder open shows all 1,050.
    pageTree.expandAll();
    const BenchTiming openRebuild = timeRuns(kRuns, [&] { rebuildAndShow(page); });
    reportTiming("the same with every folder open", openRebuild, 200);
    pageTree.collapseAll();

    // The user opens every folder of a tree just built (its first showing):
    // every row widget is made.
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        KMacroTreeWidget freshTree;
        showTree(freshTree, {380, 560});
        KMacroTreeWidgetControl fresh;
        fresh.setTreeWidget(&freshTree, false);
        rebuildAndShow(fresh);
        QElapsedTimer timer;
        timer.start();
        freshTree.expandAll();
        freshTree.viewport()->repaint();
        QCoreApplication::processEvents();
        openTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(openTimes.begin(), openTimes.end());
    const BenchTiming openAll{openTimes[openTimes.size() / 2], openTimes.front()};
    reportTiming("opening every folder of a tree just built", openAll, 200);

    // Refills as the event loop runs them: nothing changed, one title changed
    // (a save in the editor), both with every folder open too.
    const QString edited = root + QStringLiteral("/文件夹7/宏7_3.json");
    int saves = 0;
    const auto save = [&] {
        JsonHandle::writeJsonFile(sampleMacro(QStringLiteral("改%1").arg(++saves)), edited,
                                  QJsonDocument::Indented);
    };
    reportStretches("largest UI stretch of a refill, nothing changed", kRuns, page, nullptr);
    reportStretches("largest UI stretch of a refill after a save", kRuns, page, save);
    pageTree.expandAll();
    rebuildAndShow(page);
    reportStretches("  the same with every folder open", kRuns, page, save);
    pageTree.collapseAll();
    rebuildAndShow(page);

    KMacroTreeWidget chooserTree;
    showTree(chooserTree, {350, 168});
    KMacroTreeWidgetWithoutShareControl chooser(nullptr, 1);
    chooser.setTreeWidget(&chooserTree, false);
    const BenchTiming chooserRebuild = timeRuns(kRuns, [&] { rebuildAndShow(chooser); });
    reportTiming("rebuild of the button dialog's chooser", chooserRebuild, kAimMs);
    std::printf("%-58s median %8.2f ms\n", "  of which rows", chooserRebuild.median - walk.median);
    return 0;
}

} // namespace

TESSEL_STRETCH_BENCH_MAIN(run)
