/*
 * Holds the manager's construction, its shared helpers, device opening, and the report-rate and
 * CPI-stage settings. Each public setter calls a private write that retries the driver call. On
 * success it copies the value into m_record and saves it as the selected configuration, and CPI
 * changes also resend the recorded report rate. Reads retry with a wait before each try and
 * translate the driver's raw values: poll intervals become rate indexes, and stage values become
 * CPI through m_stageValues, which is built per mouse type.
 */
#include "device/k516/usbdrivermanger_516.h"

#include "vocabulary/logging.h"

#include "device/k516/usbdrivermanger_516_parts.h"

#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/modelpredicates.h"

#include <QDebug>

#include <array>

// The manager's construction, helpers, opening, report rate and CPI stages.
// Light: usbdrivermanger_516_light.cpp; buttons and the left-button guard:
// _buttons.cpp; macro ids and transfer: _macros.cpp; reading and writing
// everything: _everything.cpp; loading and saving configurations:
// _configurations.cpp.

using namespace K516Manager;

namespace {

// Gives the line's stage count a short name; it sizes both the stage arrays and the size check on
// incoming lists.
constexpr int kStageCount = K516::kStageCount;

// Buttons that get a macro record in the record's macro map.
constexpr int kMacroButtons[] = {LeftKey,      MidKey,    RightKey, ForwardKeyL, BackKeyL,
                                 WheelForward, WheelBack, DPIAdd,   DPIReduce,   DpiInstant};

} // namespace

namespace K516Manager {

// Only the KR64 and K420 models answer true.
bool hasOwnLightTable(int mouseType)
{
    return isKR64OrK420(mouseType);
}

// Buttons 1 to kButtonCount reach keys[button - 1], except ForwardKeyR and BackKeyR. For example,
// button 1 reaches keys[0], while button 0 or kButtonCount + 1 reaches the shared spare record.
MouseKeyRecord *entryOf(MouseButtonParameterStruct &buttons, MouseKeyRecord &spare, int button)
{
    const bool ownEntry = button >= 1 && button <= MouseButtonParameterStruct::kButtonCount
                          && button != ForwardKeyR && button != BackKeyR;
    return ownEntry ? &buttons.keys[size_t(button - 1)] : &spare;
}

} // namespace K516Manager

UsbDriverManger_516::UsbDriverManger_516(int mouseType, DeviceClock &clock, QObject *parent)
    : USBDriverManger(parent),
      m_mouseType(mouseType),
      m_clock(clock),
      m_spareEntry(makeDisabledKeyRecord())
{
    // Every macro-capable button gets an empty macro entry up front, so later lookups by button
    // find one.
    for (int button : kMacroButtons)
        m_record.macroMap.insert(button, MacroCommonStruct());
    rebuildStageValueMap();
    qCDebug(lcDevice) << "UsbDriverManger_516() over";
}

UsbDriverManger_516::~UsbDriverManger_516()
{
    qCDebug(lcDevice) << "UsbDriverManger_516::~UsbDriverManger_516()";
}

// --- Helpers -----------------------------------------------------------------

int UsbDriverManger_516::selectedConfigId() const
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getSelectConfigId() : -1;
}

// Stage value 0 is never a key. GetCPIStageMatrix therefore shows an unused stage as CPI 0, and
// writeStageList maps an unknown CPI to stage value 0.
void UsbDriverManger_516::rebuildStageValueMap()
{
    m_stageValues.clear();
    // K516C models number their table's entries from 1: the first entry is stage value 1.
    if (isK516C(mouseType())) {
        const auto &values = k516cStageValues();
        for (int i = 0; i < int(values.size()); ++i)
            m_stageValues.insert(i + 1, values[size_t(i)]);
        return;
    }
    // Other models use stage value v for (v + 1) * 100 CPI: 1 gives 200 and 61 gives 6200.
    constexpr int kLastStageValue = 61;
    for (int value = 1; value <= kLastStageValue; ++value)
        m_stageValues.insert(value, quint16((value + 1) * 100));
}

void UsbDriverManger_516::sleep(int milliseconds)
{
    m_clock.sleep(milliseconds);
}

bool UsbDriverManger_516::retry(int tries, int sleepBeforeMs, const std::function<bool()> &step)
{
    // The sleep comes before every try, the first included; a tries value of 0 or less returns
    // false without calling the step.
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (sleepBeforeMs > 0)
            sleep(sleepBeforeMs);
        if (step())
            return true;
    }
    return false;
}

bool UsbDriverManger_516::saveSelected()
{
    const int id = selectedConfigId();
    // Below the first configuration (including -1 when there is no control) nothing is written,
    // and the call still counts as success.
    if (id < kFirstConfiguration) {
        qCDebug(lcDevice) << "UsbDriverManger_516: no configuration selected, nothing saved";
        return true;
    }
    // A failed write is logged, with its path, by the writer.
    return JsonHandle::createDefaultConfigFile(m_record, mouseType(), id);
}

void UsbDriverManger_516::resendReportRate(int index)
{
    sleep(kWriteDelayMs);
    writeReportRate(index);
}

// --- Driver, opening ---------------------------------------------------------

void UsbDriverManger_516::SetUSBDriver(ZemkoUSBDriver *driver)
{
    // The manager owns the driver. Passing the current driver again does nothing. A driver that is
    // not a USBDriver_516 is deleted and leaves the manager without one, and reset deletes any
    // previous driver.
    auto *k516 = qobject_cast<USBDriver_516 *>(driver);
    if (driver && driver == m_driver.get())
        return;
    if (!k516)
        delete driver;
    m_driver.reset(k516);
}

bool UsbDriverManger_516::OpenDevice()
{
    m_opened = m_driver && m_driver->InitDevice();
    return m_opened;
}

