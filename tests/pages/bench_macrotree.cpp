// Times a rebuild of the macro tree (reloadWidgetView) over a macro root of
// 1,000 macro files in 50 folders: the walk with the title reads on its own,
// and the whole rebuild with its rows. The macro editor rebuilds the tree
// after every save and the button dialog on opening, so the aim is a
// rebuild below 100 ms. Runs offscreen in a private data root.

#include "benchmain.h"

#include "config/jsonhandle.h"
#include "config/macrofolder.h"
#include "config/mouseconfigcontrol.h"
#include "pages/macrotree/kmacromenumovefolder.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetcontrol.h"
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 20;
constexpr int kEventsPerMacro = 40;
constexpr int kRuns = 15;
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
            if (!JsonHandle::writeJsonFile(sampleMacro(name), folder + QStringLiteral("/%1.json").arg(name),
                                           QJsonDocument::Indented))
                return false;
        }
    }
    return true;
}

// Median and best of the runs, in milliseconds.
struct Timing
{
    double median = 0;
    double best = 0;
};

Timing time(const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The old rows go when the event loop runs, as between two rebuilds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::sort(runs.begin(), runs.end());
    return {runs[runs.size() / 2], runs.front()};
}

void report(const char *what, const Timing &timing, bool aimed)
{
    std::printf("%-52s median %8.2f ms   best %8.2f ms", what, timing.median, timing.best);
    if (aimed)
        std::printf("   (aim < %g ms)%s", kAimMs, timing.median < kAimMs ? "" : "   SLOWER THAN AIM");
    std::printf("\n");
}

int run()
{
    const QString root = MouseConfigControl::getMacroFolderPath();
    if (!writeMacroRoot(root)) {
        std::fprintf(stderr, "could not write the macro root\n");
        return 1;
    }
    std::printf("macro root: %d files in %d folders, %d events each\n", kFolders * kFilesPerFolder,
                kFolders, kEventsPerMacro);

    const Timing walk = time([&] { MacroFolder::scanMacroFolder(root); });
    report("walk and title reads", walk, false);

    KMacroTreeWidget pageTree;
    pageTree.setStyleSheet(macroTreeStyleSheet());
    pageTree.resize(380, 560);
    pageTree.show();
    KMacroTreeWidgetControl page;
    page.setTreeWidget(&pageTree, false);
    const Timing pageRebuild = time([&] { page.reloadWidgetView(); });
    report("rebuild of the macro page's tree", pageRebuild, true);
    std::printf("%-52s median %8.2f ms\n", "  of which rows", pageRebuild.median - walk.median);

    KMacroTreeWidget chooserTree;
    chooserTree.setStyleSheet(macroTreeStyleSheet());
    chooserTree.resize(350, 168);
    chooserTree.show();
    KMacroTreeWidgetWithoutShareControl chooser(nullptr, 1);
    chooser.setTreeWidget(&chooserTree, false);
    const Timing chooserRebuild = time([&] { chooser.reloadWidgetView(); });
    report("rebuild of the button dialog's chooser", chooserRebuild, true);
    std::printf("%-52s median %8.2f ms\n", "  of which rows", chooserRebuild.median - walk.median);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initTesselResources();
    qInstallMessageHandler(benchMessageHandler);
    return run();
}
