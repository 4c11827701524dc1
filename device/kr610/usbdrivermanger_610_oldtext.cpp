// The old text configuration files of the KR610 line: converted once into
// configuration files, then removed.

#include "device/kr610/usbdrivermanger_610.h"

#include "vocabulary/logging.h"

#include "common/trace.h"
#include "config/jsonhandle.h"
#include "config/paths.h"
#include "device/kr610/kr610oldtextfile.h"
#include "device/oldfileconversion.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// The old text files hold configurations 1 to this; 0 was the template.
constexpr int kOldTextConfigurations = 5;

// Stores the configuration as the old-format members of a configuration
// file, in one locked update; the file's other members stay.
bool storeOldSections(const Kr610::OldTextConfiguration &old, int mouseType, int configNumber)
{
    return JsonHandle::update(getConfigJsonFilePath(mouseType, configNumber), [&](QJsonObject &file) {
        file.insert(JsonHandle::kGamingMode, JsonHandle::getGamingModeDataJsonObject(old.gunShoot));
        QJsonObject macros;
        for (int k = 0; k < Kr610::kOldTextMacroCount; ++k)
            macros.insert(QString::number(k),
                          JsonHandle::getGamingModeMacroJsonObject(old.macros[size_t(k)]));
        file.insert(JsonHandle::kMacroDataOfGamingMode, macros);
        return true;
    });
}

} // namespace

QString UsbDriverManger_610::getConfigFilePath(int configNumber) const
{
    const QString folder = appendSubFolder(
        modelFolderPath(m_mouseType), configNumber == 0 ? templateSubFolder() : userFilesSubFolder());
    const QString path = folder + QStringLiteral("/Config%1.txt").arg(configNumber);
    printTimeDebug(QStringLiteral("getOldConfigFilePath ") + path);
    return path;
}

void UsbDriverManger_610::TurnOldTxtFileToNewJsonFile()
{
    if (!QFileInfo::exists(getConfigFilePath(1)))
        return;
    QFile::remove(getConfigFilePath(0));
    for (int number = 1; number <= kOldTextConfigurations; ++number) {
        const QString path = getConfigFilePath(number);
        printTimeDebug(QStringLiteral("TurnOldTxtFileToNewJsonFile ") + path);
        QFile file(path);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcDevice) << "TurnOldTxtFileToNewJsonFile: cannot read" << path
                                << file.errorString();
            continue;
        }
        const Kr610::OldTextConfiguration old = Kr610::parseOldTextFile(file.readAll());
        file.close();
        // The text file goes only once its content is in the configuration
        // file, in the current form.
        if (!storeOldSections(old, m_mouseType, number)
            || !executeOldVersionFile(m_mouseType, number)) {
            qCWarning(lcDevice) << "TurnOldTxtFileToNewJsonFile: configuration" << number
                                << "not written; keeping" << path;
            continue;
        }
        QFile::remove(path);
    }
}

void UsbDriverManger_610::RemoveOldTxtFile()
{
    for (int number = 1; number <= kOldTextConfigurations; ++number)
        QFile::remove(getConfigFilePath(number));
}
