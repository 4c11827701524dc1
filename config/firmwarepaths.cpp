/*
 * Builds firmware paths from the program folder's Update folder, a Local or Clouds branch, the
 * model's folder name and a fixed file name. A model without a folder name empties every
 * model-dependent path, because fileInFolder passes an empty folder on instead of appending to it.
 */
#include "config/firmwarepaths.h"

#include "common/dataroot.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/modelpredicates.h"

namespace {

const QString kLocal = QStringLiteral("Local/");
const QString kClouds = QStringLiteral("Clouds/");
const QString kNewFirmware = QStringLiteral("/new_version/newFirmware.MTP");

// A file of a model's folder; no path when there is no folder.
QString fileInFolder(const QString &folder, const QString &file)
{
    return folder.isEmpty() ? QString() : folder + file;
}

} // namespace

QString firmwareUpdateFolder()
{
    return getApplicationDirPath() + QStringLiteral("/Update/");
}

QString modelFirmwareFolder(int mouseType, bool local)
{
    const QString model = getMouseTypeFolderName(mouseType);
    if (model.isEmpty())
        return QString();
    // The model folder has no trailing slash, so each file name joined to it starts with "/",
    // giving for example Update/Local/<model>/Nuc123.bin.
    return firmwareUpdateFolder() + (local ? kLocal : kClouds) + model;
}

QString cloudFirmwareFolder()
{
    return firmwareUpdateFolder() + kClouds;
}

QString receiverLineImagePath(int mouseType, bool local)
{
    return fileInFolder(modelFirmwareFolder(mouseType, local), QStringLiteral("/Nuc123.bin"));
}

QString burnerWorkFolder()
{
    return firmwareUpdateFolder() + kLocal + QStringLiteral("Tessel");
}

QStringList burnerFileNames()
{
    return {kNewFirmware, QStringLiteral("/old_version/oldFirmware.MTP"), QStringLiteral("/Config.ini")};
}

QString downloadedFirmwarePath(int mouseType)
{
    // The checks run in order, so a type matched by the KR740 line never reaches the K516 branch;
    // any type matching neither gets the Clouds UpdateCodeTool.mtp path.
    if (isKR740Line(mouseType))
        return receiverLineImagePath(mouseType, false);
    if (isK516Line(mouseType))
        return fileInFolder(modelFirmwareFolder(mouseType, true), kNewFirmware);
    return fileInFolder(modelFirmwareFolder(mouseType, false), QStringLiteral("/UpdateCodeTool.mtp"));
}
