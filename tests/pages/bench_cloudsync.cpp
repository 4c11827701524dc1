// Times the personal centre's backup and restore of 200 configurations and
// 500 macros (in 25 folders) against the fake cloud over loopback: packing,
// uploads and references for the backup; path requests, downloads,
// extraction and copies for the restore. The aims are a backup under 1 s and
// a restore under 3 s. Runs offscreen in a private data root.

#include "benchmain.h"
#include "cloudtestutils.h"
#include "loopbackserver.h"

#include "cloud/cloudtransport.h"
#include "config/filehelpers.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/templates.h"
#include "pages/cloudsync/cloudsyncwidget.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The configurations and macros written below belong to this model, and session 1 of it is opened
// before the page is built.
constexpr int kModel = K420;
constexpr int kConfigurations = 200;
constexpr int kMacros = 500;
constexpr int kMacroFolders = 25;
// Each printed figure is the median of these runs; every run times one backup followed by one
// restore of the same files.
constexpr int kRuns = 5;
constexpr double kBackupAimMs = 1000;
constexpr double kRestoreAimMs = 3000;

// Builds one macro of 40 events whose key values cycle through 26 codes starting at 65 and whose
// states alternate 0 and 1, serialised as compact JSON.
QByteArray sampleMacro(int number)
{
    QJsonArray events;
    for (int i = 0; i < 40; ++i)
        events.append(QJsonObject{{"ValueType", 1}, {"KeyValue", 65 + i % 26}, {"State", i % 2},
                                  {"TimeLapse", 30}});
    return QJsonDocument(QJsonObject{{"Name", QStringLiteral("宏%1").arg(number)}, {"MacroType", 1},
                                     {"RepeatTimes", 1}, {"Macro", events}})
        .toJson(QJsonDocument::Compact);
}

// Copies configuration 0 of the model to ids 1 to 200, then spreads 500 macros round-robin over 25
// folders; for example, macro 53 lands in folder 3.
bool writeUserFiles()
{
    QFile source(getConfigJsonFilePath(kModel, 0));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray configuration = source.readAll();
    bool ok = true;
    for (int id = 1; id <= kConfigurations; ++id)
        ok = writeFile(QFileInfo(getConfigJsonFilePath(kModel, id)), configuration, true) && ok;
    for (int i = 0; i < kMacros; ++i) {
        const QString path = QStringLiteral("%1/文件夹%2/宏%3.json").arg(macroFilesPath()).arg(i % kMacroFolders).arg(i);
        ok = writeFile(QFileInfo(path), sampleMacro(i), true) && ok;
    }
    return ok;
}

// Sorting a copy leaves the caller's samples in run order; with five samples the median is index
// 2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each setup step must succeed, in this order, before anything is timed; any failure returns 1.
int run()
{
    LoopbackServer server;
    if (!server.start() || !installTemplates() || !MouseConfigControl::init())
        return 1;
    const QString email = QStringLiteral("bench@example.com");
    const QString password = QStringLiteral("Bench6pass");
    if (!prepareCloudCase(server, email, password, QStringLiteral("bench")) || !loginOnCloud(email, password))
        return 1;
    MouseConfigControl::instance()->changeSession(kModel, 1);
    if (!writeUserFiles())
        return 1;

    // Both warning signals append only the number, so one list records every warning a run raises,
    // in order.
    CloudSyncWidget page;
    QList<int> warnings;
    QObject::connect(&page, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget,
                     [&](int number) { warnings << number; });
    QObject::connect(&page, &CloudSyncWidget::sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget,
                     [&](int number, const QString &) { warnings << number; });

    std::vector<double> backups;
    std::vector<double> restores;
    QElapsedTimer clock;
    for (int i = 0; i < kRuns; ++i) {
        // Clearing per run means the check below sees only this run's warnings.
        warnings.clear();
        clock.start();
        page.slot_startToUploadConfigFiles();
        // nsecsElapsed divided by 1e6 keeps fractional milliseconds.
        backups.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        page.slot_startToDownLoadFiles();
        restores.push_back(clock.nsecsElapsed() / 1e6);
        // A run counts only if exactly the upload success and then the download success were
        // raised; anything else stops the bench before figures are printed.
        if (warnings != QList<int>{WarningUploadSucceeded, WarningDownloadSucceeded}) {
            std::fprintf(stderr, "run %d ended with other warnings than 17 and 22\n", i);
            return 1;
        }
    }
    std::printf("Personal centre: %d configurations, %d macros in %d folders, %d runs, loopback\n",
                kConfigurations, kMacros, kMacroFolders, kRuns);
    std::printf("%-40s median %8.1f ms (aim < %.0f ms)\n", "backup (pack, upload, save x2)",
                median(backups), kBackupAimMs);
    std::printf("%-40s median %8.1f ms (aim < %.0f ms)\n", "restore (paths, download, unpack x2)",
                median(restores), kRestoreAimMs);
    return 0;
}

} // namespace

TESSEL_WIDGET_BENCH_MAIN(run)
