/*
 * Reads and writes the program's JSON files, chiefly a mouse's configuration file, whose
 * kGamingModeV3 object holds light, report rate, DPI, OLED, button and YaQiang settings beside the
 * mouse type name. Every save goes through update, which takes the path's lock, reads the file as
 * a regular file, parses it, lets the change edit the object, keeps a copy of a non-empty
 * unparsable file and writes the whole new text. Readers take no lock and turn each sub-object
 * into record fields one by one, with missing parts reading as empty objects. Writing rebuilds
 * kGamingModeV3 but carries over unknown members of the old DPI object and its level entries.
 */
#include "config/jsonhandle.h"

#include "vocabulary/logging.h"

#include "config/filehelpers.h"

#include "vocabulary/jsonnumbers.h"
#include "common/trace.h"
#include "config/damagedfiles.h"
#include "config/pathlock.h"
#include "config/paths.h"
#include "config/regularfile.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/mousetype.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>

#include <limits>

namespace {

// Writes the bytes as the whole file through a temporary file that is
// renamed over the old one. The caller holds the path's lock.
bool writeWholeFile(const QByteArray &bytes, const QString &path)
{
    if (!writeFile(QFileInfo(path), bytes, true)) {
        // Failure is logged here, so callers only pass the boolean on.
        qCWarning(lcConfig) << "JsonHandle: cannot write" << path;
        return false;
    }
    return true;
}

// The bytes as a JSON object; ok becomes true only for a valid object.
QJsonObject parseJsonBytes(const QByteArray &bytes, bool &ok)
{
    // ok is left untouched on every failure path, so a caller must start it at false to learn
    // whether the object is valid.
    if (bytes.isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose top level is an array or a scalar is refused like a parse error.
    if (document.isNull() || error.error != QJsonParseError::NoError || !document.isObject())
        return QJsonObject();
    ok = true;
    return document.object();
}

quint8 byteOf(const QJsonObject &object, const QString &key)
{
    return jsonByte(object.value(key));
}

// A CPI value is written as a signed 16-bit number and read back as the
// record's unsigned one; anything outside both forms reads as 0.
quint16 cpiValueOf(const QJsonObject &level)
{
    // The range covers both forms. A level of 40000 is written as qint16 -25536, and
    // quint16(-25536) gives 40000 back; 70000 lies outside the range and reads as 0.
    return quint16(wholeJsonNumber(level.value(JsonHandle::kGearCurrentValue), 0,
                           std::numeric_limits<qint16>::min(),
                           std::numeric_limits<quint16>::max()));
}

} // namespace

JsonHandle::JsonHandle(QObject *parent)
    : QObject(parent)
{
}

JsonHandle::~JsonHandle() = default;

// --- Generic file operations ------------------------------------------------

QByteArray JsonHandle::readFile(const QString &path)
{
    return readRegularFile(path).bytes;
}

QJsonObject JsonHandle::parseJsonFile(const QString &path, bool &ok)
{
    return parseJsonBytes(readFile(path), ok);
}

QJsonObject JsonHandle::getJsonObject(const QString &path)
{
    bool ok = false;
    // ok is discarded, so an unparsable file and one holding an empty object read alike.
    return parseJsonFile(path, ok);
}

bool JsonHandle::writeJsonFile(const QJsonObject &object, const QString &path,
                               QJsonDocument::JsonFormat format)
{
    // The file is replaced without being read first; the lock still keeps this write from landing
    // between update's read and write of the same path.
    PathLocker lock(path);
    return writeWholeFile(QJsonDocument(object).toJson(format), path);
}

bool JsonHandle::update(const QString &path, const JsonChange &change,
                        QJsonDocument::JsonFormat format)
{
    PathLocker lock(path);
    const RegularFileRead read = readRegularFile(path);
    // Only these results stop the save; any other result, such as a missing file, goes on with
    // whatever bytes were read and parses as an empty object when there are none.
    if (read.result == RegularFileOpen::NotRegular || read.result == RegularFileOpen::Failed) {
        // Replacing what cannot be read would lose it.
        qCWarning(lcConfig) << "JsonHandle: cannot read" << path << "(" << read.error
                   << "); it is left as it is and the change is not saved";
        return false;
    }
    bool valid = false;
    QJsonObject object = parseJsonBytes(read.bytes, valid);
    // A change returning false cancels the save before anything is written, including the damaged
    // copy.
    if (!change(object))
        return false;
    // A file that was read but holds no valid object is kept before it is
    // replaced; an empty one holds nothing to keep.
    if (!valid && !read.bytes.isEmpty() && !keepDamagedCopy(path, read.bytes))
        return false;
    // The lock taken above is held until this write returns, so no other save of the path falls
    // between its read and its write.
    return writeWholeFile(QJsonDocument(object).toJson(format), path);
}

QJsonObject JsonHandle::getSubObject(const QJsonObject &object, const QString &key)
{
    // A missing key or a value that is not an object gives an empty object, so lookups chain
    // without checks.
    return object.value(key).toObject();
}

int JsonHandle::getIntValue(const QString &path, const QString &key, int defaultValue)
{
    return wholeJsonNumber(getJsonObject(path).value(key), defaultValue);
}

void JsonHandle::setIntValue(QJsonObject &object, const QString &key, int value)
{
    object.insert(key, value);
}

bool JsonHandle::setIntValueInFile(const QString &path, const QString &key, int value)
{
    // The lambda captures by reference, which holds because update calls it before returning.
    return update(path, [&](QJsonObject &object) {
        setIntValue(object, key, value);
        return true;
    });
}

QJsonArray JsonHandle::intListToJsonArray(int first, int second)
{
    return QJsonArray{first, second};
}

// --- Configuration files: writing ------------------------------------------

void JsonHandle::putConfigRecord(QJsonObject &file, const MouseCommonStruct &record,
                                 int mouseType)
{
    // Only the DPI part receives the old settings. Every other member of kGamingModeV3 outside
    // these six keys is dropped, while the file's other top-level members stay.
    file.insert(kGamingModeV3,
                getDefaultGamingModeV3Object(record, getSubObject(file, kGamingModeV3)));
    file.insert(kMouseType, getMouseTypeFolderName(mouseType));
}

bool JsonHandle::writeConfigRecord(const MouseCommonStruct &record, int mouseType,
                                   const QString &path)
{
    return update(path, [&](QJsonObject &file) {
        putConfigRecord(file, record, mouseType);
        return true;
    });
}

bool JsonHandle::createDefaultConfigFile(const MouseCommonStruct &record, int mouseType,
                                         int configId)
{
    // This goes through update, so an existing file at that path is merged into rather than
    // replaced.
    return writeConfigRecord(record, mouseType, getConfigJsonFilePath(mouseType, configId));
}

QJsonObject JsonHandle::getDefaultGamingModeV3Object(const MouseCommonStruct &record,
                                                     const QJsonObject &oldSettings)
{
    QJsonObject settings;
    settings.insert(kLight, QJsonObject{{kLogo, getLightJsonObject(record.logoLight)},
                                        {kWheel, getLightJsonObject(record.wheelLight)}});
    settings.insert(kReportRate, getReportRateJsonObject(record.reportRate));
    settings.insert(kDPI, getDPIJsonObject(record.dpi, getSubObject(oldSettings, kDPI)));
    settings.insert(kOLED, getDefaultOLEDJsonObject(record.oled));
    settings.insert(kMouseButton, getMouseKeyJsonObject(record.buttons));
    settings.insert(kYaQiang, getDefaultYaQiangJsonObject(record.yaQiang));
    return settings;
}

QJsonObject JsonHandle::getDPIJsonObject(const MCDPIStruct &dpi, const QJsonObject &oldDpi)
{
    // Starting from the old object keeps members other than gear, number and value.
    QJsonObject result = oldDpi;
    result.insert(kGear, dpi.gear);
    result.insert(kNumber, dpi.number);
    QJsonArray levels = oldDpi.value(kValue).toArray();
    // The first kLevelCount entries are rewritten; older entries past that count stay in the array
    // unchanged.
    for (int i = 0; i < MCDPIStruct::kLevelCount; ++i) {
        // Members of a level entry that are not ours stay as they were.
        QJsonObject level = i < levels.size() ? levels.at(i).toObject() : QJsonObject();
        const quint16 value = dpi.values[size_t(i)];
        // A level without a value cannot be in use.
        level.insert(kGearEnable, value != 0 && dpi.enabled[size_t(i)] != 0);
        // Stored as a signed 16-bit number, so 40000 becomes -25536; cpiValueOf undoes this on
        // reading.
        level.insert(kGearCurrentValue, qint16(value));
        if (i < levels.size())
            levels.replace(i, level);
        else
            levels.append(level);
    }
    result.insert(kValue, levels);
    return result;
}

QJsonObject JsonHandle::getLightJsonObject(const LightZoneStruct &zone)
{
    return QJsonObject{
        {kMode, lightModeToString(zone.mode)},
        {kBrightness, zone.brightness},
        {kSpeed, zone.speed},
        {kRed, zone.red},
        {kGreen, zone.green},
        {kBlue, zone.blue},
    };
}

QString JsonHandle::getReportRateJsonObject(int index)
{
    return reportRateToString(index);
}

QJsonObject JsonHandle::getDefaultOLEDJsonObject(const OLEDStruct &oled)
{
    return QJsonObject{
        {kBrightness, oled.brightness},
        {kVisible, oledModeToString(oled.mode)},
        {kNumber, oled.number},
    };
}

QJsonObject JsonHandle::getDefaultYaQiangJsonObject(const YaQiangStruct &yaQiang)
{
    return QJsonObject{{kPoint, yaQiang.point}, {kNumber, yaQiang.number}};
}

QJsonObject JsonHandle::getMouseKeyJsonObject(const MouseButtonParameterStruct &buttons)
{
    QJsonObject result;
    for (int n = 1; n <= MouseButtonParameterStruct::kButtonCount; ++n) {
        const MouseKeyRecord &entry = buttons.keys[size_t(n - 1)];
        QJsonArray value;
        // Copied so that the default branch can write a kind other than the one stored.
        int kind = entry.kind;
        switch (kind) {
        case KeyKindMouse:
            value.append(mouseKeyToString(entry.code));
            break;
        case KeyKindButton:
        case KeyKindNormalMacro:
            // These kinds keep two numbers, [code, p1]; a list macro or forbidden entry gets an
            // empty value array.
            value = intListToJsonArray(entry.code, entry.p1);
            break;
        case KeyKindMedia:
            value.append(mediaKeyToString(entry.code));
            break;
        case KeyKindListMacro:
        case KeyKindForbidden:
            break;
        default:
            // An entry of no known kind does the button's own function.
            kind = KeyKindMouse;
            // The button's own number stands in for the code, so button 3 of an unknown kind is
            // written as mouse key 3.
            value.append(mouseKeyToString(n));
            break;
        }
        result.insert(mouseKeyToString(n),
                      QJsonObject{{kState, keyTypeToString(kind)}, {kValue, value}});
    }
    return result;
}

// --- Configuration files: reading ------------------------------------------

MouseCommonStruct JsonHandle::getConfigRecord(const QJsonObject &file)
{
    const QJsonObject settings = getSubObject(file, kGamingModeV3);
    MouseCommonStruct record;
    record.reportRate = quint8(reportRateFromString(settings.value(kReportRate).toString()));
    record.dpi = getDPIStruct(getSubObject(settings, kDPI));
    getLightStruct(getSubObject(settings, kLight), record.logoLight, record.wheelLight);
    record.oled = getOLEDStruct(getSubObject(settings, kOLED));
    record.yaQiang = getYaQiangStruct(getSubObject(settings, kYaQiang));
    record.buttons = getMouseButtonParameterStruct(getSubObject(settings, kMouseButton));
    // The mouse type comes from the file's top level, not from kGamingModeV3.
    record.mouseType = quint8(mouseTypeFromString(file.value(kMouseType).toString()));
    return record;
}

MouseCommonStruct JsonHandle::getMouseCommonStructFromConfigFile(int mouseType, int configId)
{
    return getConfigRecord(getJsonObject(getConfigJsonFilePath(mouseType, configId)));
}

QJsonObject JsonHandle::getGamingModeV3Object(int mouseType, int configId)
{
    return getSubObject(getJsonObject(getConfigJsonFilePath(mouseType, configId)), kGamingModeV3);
}

int JsonHandle::getReportRate(int mouseType, int configId)
{
    return reportRateFromString(
        getGamingModeV3Object(mouseType, configId).value(kReportRate).toString());
}

void JsonHandle::getDPIPageValue(QList<DWORD> &values, QList<BOOL> &enabled, int mouseType,
                                 int configId)
{
    printFunctionStep(QStringLiteral("getDPIPageValue"), TraceEnter);
    const QJsonArray levels =
        getSubObject(getGamingModeV3Object(mouseType, configId), kDPI).value(kValue).toArray();
    // Exactly kLevelCount entries are appended to the caller's lists, which are not cleared first.
    // An index past the array gives an undefined value, so a missing level reads as disabled with
    // CPI 0.
    for (int i = 0; i < MCDPIStruct::kLevelCount; ++i) {
        const QJsonObject level = levels.at(i).toObject();
        enabled.append(level.value(kGearEnable).toBool(false) ? 1 : 0);
        values.append(DWORD(cpiValueOf(level)));
    }
}

LightColorParam JsonHandle::getLightStructFromConfigFile(int mouseType, int configId)
{
    LightZoneStruct logo;
    LightZoneStruct wheel;
    getLightStruct(getSubObject(getGamingModeV3Object(mouseType, configId), kLight), logo, wheel);
    LightColorParam light;
    light.wheel = decodeSixByteRecord(wheel);
    light.logo = decodeSixByteRecord(logo);
    return light;
}

MCDPIStruct JsonHandle::getDPIStruct(const QJsonObject &dpi)
{
    MCDPIStruct result;
    result.gear = byteOf(dpi, kGear);
    result.number = byteOf(dpi, kNumber);
    const QJsonArray levels = dpi.value(kValue).toArray();
    // Unlike getDPIPageValue, levels past the array's end keep the record's default values.
    const int count = qMin(int(levels.size()), MCDPIStruct::kLevelCount);
    for (int i = 0; i < count; ++i) {
        const QJsonObject level = levels.at(i).toObject();
        result.values[size_t(i)] = cpiValueOf(level);
        result.enabled[size_t(i)] = level.value(kGearEnable).toBool(false) ? 1 : 0;
    }
    return result;
}

void JsonHandle::getLightStruct(const QJsonObject &light, LightZoneStruct &logo,
                                LightZoneStruct &wheel)
{
    logo = getSingleLightStruct(getSubObject(light, kLogo));
    wheel = getSingleLightStruct(getSubObject(light, kWheel));
}

LightZoneStruct JsonHandle::getSingleLightStruct(const QJsonObject &zone)
{
    return makeLightZone(quint8(lightModeFromString(zone.value(kMode).toString())),
                         byteOf(zone, kBrightness), byteOf(zone, kSpeed), byteOf(zone, kRed),
                         byteOf(zone, kGreen), byteOf(zone, kBlue));
}

OLEDStruct JsonHandle::getOLEDStruct(const QJsonObject &oled)
{
    qCDebug(lcConfig) << "JsonHandle::getOLEDStruct" << oled;
    OLEDStruct result;
    result.brightness = byteOf(oled, kBrightness);
    result.number = byteOf(oled, kNumber);
    result.mode = quint8(oledModeFromString(oled.value(kVisible).toString()));
    return result;
}

YaQiangStruct JsonHandle::getYaQiangStruct(const QJsonObject &yaQiang)
{
    YaQiangStruct result;
    result.point = byteOf(yaQiang, kPoint);
    result.number = byteOf(yaQiang, kNumber);
    return result;
}

MouseButtonParameterStruct JsonHandle::getMouseButtonParameterStruct(const QJsonObject &buttons)
{
    MouseButtonParameterStruct result;
    for (int n = 1; n <= MouseButtonParameterStruct::kButtonCount; ++n) {
        const QJsonObject button = getSubObject(buttons, mouseKeyToString(n));
        qCDebug(lcConfig) << "getMouseButtonParameterStruct" << button;
        // A missing button, or one whose value is not an object, keeps the record's default entry.
        if (button.isEmpty())
            continue;
        MouseKeyRecord &entry = result.keys[size_t(n - 1)];
        const int kind = keyTypeFromString(button.value(kState).toString());
        const QJsonArray value = button.value(kValue).toArray();
        // The kind is stored exactly as read, even when it falls to the default branch below.
        entry.kind = quint8(kind);
        switch (kind) {
        case KeyKindButton:
        case KeyKindNormalMacro:
            entry.code = jsonByte(value.at(0));
            entry.p1 = jsonByte(value.at(1));
            break;
        case KeyKindMedia:
            entry.code = quint8(mediaKeyFromString(value.at(0).toString()));
            break;
        case KeyKindListMacro:
            // A list macro clears both numbers; a forbidden entry clears only code and keeps p1's
            // default.
            entry.code = 0;
            entry.p1 = 0;
            break;
        case KeyKindForbidden:
            entry.code = 0;
            break;
        // Every kind not named above, not only KeyKindMouse, is read as a mouse key, with n passed
        // to mouseKeyFromString.
        default: // KeyKindMouse
            entry.code = quint8(mouseKeyFromString(value.at(0).toString(), n));
            break;
        }
    }
    return result;
}
