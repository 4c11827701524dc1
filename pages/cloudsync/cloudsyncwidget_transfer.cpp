// Backup and restore of the personal centre: the steps one after the other,
// each sending one queued request and waiting for its result in a local
// event loop; the file work on a thread of its own.

#include "pages/cloudsync/cloudsyncwidget.h"

#include "cloud/backupfiles.h"
#include "cloud/filedownloader.h"
#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/localwait.h"
#include "common/trace.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "config/paths.h"
#include "vocabulary/logging.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"

#include <QElapsedTimer>

namespace {

// Analytics action names, each sent with a success or failure label.
const QString kUploadAction = QStringLiteral("上传配置文件");
const QString kSaveAction = QStringLiteral("上传配置文件路径");
const QString kPathAction = QStringLiteral("获取下载配置文件路径");
const QString kSaveDownloadAction = QStringLiteral("保存下载");
const QString kUnpackAction = QStringLiteral("解压文件");
// The type argument of sig_SaveConfig tells the cloud which archive the saved address belongs to.
const QString kConfigType = QStringLiteral("LocalConfig");
const QString kMacroType = QStringLiteral("MacroConfig");
// The path reply's type of the macro backup.
const QString kMacroReplyType = QStringLiteral("macro");
// The cloud's result code for a missing or unknown login token.
constexpr int kLoginExpiredCode = 10011;

// With no MouseConfigControl instance the type falls back to 0.
int currentMouseType()
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : 0;
}

QString currentModelFolderName()
{
    return getMouseTypeFolderName(currentMouseType());
}

} // namespace

QString CloudSyncWidget::configFolderOfCurrentModel()
{
    return getConfigMouseLocalFilePath(currentMouseType());
}

QString CloudSyncWidget::macroFolder()
{
    return macroFilesPath();
}

// The flag is a reference to a member that the result slots set. Those slots run inside m_wait's
// local event loop, so the loop can see the change. Every Waiting state is 0, so the loop runs
// again after each return while no result has come, with the time left as its argument. For
// example, with a 20000 ms limit and a pass that returns after 5000 ms, the next pass gets about
// 15000 ms. On timeout the flag is still 0, which matches no success value, so the caller fails
// the step.
int CloudSyncWidget::waitForResult(const int &flag)
{
    QElapsedTimer clock;
    clock.start();
    while (flag == 0) {
        const qint64 left = m_waitLimitMs - clock.elapsed();
        if (left <= 0)
            break;
        m_wait->run(int(left));
    }
    return flag;
}

// --- Results ----------------------------------------------------------------------------

void CloudSyncWidget::slot_upLoadResult(int rCode, QString rMsg, QString filePath)
{
    // Kept so that runUploadStep's failure warning can show the cloud's message.
    m_lastMessage = rMsg;
    // An upload that names no address left nothing the next step could
    // refer to: a failed step.
    if (rCode == 0 && !filePath.isEmpty()) {
        m_uploadPath = filePath;
        sendOperationEventToGA(kUploadAction, AnalyticsEventNames::Success);
        m_uploadState = UploadSucceeded;
    } else {
        sendOperationEventToGA(kUploadAction, AnalyticsEventNames::Failure);
        m_uploadState = UploadFailed;
    }
    // Ends the current wait so that waitForResult checks the flag at once.
    m_wait->wake();
}

void CloudSyncWidget::slot_saveConfigResult(int rCode, QString rMsg)
{
    m_lastMessage = rMsg;
    if (rCode == 0) {
        sendOperationEventToGA(kSaveAction, AnalyticsEventNames::Success);
        m_uploadState = UploadSucceeded;
        m_wait->wake();
        return;
    }
    // A login expiry shows its own warning here, then falls through to the failure event and the
    // failed state. runUploadStep then shows the upload failure warning as well.
    if (rCode == kLoginExpiredCode) {
        stopOverlay();
        showWarning(WarningLoginExpired);
        sendOperationEventToGA(kSaveAction, QStringLiteral("登录超时"));
    }
    sendOperationEventToGA(kSaveAction, AnalyticsEventNames::Failure);
    m_uploadState = UploadFailed;
    m_wait->wake();
}

