/*
 * Maps the twelve launch targets of the middle button and the two slider directions onto fixed
 * keys of the PATH group, reading through freshValue and writing through the inherited m_ini. Each
 * getter calls openSystemIni before it reads, so it returns what the file holds at that moment;
 * each setter writes one key and passes back the result of that write.
 */
#include "config/opconfpath.h"

#include <QStringList>

namespace {

// Key names are fixed; a value saved under one of them is found again only while the name stays
// the same.
const QString kMidApp = QStringLiteral("/PATH/mid_app_path");
const QString kMidFile = QStringLiteral("/PATH/mid_file_path");
const QString kMidFolder = QStringLiteral("/PATH/mid_folder_path");
const QString kMidWeb = QStringLiteral("/PATH/mid_web_url");
const QString kUpApp = QStringLiteral("/PATH/slider_up_app_path");
const QString kUpFile = QStringLiteral("/PATH/slider_up_file_path");
const QString kUpFolder = QStringLiteral("/PATH/slider_up_folder_path");
const QString kUpWeb = QStringLiteral("/PATH/slider_up_web_url");
const QString kDownApp = QStringLiteral("/PATH/slider_down_app_path");
const QString kDownFile = QStringLiteral("/PATH/slider_down_file_path");
const QString kDownFolder = QStringLiteral("/PATH/slider_down_folder_path");
const QString kDownWeb = QStringLiteral("/PATH/slider_down_web_url");

} // namespace

OpConfPath::OpConfPath(QObject *parent)
    : SystemIniObject(parent)
{
}

// Order is middle, slider up, slider down, each as app, file, folder and web; SetDefault hands
// this list to setEmptyTexts for one write.
QStringList OpConfPath::keys()
{
    return {kMidApp, kMidFile, kMidFolder, kMidWeb,  kUpApp,   kUpFile,
            kUpFolder, kUpWeb, kDownApp,  kDownFile, kDownFolder, kDownWeb};
}

QString OpConfPath::freshValue(const QString &key)
{
    // openSystemIni runs before every read, so a value another writer stored since the last read
    // is returned, not a remembered one.
    openSystemIni();
    return m_ini.value(key);
}

QString OpConfPath::GetMidWebUrl() { return freshValue(kMidWeb); }
QString OpConfPath::GetMidFilePath() { return freshValue(kMidFile); }
QString OpConfPath::GetMidFloderPath() { return freshValue(kMidFolder); }
QString OpConfPath::GetMidAppPath() { return freshValue(kMidApp); }
// Each setter writes one key through m_ini and returns its result unchanged, without calling
// openSystemIni first.
bool OpConfPath::SetMidWebUrl(const QString &url) { return m_ini.setValue(kMidWeb, url); }
bool OpConfPath::SetMidFilePath(const QString &fPath) { return m_ini.setValue(kMidFile, fPath); }
bool OpConfPath::SetMidFolderPath(const QString &path) { return m_ini.setValue(kMidFolder, path); }
bool OpConfPath::SetMidAppPath(const QString &app_path) { return m_ini.setValue(kMidApp, app_path); }

QString OpConfPath::GetSliderUpWebUrl() { return freshValue(kUpWeb); }
QString OpConfPath::GetSliderUpFilePath() { return freshValue(kUpFile); }
QString OpConfPath::GetSliderUpFloderPath() { return freshValue(kUpFolder); }
QString OpConfPath::GetSliderUpAppPath() { return freshValue(kUpApp); }
bool OpConfPath::SetSliderUpWebUrl(const QString &url) { return m_ini.setValue(kUpWeb, url); }
bool OpConfPath::SetSliderUpFilePath(const QString &fPath) { return m_ini.setValue(kUpFile, fPath); }
bool OpConfPath::SetSliderUpFolderPath(const QString &path) { return m_ini.setValue(kUpFolder, path); }
bool OpConfPath::SetSliderUpAppPath(const QString &app_path) { return m_ini.setValue(kUpApp, app_path); }

QString OpConfPath::GetSliderDownWebUrl() { return freshValue(kDownWeb); }
QString OpConfPath::GetSliderDownFilePath() { return freshValue(kDownFile); }
QString OpConfPath::GetSliderDownFloderPath() { return freshValue(kDownFolder); }
QString OpConfPath::GetSliderDownAppPath() { return freshValue(kDownApp); }
bool OpConfPath::SetSliderDownWebUrl(const QString &url) { return m_ini.setValue(kDownWeb, url); }
bool OpConfPath::SetSliderDownFilePath(const QString &fPath) { return m_ini.setValue(kDownFile, fPath); }
bool OpConfPath::SetSliderDownFolderPath(const QString &path) { return m_ini.setValue(kDownFolder, path); }
bool OpConfPath::SetSliderDownAppPath(const QString &app_path) { return m_ini.setValue(kDownApp, app_path); }

bool OpConfPath::SetDefault()
{
    // Resets all twelve targets in one call, in the order keys() gives; the result is that of
    // setEmptyTexts.
    return setEmptyTexts(keys());
}
