#include "config/mouseconfigcontrol.h"

#include "config/paths.h"

namespace {

QString withSubFolder(const QString &path, const QString &subFolder)
{
    return subFolder.isEmpty() ? path : path + QLatin1Char('/') + subFolder;
}

} // namespace

QString MouseConfigControl::getModelFolderPath(int mouseType, const QString &subFolder)
{
    return withSubFolder(modelFolderPath(mouseType), subFolder);
}

QString MouseConfigControl::getConfigFileName(int configId)
{
    return configFileName(configId);
}

QString MouseConfigControl::getConfigFilePathById(int configId, int mouseType,
                                                  const QString &subFolder)
{
    return getModelFolderPath(mouseType, subFolder) + QLatin1Char('/') + getConfigFileName(configId);
}

QString MouseConfigControl::getPictureFolderPath(int mouseType, const QString &subFolder)
{
    return withSubFolder(getModelFolderPath(mouseType, QStringLiteral("AFile/PictureFile")),
                         subFolder);
}

QString MouseConfigControl::getMacroFolderPath(const QString &subFolder)
{
    return withSubFolder(getConfigFilesPath() + QStringLiteral("/MacroFiles"),
                         subFolder);
}

QString MouseConfigControl::getModelName(int mouseType)
{
    return getMouseTypeFolderName(mouseType);
}
