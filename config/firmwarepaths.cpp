#include "config/firmwarepaths.h"

#include "common/dataroot.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/modelpredicates.h"

namespace {

const QString kLocal = QStringLiteral("Local/");
const QString kClouds = QStringLiteral("Clouds/");
const QString kNewFirmware = QStringLiteral("/new_version/newFirmware.MTP");

} // namespace

QString firmwareUpdateFolder()
{
    return getApplicationDirPath() + QStringLiteral("/Update/");
}

QString modelFirmwareFolder(int mouseType, bool local)
{
    return firmwareUpdateFolder() + (local ? kLocal : kClouds) + getMouseTypeFolderName(mouseType);
}

QString cloudFirmwareFolder()
{
    return firmwareUpdateFolder() + kClouds;
}

QString receiverLineImagePath(int mouseType, bool local)
{
    return modelFirmwareFolder(mouseType, local) + QStringLiteral("/Nuc123.bin");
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
    if (isKR740Line(mouseType))
        return receiverLineImagePath(mouseType, false);
    if (isK516Line(mouseType))
        return modelFirmwareFolder(mouseType, true) + kNewFirmware;
    return modelFirmwareFolder(mouseType, false) + QStringLiteral("/UpdateCodeTool.mtp");
}
