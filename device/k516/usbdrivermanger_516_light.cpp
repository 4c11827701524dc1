// The light of the K516 line: one zone (the logo), with the KR64 and the
// K420 taking every mode with its own brightness and speed and the other
// models the fixed forms below.

#include "device/k516/usbdrivermanger_516.h"

#include "vocabulary/logging.h"

#include "device/k516/usbdrivermanger_516_parts.h"

#include "config/jsonhandle.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/settingmodes.h"

#include <QDebug>

#include <iterator>

using namespace K516Manager;

namespace {

// Light modes and what the models without their own light table send for
// them: mode, brightness, speed. Brightness -1 takes the source zone's
// brightness, -2 its speed.
constexpr int kFromBrightness = -1;
constexpr int kFromSpeed = -2;
// One row per mode for the fixed-form models: the brightness byte (or kFromBrightness/kFromSpeed)
// and the speed byte.
struct LightModeForm
{
    int brightness;
    int speed;
};
// Indexed by LightMode, CloseLight to ColorIntrigue.
constexpr LightModeForm kLightModeForms[] = {
    {0, 0},               // CloseLight
    {kFromBrightness, 1}, // ContinueLight
    {kFromSpeed, 1},      // BreathMode: the speed travels as brightness
    {2, 3},               // AmpBreath
    {0, 0},               // LightCircle
    {4, 0},               // ColorIntrigue
};

} // namespace

// --- Light -------------------------------------------------------------------------

bool UsbDriverManger_516::GetLightParameter(LightColorParam &light, int)
{
    // Decodes from m_record, not from the mouse, and always succeeds; the second argument is not
    // used.
    light.wheel = decodeSixByteRecord(m_record.wheelLight);
    light.logo = decodeSixByteRecord(m_record.logoLight);
    return true;
}

bool UsbDriverManger_516::GetLedColor(COLORREF &colour, int, int)
{
    if (!m_driver)
        return false;
    // The index and profile arguments are ignored: zone 0 of kProfile is always read, through
    // retry with the read delay.
    return retry(kTries, kReadDelayMs,
                 [&] { return m_driver->GetLedColor(colour, 0, kProfile); });
}

bool UsbDriverManger_516::SetMouseColor(bool, COLORREF colour, int)
{
    if (!m_driver)
        return false;
    // The colour is split into channels and packed again before sending. The record takes the
    // packed value only after the mouse accepts it.
    const COLORREF rgb = packColour(colourRed(colour), colourGreen(colour), colourBlue(colour));
    if (!retry(kTries, 0, [&] { return m_driver->SetLedColor(rgb, 0, kProfile); }))
        return false;
    setZoneColour(m_record.logoLight, rgb);
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

// Models with their own table get the mode with the source's brightness and speed in one try, and
// zone keeps its brightness and speed. The others look the mode up in kLightModeForms. BreathMode
// with source speed 3 sends (BreathMode, 3, 1) and sets zone speed to 3. AmpBreath sends
// (AmpBreath, 2, 3) and leaves both. zone changes only on success.
bool UsbDriverManger_516::writeLightMode(int mode, const LightZoneStruct &source,
                                         LightZoneStruct &zone)
{
    LightZoneStruct written = zone;
    if (hasOwnLightTable(mouseType())) {
        if (!m_driver->setLightEffect(quint8(mode), source.brightness, source.speed))
            return false;
        written.mode = quint8(mode);
        zone = written;
        return true;
    }
    // Modes outside the six rows fail without any traffic.
    if (mode < 0 || mode >= int(std::size(kLightModeForms))) {
        qCDebug(lcDevice) << "SetMouseLightMode: no light mode" << mode << "on this model";
        return false;
    }
    const LightModeForm &form = kLightModeForms[mode];
    quint8 brightness = quint8(form.brightness);
    if (form.brightness == kFromBrightness) {
        brightness = source.brightness;
        written.brightness = source.brightness;
    } else if (form.brightness == kFromSpeed) {
        brightness = source.speed;
        written.speed = source.speed;
    }
    written.mode = quint8(mode);
    if (!retry(kTries, 0, [&] {
            return m_driver->setLightEffect(quint8(mode), brightness, quint8(form.speed));
        }))
        return false;
    zone = written;
    return true;
}

bool UsbDriverManger_516::SetMouseLightMode(bool, int mode, int)
{
    if (!m_driver)
        return false;
    // The brightness and speed the mode starts with are those of the
    // selected configuration (the record's own without one).
    LightZoneStruct source = m_record.logoLight;
    if (selectedConfigId() >= kFirstConfiguration) {
        const LightZoneParam stored =
            JsonHandle::getLightStructFromConfigFile(mouseType(), selectedConfigId()).logo;
        source.brightness = stored.brightness;
        source.speed = stored.speed;
    }
    // zone starts as the record's logo light and replaces it only after writeLightMode succeeds;
    // the report-rate resend and the save follow.
    LightZoneStruct zone = m_record.logoLight;
    if (!writeLightMode(mode, source, zone))
        return false;
    m_record.logoLight = zone;
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

// The own-table path sends the current mode, the brightness (from the selected configuration when
// there is one) and the new speed. If that path is absent or fails, only BreathMode falls back to
// the fixed form, with the speed as brightness and speed byte 1. Any other failure returns false
// with the record unchanged.
bool UsbDriverManger_516::SetMouseBreathSpeed(bool, int speed, int)
{
    if (!m_driver)
        return false;
    const quint8 mode = m_record.logoLight.mode;
    bool written = false;
    if (hasOwnLightTable(mouseType())) {
        quint8 brightness = m_record.logoLight.brightness;
        if (selectedConfigId() >= kFirstConfiguration)
            brightness = JsonHandle::getLightStructFromConfigFile(mouseType(), selectedConfigId())
                             .logo.brightness;
        written = retry(kTries, 0, [&] {
            return m_driver->setLightEffect(mode, brightness, quint8(speed));
        });
    }
    if (!written && mode == BreathMode)
        written = retry(kTries, 0,
                        [&] { return m_driver->setLightEffect(BreathMode, quint8(speed), 1); });
    if (!written)
        return false;
    m_record.logoLight.speed = quint8(speed);
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

// Mirrors SetMouseBreathSpeed: the own-table path keeps the record's speed, and only ContinueLight
// falls back to the fixed form (ContinueLight, brightness, 1).
bool UsbDriverManger_516::SetMouseContinueLightDegree(bool, int brightness, int)
{
    if (!m_driver)
        return false;
    const quint8 mode = m_record.logoLight.mode;
    bool written = false;
    if (hasOwnLightTable(mouseType()))
        written = retry(kTries, 0, [&] {
            return m_driver->setLightEffect(mode, quint8(brightness), m_record.logoLight.speed);
        });
    if (!written && mode == ContinueLight)
        written = retry(kTries, 0, [&] {
            return m_driver->setLightEffect(ContinueLight, quint8(brightness), 1);
        });
    if (!written)
        return false;
    m_record.logoLight.brightness = quint8(brightness);
    resendReportRate(m_record.reportRate);
    return saveSelected();
}