void UsbDriverManger_516::CloseDevice()
{
    // The driver's UnInitDevice does nothing, so the interface stays open until the driver is
    // replaced.
    if (m_driver)
        m_driver->UnInitDevice();
}

void UsbDriverManger_516::SetVidPid(USHORT productId, USHORT vendorId)
{
    if (m_driver)
        m_driver->SetVidPid(productId, vendorId);
}

void UsbDriverManger_516::SetConnectionText(const QString &text)
{
    m_connectionText = text;
}

bool UsbDriverManger_516::GetFwVersion(DWORD &version)
{
    if (!m_driver)
        return false;
    // The incoming value is only logged; the result is the interface's version number, which is 0
    // until the interface opens.
    const DWORD previous = version;
    version = m_driver->GetVersionNumber();
    qCDebug(lcDevice) << "UsbDriverManger_516::GetFwVersion" << version;
    qCDebug(lcDevice) << "UsbDriverManger_516::GetFwVersion" << previous;
    return true;
}

bool UsbDriverManger_516::SetConfigureNumber(int number)
{
    m_configureNumber = number;
    return true;
}

// --- Report rate ---------------------------------------------------------------

bool UsbDriverManger_516::GetReportRate(int &index, int)
{
    if (!m_driver)
        return false;
    // Only intervals of 8, 4, 2 and 1 ms map to a rate index. Any other value counts as a failed
    // try and is asked for again.
    return retry(kTries, kReadDelayMs, [&] {
        DWORD interval = 0;
        if (!m_driver->GetReportRate(interval, kProfile))
            return false;
        if (interval != 8 && interval != 4 && interval != 2 && interval != 1)
            return false;
        index = pollIntervalToReportRate(int(interval));
        return true;
    });
}

bool UsbDriverManger_516::writeReportRate(int index)
{
    const DWORD interval = DWORD(reportRateToPollInterval(index));
    // No wait between tries. m_driver is used unchecked, so every caller checks it first.
    return retry(kTries, 0, [&] { return m_driver->SetReportRate(interval, kProfile); });
}

bool UsbDriverManger_516::SetReportRate(int index, int)
{
    if (!m_driver || !writeReportRate(index))
        return false;
    // The record changes only after the mouse took the rate.
    m_record.reportRate = quint8(index);
    return saveSelected();
}

// --- CPI stages ------------------------------------------------------------------

bool UsbDriverManger_516::GetDPICurrentStage(quint8 &stage, int)
{
    if (!m_driver)
        return false;
    return retry(kTries, kReadDelayMs, [&] { return m_driver->GetDpiStage(stage, kProfile); });
}

bool UsbDriverManger_516::GetCPIStageMatrix(QList<DWORD> &values, QList<BOOL> &enables)
{
    if (!m_driver)
        return false;
    sleep(kReadDelayMs);
    qCDebug(lcDevice) << "GetCPIStageMatrix FirstTime" << 0;
    // Zero-filled so that stages the driver does not fill read as unused, with value 0 and
    // disabled.
    std::array<quint8, kStageCount> stages{};
    if (!m_driver->GetCpiList(stages.data(), kStageCount, kProfile))
        return false;
    for (quint8 stage : stages) {
        values.append(m_stageValues.value(stage, 0));
        enables.append(stage > 0 ? 1 : 0);
    }
    return true;
}

bool UsbDriverManger_516::writeStageList(const QList<int> &values)
{
    if (values.isEmpty()) {
        qCWarning(lcDevice) << "SetCPIStageList: dwordList count == 0!";
        return refuse();
    }
    std::array<quint8, kStageCount> stages;
    // Unfilled slots keep the end marker. For example, on a model other than the K516C, {800, 0,
    // 1600} becomes stage values {7, 15} followed by end markers.
    stages.fill(K516::kStageListEnd);
    int count = 0;
    for (int value : values) {
        if (value == 0)
            continue;
        if (count == kStageCount)
            break;
        // The reverse lookup takes the stage value whose CPI equals the value; a CPI not in the
        // map becomes 0.
        stages[size_t(count++)] = quint8(m_stageValues.key(quint16(value), 0));
    }
    if (count == 0) {
        // No level in use: the mouse must keep at least one.
        qCWarning(lcDevice) << "SetCPIStageList: no CPI value to write among" << values;
        return refuse();
    }
    return retry(kTries, 0,
                 [&] { return m_driver->SetCpiList(stages.data(), kStageCount, kProfile); });
}

bool UsbDriverManger_516::SetCPIStageList(const QList<int> &values)
{
    if (!m_driver || !writeStageList(values))
        return false;
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

bool UsbDriverManger_516::SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                          int)
{
    // The list lengths are checked before the driver, so a malformed list is refused even without
    // a device.
    if (values.size() != kStageCount || enables.size() != kStageCount) {
        qCWarning(lcDevice) << "DPI List count != 7!" << values.size() << enables.size();
        return refuse();
    }
    if (!m_driver)
        return false;
    // Only enabled stages are sent, in their order; writeStageList then drops any zero CPI among
    // them.
    QList<int> inUse;
    for (int i = 0; i < kStageCount; ++i) {
        if (enables.at(i) != 0)
            inUse << int(values.at(i));
    }
    if (!writeStageList(inUse))
        return false;
    // All seven values are stored, disabled ones included, but only after the mouse took the
    // stages.
    for (int i = 0; i < kStageCount; ++i) {
        m_record.dpi.values[size_t(i)] = quint16(values.at(i));
        m_record.dpi.enabled[size_t(i)] = enables.at(i) != 0 ? 1 : 0;
    }
    // Its result is ignored; the call reports the outcome of the save.
    resendReportRate(m_record.reportRate);
    return saveSelected();
}
