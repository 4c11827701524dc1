// Times a rebuild of the macro tree (reloadWidgetView) over a macro root of
// 1,000 macro files in 50 folders: the walk with the title reads on its own
// (every title read, and the titles of unchanged files kept from the walk
// before), and the whole rebuild with its rows. The macro editor rebuilds the tree
// after every save and the button dialog on opening, so the aim is a
// rebuild below 100 ms. A rebuild is timed up to the tree laid out and
// painted (the events it posts run inside the timing). Runs offscreen in a
// private data root. Rows in closed folders get their widgets when the
// folder opens; a rebuild with every folder open is timed too.

#include "benchmain.h"
#include "benchtiming.h"
#include "filetestutils.h"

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

// A rebuild as the user sees it: the rows, then the tree's layout and
// painting, which the rebuild leaves to posted events.
void rebuildAndShow(KMacroTreeWidgetControl &control)
{
    control.reloadWidgetView();
    control.treeWidget()->viewport()->repaint();
    QCoreApplication::processEvents();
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

    const BenchTiming firstWalk = timeRuns(kRuns, [&] {
        MacroFolder::scannedNames().clear();
        MacroFolder::scanMacroFolder(root);
    });
    reportTiming("walk, every title read", firstWalk, 0);
    const BenchTiming walk = timeRuns(kRuns, [&] { MacroFolder::scanMacroFolder(root); });
    reportTiming("walk, titles of unchanged files kept", walk, 0);

    KMacroTreeWidget pageTree;
    pageTree.setStyleSheet(macroTreeStyleSheet());
    pageTree.resize(380, 560);
    pageTree.show();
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
    // with every folder open makes all 1,050.
    pageTree.expandAll();
    const BenchTiming openRebuild = timeRuns(kRuns, [&] { rebuildAndShow(page); });
    reportTiming("the same with every folder open", openRebuild, 0);
    pageTree.collapseAll();

    KMacroTreeWidget chooserTree;
    chooserTree.setStyleSheet(macroTreeStyleSheet());
    chooserTree.resize(350, 168);
    chooserTree.show();
    KMacroTreeWidgetWithoutShareControl chooser(nullptr, 1);
    chooser.setTreeWidget(&chooserTree, false);
    const BenchTiming chooserRebuild = timeRuns(kRuns, [&] { rebuildAndShow(chooser); });
    reportTiming("rebuild of the button dialog's chooser", chooserRebuild, kAimMs);
    std::printf("%-58s median %8.2f ms\n", "  of which rows", chooserRebuild.median - walk.median);
    return 0;
}

} // namespace

TESSEL_WIDGET_BENCH_MAIN(run)