void CloudSyncWidget::slot_getDownLoadFilePathResult(int rCode, QString rConfigType, QString rMsg,
                                                     QString path)
{
    m_lastMessage = rMsg;
    if (rCode == 0) {
        m_downloadAddress = path;
        // A success with no address fails for the macro reply type. Any other type gives
        // DownloadNothingStored, which the restore treats as "no configuration archive stored" and
        // skips.
        if (path.isEmpty()) {
            m_downloadState = rConfigType == kMacroReplyType ? DownloadFailed : DownloadNothingStored;
            sendOperationEventToGA(kPathAction, AnalyticsEventNames::Failure + QStringLiteral("路径为空"));
        } else {
            m_downloadState = DownloadSucceeded;
            sendOperationEventToGA(kPathAction, AnalyticsEventNames::Success);
        }
    } else if (rCode == kLoginExpiredCode) {
        stopOverlay();
        showWarning(WarningLoginExpired);
        sendOperationEventToGA(kPathAction, AnalyticsEventNames::Failure);
        m_downloadState = DownloadFailed;
    } else if (rCode == -1) {
        // This code sends no analytics event; a quiet path request counts it as available.
        m_downloadState = DownloadNoEnvelope;
    } else {
        sendOperationEventToGA(kPathAction, AnalyticsEventNames::Failure);
        m_downloadState = DownloadFailed;
    }
    m_wait->wake();
}

void CloudSyncWidget::slot_saveFile()
{
    // The download's outcome is read from the downloader rather than passed as arguments.
    m_downloadState = m_downloader->lastDownloadSucceeded() ? DownloadSucceeded : DownloadFailed;
    m_wait->wake();
}

// --- Backup -------------------------------------------------------------------------------

bool CloudSyncWidget::runUploadStep(const std::function<void()> &send)
{
    // The state is reset before sending, so only this step's result can end the wait. The message
    // can be cleared after the emit because the queued result is handled only once waitForResult
    // runs the event loop.
    m_uploadState = UploadWaiting;
    send();
    m_lastMessage.clear();
    // A timeout returns UploadWaiting and so fails the step, with whatever message is left (empty
    // if no result came).
    if (waitForResult(m_uploadState) == UploadSucceeded)
        return true;
    stopOverlay();
    showWarning(WarningUploadFailed, m_lastMessage);
    return false;
}

bool CloudSyncWidget::refusedWithoutModel(const char *operation, int warning)
{
    // An empty folder name for the current type is what counts as "no model open".
    if (!currentModelFolderName().isEmpty())
        return false;
    qCWarning(lcCloud).noquote() << "No" << operation << ": no model is open (mouse type"
                                 << currentMouseType() << ")";
    stopOverlay();
    showWarning(warning, QString());
    return true;
}

bool CloudSyncWidget::runBackupSteps()
{
    // Cleared so that a save step can never send an address left over from an earlier backup.
    m_uploadPath.clear();
    m_macroUpload = false;
    if (refusedWithoutModel("backup", WarningUploadFailed))
        return false;
    const QString model = currentModelFolderName();
    // The steps run in a fixed order: upload the model folder, save its address under the model,
    // upload the macro folder, save its address with no model. Each save sends the m_uploadPath
    // that the upload before it set, so the order matters. The && stops at the first failed step,
    // and that step has already stopped the overlay and shown its warning.
    const bool done =
        runUploadStep([&] { emit sig_UploadConfigFile(configFolderOfCurrentModel(), m_macroUpload); })
        && runUploadStep([&] { emit sig_SaveConfig(m_uploadPath, model, kConfigType); })
        && runUploadStep([&] {
               // Set inside the third step, so the first upload sends false and the macro upload
               // sends true.
               m_macroUpload = true;
               emit sig_UploadConfigFile(macroFolder(), m_macroUpload);
           })
        && runUploadStep([&] { emit sig_SaveConfig(m_uploadPath, QString(), kMacroType); });
    if (!done)
        return false;
    stopOverlay();
    showWarning(WarningUploadSucceeded);
    printTimeDebug(QStringLiteral("uploadMacro ") + getConfigFilesPath());
    return true;
}

