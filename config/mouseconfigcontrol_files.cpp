// The configuration controller's static part: lookups by id and name over a
// model's configuration files, their repair, and the path builders (the
// rest of the class is in mouseconfigcontrol.cpp).

#include "config/mouseconfigcontrol.h"

#include "vocabulary/logging.h"

#include "config/confignamecache.h"
#include "config/jsonhandle.h"
#include "config/pathlock.h"
#include "config/paths.h"

#include <QDebug>

namespace {

// Highest mouse type whose configuration folder checkLocalFiles repairs. The loop there walks
// types 0 through this value inclusive, so 13 folders in all.
constexpr int kLastRepairedTypeAtStart = 12;

} // namespace

bool MouseConfigControl::updateExistingConfigFile(const QString &path,
                                                  const std::function<bool(QJsonObject &)> &change)
{
    // The file is parsed again inside the update, under the lock, so change runs only when the
    // file as it now stands is valid JSON. An unreadable file makes the lambda return false
    // without calling change.
    return JsonHandle::update(path, [&](QJsonObject &object) {
        bool valid = false;
        JsonHandle::parseJsonFile(path, valid); // the lock is held: same content
        return valid && change(object);
    });
}

// --- Lookup helpers ------------------------------------------------------------

int MouseConfigControl::getFreeConfigId(int mouseType)
{
    // Returns the lowest id from 1 to kMaxConfigId that has no file. For example, with ids 1 and 2
    // present, it returns 3. Id 0 is never handed out; getTemplateFilePath uses it. The answer
    // holds only while the folder is unchanged, which is why storeDownloadedConfig calls this
    // under the folder's PathLocker.
    for (int id = 1; id <= kMaxConfigId; ++id) {
        if (!QFileInfo(getConfigFilePathById(id, mouseType, kConfigSubFolder)).isFile())
            return id;
    }
    // Every id up to kMaxConfigId is taken.
    return -1;
}

int MouseConfigControl::getConfigIdFromFileName(const QString &baseName)
{
    const int id = configIdOfBaseName(baseName);
    // A negative id means the base name is not a configuration name. The caller gets that negative
    // value back.
    if (id < 0)
        qCDebug(lcConfig) << "文件名不包含Config" << baseName;
    return id;
}

int MouseConfigControl::getConfigIdByName(const QString &name, int mouseType,
                                          const QString &subFolder)
{
    // An empty name never matches, even if some cached entry has an empty name.
    if (name.isEmpty())
        return -1;
    // Searches the cached list of names, not the files themselves. The first entry whose name
    // matches gives the id, and that id can still be negative if its base name is not a
    // configuration name.
    for (const ConfigFileName &file : ConfigNameCache::instance().files(getModelFolderPath(mouseType, subFolder))) {
        if (file.name == name)
            return getConfigIdFromFileName(file.baseName);
    }
    return -1;
}

QString MouseConfigControl::getConfigNameOfFile(const QString &path)
{
    return readConfigNameOfFile(path);
}

QString MouseConfigControl::getConfigNameById(int id, int mouseType, const QString &subFolder)
{
    const QString path = getConfigFilePathById(id, mouseType, subFolder);
    // A missing file, or a path left empty because the model has no folder, gives an empty name.
    if (!QFileInfo(path).isFile())
        return QString();
    return getConfigNameOfFile(path);
}

QStringList MouseConfigControl::getConfigNameList(int mouseType)
{
    QStringList names;
    // Names come from the cache, in its order, for the type's configuration subfolder only.
    for (const ConfigFileName &file : ConfigNameCache::instance().files(getModelFolderPath(mouseType, kConfigSubFolder)))
        names.append(file.name);
    return names;
}

bool MouseConfigControl::configNameExists(const QString &name, int mouseType,
                                          const QString &subFolder)
{
    return ConfigNameCache::instance().contains(getModelFolderPath(mouseType, subFolder), name);
}

bool MouseConfigControl::configFileExists(int mouseType, const QString &baseName,
                                          const QString &subFolder)
{
    const QString folder = getModelFolderPath(mouseType, subFolder);
    // An empty folder means the model has no folder. Without this check, the path would become "/"
    // plus the file name, at the file system root.
    return !folder.isEmpty()
           && QFileInfo(folder + QLatin1Char('/') + configFileNameOfBase(baseName)).isFile();
}

bool MouseConfigControl::configIdExists(int id, int mouseType, const QString &subFolder)
{
    // A negative id would never build a valid base name, so it is refused before any path is made.
    if (id < 0)
        return false;
    return configFileExists(mouseType, configBaseName(id), subFolder);
}

