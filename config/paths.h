#pragma once

// Builders of the paths below the program folder. Every result uses "/" as
// separator and has no trailing separator. Only getCurrentPicturePath and
// getConfigJsonFilePath create the folder they name; the others create
// nothing. A mouse type without a model folder name (0, no model) gives an
// empty path from every per-model builder, and nothing is created for it.
// Safe to call from any thread.

#include "common/dataroot.h"
#include "vocabulary/mousetype.h"

#include <QString>

// The program folder followed by "/ConfigFiles".
QString getConfigFilesPath();

// ConfigFiles/MouseFile/<model>: the folder of one model.
QString modelFolderPath(int mouseType);

// The words of the folder layout, kept here only. Sub-folders are relative
// to a model folder.
QString userFilesSubFolder();       // "AFile": every user file of a model
QString configSubFolder();          // "AFile/ConfigJsonFile": the configurations
QString pictureSubFolder();         // "AFile/PictureFile": their screen pictures
QString templateSubFolder();        // "OriginalFile": the template, configuration 0
QString modelSettingsFileName();    // "MouseSetting.ini": the model's selection

// The path followed by "/" and subFolder; the path alone when subFolder is
// empty; empty when the path is empty.
QString appendSubFolder(const QString &path, const QString &subFolder);

// "Config<id>": the base name of a configuration file; "Config<id>.json" its
// file name; <baseName>.json the file name of any configuration base name.
QString configBaseName(int configId);
QString configFileName(int configId);
QString configFileNameOfBase(const QString &baseName);
// The id in a configuration base name: -1 when the name does not contain
// "Config"; 0 when the text after its first six characters is not a number.
int configIdOfBaseName(const QString &baseName);

// ConfigFiles/MacroFiles: the macro folders.
QString macroFilesPath();

// ConfigFiles/RecoverFile/PictureFile/<model>/drawImage.BMP: the factory
// screen picture of a model.
QString getDefaultPicturePath(int mouseType);

// ConfigFiles/MouseFile/<model>/AFile/PictureFile/<subFolder>/drawImage.BMP:
// the screen picture of one configuration (subFolder is the configuration id
// as decimal text). Creates the picture folder on every call.
QString getCurrentPicturePath(int mouseType, const QString &subFolder);

// The configuration file of a model: id 0 is the template
// OriginalFile/Config0.json, any other id AFile/ConfigJsonFile/Config<id>.json
// below the model folder. Creates that folder when it is missing.
QString getConfigJsonFilePath(int mouseType, int configId);

// ConfigFiles/MouseFile/<model>/AFile: every user file of a model.
QString getConfigMouseLocalFilePath(int mouseType);

// Language/translate_KRDriver_<language>.qm below the program folder.
QString getLanguageQmFilePath(const QString &language);

// Language/translate.json below the program folder: the restarter's texts.
QString getTranslateJsonFilePath();

// The program folder followed by "/system": the account and installation
// settings. Files written below it are readable by their owner only
// (writeFile, config/filehelpers.h).
QString getSystemFolderPath();

// The program folder followed by "/Damaged": copies of files that could not
// be understood, kept before such a file is rewritten. No walk of the
// program enters it.
QString getDamagedFilesPath();
