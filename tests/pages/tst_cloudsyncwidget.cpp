// The personal centre against the fake cloud over loopback HTTP: backup and
// restore started as the user starts them (the button, the real warning
// dialog, the device worker on its thread for the backup's route), the
// files on disk before and after, the password form typed into.

#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/account/userlineeidt.h"

#include "cloud/backupfiles.h"
#include "cloud/backuprequests.h"
#include "cloud/cloudtransport.h"
#include "cloud/ziparchive.h"
#include "cloud/zkaccountmanage.h"
#include "common/resultcodes.h"
#include "config/filehelpers.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/paths.h"
#include "config/templates.h"
#include "device/dcdatahandle.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"

#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "pagestage.h"
#include "recordinganalytics.h"
#include "testmain.h"
#include "warninganswers.h"
#include "ziptestutils.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

using namespace FileTest;
using namespace ZipTest;

const QString kEmail = QStringLiteral("player@example.com");
const QString kPassword = QStringLiteral("Secret6pass");
const QString kNickname = QStringLiteral("玩家");
constexpr int kModel = K420;
constexpr int kTransferTimeoutMs = 1500;
constexpr int kShortWaitMs = 1000;  // the page's wait in the rows that run into it
constexpr int kStallMs = 4000;      // longer than both
constexpr int kTryMs = 15000;

const QString kUploadPath = QStringLiteral("/v1/file/upload");
const QString kConfigSavePath = QStringLiteral("/v1/driver/config2/save");
const QString kMacroSavePath = QStringLiteral("/v1/driver/macro/config/save");
const QString kDownloadPathPath = QStringLiteral("/v1/driver/macro/config/get");
const QString kPasswordPath = QStringLiteral("/v1/user/updatePassword");

// What the main window hears from the page.
struct Heard
{
    QList<int> warnings;
    QStringList messages; // of the warnings with a message, in order
    int overlayStarts = 0;
    int overlayStops = 0;
    int removeOldFiles = 0;
};

QString configFolder()
{
    return getConfigMouseLocalFilePath(kModel);
}

QString macroFolder()
{
    return macroFilesPath();
}

