/*
 * Keeps a 476-byte profile image and a configuration record in step with the mouse. The
 * constructor seeds both without any traffic: a factory image and the model's factory record. Most
 * setters edit a copy of the record through change, commit and commitInto. sendRecord lays the
 * copy over the stored image's settings region and hands it to the driver, and only after the
 * driver accepts it do the image and the record take the new values, followed by the configuration
 * file save. Reading works the other way: the image's settings region is translated back into the
 * record and the macros are read in. Loading a configuration checks every macro, sends them, then
 * sends the record.
 */
#include "device/kr610/usbdrivermanger_610.h"

#include "vocabulary/logging.h"

#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "device/configcomparison.h"
#include "device/configloader.h"
#include "device/kr610/kr610buttons.h"
#include "device/kr610/kr610profile.h"
#include "device/kr610/usbdriver_610.h"

#include <QDebug>
#include <QJsonObject>

#include <algorithm>

// The manager's construction, the profile write and read, the settings and
// the configurations. Buttons: usbdrivermanger_610_buttons.cpp; macros and
// old text files: _macros.cpp; the screen picture: _picture.cpp.

namespace {

// Configuration ids from this one up are saved into; 0 is the template.
constexpr int kFirstConfiguration = 1;
// Only record values from 0 to 3 are passed out by GetReportRate; a larger stored rate leaves the
// caller's index untouched.
constexpr int kReportRateCount = 4;
// Where the factory key tables lie in a fresh profile image.
constexpr int kFactoryKeyTableOffset = 98;
// The settings region's own key table lies at its GKeyTable offset, counted from the region's
// first byte within the image.
constexpr int kSettingsKeyTableOffset = Kr610::SettingsRegionFirst + Kr610::GKeyTable;

// The record before the first read: the model's factory configuration, so
// that what the mouse does not hold (the buttons without a key record)
// reads as the model's template has it.
MouseConfigRecord factoryRecord(int mouseType)
{
    // The common part comes from the factory template and the remaining fields keep their
    // defaults. The type is written afterwards so it matches the manager's type.
    MouseConfigRecord record;
    static_cast<MouseCommonStruct &>(record) = factoryConfigRecord(mouseType);
    record.mouseType = quint8(mouseType);
    // One empty slot per button slot fixes the macroMap keys. LoadConfigFileByNumber and
    // saveConfiguration walk these keys, so a button missing here is never loaded or saved.
    for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots())
        record.macroMap.insert(slot.button, MacroCommonStruct());
    return record;
}

// The image used before any read: all zero except the profile number and the two key tables.
// sendRecord starts from this image, so bytes outside the settings region reach the mouse exactly
// as placed here.
QByteArray freshProfile()
{
    QByteArray profile(Kr610::kProfileLength, '\0');
    profile[Kr610::ProfileNumber] = 1;
    KeyTable16 table{};
    USBDriverManger::fillDefaultButtonTable(table);
    profile.replace(kFactoryKeyTableOffset, int(table.size()),
                    QByteArray(reinterpret_cast<const char *>(table.data()), int(table.size())));
    const KeyTable16 &plain = defaultKeyTable16();
    profile.replace(kSettingsKeyTableOffset, int(plain.size()),
                    QByteArray(reinterpret_cast<const char *>(plain.data()), int(plain.size())));
    return profile;
}

} // namespace

// The constructor only builds the image and the record. No driver is attached and nothing is
// opened yet.
UsbDriverManger_610::UsbDriverManger_610(int mouseType, DeviceClock &clock, QObject *parent)
    : USBDriverManger(parent),
      m_mouseType(mouseType),
      m_clock(clock),
      m_profile(freshProfile()),
      m_record(factoryRecord(mouseType))
{
}

UsbDriverManger_610::~UsbDriverManger_610() = default;

// --- Helpers -------------------------------------------------------------------

int UsbDriverManger_610::selectedConfigId() const
{
    // With no control instance the id is -1, which is below kFirstConfiguration, so commitInto
    // writes to the mouse but saves nothing.
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getSelectConfigId() : -1;
}

