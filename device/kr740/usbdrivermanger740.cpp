/*
 * Turns the single settings of the application's configuration into driver calls and keeps the
 * configuration record, m_record, in step with what the mouse was given. Most setters go through
 * writeAndCommit: the device write runs first, and only when it succeeds is a copy of the record
 * changed, stored as m_record and saved under the selected configuration id. Saving writes the
 * record and its macros to files and then moves the mouse off profile 0 if it reports that
 * profile. The getters for the screen read m_record, not the mouse. The driver and translator are
 * owned here, and both are replaced by SetUSBDriver.
 */
#include "device/kr740/usbdrivermanger740.h"

#include "vocabulary/logging.h"

#include "common/trace.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "device/kr740/kr740battery.h"
#include "device/kr740/kr740picture.h"
#include "device/kr740/kr740settingsblock.h"
#include "device/kr740/translatestructzemko.h"
#include "device/kr740/usbdriver740.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/settingmodes.h"

#include <QDebug>
#include <QFile>

// The manager's construction, saving, opening, and the single settings:
// report rate, CPI list, light, screen and picture, battery, ids.
// Buttons and the left-button guard: usbdrivermanger740_buttons.cpp; macros:
// _macros.cpp; reading and writing everything, configurations and old text
// files: _everything.cpp.

namespace {

// Configuration ids from this one up are saved into; 0 is the template.
constexpr int kFirstConfiguration = 1;
// Single settings the line keeps at their address in profile 1.
constexpr int kFixedProfile = 1;

// Mouse-key numbers with a macro record, in the order their slots are read.
constexpr int kMacroKeys[] = {LeftKey,     MidKey,       RightKey,  ForwardKeyL,
                              BackKeyL,    ForwardKeyR,  BackKeyR,  WheelForward,
                              WheelBack,   DPIAdd,       DPIReduce, PullDownMacro1,
                              PullDownMacro2, PullDownMacro3};

} // namespace

UsbDriverManger740::UsbDriverManger740(int mouseType, DeviceClock &clock, QObject *parent)
    : USBDriverManger(parent), m_mouseType(mouseType), m_clock(clock)
{
    // Each key with a macro record gets an empty entry up front, so later lookups in macroMap find
    // every one of them.
    for (int key : kMacroKeys)
        m_record.macroMap.insert(key, MacroCommonStruct());
    m_record.mouseType = quint8(mouseType);
}

UsbDriverManger740::~UsbDriverManger740() = default;

TranslateStructZemko *UsbDriverManger740::createTranslator() const
{
    // The caller takes ownership; SetUSBDriver hands it to m_translator.
    return new TranslateStructZemko_740;
}

// --- Saving --------------------------------------------------------------------------

int UsbDriverManger740::selectedConfigId() const
{
    // -1 when no MouseConfigControl exists; saveRecordAs then treats it like configuration 0 and
    // writes nothing.
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getSelectConfigId() : -1;
}

bool UsbDriverManger740::saveRecordAs(int configId)
{
    printFunctionValue(QStringLiteral("SaveConfigFileByConfigureNumber"), QStringLiteral("Enter"));
    // Ids below 1, including -1 and the template 0, count as success without any file being
    // written.
    if (configId < kFirstConfiguration) {
        qCDebug(lcDevice) << "UsbDriverManger740: configuration" << configId << "is not written";
        return true;
    }
    // A failed write is logged, with its path, by the writer.
    const bool written = JsonHandle::createDefaultConfigFile(m_record, mouseType(), configId);
    // Macros are saved even when the record file fails, and their result does not affect the
    // return value.
    saveMacrosOf(m_record, configId);
    return written;
}

void UsbDriverManger740::leaveProfileZero()
{
    int profile = -1;
    // A failed profile read or a failed switch is ignored; only a mouse that reports profile 0 is
    // moved to 1.
    if (m_driver && m_driver->GetCurrentProfile(profile) && profile == 0)
        m_driver->SetCurrentProfile(1);
}