QJsonObject object(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The sum of the sizes of every file below the folder, walked here without
// the code under test.
qint64 treeSize(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The entries an archive of the folder holds: every file and folder below
// it, hidden ones included, links not.
int entryCount(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        count += it.fileInfo().isSymLink() ? 0 : 1;
    }
    return count;
}

// Everything beside the two restored folders, hidden entries included.
QStringList besideRestoredFolders()
{
    QStringList names;
    for (const QString &folder : {configFolder(), macroFolder()}) {
        const QDir parent = QFileInfo(folder).dir();
        for (const QString &name :
             parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            names << parent.filePath(name);
    }
    return names;
}

// A file of the size that holds no data blocks.
bool makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

Q_DECLARE_METATYPE(ScriptedAnswer)

class TestCloudSyncWidget : public QObject
{
    Q_OBJECT

private:
    LoopbackServer m_server;
    std::unique_ptr<PageStage> m_stage;
    CloudSyncWidget *m_page = nullptr;
    QThread *m_deviceThread = nullptr;
    DCDataHandle *m_facade = nullptr;
    RecordingAnalytics m_analytics;
    Heard m_heard;
    // Answer to the confirm warnings 2 and 4.
    bool m_confirm = true;

    // The page as the main window holds it: warnings heard (2 and 4 answered
    // in the real dialog, wired as the window wires it), the overlay counted,
    // the backup's route through the device worker.
    CloudSyncWidget &openPage()
    {
        m_page = new CloudSyncWidget;
        m_stage = std::make_unique<PageStage>(m_page, QSize(1150, 552));
        connect(m_page, &CloudSyncWidget::sig_ShowWarningDialogOnCloudSyncWidget, this,
                &TestCloudSyncWidget::heardWarning);
        connect(m_page, &CloudSyncWidget::sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget, this,
                [this](int number, const QString &message) {
                    m_heard.warnings << number;
                    m_heard.messages << message;
                });
        connect(m_page, &CloudSyncWidget::sig_ShowLoadingDialog, this, [this] { ++m_heard.overlayStarts; });
        connect(m_page, &CloudSyncWidget::sig_EndLoadingDialog, this, [this] { ++m_heard.overlayStops; });
        connect(m_page, &CloudSyncWidget::sig_RemoveOldFile, this, [this] { ++m_heard.removeOldFiles; });
        connect(m_page, &CloudSyncWidget::sig_RemoveOldFile, m_facade, &DCDataHandle::slot_removeOldTxtFile);
        connect(m_facade, &DCDataHandle::sig_StartToUploadFile, m_page,
                &CloudSyncWidget::slot_startToUploadConfigFiles);
        return *m_page;
    }

    void heardWarning(int number)
    {
        m_heard.warnings << number;
        if (number != WarningUploadConfigs && number != WarningDownloadCloudConfigs)
            return;
        answerWarning(number, m_confirm, [this](WarningDialog &dialog) {
            connect(&dialog, &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile, m_facade,
                    &DCDataHandle::slot_TurnNewFileToOldFile);
            connect(&dialog, &WarningDialog::sig_StarToDownloadFile, m_page,
                    &CloudSyncWidget::slot_startToDownLoadFiles);
        });
    }

    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Backup through the button and warning 2; true when it ended with 17.
    bool backUp()
    {
        const int before = m_heard.warnings.size();
        click(m_page->uploadButton());
        return QTest::qWaitFor([&] { return m_heard.warnings.size() > before + 1; }, kTryMs)
               && m_heard.warnings.last() == WarningUploadSucceeded;
    }

    // Restore through the button and warning 4 (it runs inside the answer).
    void restore() { click(m_page->downloadButton()); }

    // Tells the cloud that an archive at the address is the user's backup
    // (model: a model folder name, or empty for the macros).
    bool storeBackup(const QString &address, const QString &model)
    {
        SaveConfigInfo save;
        QSignalSpy spy(&save, &SaveConfigInfo::sigSaveConfRet);
        save.ZkSaveConfigInfoJson(address, model, model.isEmpty() ? "MacroConfig" : "LocalConfig");
        return spy.wait(kTryMs) && spy.first().at(0).toInt() == 0;
    }

    // Serves the bytes and stores them as the user's macro (or model) backup.
    bool seedBackup(const QString &name, const QByteArray &bytes, const QString &model = QString())
    {
        const QString path = QStringLiteral("/files/seeded/") + name;
        return m_server.seedFile(path, bytes) && storeBackup(m_server.url(path).toString(), model);
    }

    QStringList requestPaths() const
    {
        QStringList paths;
        for (const QJsonValue &record : m_server.requests())
        {
            const QString path = record.toObject().value("path").toString();
            if (!path.startsWith("/files/") && path != QStringLiteral("/v1/user/login"))
                paths << path;
        }
        return paths;
    }

    void writeUserFiles()
    {
        QVERIFY(writeBytes(configFolder() + "/ConfigJsonFile/Config1.json", R"({"ConfigName":"默认配置"})"));
        QVERIFY(writeBytes(configFolder() + "/ConfigJsonFile/Config2.json", R"({"ConfigName":"전투 설정"})"));
        QVERIFY(writeBytes(configFolder() + "/PictureFile/1/drawImage.BMP", QByteArray(384, '\x5a')));
        QVERIFY(writeBytes(macroFolder() + "/默认文件夹/连点.json", R"({"Name":"连点"})"));
        QVERIFY(writeBytes(macroFolder() + "/한글 폴더/매크로.json", R"({"Name":"매크로"})"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(usePageLook());
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(kTransferTimeoutMs);
    }

    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        MouseConfigControl::instance()->changeSession(kModel, 1);
        QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, kNickname));
        QVERIFY(loginOnCloud(kEmail, kPassword));
        m_deviceThread = new QThread;
        m_facade = new DCDataHandle;
        m_facade->moveToThread(m_deviceThread);
        connect(m_deviceThread, &QThread::finished, m_facade, &QObject::deleteLater);
        m_deviceThread->start();
        m_heard = Heard();
        m_confirm = true;
        m_analytics.clear();
    }

    void cleanup()
    {
        // Every stop of the overlay the page sent followed a start of its own.
        QCOMPARE(m_heard.overlayStops, m_heard.overlayStarts);
        m_stage.reset();
        m_page = nullptr;
        m_deviceThread->quit();
        m_deviceThread->wait();
        delete m_deviceThread;
        MouseConfigControl::resetInstance();
    }

    void cleanupTestCase()
    {
        m_server.stop();
    }

    // The four steps in order: the configuration archive, its reference with
    // the model, the macro archive, its reference; then 17 and the download
    // opened. The old text files are removed after it, through the worker.
    void backupRunsItsFourSteps()
    {
        writeUserFiles();
        CloudSyncWidget &page = openPage();
        page.refreshDownloadState();
        QVERIFY(!page.downloadButton()->isEnabled());

        QVERIFY(backUp());
        QCOMPARE(m_heard.warnings, (QList<int>{WarningUploadConfigs, WarningUploadSucceeded}));
        QCOMPARE(requestPaths().mid(1), (QStringList{kUploadPath, kConfigSavePath, kUploadPath, kMacroSavePath}));
        const QJsonArray uploads = m_server.requests(kUploadPath);
        QCOMPARE(LoopbackServer::parts(uploads.at(0).toObject()).at(0).toObject().value("filename").toString(),
                 QStringLiteral("LocalFile.zip"));
        QCOMPARE(LoopbackServer::parts(uploads.at(1).toObject()).at(0).toObject().value("filename").toString(),
                 QStringLiteral("MacroFiles.zip"));
        const QJsonObject configSave = object(m_server.requests(kConfigSavePath).at(0).toObject().value("body").toString());
        QCOMPARE(configSave.value("configType").toString(), getMouseTypeFolderName(kModel));
        QVERIFY(configSave.value("filePath").toString().endsWith("/LocalFile.zip"));
        const QJsonObject backups = m_server.cloudState().value("backups").toObject().value(kEmail).toObject();
        QCOMPARE(backups.value("config:" + getMouseTypeFolderName(kModel)).toString(),
                 configSave.value("filePath").toString());
        QVERIFY(backups.value("macro").toString().endsWith("/MacroFiles.zip"));

        QVERIFY(page.downloadButton()->isEnabled());
        QCOMPARE(page.downloadWarningLabel()->toolTip(), QStringLiteral("下载云端配置，将覆盖当前配置"));
        QCOMPARE(m_heard.removeOldFiles, 1);
        QCOMPARE(m_heard.overlayStarts, 1);
    }

    // Nothing is uploaded when the user cancels warning 2.
    void cancelledBackupSendsNothing()
    {
        openPage();
        m_confirm = false;
        click(m_page->uploadButton());
        QTest::qWait(200);
        QCOMPARE(m_heard.warnings, QList<int>{WarningUploadConfigs});
        QVERIFY(m_server.requests(kUploadPath).isEmpty());
    }

    // The whole ConfigFiles tree, archives lying there included, must stay
    // below 5 MiB.
    void backupSizeLimit_data()
    {
        QTest::addColumn<qint64>("treeBytes");
        QTest::addColumn<QList<int>>("warnings");
        QTest::newRow("exactly 5 MiB") << qint64(5242880) << QList<int>{WarningUploadConfigs, WarningUploadTooLarge};
        QTest::newRow("one byte less") << qint64(5242879) << QList<int>{WarningUploadConfigs, WarningUploadSucceeded};
    }
    void backupSizeLimit()
    {
        QFETCH(qint64, treeBytes);
        QFETCH(QList<int>, warnings);
        writeUserFiles();
        const QString filler = getConfigFilesPath() + "/MacroFiles/默认文件夹/filler.bin";
        QVERIFY(makeSparseFile(filler, 0));
        QVERIFY(makeSparseFile(filler, treeBytes - treeSize(getConfigFilesPath())));
        QCOMPARE(treeSize(getConfigFilesPath()), treeBytes);
        openPage();

        click(m_page->uploadButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings, warnings, kTryMs);
        QCOMPARE(m_server.requests(kUploadPath).size(), warnings.last() == WarningUploadTooLarge ? 0 : 2);
        QCOMPARE(m_heard.removeOldFiles, 1);
    }

    // A failed step shows 18 first when the login expired, then 16 with the
    // server's message, and runs no later step.
    void backupStepFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QList<int>>("warnings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("sent"); // after the quiet check and before the failure
        const QList<int> failed{WarningUploadConfigs, WarningUploadFailed};
        QTest::newRow("save: login expired")
            << kConfigSavePath << ScriptedAnswer::json(200, R"({"code":10011,"msg":"登录已过期"})")
            << QList<int>{WarningUploadConfigs, WarningLoginExpired, WarningUploadFailed} << "登录已过期"
            << QStringList{kUploadPath, kConfigSavePath};
        QTest::newRow("upload: code 0 without an address")
            << kUploadPath << ScriptedAnswer::json(200, R"({"code":0,"msg":"uploaded","data":{}})") << failed
            << "uploaded" << QStringList{kUploadPath};
        QTest::newRow("upload: server error")
            << kUploadPath << ScriptedAnswer::json(500, "") << failed << ZKAccountManage::networkErrorMessage()
            << QStringList{kUploadPath};
        ScriptedAnswer stall = ScriptedAnswer::json(200, R"({"code":0,"msg":"saved"})");
        stall.delayMs = kStallMs;
        QTest::newRow("macro save: no answer in time")
            << kMacroSavePath << stall << failed << "" << QStringList{kUploadPath, kConfigSavePath, kUploadPath, kMacroSavePath};
    }
    void backupStepFails()
    {
        QFETCH(QString, path);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QList<int>, warnings);
        QFETCH(QString, message);
        QFETCH(QStringList, sent);
        writeUserFiles();
        openPage().setWaitLimitMs(kShortWaitMs);
        QVERIFY(m_server.script(path, answer));

        click(m_page->uploadButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings, warnings, kTryMs);
        QCOMPARE(m_heard.messages, QStringList{message});
        QCOMPARE(requestPaths(), sent);
        QCOMPARE(m_heard.removeOldFiles, 1);
    }

    // With no model open there is no model folder to back up or restore:
    // each ends in its own failure warning (16 the backup's, 19 the
    // restore's) before anything is asked of the cloud, and the KR610's
    // files (where a type without a model once led) and the macros stay as
    // they are.
    void noModelNoBackupOrRestore_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<int>("confirm");
        QTest::addColumn<int>("failure");
        QTest::newRow("backup") << true << int(WarningUploadConfigs) << int(WarningUploadFailed);
        QTest::newRow("restore") << false << int(WarningDownloadCloudConfigs) << int(WarningDownloadFailed);
    }
    void noModelNoBackupOrRestore()
    {
        QFETCH(bool, backup);
        QFETCH(int, confirm);
        QFETCH(int, failure);
        const QString kr610 = getConfigMouseLocalFilePath(KR610);
        QVERIFY(writeBytes(kr610 + "/ConfigJsonFile/Config1.json", R"({"ConfigName":"本地"})"));
        QVERIFY(writeBytes(macroFolder() + "/默认文件夹/连点.json", R"({"Name":"连点"})"));
        QVERIFY(seedBackup("MacroFiles.zip", rawArchiveBytes({{"默认文件夹/云.json", R"({"Name":"云"})"}})));
        QVERIFY(seedBackup("LocalFile.zip", rawArchiveBytes({{"ConfigJsonFile/Config1.json", R"({"ConfigName":"云"})"}}),
                           getMouseTypeFolderName(KR610)));
        const auto kr610Before = folderTree(kr610);
        const auto macrosBefore = folderTree(macroFolder());
        MouseConfigControl::instance()->setMouseType(MouseTypeNone);
        openPage();
        const QStringList sentBefore = requestPaths();

        click(backup ? m_page->uploadButton() : m_page->downloadButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings, (QList<int>{confirm, failure}), kTryMs);
        QCOMPARE(m_heard.messages, QStringList{QString()});
        QCOMPARE(requestPaths(), sentBefore);
        QCOMPARE(folderTree(kr610), kr610Before);
        QCOMPARE(folderTree(macroFolder()), macrosBefore);
    }

    // Backup, then changes on disk, then restore: every backed-up file comes
    // back with its content, names in Chinese and Hangul included; files the
    // backup lacks stay. The pages are told to reload.
    void backupThenRestoreGivesEveryFileBack()
    {
        writeUserFiles();
        openPage();
        QVERIFY(backUp());
        const auto configBefore = folderTree(configFolder());
        const auto macrosBefore = folderTree(macroFolder());

        QVERIFY(QFile::remove(configFolder() + "/ConfigJsonFile/Config2.json"));
        QVERIFY(writeBytes(macroFolder() + "/默认文件夹/连点.json", "changed"));
        QVERIFY(removeFolder(macroFolder() + "/한글 폴더"));
        QVERIFY(writeBytes(macroFolder() + "/默认文件夹/新宏.json", "kept"));
        QSignalSpy configChanged(MouseConfigControl::instance(), &MouseConfigControl::sig_configFileChange);
        QSignalSpy selected(MouseConfigControl::instance(), &MouseConfigControl::sig_selectConfigByModel);
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);
        m_heard.warnings.clear();

        restore();
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}));
        QCOMPARE(folderTree(configFolder()), configBefore);
        auto macrosAfter = folderTree(macroFolder());
        QCOMPARE(macrosAfter.take("默认文件夹/新宏.json"), QByteArray("kept"));
        QCOMPARE(macrosAfter, macrosBefore);
        QVERIFY(!QFileInfo::exists(CloudBackupFiles::extractionFolderOf(macroFolder())));
        QVERIFY(!QFileInfo::exists(CloudBackupFiles::extractionFolderOf(configFolder())));
        QCOMPARE(configChanged.size(), 1);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().at(1).toBool(), true);
        QCOMPARE(macrosChanged.size(), 1);
    }

    // A backup of a macro folder with no macro in it (only the empty
    // default folder) restores as that: nothing to copy, no failure.
    void emptyMacroFolderRestores()
    {
        QVERIFY(writeBytes(configFolder() + "/ConfigJsonFile/Config1.json", "{}"));
        QVERIFY(QDir().mkpath(macroFolder() + "/默认文件夹"));
        openPage();
        QVERIFY(backUp());
        QVERIFY(QFile::remove(configFolder() + "/ConfigJsonFile/Config1.json"));
        m_heard.warnings.clear();

        restore();
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}));
        QCOMPARE(readBytes(configFolder() + "/ConfigJsonFile/Config1.json"), QByteArray("{}"));
        QVERIFY(QFileInfo(macroFolder() + "/默认文件夹").isDir());
    }

    // The macro archive's "PlayerCustom" is merged into the default folder.
    // With nothing stored for the model the restore ends after the macros
    // with 22 and the reload.
    void playerCustomMergedAndNoModelBackup()
    {
        QVERIFY(seedBackup("MacroFiles.zip", rawArchiveBytes({{"PlayerCustom/玩家宏.json", R"({"Name":"玩家宏"})"},
                                                        {"默认文件夹/连点.json", R"({"Name":"连点"})"}})));
        QVERIFY(writeBytes(macroFolder() + "/默认文件夹/本地.json", "local"));
        const auto configBefore = folderTree(configFolder());
        openPage();
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);

        restore();
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}));
        QCOMPARE(folderTree(macroFolder()),
                 (QMap<QString, QByteArray>{{"默认文件夹/", {}},
                                            {"默认文件夹/玩家宏.json", R"({"Name":"玩家宏"})"},
                                            {"默认文件夹/连点.json", R"({"Name":"连点"})"},
                                            {"默认文件夹/本地.json", "local"}}));
        QCOMPARE(folderTree(configFolder()), configBefore);
        QCOMPARE(macrosChanged.size(), 1);
        const QJsonArray paths = m_server.requests(kDownloadPathPath);
        QCOMPARE(paths.size(), 2);
        QCOMPARE(object(paths.at(1).toObject().value("body").toString()).value("configType").toString(),
                 getMouseTypeFolderName(kModel));
    }

    // An archive that cannot be restored ends in 19; the folder it was for
    // keeps every file as it was, and neither the extraction folder nor the
    // downloaded archive is left.
    void refusedArchiveChangesNothing_data()
    {
        QTest::addColumn<QString>("which"); // "macro" or "config"
        QTest::addColumn<QString>("kind");
        QTest::newRow("macro: not a zip") << "macro" << "garbage";
        QTest::newRow("macro: ../ entry") << "macro" << "parent";
        QTest::newRow("macro: absolute entry") << "macro" << "absolute";
        QTest::newRow("macro: link entry") << "macro" << "link";
        QTest::newRow("macro: 404") << "macro" << "missing";
        QTest::newRow("macro: stalled download") << "macro" << "stall";
        QTest::newRow("config: ../ entry") << "config" << "parent";
        QTest::newRow("macro: more than 10,000 entries") << "macro" << "entries";
        QTest::newRow("macro: more than 256 MiB expanded") << "macro" << "expands";
    }
    void refusedArchiveChangesNothing()
    {
        QFETCH(QString, which);
        QFETCH(QString, kind);
        writeUserFiles();
        const QString model = which == "config" ? getMouseTypeFolderName(kModel) : QString();
        if (which == "config")
            QVERIFY(seedBackup("MacroFiles.zip", rawArchiveBytes({{"默认文件夹/云.json", R"({"Name":"云"})"}})));
        const QByteArray good = rawArchiveBytes({{"默认文件夹/连点.json", R"({"Name":"overwritten?"})"}});
        QByteArray bytes;
        if (kind == "garbage")
            bytes = "<html>not found</html>";
        else if (kind == "parent")
            bytes = rawArchiveBytes({{"默认文件夹/连点.json", "{}"}, {"../escaped.json", "x"}});
        else if (kind == "absolute")
            bytes = rawArchiveBytes({{"默认文件夹/连点.json", "{}"}, {getConfigFilesPath() + "/abs.json", "x"}});
        else if (kind == "link")
            bytes = rawArchiveBytes({{"默认文件夹/连点.json", "{}"}, {"默认文件夹/link", "/etc/passwd", kLinkAttributes}});
        else if (kind == "entries")
            bytes = rawArchiveBytes(numberedMacroEntries(ZipArchive::kMaxEntries + 1));
        else if (kind == "expands")
            bytes = rawArchiveBytes({{"默认文件夹/连点.json", "{}"}, {"filler.bin", {}, 0, qint64(ZipArchive::kMaxExpandedBytes) - 1}});
        if (kind == "missing") {
            QVERIFY(storeBackup(m_server.url("/files/gone/Archive.zip").toString(), model));
        } else if (kind == "stall") {
            QVERIFY(seedBackup("Archive.zip", good, model));
            ScriptedAnswer slow;
            slow.body = good;
            slow.delayMs = kStallMs;
            QVERIFY(m_server.script("/files/seeded/Archive.zip", slow));
        } else {
            QVERIFY(seedBackup("Archive.zip", bytes, model));
        }
        const auto configsBefore = folderTree(configFolder());
        const auto macrosBefore = folderTree(macroFolder());
        openPage().setWaitLimitMs(kShortWaitMs);
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);

        restore();
        QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings,
                                  (QList<int>{WarningDownloadCloudConfigs, WarningDownloadFailed}), kTryMs);
        // Neither folder changed: a refused configuration archive also keeps
        // the macro archive that passed from being copied.
        QCOMPARE(folderTree(configFolder()), configsBefore);
        QCOMPARE(folderTree(macroFolder()), macrosBefore);
        for (const QString &restored : {configFolder(), macroFolder()}) {
            QVERIFY(!QFileInfo::exists(CloudBackupFiles::extractionFolderOf(restored)));
            QVERIFY(!QFileInfo::exists(CloudBackupFiles::archivePathOf(restored)));
        }
        QVERIFY(!QFileInfo::exists(getConfigFilesPath() + "/escaped.json"));
        QVERIFY(!QFileInfo::exists(getConfigFilesPath() + "/abs.json"));
        QCOMPARE(macrosChanged.size(), 0);
    }

    // A restore whose copy fails part-way (a full disk: no file may grow
    // past 64 KiB while it runs, and the model folder holds a larger one)
    // ends in 19 after the macros were built: both folders keep every file
    // as it was, and nothing built, extracted or downloaded is left.
    void restoreThatFailsPartWayChangesNothing()
    {
        writeUserFiles();
        openPage();
        QVERIFY(backUp());
        QVERIFY(writeBytes(macroFolder() + "/默认文件夹/连点.json", "changed since the backup"));
        QVERIFY(writeBytes(macroFolder() + "/.hidden", "hidden"));
        QVERIFY(writeBytes(configFolder() + "/ConfigJsonFile/Config2.json", "changed since the backup"));
        QVERIFY(writeBytes(configFolder() + "/PictureFile/2/large.BMP", QByteArray(256 * 1024, '\x33')));
        const auto configsBefore = folderTree(configFolder());
        const auto macrosBefore = folderTree(macroFolder());
        const QStringList besideBefore = besideRestoredFolders();
        QSignalSpy macrosChanged(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange);
        m_heard.warnings.clear();
        m_heard.messages.clear();

        {
            FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.isActive());
            restore();
        }
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadFailed}));
        QCOMPARE(m_heard.messages, QStringList{QString()});
        QCOMPARE(folderTree(configFolder()), configsBefore);
        QCOMPARE(folderTree(macroFolder()), macrosBefore);
        // The archives the backup left are the downloads' places: a failed
        // restore removes its downloads.
        QStringList beside = besideBefore;
        for (const QString &folder : {configFolder(), macroFolder()})
            QCOMPARE(beside.removeAll(CloudBackupFiles::archivePathOf(folder)), 1);
        QCOMPARE(besideRestoredFolders(), beside);
        QCOMPARE(macrosChanged.size(), 0);

        // Once the disk has room again the same backup restores.
        QVERIFY(QFile::remove(configFolder() + "/PictureFile/2/large.BMP"));
        m_heard.warnings.clear();
        restore();
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}));
        QCOMPARE(readBytes(macroFolder() + "/默认文件夹/连点.json"), QByteArray(R"({"Name":"连点"})"));
        QCOMPARE(readBytes(macroFolder() + "/.hidden"), QByteArray("hidden"));
        QCOMPARE(readBytes(configFolder() + "/ConfigJsonFile/Config2.json"),
                 QByteArray(R"({"ConfigName":"전투 설정"})"));
    }

    // A file of the backup that does not parse is restored byte for byte
    // with the others, and the restore ends in 22.
    void unparseableFilesAreRestoredAsTheyAre()
    {
        writeUserFiles();
        const QByteArray brokenMacro = "{\"Name\":\"断";
        const QByteArray nulConfig(4096, '\0');
        QVERIFY(seedBackup("MacroFiles.zip", rawArchiveBytes({{"默认文件夹/断.json", brokenMacro},
                                                              {"默认文件夹/连点.json", R"({"Name":"云"})"}})));
        QVERIFY(seedBackup("LocalFile.zip",
                           rawArchiveBytes({{"ConfigJsonFile/Config3.json", nulConfig},
                                            {"ConfigJsonFile/Config1.json", R"({"ConfigName":"云"})"}}),
                           getMouseTypeFolderName(kModel)));
        auto configs = folderTree(configFolder());
        auto macros = folderTree(macroFolder());
        openPage();

        restore();
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}));
        configs.insert("ConfigJsonFile/Config3.json", nulConfig);
        configs.insert("ConfigJsonFile/Config1.json", R"({"ConfigName":"云"})");
        macros.insert("默认文件夹/断.json", brokenMacro);
        macros.insert("默认文件夹/连点.json", R"({"Name":"云"})");
        QCOMPARE(folderTree(configFolder()), configs);
        QCOMPARE(folderTree(macroFolder()), macros);
    }

    // A folder that would give an archive of more entries than a restore
    // takes (10,000) is refused at backup time with 15, before anything is
    // sent; one at the limit is backed up and restores.
    void backupOfMoreEntriesThanARestoreTakes_data()
    {
        QTest::addColumn<QString>("which"); // "macro" or "config"
        QTest::addColumn<int>("entries");
        QTest::newRow("macros: at the limit") << "macro" << ZipArchive::kMaxEntries;
        QTest::newRow("macros: one more") << "macro" << ZipArchive::kMaxEntries + 1;
        QTest::newRow("model folder: one more") << "config" << ZipArchive::kMaxEntries + 1;
    }
    void backupOfMoreEntriesThanARestoreTakes()
    {
        QFETCH(QString, which);
        QFETCH(int, entries);
        writeUserFiles();
        const QString folder = which == "macro" ? macroFolder() : configFolder();
        // The folder "满/" and its files fill the folder up to the count.
        const int files = entries - entryCount(folder) - 1;
        for (int i = 0; i < files; ++i)
            QVERIFY(writeBytes(folder + QStringLiteral("/满/%1.json").arg(i), "{}"));
        QCOMPARE(entryCount(folder), entries);
        openPage();

        const bool accepted = entries <= ZipArchive::kMaxEntries;
        click(m_page->uploadButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings,
                                  (QList<int>{WarningUploadConfigs,
                                              accepted ? WarningUploadSucceeded : WarningUploadTooLarge}),
                                  kTryMs);
        QCOMPARE(m_server.requests(kUploadPath).size(), accepted ? 2 : 0);
        if (!accepted)
            return;
        const auto before = folderTree(folder);
        QVERIFY(removeFolder(folder + "/满"));
        m_heard.warnings.clear();
        restore();
        QCOMPARE(m_heard.warnings, (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}));
        QCOMPARE(folderTree(folder), before);
    }

    // The quiet check after a login: the download stays open when a backup
    // exists or the cloud cannot be reached, not when none is stored or the
    // answer does not come in time. A restore without a macro backup is 19
    // with the server's message.
    void downloadState_data()
    {
        QTest::addColumn<QString>("cloud");
        QTest::addColumn<bool>("available");
        QTest::newRow("backup stored") << "stored" << true;
        QTest::newRow("nothing stored") << "empty" << false;
        QTest::newRow("cloud unreachable") << "unreachable" << true;
        QTest::newRow("no answer in time") << "stall" << false;
    }
    void downloadState()
    {
        QFETCH(QString, cloud);
        QFETCH(bool, available);
        if (cloud == "stored")
            QVERIFY(seedBackup("MacroFiles.zip", rawArchiveBytes({{"a.json", "{}"}})));
        else if (cloud == "unreachable")
            QVERIFY(setCloudBaseUrl(QStringLiteral("http://127.0.0.1:1")));
        ScriptedAnswer slow = ScriptedAnswer::json(200, R"({"code":0,"msg":"ok","data":{"filePath":"x"}})");
        slow.delayMs = kStallMs;
        if (cloud == "stall")
            QVERIFY(m_server.script(kDownloadPathPath, slow));
        CloudSyncWidget &page = openPage();
        page.setWaitLimitMs(kShortWaitMs);

        page.refreshDownloadState();
        QCOMPARE(page.downloadButton()->isEnabled(), available);
        QCOMPARE(page.downloadWarningLabel()->toolTip(),
                 available ? QStringLiteral("下载云端配置，将覆盖当前配置")
                           : QStringLiteral("您尚未上传配置至云端，无法下载同步。"));
        QCOMPARE(m_heard.warnings, QList<int>{});
        QCOMPARE(m_heard.overlayStarts, 0);
        if (cloud == "empty") {
            // The button is off; the restore asked for all the same fails on
            // the empty macro path.
            page.slot_startToDownLoadFiles();
            QCOMPARE(m_heard.warnings, QList<int>{WarningDownloadFailed});
            QCOMPARE(m_heard.messages, QStringList{"ok"});
        }
    }

    // A backup or restore asked for while one runs is ignored.
    void secondOperationIsIgnored()
    {
        writeUserFiles();
        CloudSyncWidget &page = openPage();
        int asked = 0;
        connect(&page, &CloudSyncWidget::sig_UploadConfigFile, this, [&] {
            if (asked++ == 0) {
                QTimer::singleShot(0, &page, &CloudSyncWidget::slot_startToDownLoadFiles);
                QTimer::singleShot(0, &page, &CloudSyncWidget::slot_startToUploadConfigFiles);
                QTimer::singleShot(0, &page, &CloudSyncWidget::refreshDownloadState);
            }
        });
        QVERIFY(backUp());
        QCOMPARE(m_heard.warnings, (QList<int>{WarningUploadConfigs, WarningUploadSucceeded}));
        QCOMPARE(m_server.requests(kUploadPath).size(), 2);
        QVERIFY(m_server.requests(kDownloadPathPath).isEmpty());
        QVERIFY(!page.isBusy());
    }

    // The password form: repetitions compared first, then the length; what
    // passes goes to the cloud with the stored e-mail; the answer shows as
    // the user reads it.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QByteArray>("reply"); // empty: the fake cloud answers
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sent");
        const QString tooShort = QStringLiteral("您输入的密码长度过短,密码长度至少为6位");
        const QString tooLong = QStringLiteral("您输入的密码长度过长,密码长度不得超过16位");
        QTest::newRow("6 characters") << kPassword << "abc123" << "abc123" << QByteArray() << "" << true;
        QTest::newRow("16 characters") << kPassword << "abcdefgh12345678" << "abcdefgh12345678" << QByteArray()
                                       << "" << true;
        QTest::newRow("5 characters") << kPassword << "abc12" << "abc12" << QByteArray() << tooShort << false;
        QTest::newRow("17 characters") << kPassword << "abcdefgh123456789" << "abcdefgh123456789"
                                       << QByteArray() << tooLong << false;
        QTest::newRow("mismatch before length") << kPassword << "abc" << "abd" << QByteArray()
                                                << "两次输入的密码不一致" << false;
        QTest::newRow("wrong current password") << "Wrong6pass" << "abc123" << "abc123" << QByteArray()
                                                << "密码错误" << true;
        QTest::newRow("other code") << kPassword << "abc123" << "abc123"
                                    << QByteArray(R"({"code":10008,"msg":"server text"})")
                                    << getResultCodeMessage(10008) << true;
    }
    void passwordChange()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, again);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(bool, sent);
        if (!reply.isEmpty())
            QVERIFY(m_server.script(kPasswordPath, ScriptedAnswer::json(200, reply)));
        CloudSyncWidget &page = openPage();
        CapturedLog log;
        QTest::keyClicks(page.oldPasswordInput(), current);
        QTest::keyClicks(page.newPasswordInput(), fresh);
        QTest::keyClicks(page.repeatPasswordInput(), again);
        QVERIFY(page.changePasswordButton()->isVisible());

        click(page.changePasswordButton());
        const bool changed = sent && shown.isEmpty();
        if (changed) {
            QTRY_COMPARE_WITH_TIMEOUT(m_heard.warnings, QList<int>{WarningPasswordChanged}, kTryMs);
            QCOMPARE(page.oldPasswordInput()->text(), QString());
            QVERIFY(!page.changePasswordButton()->isVisible());
            QVERIFY(loginOnCloud(kEmail, fresh));
        } else if (sent) {
            QTRY_COMPARE_WITH_TIMEOUT(page.changePasswordMessageLabel()->toolTip(), shown, kTryMs);
            QCOMPARE(m_heard.warnings, QList<int>{});
        } else {
            QCOMPARE(page.changePasswordMessageLabel()->toolTip(), shown);
            QTest::qWait(100);
        }
        const QJsonArray requests = m_server.requests(kPasswordPath);
        QCOMPARE(requests.size(), sent ? 1 : 0);
        if (sent) {
            const QJsonObject body = object(requests.at(0).toObject().value("body").toString());
            QCOMPARE(body.value("email").toString(), kEmail);
            QCOMPARE(body.value("password").toString(), current);
            QCOMPARE(body.value("rePassword").toString(), fresh);
        }
        for (const QString &secret : {current, fresh})
            QVERIFY2(log.linesWith(secret).isEmpty(), qPrintable(log.linesWith(secret).join('\n')));
    }

    // "完成" shows only while all three inputs hold text.
    void finishButtonNeedsThreeInputs()
    {
        CloudSyncWidget &page = openPage();
        QVERIFY(!page.changePasswordButton()->isVisible());
        QTest::keyClicks(page.oldPasswordInput(), "a");
        QTest::keyClicks(page.newPasswordInput(), "b");
        QVERIFY(!page.changePasswordButton()->isVisible());
        QTest::keyClicks(page.repeatPasswordInput(), "c");
        QVERIFY(page.changePasswordButton()->isVisible());
        QTest::keyClick(page.newPasswordInput(), Qt::Key_Backspace);
        QVERIFY(!page.changePasswordButton()->isVisible());
        // Only letters and digits reach a password input.
        QTest::keyClicks(page.newPasswordInput(), "x y!");
        QCOMPARE(page.newPasswordInput()->text(), QStringLiteral("xy"));
        QVERIFY(page.changePasswordButton()->isVisible());
    }

    // The page as the user sees it, with a nickname and a message.
    void screenshot()
    {
        CloudSyncWidget &page = openPage();
        page.setUserNameLineEdit(kNickname);
        QApplication::setActiveWindow(m_stage->host());
        const QList<QPair<UserLineEidt *, QString>> typed{
            {page.oldPasswordInput(), "abc123"}, {page.newPasswordInput(), "abc"}, {page.repeatPasswordInput(), "abd"}};
        for (const auto &input : typed) {
            QTest::mouseClick(input.first, Qt::LeftButton);
            QVERIFY(input.first->hasFocus());
            QTest::keyClicks(input.first, input.second);
            QCOMPARE(input.first->displayText(), input.second); // shown while it is edited
        }
        click(page.changePasswordButton());
        // Masked once the focus has left.
        for (const auto &input : typed)
            QCOMPARE(input.first->displayText().size(), input.second.size());
        for (const auto &input : typed)
            QVERIFY(input.first->displayText() != input.second);
        QVERIFY(m_stage->save(QStringLiteral("cloudsyncwidget")));
    }
};

TESSEL_GUI_TEST_MAIN(TestCloudSyncWidget)
#include "tst_cloudsyncwidget.moc"