bool UsbDriverManger_610::sendRecord(const MouseCommonStruct &record, QByteArray &sent)
{
    // Refused while the device is not open, and sent stays empty in that case.
    if (!m_opened || !m_driver)
        return false;
    // Starting from the stored image keeps every byte outside the settings region. The profile
    // number is forced to 1 whatever SetCurrentProfile stored.
    sent = m_profile;
    sent[Kr610::ProfileNumber] = 1;
    Kr610::GunShootStruct region;
    // The current region is copied out first so the translator only overwrites the fields it maps
    // and leaves the other bytes as they were. The image must hold at least SettingsRegionFirst
    // plus the region size in bytes.
    std::copy_n(reinterpret_cast<const quint8 *>(sent.constData()) + Kr610::SettingsRegionFirst,
                region.size(), region.begin());
    m_translator.mouseCommonStructToGunShootStruct(region, record, m_mouseType);
    sent.replace(Kr610::SettingsRegionFirst, int(region.size()),
                 QByteArray(reinterpret_cast<const char *>(region.data()), int(region.size())));
    return m_driver->SetProfileData(sent);
}

bool UsbDriverManger_610::commit(const MouseConfigRecord &changed)
{
    return commitInto(changed, selectedConfigId());
}

bool UsbDriverManger_610::commitInto(const MouseConfigRecord &changed, int configuration)
{
    QByteArray sent;
    // On failure nothing has been assigned yet: m_profile, m_record and the file all keep their
    // previous state.
    if (!sendRecord(changed, sent)) {
        qCWarning(lcDevice) << "UsbDriverManger_610: the mouse did not take the profile;"
                            << "record and file stay";
        return false;
    }
    m_profile = sent;
    m_record = changed;
    // The send already succeeded here, so the result is true even though no file is written.
    if (configuration < kFirstConfiguration) {
        qCDebug(lcDevice) << "UsbDriverManger_610: no configuration selected, nothing saved";
        return true;
    }
    return saveConfiguration(configuration);
}

bool UsbDriverManger_610::change(const std::function<void(MouseConfigRecord &)> &edit)
{
    // The edit runs on a copy, so a failed commit leaves m_record untouched.
    MouseConfigRecord changed = m_record;
    edit(changed);
    return commit(changed);
}

bool UsbDriverManger_610::saveConfiguration(int number)
{
    if (number < kFirstConfiguration) {
        qCDebug(lcDevice) << "SaveConfigFileByConfigureNumber: configuration" << number
                          << "is not written";
        return false;
    }
    // The line's mouse keeps no picture number: its custom picture is the
    // screen mode, which stays as it is.
    m_record.oled.number = kSavedScreenNumber;
    // Settings and macros in one locked update of the file. A failed write
    // is logged, with its path, by the writer.
    return JsonHandle::update(getConfigJsonFilePath(m_mouseType, number), [&](QJsonObject &file) {
        // The lambda returns true in every case; when the update fails, only the writer's own
        // result reports it.
        JsonHandle::putConfigRecord(file, m_record, m_mouseType);
        // Each slot is written under its button key. A slot that was emptied is stored empty
        // rather than skipped.
        for (auto it = m_record.macroMap.cbegin(); it != m_record.macroMap.cend(); ++it)
            JsonHandle::putMacroIntoConfig(file, it.key(), it.value());
        return true;
    });
}

LightZoneStruct &UsbDriverManger_610::zoneOf(MouseConfigRecord &record, bool wheel) const
{
    return wheel ? record.wheelLight : record.logoLight;
}

// --- Driver, opening ---------------------------------------------------------------

void UsbDriverManger_610::SetUSBDriver(ZemkoUSBDriver *driver)
{
    // A driver of another class cannot be used. It is deleted and the manager is left with no
    // driver.
    auto *own = qobject_cast<USBDriver_610 *>(driver);
    // Passing the driver it already owns changes nothing. Without this check, reset would delete
    // the very object it is about to keep.
    if (driver && driver == m_driver.get())
        return;
    if (!own)
        delete driver;
    m_driver.reset(own);
}

bool UsbDriverManger_610::OpenDevice()
{
    // With no driver this is false, and sendRecord and ReadAllFromMouse then refuse to run.
    m_opened = m_driver && m_driver->InitDevice();
    return m_opened;
}

void UsbDriverManger_610::CloseDevice()
{
    if (m_driver)
        m_driver->UnInitDevice();
}

void UsbDriverManger_610::SetVidPid(USHORT productId, USHORT vendorId)
{
    if (m_driver)
        m_driver->SetVidPid(productId, vendorId);
}

void UsbDriverManger_610::SetConnectionText(const QString &text)
{
    m_connectionText = text;
}

bool UsbDriverManger_610::GetFwVersion(DWORD &version)
{
    if (!m_driver)
        return false;
    // The driver's stored number is returned without any transfer. It reads 0 when no version has
    // been set.
    version = m_driver->GetVersionNumber();
    return true;
}

bool UsbDriverManger_610::SetConfigureNumber(int number)
{
    m_configureNumber = number;
    return true;
}

