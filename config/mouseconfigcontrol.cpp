/*
 * Keeps the mouse session and the current model's configuration files. Every change of type or
 * selected id ends in changeSession(), which runs under the recursive session lock, reopens or
 * writes the model's settings file under the settings mutex and pushes the new session to every
 * registered holder. Selections take the session lock, look up the name and call changeSession(),
 * then emit sig_selectConfigByModel after the lock is released. Creation picks the free id and
 * writes the file under the configuration folder's path lock; deletion takes the folder lock, then
 * the file lock, and clears the selection afterwards.
 */
#include "config/mouseconfigcontrol.h"

#include "vocabulary/logging.h"

#include "common/gsmtipsctl.h"
#include "common/mainthreadinstance.h"
#include "common/trace.h"
#include "config/coremetatypes.h"
#include "config/inifile.h"
#include "config/jsonhandle.h"
#include "config/pathlock.h"
#include "config/paths.h"
#include "config/sharedtransfer.h"
#include "vocabulary/modeltable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace {

const QString kInitKey = QStringLiteral("init");
const QString kSelectConfigIdKey = QStringLiteral("selectConfigId");
const QString kNewConfigPrefix = QStringLiteral("新配置");

// The selected configuration id stored in the settings file; `absent` when
// the file has none.
int storedSelectConfigId(const QString &path, int absent)
{
    // An invalid QVariant means the key is missing; a value that is present but not a number gives
    // 0 from toInt().
    const QVariant stored = IniFile::value(path, kSelectConfigIdKey);
    return stored.isValid() ? stored.toInt() : absent;
}

using ControllerInstance = MainThreadInstance<MouseConfigControl>;

} // namespace

// The controller's instance, session, selection, creation, renaming and
// deletion; the static lookups, the repair and the path builders are in
// mouseconfigcontrol_files.cpp.

// --- Instance ----------------------------------------------------------------

MouseConfigControl *MouseConfigControl::init()
{
    return ControllerInstance::init("MouseConfigControl", [] { return new MouseConfigControl; });
}

MouseConfigControl *MouseConfigControl::instance()
{
    return ControllerInstance::instance("MouseConfigControl",
                                        [] { return new MouseConfigControl; });
}

void MouseConfigControl::resetInstance()
{
    ControllerInstance::reset();
}

MouseConfigControl::MouseConfigControl()
{
    qCDebug(lcConfig) << "+MouseConfigControl";
    registerCoreMetaTypes();
    // Runs with the initial type 0, before any session holder is registered.
    settingUpdataPath();
}

MouseConfigControl::~MouseConfigControl()
{
    qCDebug(lcConfig) << "-MouseConfigControl";
}

void MouseConfigControl::showTip(const QString &text, int type) const
{
    GSMTipsCtl::instance()->showTips(text, type, kTipMilliseconds);
}

// --- Plain state -------------------------------------------------------------

void MouseConfigControl::setMouseType(int mouseType)
{
    // No id is given, so the settings file is reopened and the selection becomes the one that file
    // remembers.
    changeSession(mouseType);
}

QString MouseConfigControl::settingsFilePath() const
{
    QMutexLocker locker(&m_settingsMutex);
    return m_settingsPath;
}

void MouseConfigControl::settingUpdataPath()
{
    // Taken so that the session lock comes before the settings mutex, which openSettingsFile()
    // takes.
    QMutexLocker session(&m_sessionMutex);
    openSettingsFile();
}

void MouseConfigControl::openSettingsFile()
{
    const QString folder = getModelFolderPath(m_mouseType.load());
    const QString path = appendSubFolder(folder, modelSettingsFileName());
    QMutexLocker locker(&m_settingsMutex);
    m_settingsPath = path;
    qCDebug(lcConfig) << "settingUpdataPath:" << path;
    if (path.isEmpty())
        return; // no model: no settings file
    createFolder(folder);
    // Writing "init" also creates the file, so later reads and writes of "selectConfigId" find it.
    IniFile::update(path, [](IniFile::Values &values) { values.insert(kInitKey, true); });
}

int MouseConfigControl::readSelectionFromIni(int absent) const
{
    QMutexLocker locker(&m_settingsMutex);
    return storedSelectConfigId(m_settingsPath, absent);
}

bool MouseConfigControl::writeSelectionToIni(int id)
{
    QMutexLocker locker(&m_settingsMutex);
    // Without a model there is no file: false, and nothing is written.
    if (m_settingsPath.isEmpty())
        return false;
    return IniFile::update(m_settingsPath,
                           [id](IniFile::Values &values) { values.insert(kSelectConfigIdKey, id); });
}

int MouseConfigControl::getSelectConfigIdFromIni() const
{
    return readSelectionFromIni(-1);
}