bool UsbDriverManger740::commit(const MouseConfigRecord &record, int configId)
{
    // m_record takes the new record before saving, so it is kept even when the save fails.
    m_record = record;
    const bool saved = saveRecordAs(configId);
    leaveProfileZero();
    return saved;
}

bool UsbDriverManger740::commitSelected(const MouseConfigRecord &record)
{
    return commit(record, selectedConfigId());
}

bool UsbDriverManger740::writeAndCommit(const std::function<bool(USBDriver740 &)> &write,
                                        const std::function<void(MouseConfigRecord &)> &change)
{
    // Nothing is changed or saved when there is no driver or the device write fails, so m_record
    // then still matches the mouse as last committed.
    if (!m_driver || !write(*m_driver))
        return false;
    MouseConfigRecord record = m_record;
    change(record);
    return commitSelected(record);
}

void UsbDriverManger740::SaveConfigFileByConfigureNumber(int number)
{
    // Same steps as commit without replacing m_record; the save result is dropped.
    saveRecordAs(number);
    leaveProfileZero();
}

// --- Driver, opening ---------------------------------------------------------------------

void UsbDriverManger740::SetUSBDriver(ZemkoUSBDriver *driver)
{
    auto *line = qobject_cast<USBDriver740 *>(driver);
    // Passing the current driver again does nothing, which keeps it from being deleted below while
    // still in use.
    if (driver && driver == m_driver.get())
        return;
    // A driver of another kind is deleted and the manager is left with none; a null driver also
    // clears it.
    if (!line)
        delete driver;
    m_driver.reset(line);
    // Each accepted change also replaces the translator with a new one.
    m_translator.reset(createTranslator());
}

bool UsbDriverManger740::OpenDevice()
{
    return m_driver && m_driver->InitDevice();
}

void UsbDriverManger740::CloseDevice()
{
    if (m_driver)
        m_driver->UnInitDevice();
}

void UsbDriverManger740::SetVidPid(USHORT, USHORT)
{
    // The driver finds the mouse by the device texts it was given.
}

bool UsbDriverManger740::SetCurrentProfile(int profile)
{
    // The profile number is cut to one byte before it is sent.
    return m_driver && m_driver->SetCurrentProfile(quint8(profile));
}

bool UsbDriverManger740::GetFwVersion(DWORD &version)
{
    return m_driver && m_driver->ReadFirmwareVersion(version);
}

bool UsbDriverManger740::SetConfigureNumber(int number)
{
    // Only stored; nothing is sent to the mouse.
    m_configureNumber = number;
    return true;
}

bool UsbDriverManger740::GetMousePid(int &productId)
{
    quint8 low = 0;
    quint8 high = 0;
    if (!m_driver || !m_driver->GetMousePid(low, high))
        return false;
    // The high byte comes first: low 0x34 and high 0x12 give 0x1234.
    productId = high * 256 + low;
    return true;
}

bool UsbDriverManger740::GetBatteryPower(int &level)
{
    DWORD reading = 0;
    if (!m_driver || !m_driver->GetBatteryLevel(reading))
        return false;
    // The raw reading is converted to a percent by Kr740Battery::batteryPercent.
    level = Kr740Battery::batteryPercent(reading);
    return true;
}

// --- Single settings ----------------------------------------------------------------------

bool UsbDriverManger740::SetReportRate(int index, int profile)
{
    const int interval = reportRateToPollInterval(index);
    // The record keeps the rate the mouse was given (an unknown index is sent
    // as 1000 Hz), so that it reads back as stored.
    return writeAndCommit(
        [&](USBDriver740 &driver) { return driver.SetReportRate(DWORD(interval), profile); },
        [&](MouseConfigRecord &record) {
            record.reportRate = quint8(pollIntervalToReportRate(interval));
        });
}

bool UsbDriverManger740::GetSilentHeight(int &value, int profile)
{
    DWORD height = 0;
    if (!m_driver || !m_driver->GetSilentHeight(height, profile))
        return false;
    value = int(height);
    return true;
}

