/*
 * Builds every path from getApplicationDirPath, with fixed folder words and the per-model folder
 * name from getMouseTypeFolderName. When the model name is empty, each per-model builder returns
 * an empty result before joining or creating anything. Configuration files are named
 * Config<id>.json, and configIdOfBaseName reads such a name back. Two builders create folders as a
 * side effect, and several log the path they return.
 */
#include "config/paths.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kPictureFileName = QStringLiteral("drawImage.BMP");
const QString kConfigWord = QStringLiteral("Config");
const QString kJsonSuffix = QStringLiteral(".json");

} // namespace

QString userFilesSubFolder() { return QStringLiteral("AFile"); }
QString configSubFolder() { return QStringLiteral("AFile/ConfigJsonFile"); }
QString pictureSubFolder() { return QStringLiteral("AFile/PictureFile"); }
QString templateSubFolder() { return QStringLiteral("OriginalFile"); }
QString modelSettingsFileName() { return QStringLiteral("MouseSetting.ini"); }

QString appendSubFolder(const QString &path, const QString &subFolder)
{
    if (path.isEmpty())
        return QString(); // nothing lies below no folder
    return subFolder.isEmpty() ? path : path + QLatin1Char('/') + subFolder;
}

QString configBaseName(int configId)
{
    return kConfigWord + QString::number(configId);
}

QString configFileNameOfBase(const QString &baseName)
{
    return baseName + kJsonSuffix;
}

int configIdOfBaseName(const QString &baseName)
{
    // The test uses contains, not startsWith: "MyConfig7" passes it, then mid skips the first six
    // characters and leaves "ig7", which is not a number, so the id is 0.
    if (!baseName.contains(kConfigWord))
        return -1;
    bool ok = false;
    // "Config12" leaves "12" and gives 12; "Config" alone leaves the empty text, toInt fails, and
    // the id is 0.
    const int id = baseName.mid(kConfigWord.size()).toInt(&ok, 10);
    return ok ? id : 0;
}

QString macroFilesPath()
{
    return getConfigFilesPath() + QStringLiteral("/MacroFiles");
}

QString getConfigFilesPath()
{
    return getApplicationDirPath() + QStringLiteral("/ConfigFiles");
}

QString modelFolderPath(int mouseType)
{
    const QString model = getMouseTypeFolderName(mouseType);
    if (model.isEmpty())
        return QString();
    // One pass over the placeholders, so a "%" inside a value stays as it is.
    return QStringLiteral("%1/%2/%3").arg(getConfigFilesPath(), QStringLiteral("MouseFile"), model);
}

QString configFileName(int configId)
{
    return configFileNameOfBase(configBaseName(configId));
}

QString getDefaultPicturePath(int mouseType)
{
    const QString model = getMouseTypeFolderName(mouseType);
    if (model.isEmpty())
        return QString();
    const QString path = QStringLiteral("%1/%2/%3/%4/%5")
                             .arg(getConfigFilesPath(), QStringLiteral("RecoverFile"),
                                  QStringLiteral("PictureFile"), model, kPictureFileName);
    qCDebug(lcConfig) << "currentDefaultPicturePath" << path;
    return path;
}

QString getCurrentPicturePath(int mouseType, const QString &subFolder)
{
    const QString model = getMouseTypeFolderName(mouseType);
    if (model.isEmpty())
        return QString();
    const QString folder = QStringLiteral("%1/%2/%3/%4/%5")
                               .arg(getConfigFilesPath(), QStringLiteral("MouseFile"), model,
                                    pictureSubFolder(), subFolder);
    // A folder that cannot be made shows up when the caller opens the file.
    QDir().mkpath(folder);
    qCDebug(lcConfig) << "currentPicturePath" << folder;
    // The file name is added only after the folder is made, so the folder is created but never the
    // picture itself.
    return QStringLiteral("%1/%2").arg(folder, kPictureFileName);
}

QString getConfigJsonFilePath(int mouseType, int configId)
{
    // Id 0 selects the template folder; every other id, negative ones included, goes below
    // AFile/ConfigJsonFile. appendSubFolder passes an empty model folder through, so an unknown
    // type returns empty before any folder is made.
    const QString subFolder = configId == 0 ? templateSubFolder() : configSubFolder();
    const QString folder = appendSubFolder(modelFolderPath(mouseType), subFolder);
    if (folder.isEmpty())
        return QString();
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    // For model folder M and id 4 the result is M/AFile/ConfigJsonFile/Config4.json.
    const QString path = QStringLiteral("%1/%2").arg(folder, configFileName(configId));
    qCDebug(lcConfig) << "currentConfigJsonFilePath" << path;
    return path;
}

QString getConfigMouseLocalFilePath(int mouseType)
{
    // Empty for an unknown model, because appendSubFolder gives empty for an empty path.
    const QString path = appendSubFolder(modelFolderPath(mouseType), userFilesSubFolder());
    qCDebug(lcConfig) << "currentConfigMouseLocalFilePath " << path;
    return path;
}

QString getLanguageQmFilePath(const QString &language)
{
    qCDebug(lcConfig) << "getLanguageQmFilePath" << language;
    return getApplicationDirPath() + QStringLiteral("/Language/translate_KRDriver_") + language
        + QStringLiteral(".qm");
}

QString getTranslateJsonFilePath()
{
    return getApplicationDirPath() + QStringLiteral("/Language/translate.json");
}

QString getSystemFolderPath()
{
    return getApplicationDirPath() + QStringLiteral("/system");
}

QString getDamagedFilesPath()
{
    return getApplicationDirPath() + QStringLiteral("/Damaged");
}
