#include "config/staterecords.h"

#include "vocabulary/logging.h"

#include "common/dataroot.h"

#include <QDebug>
#include <QSettings>

namespace {

QString stateFilePath(const char *fileName)
{
    return getApplicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
}

int readStateValue(const char *fileName, const char *key)
{
    const QSettings settings(stateFilePath(fileName), QSettings::IniFormat);
    return settings.value(QLatin1String(key)).toInt();
}

bool writeStateValue(const char *fileName, const char *key, int value)
{
    QSettings settings(stateFilePath(fileName), QSettings::IniFormat);
    settings.setValue(QLatin1String(key), value);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcConfig) << "cannot write" << settings.fileName();
        return false;
    }
    return true;
}

const char kOLEDStateFile[] = "OLEDStateRecord.ini";
const char kOLEDStateKey[] = "OLEDState";
const char kRemindFile[] = "NoLongerRemind.ini";
const char kRemindKey[] = "NotRemind";

} // namespace

int getOLEDStateRecord()
{
    const int code = readStateValue(kOLEDStateFile, kOLEDStateKey);
    return code == 2 || code == 3 ? code : 1;
}

bool setOLEDStateRecord(int code)
{
    return writeStateValue(kOLEDStateFile, kOLEDStateKey, code);
}

bool isNoLongerRemind()
{
    return readStateValue(kRemindFile, kRemindKey) == 1;
}

bool setNoLongerRemind()
{
    return writeStateValue(kRemindFile, kRemindKey, 1);
}