bool UsbDriverManger740::SetSilentHeight(int value, int profile)
{
    // Written without updating or saving the record.
    return m_driver && m_driver->SetSilentHeight(DWORD(value), profile);
}

bool UsbDriverManger740::SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                         int profile)
{
    return setCPIList(values, enables, profile, kKr740StageSelector);
}

bool UsbDriverManger740::setCPIList(const QList<DWORD> &values, const QList<BOOL> &enables,
                                    int profile, int stageSelector)
{
    qCDebug(lcDevice) << "setCPIList" << values;
    if (!m_driver || !m_translator)
        return false;
    // Values and flags must pair up one to one, with at most kCpiLevelCount levels.
    if (values.size() != enables.size() || values.size() > Kr740Block::kCpiLevelCount) {
        qCWarning(lcDevice) << "setCPIList: refused lists of" << values.size() << "values and"
                            << enables.size() << "flags";
        return refuse();
    }
    // Only enabled levels are packed; count is how many there are.
    const TranslateStructZemko::PackedCpi packed = m_translator->packEnabledLevels(values, enables);
    if (packed.count == 0) {
        qCWarning(lcDevice) << "setCPIList: refused, no level enabled among" << enables;
        return refuse();
    }
    // The stage is clamped to the last enabled level: with 3 levels enabled and a selector of 5,
    // the stage is 2 and the record's gear is 3.
    const int stage = std::min(packed.count - 1, stageSelector);
    Kr740Block::CpiList list = Kr740Block::encodeCpiList(packed.words, quint8(packed.count - 1));
    return writeAndCommit(
        [&](USBDriver740 &driver) {
            // The level count, the stage and then the list are written in that order, and && stops
            // at the first failure, leaving earlier writes on the mouse.
            return driver.SetSetting894(quint8(packed.count - 1), kFixedProfile)
                && driver.SetDpiStage(quint8(stage), kFixedProfile)
                && driver.SetCpiList(list.data(), int(list.size()), profile);
        },
        [&](MouseConfigRecord &record) {
            // The record counts levels and gear from 1, while the mouse gets count - 1 and a stage
            // counted from 0.
            record.dpi.number = quint8(packed.count);
            record.dpi.gear = quint8(stage + 1);
            // Only the entries given are copied; later entries of the record keep their old
            // values.
            for (int i = 0; i < values.size(); ++i) {
                record.dpi.values[size_t(i)] = quint16(values.at(i));
                record.dpi.enabled[size_t(i)] = enables.at(i) != 0 ? 1 : 0;
            }
        });
}

bool UsbDriverManger740::SetWorkByte(quint8 value, int profile)
{
    // Only m_record changes afterwards; nothing is saved here.
    if (!m_driver || !m_driver->SetSetting49CByte1(value, profile))
        return false;
    m_record.yaQiang.point = value;
    return true;
}

bool UsbDriverManger740::SetMouseColor(bool, COLORREF colour, int profile)
{
    // The colour is set on a copy, so the record's logoLight only changes after the write
    // succeeds.
    LightZoneStruct light = m_record.logoLight;
    setZoneColour(light, colour);
    const Kr740Block::ColourEntries entries =
        Kr740Block::colourMatrixOf(Kr740Block::colourWord(light.red, light.green, light.blue));
    return writeAndCommit(
        [&](USBDriver740 &driver) {
            return driver.SetLedColorMatrixAll(entries.data(), int(entries.size()), profile);
        },
        [&](MouseConfigRecord &record) { record.logoLight = light; });
}

bool UsbDriverManger740::SetMouseLightMode(bool, int mode, int profile)
{
    return writeAndCommit([&](USBDriver740 &driver) { return driver.SetLedMode(quint8(mode), profile); },
                          [&](MouseConfigRecord &record) { record.logoLight.mode = quint8(mode); });
}

bool UsbDriverManger740::SetMouseContinueLightDegree(bool, int brightness, int profile)
{
    return writeAndCommit(
        [&](USBDriver740 &driver) { return driver.SetLightIntensity(quint8(brightness), profile); },
        [&](MouseConfigRecord &record) { record.logoLight.brightness = quint8(brightness); });
}