void CloudSyncWidget::slot_startToUploadConfigFiles()
{
    // The local event loops still handle clicks and signals while a step waits, so a second
    // request can arrive in the middle of an operation.
    if (m_busy) {
        qCDebug(lcCloud) << "A backup was asked for while the personal centre is busy; ignored";
        return;
    }
    m_busy = true;
    startOverlay();
    bool tooLarge = false;
    const QString configFiles = getConfigFilesPath();
    const QStringList packed{configFolderOfCurrentModel(), macroFolder()};
    // tooLarge is read right after this call and is captured by reference, so the call returns
    // only once the size walk has finished.
    runOffThisThread([&] { tooLarge = CloudBackupFiles::isTooLargeForBackup(configFiles, packed); });
    if (tooLarge) {
        stopOverlay();
        showWarning(WarningUploadTooLarge);
    } else if (runBackupSteps()) {
        // A successful backup means there is now something to restore, so the button is enabled
        // without asking the cloud again.
        setDownloadAvailable(true);
    }
    // Sent after every attempt, whether it failed, succeeded or was too large.
    emit sig_RemoveOldFile();
    // Stops the overlay on the success path and on any path where no step stopped it. The steps
    // stop it themselves before showing their warnings.
    stopOverlay();
    m_busy = false;
}

// --- Download state and restore ----------------------------------------------------------------

bool CloudSyncWidget::requestDownloadPath(bool quiet)
{
    // The empty argument asks for the address that the restore then downloads into the macro
    // folder; the quiet check bases the download state on that same request.
    m_downloadState = DownloadWaiting;
    emit sig_GetDownLoadFilePath(QString());
    m_lastMessage.clear();
    const int result = waitForResult(m_downloadState);
    if (result == DownloadSucceeded)
        return true;
    // A quiet check that could not reach the cloud keeps the download open.
    if (quiet)
        return result == DownloadNoEnvelope;
    stopOverlay();
    showWarning(WarningDownloadFailed, m_lastMessage);
    return false;
}

void CloudSyncWidget::refreshDownloadState()
{
    if (m_busy) {
        qCDebug(lcCloud) << "The download state was asked for while the personal centre is busy; ignored";
        return;
    }
    m_busy = true;
    setDownloadAvailable(requestDownloadPath(true));
    m_busy = false;
}

// Asks for the configuration archive of the current model by its folder name. The answer can be
// DownloadNothingStored when that model has no archive.
int CloudSyncWidget::requestConfigPath()
{
    m_downloadState = DownloadWaiting;
    m_lastMessage.clear();
    emit sig_GetDownLoadFilePath(currentModelFolderName());
    return waitForResult(m_downloadState);
}

// Downloads the folder's archive and prepares it (saved and extracted)
// without copying anything; a failure shows warning 19.
bool CloudSyncWidget::downloadAndPrepare(const QString &folder, CloudBackupFiles::PreparedRestore &prepared)
{
    m_downloadState = DownloadWaiting;
    // Uses the address from the latest path request, so each download must directly follow its own
    // path request.
    emit sig_StartDownload(m_downloadAddress);
    bool ready = waitForResult(m_downloadState) == DownloadSucceeded;
    if (ready) {
        sendOperationEventToGA(kSaveDownloadAction, AnalyticsEventNames::Success);
        const QByteArray bytes = m_downloader->downloadedData();
        // Passes a macro flag only when the target is the macro folder's path.
        const bool macros = folder == macroFolder();
        // Only saves and extracts the archive; the target folder is not touched until
        // applyRestores.
        runOffThisThread([&] { prepared = CloudBackupFiles::prepareRestore(bytes, folder, macros); });
        sendOperationEventToGA(kUnpackAction,
                               prepared.ok ? AnalyticsEventNames::Success : AnalyticsEventNames::Failure);
        ready = prepared.ok;
    }
    if (!ready) {
        stopOverlay();
        showWarning(WarningDownloadFailed, QString());
    }
    return ready;
}

