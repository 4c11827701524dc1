#include "config/staterecords.h"

#include "common/dataroot.h"
#include "config/inifile.h"

namespace {

QString stateFilePath(const char *fileName)
{
    return getApplicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
}

int readStateValue(const char *fileName, const char *key)
{
    return IniFile::value(stateFilePath(fileName), QLatin1String(key)).toInt();
}

bool writeStateValue(const char *fileName, const char *key, int value)
{
    return IniFile::update(stateFilePath(fileName), [key, value](IniFile::Values &values) {
        values.insert(QLatin1String(key), value);
    });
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
