/*
 * Each accessor builds the path of its INI file in the application folder and reads or rewrites
 * one key through IniFile, with nothing cached between calls. The pointer settings first map their
 * kind to a key; a kind without a key makes the call do nothing and report failure or nothing.
 */
#include "config/staterecords.h"

#include "common/dataroot.h"
#include "config/inifile.h"
#include "common/desktoppointersettings.h"

namespace {

QString stateFilePath(const char *fileName)
{
    return getApplicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
}

int readStateValue(const char *fileName, const char *key)
{
    // A value that does not convert reads as 0, and neither reader below takes 0 as a stored
    // choice.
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
const char kPointerFile[] = "PointerSettings.ini";

const char *pointerKey(int kind)
{
    switch (kind) {
    case PointerSpeedSetting:
        return "PointerSpeed";
    case WheelLinesSetting:
        return "WheelScrollLines";
    default:
        return nullptr;
    }
}

} // namespace

int getOLEDStateRecord()
{
    const int code = readStateValue(kOLEDStateFile, kOLEDStateKey);
    // Any other stored code gives 1, the 0 of a missing file included; a stored 5, for example,
    // reads as 1.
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

std::optional<int> getKeptPointerSetting(int kind)
{
    const char *key = pointerKey(kind);
    if (!key)
        return std::nullopt;
    bool ok = false;
    // toInt(&ok) tells a stored 0 apart from no usable value, so 0 is returned rather than taken
    // as absent.
    const int value = IniFile::value(stateFilePath(kPointerFile), QLatin1String(key)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool setKeptPointerSetting(int kind, int value)
{
    const char *key = pointerKey(kind);
    // Short-circuits: a kind without a key returns false without touching the file.
    return key && writeStateValue(kPointerFile, key, value);
}

bool clearKeptPointerSetting(int kind)
{
    const char *key = pointerKey(kind);
    return key && IniFile::update(stateFilePath(kPointerFile), [key](IniFile::Values &values) {
        values.remove(QLatin1String(key));
    });
}