// Puts the prepared archives in place, all or none, under the locks of
// the folders that adding or removing a configuration or a macro takes; a
// failure shows warning 19.
bool CloudSyncWidget::applyRestores(const QList<CloudBackupFiles::PreparedRestore> &prepared)
{
    // The current model's configuration subfolder and the default macro folder.
    const QStringList locked{
        MouseConfigControl::getModelFolderPath(currentMouseType(), MouseConfigControl::kConfigSubFolder),
        MouseConfigControl::getMacroFolderPath(MouseConfigControl::kDefaultMacroFolder)};
    bool applied = false;
    runOffThisThread([&] { applied = CloudBackupFiles::applyRestores(prepared, locked).ok; });
    if (!applied) {
        stopOverlay();
        showWarning(WarningDownloadFailed, QString());
    }
    return applied;
}

void CloudSyncWidget::finishRestore()
{
    stopOverlay();
    showWarning(WarningDownloadSucceeded);
    // The pages reload the restored files and the selected configuration
    // is applied again.
    if (MouseConfigControl *control = MouseConfigControl::instance()) {
        emit control->sig_configFileChange();
        // A negative id means no configuration is selected, so nothing is re-applied.
        const int selected = control->getSelectConfigId();
        if (selected >= 0)
            control->selectConfigById(selected, true);
    }
    emit MouseMacroControl::instance()->sig_macroFileChange();
}

void CloudSyncWidget::slot_startToDownLoadFiles()
{
    if (m_busy) {
        qCDebug(lcCloud) << "A restore was asked for while the personal centre is busy; ignored";
        return;
    }
    m_busy = true;
    startOverlay();
    // Both archives are downloaded and extracted before either is put in
    // place, and then both go in together or neither does.
    CloudBackupFiles::PreparedRestore macros;
    CloudBackupFiles::PreparedRestore configs;
    // Runs in order: the model check, the macro archive's path, then its download and extraction;
    // the first failure stops the chain.
    bool finished = !refusedWithoutModel("restore", WarningDownloadFailed) && requestDownloadPath(false)
                    && downloadAndPrepare(macroFolder(), macros);
    // The list starts with the macros; the configurations are added only when a configuration
    // archive was found. If the model has nothing stored, only the macros are put in place and the
    // restore still succeeds.
    QList<CloudBackupFiles::PreparedRestore> prepared{macros};
    if (finished) {
        const int configPath = requestConfigPath();
        if (configPath == DownloadSucceeded) {
            finished = downloadAndPrepare(configFolderOfCurrentModel(), configs);
            // Added even when preparing failed, but then finished is false and applyRestores is
            // never reached.
            prepared << configs;
        } else if (configPath != DownloadNothingStored) {
            stopOverlay();
            showWarning(WarningDownloadFailed, m_lastMessage);
            finished = false;
        }
    }
    if (finished) {
        finished = applyRestores(prepared);
    } else {
        // Both are discarded on failure, including one that was never prepared.
        runOffThisThread([&] {
            for (const CloudBackupFiles::PreparedRestore &restore : {macros, configs})
                CloudBackupFiles::discardRestore(restore);
        });
    }
    if (finished)
        finishRestore();
    // Stops the overlay on any path that has not already stopped it.
    stopOverlay();
    m_busy = false;
}
