// Reading everything from a K516-line mouse into the record, writing the
// record into it, and comparing it with the selected configuration.

#include "device/k516/usbdrivermanger_516.h"

#include "vocabulary/logging.h"

#include "device/k516/usbdrivermanger_516_parts.h"

#include "config/mouseconfigcontrol.h"
#include "device/configcomparison.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/settingmodes.h"

#include <QDebug>

using namespace K516Manager;

namespace {

constexpr int kStageCount = K516::kStageCount;

} // namespace

// --- Everything ------------------------------------------------------------------------

bool UsbDriverManger_516::readStagesInto(MouseConfigRecord &record)
{
    // rebuildStageValueMap runs before the stage matrix is fetched. The loop reads kStageCount
    // items from each list, so GetCPIStageMatrix must supply at least that many. number is set to
    // kStageCount whatever the enables say.
    quint8 stage = 0;
    if (!GetDPICurrentStage(stage, kProfile)) {
        qCWarning(lcDevice) << "GetDPICurrentStage false";
        return false;
    }
    record.dpi.gear = stage;

    rebuildStageValueMap();
    QList<DWORD> values;
    QList<BOOL> enables;
    if (!GetCPIStageMatrix(values, enables))
        return false;
    record.dpi.number = kStageCount;
    for (int i = 0; i < kStageCount; ++i) {
        record.dpi.enabled[size_t(i)] = quint8(enables.at(i));
        record.dpi.values[size_t(i)] = quint16(values.at(i));
    }
    return true;
}

bool UsbDriverManger_516::readLightInto(MouseConfigRecord &record)
{
    COLORREF colour = 0;
    if (!GetLedColor(colour, 0, kProfile)) {
        qCWarning(lcDevice) << "GetLedColor false";
        return false;
    }
    setZoneColour(record.logoLight, colour);

    quint8 mode = 0, brightness = 0, speed = 0;
    // The effect read goes through retry here with the read delay, while the colour read above
    // relies on GetLedColor's own retry.
    if (!retry(kTries, kReadDelayMs,
               [&] { return m_driver->getLightEffect(mode, brightness, speed); })) {
        qCWarning(lcDevice) << "GetLedEffect false";
        return false;
    }
    record.logoLight.mode = mode;
    record.logoLight.brightness = brightness;
    record.logoLight.speed = speed;
    return true;
}

bool UsbDriverManger_516::ReadAllFromMouse()
{
    if (!m_driver)
        return false;
    // The device is closed and reopened, with a kReadDelayMs pause, before the settings block is
    // read.
    CloseDevice();
    sleep(kReadDelayMs);
    OpenDevice();
    // Every value below comes from this block: a failed read must not hand
    // out what an earlier read left behind.
    if (!m_driver->readSettingsBlock()) {
        qCWarning(lcDevice) << "ReadAllFromMouse: readSettingsBlock false";
        return false;
    }

    // Filled in a copy and committed only when every read succeeds; the wheel light and OLED modes
    // are set to CloseLight and ShowDPIValue rather than read.
    MouseConfigRecord record = m_record;
    record.wheelLight.mode = CloseLight;
    record.oled.mode = ShowDPIValue;
    record.mouseType = quint8(mouseType());

    int rate = 0;
    if (!GetReportRate(rate, kProfile)) {
        qCWarning(lcDevice) << "GetReportRate false";
        return false;
    }
    record.reportRate = quint8(rate);

    if (!readStagesInto(record) || !readLightInto(record))
        return false;

    // A single waited read, not the three-try path.
    if (!readButtons(record.buttons, false))
        return false;
    m_record = record;
    return true;
}

bool UsbDriverManger_516::writeEverything(const MouseConfigRecord &record)
{
    // Order: current stage, stage list, light mode, colour, buttons, report rate, each after a
    // kWriteDelayMs pause. The report rate is resent after the stage list and after the light
    // mode, and the last report-rate write decides the result.
    sleep(kWriteDelayMs);
    // The line cannot set the current stage; a failure here does not count.
    retry(kTries, 0, [&] { return m_driver->SetDpiStage(record.dpi.gear, kProfile); });
    sleep(kWriteDelayMs);

    QList<int> inUse;
    // Only enabled stages go out, in stage order, as qint16: enabled {1,0,1} with values
    // {800,1600,3200} send {800,3200}.
    for (int i = 0; i < kStageCount; ++i) {
        if (record.dpi.enabled[size_t(i)] != 0)
            inUse << qint16(record.dpi.values[size_t(i)]);
    }
    if (!writeStageList(inUse))
        return false;
    resendReportRate(record.reportRate);

    sleep(kWriteDelayMs);
    // The light write updates this copy, which is then dropped; record stays const.
    LightZoneStruct zone = record.logoLight;
    if (!retry(kTries, 0,
               [&] { return writeLightMode(record.logoLight.mode, record.logoLight, zone); }))
        return false;
    resendReportRate(record.reportRate);

    sleep(kWriteDelayMs);
    const COLORREF colour = zoneColour(record.logoLight);
    if (!retry(kTries, 0, [&] { return m_driver->SetLedColor(colour, 0, kProfile); }))
        return false;

    sleep(kWriteDelayMs);
    m_driver->collectMacroRecords();
    if (!writeButtons(record.buttons))
        return false;
    return retry(kTries, 0, [&] { return writeReportRate(record.reportRate); });
}

bool UsbDriverManger_516::WriteAllToMouse()
{
    // False without a driver; m_record is sent but nothing is saved.
    return m_driver && writeEverything(m_record);
}

bool UsbDriverManger_516::CompareFileAndMouse()
{
    const int type = mouseType();
    const std::unique_ptr<CompareFileAndMouseData> comparer = createCompareFileAndMouseData(type);
    const bool equal = comparer->compare(m_record, type);
    if (equal) {
        const MouseConfigControl *control = MouseConfigControl::instance();
        // On a match, the selected id from the ini becomes m_configureNumber, which keeps its
        // value when there is no MouseConfigControl instance.
        m_configureNumber = control ? control->getSelectConfigIdFromIni() : m_configureNumber;
    }
    return equal;
}