bool MouseConfigControl::setSelectConfigId(int id)
{
    // The mutex is recursive, so changeSession() can lock it again on this thread.
    QMutexLocker session(&m_sessionMutex);
    return changeSession(m_mouseType.load(), id);
}

// --- Session -----------------------------------------------------------------

bool MouseConfigControl::changeSession(int mouseType, std::optional<int> configId)
{
    QMutexLocker session(&m_sessionMutex);
    const bool typeChanges = mouseType != m_mouseType.load();
    m_mouseType.store(mouseType);
    // Without an id the selection must come from the file, so it is reopened even when the type
    // stays the same.
    if (typeChanges || !configId)
        openSettingsFile();
    int id = -1;
    bool written = true;
    if (configId) {
        id = *configId;
        written = writeSelectionToIni(id);
    } else if (findModelByType(mouseType)) {
        id = readSelectionFromIni(-1);
    }
    m_selectConfigId.store(id);
    const MouseSession now{mouseType, id};
    // Holders get the new session under the same lock, so no reader of a holder sees a type and id
    // from different steps.
    for (MouseSessionHolder *holder : qAsConst(m_sessionHolders))
        holder->holdSession(now);
    // True when no id was given, since nothing was written.
    return written;
}

MouseSession MouseConfigControl::session() const
{
    QMutexLocker session(&m_sessionMutex);
    return MouseSession{m_mouseType.load(), m_selectConfigId.load()};
}

void MouseConfigControl::addSessionHolder(MouseSessionHolder *holder)
{
    QMutexLocker session(&m_sessionMutex);
    // A null pointer or a holder already registered is ignored, so no holder is told twice per
    // change.
    if (!holder || m_sessionHolders.contains(holder))
        return;
    m_sessionHolders.append(holder);
    holder->holdSession(MouseSession{m_mouseType.load(), m_selectConfigId.load()});
}

void MouseConfigControl::removeSessionHolder(MouseSessionHolder *holder)
{
    QMutexLocker session(&m_sessionMutex);
    m_sessionHolders.removeAll(holder);
}

// --- Selection ---------------------------------------------------------------

void MouseConfigControl::selectConfigById(int id, bool writeToMouse)
{
    printFunctionValue(QStringLiteral("selectConfigById"), QStringLiteral("Enter"));
    TransferModel model;
    model.localId = id;
    {
        QMutexLocker session(&m_sessionMutex);
        const int type = m_mouseType.load();
        model.configName = getConfigNameById(id, type);
        // The name is looked up and the session changed under one lock, so both use the same type;
        // the signal is sent after the lock is released.
        changeSession(type, id);
    }
    emit sig_selectConfigByModel(model, writeToMouse);
}

void MouseConfigControl::selectConfigFromIni(bool fallbackToDefault, bool writeToMouse)
{
    printFunctionValue(QStringLiteral("selectConfigFromIni"), QStringLiteral("Enter"));
    // A missing key gives 0 here. It fails the id > 0 test and leads to the default configuration
    // when fallbackToDefault is set.
    const int id = readSelectionFromIni(0);
    const int type = m_mouseType.load();
    // The id must name a file with a non-empty name: getConfigNameById() gives "" for a missing
    // file, and configNameExists() is false for "".
    if (id > 0 && configNameExists(getConfigNameById(id, type), type)) {
        selectConfigById(id, writeToMouse);
        return;
    }
    if (fallbackToDefault)
        selectDefaultConfig();
}

void MouseConfigControl::selectDefaultConfig()
{
    printFunctionValue(QStringLiteral("selectDefaultConfig"), QStringLiteral("Enter"));
    const int type = m_mouseType.load();
    if (configNameExists(kDefaultConfigName, type)) {
        const int oldId = getConfigIdByName(kDefaultConfigName, type);
        if (oldId > 0) {
            const QString pictureFolder = getPictureFolderPath(type, QString::number(oldId));
            // Removing and recreating the folder leaves the old default's picture folder empty.
            removeFolder(pictureFolder);
            createFolder(pictureFolder);
        }
        // force is set because the default may be the selected configuration; deleting it sets the
        // selection to -1 until it is selected again below.
        if (!deleteConfigByName(kDefaultConfigName, true)) {
            qCDebug(lcConfig) << "删除配置失败";
            return;
        }
    }
    // No success tip here; the rebuilt default is announced and then sent to the mouse.
    const TransferModel created = addConfigFromDefault(kDefaultConfigName, false);
    if (created.localId < 0) {
        qCDebug(lcConfig) << "fail 默认配置生成失败";
        return;
    }
    emit sig_configFileChange();
    selectConfigById(created.localId, true);
}

// --- Creation, renaming, deletion ---------------------------------------------

