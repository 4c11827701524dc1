#pragma once

// The record keeper of the JSON files below the program folder:
// configuration files (one per model and configuration number) and macro
// files. Every operation works on one whole file; nothing is cached between
// calls. Reading never creates a file and opens nothing but regular files: a
// missing, unreadable or invalid file, and a pipe or device at the path,
// reads as an empty object and every reader then gives its documented
// defaults. Every write is atomic (the new content is written beside the file
// and renamed over it), so a failed write keeps the old content, and is
// reported through the result. Numbers are read through the range checks of
// vocabulary/jsonnumbers.h: one out of range reads as the member's missing value.
//
// A read-modify-write of one file runs as one locked update (see update()):
// the user-interface thread and the device thread share configuration files.
//
// The class holds no state; every operation is static and may run on any
// thread. Callers that like to keep an instance (as a member or on the
// stack) may do so.

#include "common/windowstypes.h"
#include "config/records.h"
#include "config/mousekeystate.h"
#include "config/oldformats.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class JsonHandle : public QObject
{
    Q_OBJECT

public:
    explicit JsonHandle(QObject *parent = nullptr);
    ~JsonHandle() override;

    // ---------------------------------------------------------------------
    // Keys
    // ---------------------------------------------------------------------

    // Top level of a configuration file.
    static inline const QString kConfigName = QStringLiteral("configName");
    static inline const QString kMouseType = QStringLiteral("MouseType");
    static inline const QString kGamingModeV3 = QStringLiteral("MouseDataOfGamingModeV3");
    static inline const QString kMacroData = QStringLiteral("MacroData");
    // Old formats.
    static inline const QString kGamingMode = QStringLiteral("MouseDataOfGamingMode");
    static inline const QString kMacroDataOfGamingMode = QStringLiteral("MacroDataOfGamingMode");
    static inline const QString kMacroSize = QStringLiteral("MacroSize");
    // Members of the settings object.
    static inline const QString kReportRate = QStringLiteral("ReportRate");
    static inline const QString kDPI = QStringLiteral("DPI");
    static inline const QString kLight = QStringLiteral("Light");
    static inline const QString kOLED = QStringLiteral("OLED");
    static inline const QString kYaQiang = QStringLiteral("YaQiang");
    static inline const QString kMouseButton = QStringLiteral("MouseButton");
    // CPI, screen, recoil and button objects.
    static inline const QString kGear = QStringLiteral("Gear");
    static inline const QString kNumber = QStringLiteral("Number");
    static inline const QString kValue = QStringLiteral("Value");
    static inline const QString kGearCurrentValue = QStringLiteral("GearCurrentValue");
    static inline const QString kGearEnable = QStringLiteral("GearEnable");
    static inline const QString kVisible = QStringLiteral("Visible");
    static inline const QString kPoint = QStringLiteral("Point");
    static inline const QString kState = QStringLiteral("State");
    // Light objects.
    static inline const QString kLogo = QStringLiteral("Logo");
    static inline const QString kWheel = QStringLiteral("Wheel");
    static inline const QString kMode = QStringLiteral("Mode");
    static inline const QString kBrightness = QStringLiteral("Brightness");
    static inline const QString kSpeed = QStringLiteral("Speed");
    static inline const QString kRed = QStringLiteral("Red");
    static inline const QString kGreen = QStringLiteral("Green");
    static inline const QString kBlue = QStringLiteral("Blue");
    // Macro objects.
    static inline const QString kName = QStringLiteral("Name");
    static inline const QString kPath = QStringLiteral("Path");
    static inline const QString kMacro = QStringLiteral("Macro");
    static inline const QString kMacroType = QStringLiteral("MacroType");
    static inline const QString kMacroLength = QStringLiteral("MacroLength");
    static inline const QString kRepeatTimes = QStringLiteral("RepeatTimes");
    static inline const QString kIgnoreDelayTime = QStringLiteral("IgnoreDelayTime");
    static inline const QString kValueType = QStringLiteral("ValueType");
    static inline const QString kMouseValue = QStringLiteral("MouseValue");
    static inline const QString kKeyValue = QStringLiteral("KeyValue");
    static inline const QString kTimeLapse = QStringLiteral("TimeLapse");
    static inline const QString kCoordinateX = QStringLiteral("CoordinateX");
    static inline const QString kCoordinateY = QStringLiteral("CoordinateY");
    static inline const QString kText = QStringLiteral("Text");

    // ---------------------------------------------------------------------
    // Generic file operations
    // ---------------------------------------------------------------------

    // An edit of a file's top-level object. Returning false cancels the
    // write (the file stays as it was).
    using JsonChange = std::function<bool(QJsonObject &object)>;

    // The whole file as bytes; empty when it is missing or unreadable.
    static QByteArray readFile(const QString &path);

    // The file's top-level object. ok is set to true only when the file held
    // a valid JSON object and is left untouched otherwise; the result is an
    // empty object then.
    static QJsonObject parseJsonFile(const QString &path, bool &ok);
    static QJsonObject getJsonObject(const QString &path);

    // Writes the object as the whole file (compact unless told otherwise),
    // atomically, under the file's lock. Creates the file's folder. False
    // when the file could not be written; the old content then stays.
    static bool writeJsonFile(const QJsonObject &object, const QString &path,
                              QJsonDocument::JsonFormat format = QJsonDocument::Compact);

    // One locked read-modify-write of a file: takes the file's lock, reads
    // its object (empty when missing or invalid), applies the change and
    // writes the result atomically. True only when the change was written;
    // false when it cancelled the write or the write failed. An existing file
    // that cannot be read (no permission, an I/O error, not a regular file) is
    // never replaced: the update fails and logs why. A file that was read but
    // holds no valid object is copied to the Damaged folder
    // (config/damagedfiles.h) before it is replaced; when that copy cannot be
    // made the update fails.
    static bool update(const QString &path, const JsonChange &change,
                       QJsonDocument::JsonFormat format = QJsonDocument::Compact);

    // The member as an object; empty when absent or not an object.
    static QJsonObject getSubObject(const QJsonObject &object, const QString &key);

    // A top-level member of the file as an int; the default when absent.
    static int getIntValue(const QString &path, const QString &key, int defaultValue);
    static void setIntValue(QJsonObject &object, const QString &key, int value);
    // Replaces one top-level member of the file (one locked update).
    static bool setIntValueInFile(const QString &path, const QString &key, int value);

    static QJsonArray intListToJsonArray(int first, int second);

    // ---------------------------------------------------------------------
    // Configuration files
    // ---------------------------------------------------------------------

    // Writes the record as "MouseDataOfGamingModeV3" and the model folder name
    // as "MouseType"; every other member of the file stays. Creates the file
    // when absent. False when the file could not be written.
    static bool createDefaultConfigFile(const MouseCommonStruct &record, int mouseType,
                                        int configId);

    // Puts the record into a configuration file's top-level object: the
    // settings object and the model folder name; other members stay.
    static void putConfigRecord(QJsonObject &file, const MouseCommonStruct &record,
                                int mouseType);
    // createDefaultConfigFile for a file named by its path.
    static bool writeConfigRecord(const MouseCommonStruct &record, int mouseType,
                                  const QString &path);

    // The file as a record; members the file lacks read as documented (an
    // absent report rate as 1000 Hz, absent numbers as 0, absent buttons as
    // their own mouse function).
    static MouseCommonStruct getMouseCommonStructFromConfigFile(int mouseType, int configId);
    // The same for a configuration file's top-level object.
    static MouseCommonStruct getConfigRecord(const QJsonObject &file);
    // The settings object of the file (empty when absent).
    static QJsonObject getGamingModeV3Object(int mouseType, int configId);
    // Report-rate index 0 to 3 of the file.
    static int getReportRate(int mouseType, int configId);
    // Appends exactly seven entries to each list, in level order.
    static void getDPIPageValue(QList<DWORD> &values, QList<BOOL> &enabled, int mouseType,
                                int configId);
    // The lighting of the file: the wheel zone first, the logo zone second.
    static LightColorParam getLightStructFromConfigFile(int mouseType, int configId);

    // Builders of the settings object. oldSettings / oldDpi are the objects
    // the file holds now: members of the CPI object and of its level entries
    // that are not written here stay as they were.
    static QJsonObject getDefaultGamingModeV3Object(const MouseCommonStruct &record,
                                                    const QJsonObject &oldSettings);
    static QJsonObject getDPIJsonObject(const MCDPIStruct &dpi, const QJsonObject &oldDpi);
    static QJsonObject getLightJsonObject(const LightZoneStruct &zone);
    static QString getReportRateJsonObject(int index);
    static QJsonObject getDefaultOLEDJsonObject(const OLEDStruct &oled);
    static QJsonObject getDefaultYaQiangJsonObject(const YaQiangStruct &yaQiang);
    static QJsonObject getMouseKeyJsonObject(const MouseButtonParameterStruct &buttons);

    // Readers of the members of the settings object.
    static MCDPIStruct getDPIStruct(const QJsonObject &dpi);
    // Fills the logo and the wheel zone from a "Light" object.
    static void getLightStruct(const QJsonObject &light, LightZoneStruct &logo,
                               LightZoneStruct &wheel);
    static LightZoneStruct getSingleLightStruct(const QJsonObject &zone);
    static OLEDStruct getOLEDStruct(const QJsonObject &oled);
    static YaQiangStruct getYaQiangStruct(const QJsonObject &yaQiang);
    static MouseButtonParameterStruct getMouseButtonParameterStruct(const QJsonObject &buttons);

    // ---------------------------------------------------------------------
    // Macro files and the macro copies in configuration files
    // ---------------------------------------------------------------------

    // The macro file as a record (path = the given path). An empty path gives
    // the record defaults without touching any file.
    static MacroCommonStruct getMacroCommonStructFromFile(const QString &path);
    // "Name", or "ErrorName" when absent.
    static QString getMacroName(const QString &path);
    static int getMacroType(const QString &path);        // 0 when absent
    static int getRepeatTimes(const QString &path);      // 1 when absent
    static int getIgnoreDelayTime(const QString &path);  // 0 when absent
    static QList<MacroItem> getMacroEvents(const QString &path);
    static int getMacroEventCount(const QString &path);

    // Each replaces one member of the macro file (one locked update).
    static bool setMacroType(const QString &path, int value);
    static bool setRepeatTimes(const QString &path, int value);
    static bool setIgnoreDelayTime(const QString &path, int value);
    static bool setMacroLength(const QString &path, int value);
    static bool setMacroEvents(const QString &path, const QList<MacroItem> &events);

    // The "MacroData" member of the configuration under the button word of
    // the button number (empty when absent).
    static void getMacroCommonStructJsonObject(int button, int mouseType, int configId,
                                               QJsonObject &object);
    // That member as a record (ints 0 when absent).
    static MacroCommonStruct getMacroCommonStructFromConfig(int button, int mouseType,
                                                            int configId);
    // Stores the macro under "MacroData" / button word; the other macros and
    // the members of the stored macro not written here stay.
    static bool saveMacroToConfigFile(int configId, int button, const MacroCommonStruct &macro,
                                      int mouseType);
    // The same on a configuration file's top-level object.
    static void putMacroIntoConfig(QJsonObject &file, int button, const MacroCommonStruct &macro);

    // Record conversions.
    static MacroItem getMacroEvent(const QJsonObject &event);
    static QList<MacroItem> getMacroEventList(const QJsonObject &object);
    static QJsonArray macroEventsToJsonArray(const QList<MacroItem> &events);
    static QJsonObject macroEventToJsonObject(const MacroItem &event);

    // ---------------------------------------------------------------------
    // Key names and display texts
    // ---------------------------------------------------------------------

    // The display state and text of button `button` (1 to 15) with the entry
    // of configuration configId. An entry of an unknown kind is turned into
    // a disabled one (kind 6) in place.
    static MouseKeyStateAndString getSingleKeyStateAndString(int button, int mouseType,
                                                             int configId,
                                                             MouseKeyRecord &entry);
    // Fifteen display states, buttons 1 to 15 in order.
    static QList<MouseKeyStateAndString> getMouseButtonDisplayStringList(int mouseType,
                                                                         int configId);
    // The name of the macro assigned to the button; "宏按键" (translated) when
    // it has none.
    static QString getMacroKeyString(int button, int mouseType, int configId);
    // The names of the configuration's list macros joined by "/".
    static QString getListMacroKeyString(int mouseType, int configId);

    // ---------------------------------------------------------------------
    // Old configuration formats
    // ---------------------------------------------------------------------

    // Whether the configuration holds an old profile ("MouseDataOfGamingMode").
    static bool hasGamingModeData(int mouseType, int configId);
    // The old 234-byte profile of the configuration: the stored bytes (an
    // absent byte reads 0), else the type's factory profile. An existing file
    // that holds no valid JSON object gets that factory profile written into
    // it (its old content is kept in the Damaged folder first); a missing or
    // unreadable file stays as it is.
    static void getGamingModeData234(OldProfile234 &profile, int mouseType, int configId);
    // The old 128-byte profile the same way; nothing is ever written.
    static void getGamingModeData128(OldProfile128 &profile, int mouseType, int configId);
    // The type's factory profile; the profile stays untouched for a type
    // without one.
    static void getDefaultGamingModeData234(OldProfile234 &profile, int mouseType);
    static void getDefaultGamingModeData128(OldProfile128 &profile, int mouseType);
    // Stores the profile as "MouseDataOfGamingMode" ("0" to "233"); the other
    // members of the file stay. False when the file could not be written.
    static bool saveGamingModeData(const OldProfile234 &profile, int mouseType, int configId);
    static QJsonObject getGamingModeDataJsonObject(const OldProfile234 &profile);
    // Old KR610-line macro macroNumber of the configuration: repeat count 1
    // and no steps when the file holds no old macros, repeat count 0 when it
    // lacks this one; no steps when the stored byte list has an odd length.
    static GunShootMacro getGamingModeMacroList(int mouseType, int configId, int macroNumber);
    // Stores the macro under "MacroDataOfGamingMode" / macroNumber; the other
    // members stay. False when the file could not be written.
    static bool saveGamingModeMacro(const GunShootMacro &macro, int macroNumber, int mouseType,
                                    int configId);
    static QJsonObject getGamingModeMacroJsonObject(const GunShootMacro &macro);
    // Old receiver-line macro macroNumber as its raw 4096-byte block (all zero
    // when absent); events beyond the block's end are dropped.
    static void getGamingModeMacroBuffer(OldMacroBuffer &buffer, int mouseType, int configId,
                                         int macroNumber);
    // The same readers on a configuration file's top-level object (nothing
    // is written).
    static OldProfile234 gamingModeData234Of(const QJsonObject &file, int mouseType);
    static OldProfile128 gamingModeData128Of(const QJsonObject &file, int mouseType);
    static GunShootMacro gamingModeMacroListOf(const QJsonObject &file, int macroNumber);
    static OldMacroBuffer gamingModeMacroBufferOf(const QJsonObject &file, int macroNumber);

    // ---------------------------------------------------------------------
    // Further stored texts
    // ---------------------------------------------------------------------
};