QJsonObject MouseConfigControl::readConfigJsonObject(const QString &path)
{
    return JsonHandle::getJsonObject(path);
}

bool MouseConfigControl::writeConfigJsonObject(int id, const QJsonObject &object, int mouseType,
                                               const QString &subFolder)
{
    Q_UNUSED(subFolder); // configurations are always written to their own folder
    return JsonHandle::writeJsonFile(object,
                                     getConfigFilePathById(id, mouseType, kConfigSubFolder));
}

void MouseConfigControl::foreachConfigFolderByType(int mouseType, const FileVisitor &visitor,
                                                   const QString &subFolder)
{
    const QString folder = getModelFolderPath(mouseType, subFolder);
    qCDebug(lcConfig) << "foreachConfigFolderByType" << folder;
    // No model, no folder: an empty path would be walked as the working
    // folder.
    if (folder.isEmpty())
        return;
    foreachFile(QDir(folder), visitor, false);
}

// --- Repair and start-up ---------------------------------------------------------

void MouseConfigControl::repairConfigFile(const QFileInfo &file, bool &keepGoing)
{
    // Set true before any return, so the folder walk goes on past broken or already named files.
    keepGoing = true;
    const QString path = file.absoluteFilePath();
    qCDebug(lcConfig) << "检查文件是否含有 configname " << path;
    bool ok = false;
    const QJsonObject object = JsonHandle::parseJsonFile(path, ok);
    // A file that is not valid JSON is only logged and left untouched.
    if (!ok) {
        qCDebug(lcConfig) << "配置内容错误（不是标准的json结构）:" << path;
        return;
    }
    if (object.contains(JsonHandle::kConfigName))
        return;
    const QString baseName = file.completeBaseName();
    const bool written = updateExistingConfigFile(path, [&](QJsonObject &current) {
        // Checked again under the lock, because another writer may have added a name between the
        // parse above and the update. Returning false then leaves the file as it is.
        if (current.contains(JsonHandle::kConfigName))
            return false; // named meanwhile
        // The file's complete base name becomes its configuration name. For example, "a.b.json"
        // gets the name "a.b".
        current.insert(JsonHandle::kConfigName, baseName);
        return true;
    });
    if (written)
        qCDebug(lcConfig) << "向文件添加 config id: " << getConfigIdFromFileName(baseName);
}

void MouseConfigControl::foreachConfigFileOfType(int mouseType)
{
    // Repair runs on the folder given by foreachConfigFolderByType's default subfolder.
    foreachConfigFolderByType(mouseType, &MouseConfigControl::repairConfigFile);
}

void MouseConfigControl::checkLocalFiles()
{
    const QString macroFolder = getMacroFolderPath(kDefaultMacroFolder);
    // A missing macro folder is only warned about. The repair of the configuration folders still
    // runs.
    if (!createFolder(macroFolder))
        qCWarning(lcConfig) << "cannot create the default macro folder" << macroFolder;
    qCDebug(lcConfig) << "确认存在 宏默认文件夹" << macroFolder;
    for (int type = 0; type <= kLastRepairedTypeAtStart; ++type)
        foreachConfigFileOfType(type);
}

// --- Path builders -------------------------------------------------------------

QString MouseConfigControl::getModelFolderPath(int mouseType, const QString &subFolder)
{
    return appendSubFolder(modelFolderPath(mouseType), subFolder);
}

QString MouseConfigControl::getConfigFileName(int configId)
{
    return configFileName(configId);
}

QString MouseConfigControl::getConfigFilePathById(int configId, int mouseType,
                                                  const QString &subFolder)
{
    const QString folder = getModelFolderPath(mouseType, subFolder);
    // An empty folder gives an empty path, so callers such as getFreeConfigId and
    // getConfigNameById see no file, rather than a file relative to the working folder.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + getConfigFileName(configId);
}

QString MouseConfigControl::getPictureFolderPath(int mouseType, const QString &subFolder)
{
    // The picture subfolder sits under the model folder, and subFolder is appended below it.
    return appendSubFolder(getModelFolderPath(mouseType, pictureSubFolder()), subFolder);
}

QString MouseConfigControl::getMacroFolderPath(const QString &subFolder)
{
    return appendSubFolder(macroFilesPath(), subFolder);
}

QString MouseConfigControl::getModelName(int mouseType)
{
    return getMouseTypeFolderName(mouseType);
}

QString MouseConfigControl::getTemplateFilePath(int mouseType)
{
    // The template is the id 0 file in the template subfolder.
    return getConfigFilePathById(0, mouseType, templateSubFolder());
}