bool UsbDriverManger740::SetMouseBreathSpeed(bool, int speed, int profile)
{
    return writeAndCommit([&](USBDriver740 &driver) { return driver.SetLightRate(quint8(speed), profile); },
                          [&](MouseConfigRecord &record) { record.logoLight.speed = quint8(speed); });
}

// --- Screen -----------------------------------------------------------------------------------

bool UsbDriverManger740::SetOLEDScreenParameter(int mode)
{
    // The mode is turned into the content and off bytes of the screen item; the record keeps the
    // mode itself.
    const Kr740Block::ScreenItem item = Kr740Block::screenItemOfMode(mode);
    return writeAndCommit(
        [&](USBDriver740 &driver) {
            return driver.SetOledScreenParameter(item.content, item.off, kFixedProfile);
        },
        [&](MouseConfigRecord &record) { record.oled.mode = quint8(mode); });
}

bool UsbDriverManger740::SetOLEDScreenLightIntensity(int brightness)
{
    return writeAndCommit(
        [&](USBDriver740 &driver) {
            return driver.SetOledLightIntensity(quint8(brightness), kFixedProfile);
        },
        [&](MouseConfigRecord &record) { record.oled.brightness = quint8(brightness); });
}

int UsbDriverManger740::getOLEDScreenLightIntensity()
{
    // Taken from the record, not read from the mouse.
    return m_record.oled.brightness;
}

int UsbDriverManger740::GetOLEDScreenParameter()
{
    qCDebug(lcDevice) << "GetOLEDScreenParameter";
    return m_record.oled.mode;
}

bool UsbDriverManger740::writeImageToMouse(int type, const QString &configNumber,
                                           int pictureIndex, int profile)
{
    if (!m_driver)
        return false;
    MouseConfigRecord record = m_record;
    // Configuration "0" turns the custom picture off, writes no picture data and saves under the
    // selected configuration, not under "0".
    if (configNumber == QLatin1String("0")) {
        // The custom picture off: no picture, the screen shows the CPI.
        const Kr740Block::ScreenItem item = Kr740Block::screenItemOfMode(ShowDPIValue);
        // The picture number is written first; if it fails, the screen mode is not written.
        if (!m_driver->SetPictureNumber(Kr740Block::kPictureNumberNone, profile)
            || !m_driver->SetOledScreenParameter(item.content, item.off, kFixedProfile))
            return false;
        record.oled.number = quint8(Kr740Block::kPictureNumberNone);
        record.oled.mode = ShowDPIValue;
        const int selected = selectedConfigId();
        const bool saved = commit(record, selected);
        // The picture file of the selected configuration is removed even when saving failed.
        QFile::remove(getCurrentPicturePath(type, QString::number(selected)));
        return saved;
    }

    bool isNumber = false;
    const int configId = configNumber.toInt(&isNumber);
    const std::optional<QByteArray> picture =
        Kr740Picture::screenPictureFromFile(getCurrentPicturePath(type, configNumber));
    // A configuration number that is not numeric, or a file that gives no picture, is refused
    // before anything is written.
    if (!isNumber || !picture) {
        qCWarning(lcDevice) << "writeImageToMouse: no picture of configuration" << configNumber;
        return refuse();
    }
    const Kr740Block::ScreenItem item = Kr740Block::screenItemOfMode(ShowUserPicture);
    // The picture data is written first, then the number and the screen mode; the record changes
    // only when all three succeed.
    if (!m_driver->WritePicture(pictureIndex, *picture)
        || !m_driver->SetPictureNumber(Kr740Block::kPictureNumberCustom, profile)
        || !m_driver->SetOledScreenParameter(item.content, item.off, kFixedProfile))
        return false;
    record.oled.number = quint8(Kr740Block::kPictureNumberCustom);
    record.oled.mode = ShowUserPicture;
    // Saved under the configuration the picture came from, not the selected one.
    return commit(record, configId);
}