bool UsbDriverManger_610::GetBatteryPower(int &)
{
    return false;
}

int UsbDriverManger_610::GetFailureCount()
{
    return m_failureCount;
}

quint8 UsbDriverManger_610::SetFlagByte(quint8 value)
{
    m_flagByte = value;
    return m_flagByte;
}

bool UsbDriverManger_610::SetInfoText(const QString &)
{
    return true;
}

// --- Profile ---------------------------------------------------------------------------

bool UsbDriverManger_610::SetCurrentProfile(int profile)
{
    // Only the stored image byte changes here. Nothing is sent, and sendRecord puts 1 back on its
    // next write.
    m_profile[Kr610::ProfileNumber] = char(profile);
    return true;
}

bool UsbDriverManger_610::GetCurrentProfile(int &profile)
{
    profile = quint8(m_profile.at(Kr610::ProfileNumber));
    return true;
}

bool UsbDriverManger_610::WriteRecordToMouse()
{
    QByteArray sent;
    // The current record is written unchanged and the image is adopted on success. No
    // configuration file is saved.
    if (!sendRecord(m_record, sent))
        return false;
    m_profile = sent;
    return true;
}

bool UsbDriverManger_610::ReadAllFromMouse()
{
    QByteArray read;
    // When the read is refused before the driver is called, read stays empty and the stored image
    // is kept.
    if (!m_opened || !m_driver || !m_driver->GetProfileData(read)) {
        // A profile that failed the model check still came from the mouse.
        if (read.size() == Kr610::kProfileLength)
            m_profile = read;
        ++m_failureCount;
        qCWarning(lcDevice) << "UsbDriverManger_610::ReadAllFromMouse Failure" << m_failureCount;
        return false;
    }
    // A single successful read resets the count of failures in a row.
    m_failureCount = 0;
    m_profile = read;
    // Starting from the current record keeps the fields the settings region does not carry, such
    // as the button slot keys.
    MouseConfigRecord record = m_record;
    Kr610::GunShootStruct region;
    std::copy_n(reinterpret_cast<const quint8 *>(read.constData()) + Kr610::SettingsRegionFirst,
                region.size(), region.begin());
    m_translator.gunShootStructToMouseCommonStruct(region, record, m_mouseType);
    record.mouseType = quint8(m_mouseType);
    readMacrosFromMouse(record);
    m_record = record;
    return true;
}

bool UsbDriverManger_610::CompareFileAndMouse()
{
    const std::unique_ptr<CompareFileAndMouseData> comparer =
        createCompareFileAndMouseData(m_mouseType);
    // The comparer checks the record held here against the file. When they match, the selected
    // configuration id becomes the configure number, which may be -1.
    const bool equal = comparer->compare(m_record, m_mouseType);
    if (equal)
        m_configureNumber = selectedConfigId();
    return equal;
}

// --- Settings ---------------------------------------------------------------------------

bool UsbDriverManger_610::GetReportRate(int &index, int)
{
    if (m_record.reportRate < kReportRateCount)
        index = m_record.reportRate;
    return true;
}

bool UsbDriverManger_610::SetReportRate(int index, int)
{
    return change([&](MouseConfigRecord &record) { record.reportRate = quint8(index); });
}

bool UsbDriverManger_610::SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                          int)
{
    const int count = values.size();
    const bool anyEnabled =
        std::any_of(enables.cbegin(), enables.cend(), [](BOOL flag) { return flag != 0; });
    // For example, values {800, 1600} with enables {1, 0} pass. Lists of two and three entries are
    // refused, as is {0, 0}, and all of these go through refuse() before anything is written.
    if (count == 0 || count != enables.size() || count > MCDPIStruct::kLevelCount || !anyEnabled) {
        qCWarning(lcDevice) << "SetCPIListValue: refused levels" << values << enables;
        return refuse();
    }
    return change([&](MouseConfigRecord &record) {
        record.dpi.number = quint8(count);
        for (int i = 0; i < count; ++i) {
            // The value the mouse really runs (a value without a code of its
            // own takes the next lower one).
            record.dpi.values[size_t(i)] =
                quint16(m_translator.deviceCpiValue(int(values.at(i)), m_mouseType));
            record.dpi.enabled[size_t(i)] = enables.at(i) != 0 ? 1 : 0;
        }
    });
}

bool UsbDriverManger_610::GetWorkByte(quint8 &value, int)
{
    value = m_record.yaQiang.point;
    return true;
}

