#pragma once

#include <QString>

// Configuration controller. For now it offers its path builders, which need
// no instance and may be called from any thread; they create nothing.
class MouseConfigControl
{
public:
    // ConfigFiles/MouseFile/<model>, followed by "/" and subFolder when
    // subFolder is not empty.
    static QString getModelFolderPath(int mouseType, const QString &subFolder = QString());

    // "Config<id>.json".
    static QString getConfigFileName(int configId);

    // The model folder with subFolder, then "/Config<id>.json". Callers pass
    // "AFile/ConfigJsonFile" as subFolder.
    static QString getConfigFilePathById(int configId, int mouseType, const QString &subFolder);

    // ConfigFiles/MouseFile/<model>/AFile/PictureFile, followed by "/" and
    // subFolder when subFolder is not empty.
    static QString getPictureFolderPath(int mouseType, const QString &subFolder = QString());

    // ConfigFiles/MacroFiles below the program folder, followed by "/" and
    // subFolder when subFolder is not empty.
    static QString getMacroFolderPath(const QString &subFolder = QString());

    // The model folder name of a mouse type ("kr610" for unknown numbers).
    static QString getModelName(int mouseType);
};