TransferModel MouseConfigControl::addNewConfig()
{
    const QStringList names = getConfigNameList(m_mouseType.load());
    // The smallest free number wins: with 新配置1 and 新配置3 taken, 新配置2 is created.
    for (int n = 1; n <= kMaxNewConfigNumber; ++n) {
        const QString name = kNewConfigPrefix + QString::number(n);
        if (!names.contains(name))
            return addConfigFromDefault(name, true);
    }
    // All 199 names are taken.
    showTip(tr("文件达到上限"), GSMDialogTipsFail);
    return TransferModel();
}

TransferModel MouseConfigControl::addConfigFromDefault(const QString &name, bool showTip)
{
    TransferModel record;
    record.shareType = ShareTypeConfig;
    record.configName = name;
    record.localId = -1;

    const int type = m_mouseType.load();
    const QString templatePath = getTemplateFilePath(type);
    if (!QFileInfo(templatePath).isFile()) {
        qCDebug(lcConfig) << "未发现默认的配置" << name;
        // this-> is needed because the bool parameter showTip hides the member function.
        this->showTip(tr("默认文件缺失"), GSMDialogTipsFail);
        return record;
    }
    QJsonObject object = readConfigJsonObject(templatePath);
    // Only the name is replaced; every other member comes from the template.
    object.insert(JsonHandle::kConfigName, name);

    int id = -1;
    bool written = false;
    {
        // Choosing the id and writing the file is one step, so two threads
        // adding at once never take the same id.
        PathLocker folderLock(getModelFolderPath(type, kConfigSubFolder));
        // The free id is found from the files on disk, so without the lock two adders could both
        // see the same gap before either had written.
        id = getFreeConfigId(type);
        if (id >= 0)
            written = writeConfigJsonObject(id, object, type);
    }
    // id < 0 means all 998 ids are taken; the file was not written.
    if (id < 0) {
        qCDebug(lcConfig) << "id申请失败" << name << id;
        this->showTip(tr("id申请失败"), GSMDialogTipsFail);
        return record;
    }
    if (!written) {
        qCDebug(lcConfig) << "文件写入失败" << name << id;
        this->showTip(tr("文件写入失败"), GSMDialogTipsFail);
        return record;
    }
    record.localId = id;
    qCDebug(lcConfig) << "添加新配置成功, id: " << id;
    if (showTip)
        this->showTip(tr("添加成功"), GSMDialogTipsSuccess);
    return record;
}

bool MouseConfigControl::renameConfig(int id, const QString &newName)
{
    const QString path = getConfigFilePathById(id, m_mouseType.load(), kConfigSubFolder);
    // The update never creates a file, so renaming an id that has no file returns false and writes
    // nothing.
    const bool written = updateExistingConfigFile(path, [&](QJsonObject &object) {
        object.insert(JsonHandle::kConfigName, newName);
        return true;
    });
    if (!written) {
        qCDebug(lcConfig) << "renameConfig: configuration not renamed" << path;
        return false;
    }
    if (id == m_selectConfigId.load())
        selectConfigById(id, false);
    return true;
}

bool MouseConfigControl::deleteConfigById(int id, bool force)
{
    // The selected id is read without the session lock; force bypasses the check, as the default
    // rebuild needs.
    if (id == m_selectConfigId.load() && !force) {
        qCDebug(lcConfig) << "不能删除选中的 config " << id;
        showTip(tr("不能删除选中配置"), GSMDialogTipsFail);
        return false;
    }
    const QString path = getConfigFilePathById(id, m_mouseType.load(), kConfigSubFolder);
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcConfig) << "error : 未找到配置文件";
        showTip(tr("未找到配置"), GSMDialogTipsFail);
        return false;
    }
    qCDebug(lcConfig) << "待删除文件目录" << path;
    {
        // Folder, then file: an id is never handed out while its file goes.
        PathLocker folderLock(getModelFolderPath(m_mouseType.load(), kConfigSubFolder));
        PathLocker fileLock(path);
        if (!removeFile(QFileInfo(path)))
            return false;
    }
    qCDebug(lcConfig) << "删除配置成功" << id;
    // Taken only after the path locks are released, so the session lock is never waited for while
    // a path lock is held.
    QMutexLocker session(&m_sessionMutex);
    if (id == m_selectConfigId.load())
        changeSession(m_mouseType.load(), -1);
    return true;
}

bool MouseConfigControl::deleteConfigByName(const QString &name, bool force)
{
    const int id = getConfigIdByName(name, m_mouseType.load());
    // getConfigIdFromFileName() gives 0 for "Config" followed by text that is not a number, so ids
    // 0 and below are treated as not found.
    if (id <= 0) {
        qCDebug(lcConfig) << "未找到ID" << name;
        showTip(tr("未找到配置文件"), GSMDialogTipsFail);
        return false;
    }
    return deleteConfigById(id, force);
}