bool UsbDriverManger_610::SetWorkByte(quint8 value, int)
{
    m_record.yaQiang.point = value;
    return true;
}

bool UsbDriverManger_610::GetStateByte(quint8 &value)
{
    value = m_record.yaQiang.number;
    return true;
}

bool UsbDriverManger_610::SetStateByte(quint8 value)
{
    m_record.yaQiang.number = value;
    return true;
}

bool UsbDriverManger_610::WriteLightSettings(const LightColorParam &light, int)
{
    return change([&](MouseConfigRecord &record) {
        const auto put = [](LightZoneStruct &zone, const LightZoneParam &param) {
            zone.mode = param.mode;
            zone.speed = param.speed;
            zone.brightness = param.brightness;
            setZoneColour(zone, param.color);
        };
        // Both zones travel in a single profile write, so either both take effect or neither does.
        put(record.wheelLight, light.wheel);
        put(record.logoLight, light.logo);
    });
}

bool UsbDriverManger_610::GetLightParameter(LightColorParam &light, int)
{
    // The values are decoded from the record and not read from the mouse, so they show the last
    // accepted write or read.
    light.wheel = decodeSixByteRecord(m_record.wheelLight);
    light.logo = decodeSixByteRecord(m_record.logoLight);
    return true;
}

bool UsbDriverManger_610::SetMouseColor(bool wheel, COLORREF colour, int)
{
    return change([&](MouseConfigRecord &record) { setZoneColour(zoneOf(record, wheel), colour); });
}

bool UsbDriverManger_610::SetMouseLightMode(bool wheel, int mode, int)
{
    qCDebug(lcDevice) << "SetMouseLightMode" << mode;
    return change([&](MouseConfigRecord &record) { zoneOf(record, wheel).mode = quint8(mode); });
}

bool UsbDriverManger_610::SetMouseContinueLightDegree(bool wheel, int brightness, int)
{
    return change(
        [&](MouseConfigRecord &record) { zoneOf(record, wheel).brightness = quint8(brightness); });
}

bool UsbDriverManger_610::SetMouseBreathSpeed(bool wheel, int speed, int)
{
    return change([&](MouseConfigRecord &record) { zoneOf(record, wheel).speed = quint8(speed); });
}

bool UsbDriverManger_610::SetOLEDScreenParameter(int mode)
{
    return change([&](MouseConfigRecord &record) { record.oled.mode = quint8(mode); });
}

bool UsbDriverManger_610::SetOLEDScreenLightIntensity(int brightness)
{
    return change([&](MouseConfigRecord &record) { record.oled.brightness = quint8(brightness); });
}

int UsbDriverManger_610::getOLEDScreenLightIntensity()
{
    return m_record.oled.brightness;
}

int UsbDriverManger_610::GetOLEDScreenParameter()
{
    return m_record.oled.mode;
}

// --- Configurations -------------------------------------------------------------------

bool UsbDriverManger_610::LoadConfigFileByNumber(int number)
{
    qCDebug(lcDevice) << "UsbDriverManger_610 LoadConfigFileByNumber number" << number;
    // Starting from the current record means only the keys already in macroMap are loaded from the
    // file.
    MouseConfigRecord loaded = m_record;
    static_cast<MouseCommonStruct &>(loaded) = loadMouseCommonStructByNumber(m_mouseType, number);
    for (auto it = loaded.macroMap.begin(); it != loaded.macroMap.end(); ++it)
        it.value() = JsonHandle::getMacroCommonStructFromConfig(it.key(), m_mouseType, number);

    // Every macro is checked before the first one goes out.
    for (auto it = loaded.macroMap.cbegin(); it != loaded.macroMap.cend(); ++it) {
        GunShootMacro device;
        if (!deviceMacroOfSlot(it.value(), device)) {
            qCWarning(lcDevice) << "LoadConfigFileByNumber: the macro of button" << it.key()
                                << "of configuration" << number << "does not fit the mouse";
            return refuse();
        }
    }
    // Each macro goes out before the record. If one send fails, the macros sent before it stay on
    // the mouse while the record and image here keep their old state.
    for (auto it = loaded.macroMap.cbegin(); it != loaded.macroMap.cend(); ++it) {
        if (!sendMacro(it.key(), it.value()))
            return false;
    }
    QByteArray sent;
    if (!sendRecord(loaded, sent))
        return false;
    // Nothing is saved here: the file being loaded is already the configuration's source.
    m_profile = sent;
    m_record = loaded;
    return true;
}

void UsbDriverManger_610::SaveConfigFileByConfigureNumber(int number)
{
    saveConfiguration(number);
}
