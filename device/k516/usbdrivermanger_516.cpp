#include "device/k516/usbdrivermanger_516.h"

#include "common/trace.h"
#include "config/jsonhandle.h"
#include "config/keycodes.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "device/configcomparison.h"
#include "device/configloader.h"
#include "config/factorydefaults.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modelpredicates.h"
#include "common/warningnumbers.h"
#include "device/k516/k516buttons.h"
#include "device/k516/k516macro.h"
#include "device/k516/usbdriver_516.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr int kProfile = 1;
constexpr int kTries = 3;
constexpr int kReadDelayMs = 50;
constexpr int kWriteDelayMs = 100;
constexpr int kStageCount = K516::kStageCount;
constexpr int kFirstConfiguration = 1;
constexpr int kMacroBlockLength = 1024;

// Buttons whose macros carry a key record when a configuration is loaded,
// in the order they are visited.
constexpr int kMacroRecordButtonOrder[] = {LeftKey,   RightKey,  MidKey,     ForwardKeyL,
                                           BackKeyL,  DPIAdd,    DPIReduce,  DpiInstant,
                                           WheelForward, WheelBack};
// Buttons that get a macro record in the record's macro map.
constexpr int kMacroButtons[] = {LeftKey,      MidKey,    RightKey, ForwardKeyL, BackKeyL,
                                 WheelForward, WheelBack, DPIAdd,   DPIReduce,   DpiInstant};

// Light modes and what the models without their own light table send for
// them: mode, brightness, speed. Brightness -1 takes the source zone's
// brightness, -2 its speed.
constexpr int kFromBrightness = -1;
constexpr int kFromSpeed = -2;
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

// The KR64 and the K420 take every light mode with its own brightness and
// speed.
bool hasOwnLightTable(int mouseType)
{
    return isKR64OrK420(mouseType);
}

bool isLeftButtonFunction(const MouseKeyRecord &entry)
{
    return entry.kind == KeyKindMouse && entry.code == LeftKey;
}

bool isMacroEntry(const MouseKeyRecord &entry)
{
    return entry.kind == KeyKindNormalMacro && entry.p1 >= 1
           && entry.p1 <= UsbDriverManger_516::kMaxMacroId;
}

// A key assignment the mouse can press: a key without modifiers needs a
// keyboard usage of the plain-key range, a key with modifiers a usage (or
// none at all for the modifiers alone), and the modifier bits fit in four.
bool isPressableKey(int virtualKey, int modifiers)
{
    constexpr int kLastPlainKeyUsage = 0x8F;
    const int usage = vkCodeToHidUsage(virtualKey);
    if (modifiers < 0 || (modifiers & ~ModifierMask) != 0)
        return false;
    if (virtualKey != 0 && usage == 0)
        return false;
    if (modifiers == 0)
        return usage != 0 && usage <= kLastPlainKeyUsage;
    return true;
}

// The key record that names a macro of a configuration under its id.
K516::DeviceKeyRecord macroKeyRecord(quint8 id, const MacroCommonStruct &macro)
{
    if (macro.macroType == MacroTypeToggle)
        return {K516::kMacroToggleCode, id, 0, 0, 0};
    if (macro.macroType == MacroTypeWhileHeld)
        return {K516::kMacroWhileHeldCode, id, 0, 0, 0};
    return {K516::kMacroRepeatCode, id, quint8(macro.repeatTimes >> 8), quint8(macro.repeatTimes),
            0};
}

// The entry a button number reaches: its own for 1 to 5 and 8 to 15 (the
// line has no buttons 6 and 7), the spare entry for any other number.
MouseKeyRecord *entryOf(MouseButtonParameterStruct &buttons, MouseKeyRecord &spare, int button)
{
    const bool ownEntry = button >= 1 && button <= MouseButtonParameterStruct::kButtonCount
                          && button != ForwardKeyR && button != BackKeyR;
    return ownEntry ? &buttons.keys[size_t(button - 1)] : &spare;
}

} // namespace

UsbDriverManger_516::UsbDriverManger_516(int mouseType, DeviceClock &clock, QObject *parent)
    : USBDriverManger(parent),
      m_mouseType(mouseType),
      m_clock(clock),
      m_spareEntry(makeDisabledKeyRecord())
{
    for (int button : kMacroButtons)
        m_record.macroMap.insert(button, MacroCommonStruct());
    rebuildStageValueMap();
    qDebug() << "UsbDriverManger_516() over";
}

UsbDriverManger_516::~UsbDriverManger_516()
{
    qDebug() << "UsbDriverManger_516::~UsbDriverManger_516()";
}

// --- Helpers -----------------------------------------------------------------

int UsbDriverManger_516::selectedConfigId() const
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getSelectConfigId() : -1;
}

void UsbDriverManger_516::rebuildStageValueMap()
{
    m_stageValues.clear();
    if (isK516C(mouseType())) {
        const auto &values = k516cStageValues();
        for (int i = 0; i < int(values.size()); ++i)
            m_stageValues.insert(i + 1, values[size_t(i)]);
        return;
    }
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
    if (id < kFirstConfiguration) {
        qDebug() << "UsbDriverManger_516: no configuration selected, nothing saved";
        return true;
    }
    if (JsonHandle::createDefaultConfigFile(m_record, mouseType(), id))
        return true;
    qWarning() << "UsbDriverManger_516: cannot save configuration" << id;
    return false;
}

void UsbDriverManger_516::resendReportRate(int index)
{
    sleep(kWriteDelayMs);
    writeReportRate(index);
}

// --- Driver, opening ---------------------------------------------------------

void UsbDriverManger_516::SetUSBDriver(ZemkoUSBDriver *driver)
{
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
    const DWORD previous = version;
    version = m_driver->GetVersionNumber();
    qDebug() << "UsbDriverManger_516::GetFwVersion" << version;
    qDebug() << "UsbDriverManger_516::GetFwVersion" << previous;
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
    return retry(kTries, 0, [&] { return m_driver->SetReportRate(interval, kProfile); });
}

bool UsbDriverManger_516::SetReportRate(int index, int)
{
    if (!m_driver || !writeReportRate(index))
        return false;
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
    qDebug() << "GetCPIStageMatrix FirstTime" << 0;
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
        qDebug() << "SetCPIStageList: dwordList count == 0!";
        return false;
    }
    std::array<quint8, kStageCount> stages;
    stages.fill(K516::kStageListEnd);
    int count = 0;
    for (int value : values) {
        if (value == 0)
            continue;
        if (count == kStageCount)
            break;
        stages[size_t(count++)] = quint8(m_stageValues.key(quint16(value), 0));
    }
    if (count == 0) {
        // No level in use: the mouse must keep at least one.
        qDebug() << "SetCPIStageList: no CPI value to write";
        return false;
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
    if (values.size() != kStageCount || enables.size() != kStageCount) {
        qDebug() << "DPI List count != 7!";
        return false;
    }
    if (!m_driver)
        return false;
    QList<int> inUse;
    for (int i = 0; i < kStageCount; ++i) {
        if (enables.at(i) != 0)
            inUse << int(values.at(i));
    }
    if (!writeStageList(inUse))
        return false;
    for (int i = 0; i < kStageCount; ++i) {
        m_record.dpi.values[size_t(i)] = quint16(values.at(i));
        m_record.dpi.enabled[size_t(i)] = enables.at(i) != 0 ? 1 : 0;
    }
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

// --- Light -------------------------------------------------------------------------

bool UsbDriverManger_516::GetLightParameter(LightColorParam &light, int)
{
    light.wheel = decodeSixByteRecord(m_record.wheelLight);
    light.logo = decodeSixByteRecord(m_record.logoLight);
    return true;
}

bool UsbDriverManger_516::GetLedColor(COLORREF &colour, int, int)
{
    if (!m_driver)
        return false;
    return retry(kTries, kReadDelayMs,
                 [&] { return m_driver->GetLedColor(colour, 0, kProfile); });
}

bool UsbDriverManger_516::SetMouseColor(bool, COLORREF colour, int)
{
    if (!m_driver)
        return false;
    const COLORREF rgb = packColour(colourRed(colour), colourGreen(colour), colourBlue(colour));
    if (!retry(kTries, 0, [&] { return m_driver->SetLedColor(rgb, 0, kProfile); }))
        return false;
    setZoneColour(m_record.logoLight, rgb);
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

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
    if (mode < 0 || mode >= int(std::size(kLightModeForms))) {
        qDebug() << "SetMouseLightMode: no light mode" << mode << "on this model";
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
    LightZoneStruct zone = m_record.logoLight;
    if (!writeLightMode(mode, source, zone))
        return false;
    m_record.logoLight = zone;
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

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

// --- Buttons --------------------------------------------------------------------------

bool UsbDriverManger_516::ReadMouseKeyMatrix(quint8 *buffer, int length)
{
    if (!m_driver || !buffer || length <= 0)
        return false;
    sleep(kReadDelayMs);
    std::fill_n(buffer, length, quint8(0));
    if (!m_driver->ReadConfigBlock(buffer, length, kProfile)) {
        qDebug() << "UsbDriverManger_516::ReadMouseKeyMatrix" << "error occur";
        return false;
    }
    return true;
}

bool UsbDriverManger_516::readButtons(MouseButtonParameterStruct &buttons, bool threeTries)
{
    K516::KeyMatrix matrix{};
    const bool read =
        threeTries ? retry(kTries, 0,
                           [&] {
                               return m_driver->ReadConfigBlock(matrix.data(), int(matrix.size()),
                                                                kProfile);
                           })
                   : ReadMouseKeyMatrix(matrix.data(), int(matrix.size()));
    if (!read)
        return false;
    K516::buttonsFromKeyMatrix(matrix, mouseType(), buttons);
    return true;
}

bool UsbDriverManger_516::writeButtons(const MouseButtonParameterStruct &buttons)
{
    const K516::KeyMatrix matrix = K516::keyMatrixFromButtons(buttons, mouseType());
    return retry(kTries, 0, [&] {
        return m_driver->WriteConfigBlock(matrix.data(), int(matrix.size()), kProfile);
    });
}

int UsbDriverManger_516::leftButtonCount(const MouseButtonParameterStruct &buttons) const
{
    // Only the buttons the mouse has count: an entry of a button the mouse
    // lacks cannot keep the left-button function for it.
    int count = 0;
    for (int button : K516::buttonList(mouseType())) {
        if (isLeftButtonFunction(buttons.keys[size_t(button - 1)]))
            ++count;
    }
    return count;
}

bool UsbDriverManger_516::isOnlyLeftButton(const MouseButtonParameterStruct &buttons, int button,
                                           const MouseKeyRecord &entry) const
{
    const int count = leftButtonCount(buttons);
    printTimeDebug(QStringLiteral("checkIsChangeOnlyLeftButton LeftKeyNumber %1").arg(count));
    return K516::buttonList(mouseType()).contains(button) && count == 1
           && isLeftButtonFunction(entry);
}

bool UsbDriverManger_516::checkIsChangeOnlyLeftButton(const MouseKeyRecord &entry) const
{
    const int count = leftButtonCount(m_record.buttons);
    printTimeDebug(QStringLiteral("checkIsChangeOnlyLeftButton LeftKeyNumber %1").arg(count));
    return count == 1 && isLeftButtonFunction(entry);
}

bool UsbDriverManger_516::ChangeButtonToKey(int button, int keyCode, int modifiers,
                                            int changeType, int)
{
    if (!m_driver)
        return false;
    MouseButtonParameterStruct buttons = m_record.buttons;
    MouseKeyRecord spare = m_spareEntry;
    MouseKeyRecord &entry = *entryOf(buttons, spare, button);
    if (isOnlyLeftButton(m_record.buttons, button, entry)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return true;
    }

    const MouseKeyRecord before = entry;
    switch (changeType) {
    case ChangeTypeDisable:
        entry = makeDisabledKeyRecord();
        break;
    case ChangeTypeFactoryFunction:
        entry = makeMouseFunctionRecord(quint8(button == DPIAdd ? DPILoop : button));
        break;
    case LeftKey:
    case MidKey:
    case RightKey:
    case ForwardKeyL:
    case BackKeyL:
    case DPIAdd:
    case DPIReduce:
    case DpiInstant:
    case Custom3:
    case FireKey:
    case SwitchMacroKey:
        entry.kind = KeyKindMouse;
        entry.code = quint8(changeType);
        break;
    case ChangeTypeKeyCombination:
    case ChangeTypeShortcut:
        if (!isPressableKey(keyCode, modifiers)) {
            qDebug() << "ChangeButtonToKey: key" << keyCode << "with modifiers" << modifiers
                     << "cannot be pressed by this mouse";
            return false;
        }
        entry = makeKeyboardKeyRecord(quint8(keyCode), quint8(modifiers));
        break;
    case ChangeTypeMediaKey:
    case MediaKeyPlayer:
    case MediaKeyPlayPause:
    case MediaKeyStop:
    case MediaKeyPrevious:
    case MediaKeyNext:
    case MediaKeyVolumeDown:
    case MediaKeyVolumeUp:
    case MediaKeyMute:
        entry = makeMediaKeyRecord(quint8(changeType));
        break;
    default:
        break;
    }

    // A new assignment the mouse has no form for is refused rather than sent
    // as the button's default.
    if (entry != before && K516::buttonList(mouseType()).contains(button)
        && !K516::matrixEntryFromButton(entry)) {
        qDebug() << "ChangeButtonToKey: change type" << changeType << "has no form on this line";
        return false;
    }

    m_driver->collectMacroRecords();
    if (!writeButtons(buttons))
        return false;
    m_record.buttons = buttons;
    m_spareEntry = spare;
    resendReportRate(m_record.reportRate);
    return saveSelected();
}

bool UsbDriverManger_516::SetChangeButtonToMacro(int button, int macroId, int)
{
    *entryOf(m_record.buttons, m_spareEntry, button) =
        MouseKeyRecord{KeyKindNormalMacro, 0, quint8(macroId), 0, 0};
    return true;
}

bool UsbDriverManger_516::writeMacroToMouse(quint8 macroId, const MacroCommonStruct &macro)
{
    quint8 low = quint8(macro.repeatTimes);
    quint8 high = quint8(macro.repeatTimes >> 8);
    if (macro.macroType == MacroTypeToggle) {
        low = 0xFE;
        high = 0xFF;
    } else if (macro.macroType == MacroTypeWhileHeld) {
        low = 0xFF;
        high = 0xFF;
    }
    printTimeDebug(QStringLiteral("slot_WriteSingleMacro macroType=%1").arg(macro.macroType));
    qDebug() << " repeatTime= " << macro.repeatTimes << " lowRepeatTime= " << low
             << " highRepeatTime= " << high;
    qDebug() << " macroNodeList count=" << macro.events.size();

    m_driver->setMacroType(macro.macroType);
    m_driver->setRepeatTimes(macro.repeatTimes);
    m_driver->collectMacroRecords();

    const bool ignoreDelays = macro.ignoreDelayTime == kMacroIgnoreDelays;
    QByteArray block = USBDriver_516::macroItemsToBytes(macro.events, ignoreDelays);
    block.resize(kMacroBlockLength);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0)
            sleep(kWriteDelayMs);
        if (!m_opened)
            continue;
        const bool written =
            hasOwnLightTable(mouseType())
                ? m_driver->writeMacro(macroId, macro.events, ignoreDelays)
                : m_driver->writeMacroBlock(macroId, reinterpret_cast<const quint8 *>(block.constData()),
                                            block.size(), false);
        if (written)
            return true;
    }
    return false;
}

bool UsbDriverManger_516::WriteSingleMacro(int button, const QString &macroPath)
{
    qDebug() << "---------------------- 开始写入宏 ---------------------";
    if (!m_driver)
        return false;
    MouseButtonParameterStruct buttons = m_record.buttons;
    MouseKeyRecord spare = m_spareEntry;
    if (!readButtons(buttons, true))
        return false;

    MouseKeyRecord &entry = *entryOf(buttons, spare, button);
    if (isOnlyLeftButton(buttons, button, entry)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return true;
    }
    QList<int> used;
    for (int listed : K516::buttonList(mouseType())) {
        const MouseKeyRecord &other = buttons.keys[size_t(listed - 1)];
        if (other.kind == KeyKindNormalMacro)
            used << other.p1;
    }
    int macroId = 0;
    for (int id = 1; id <= kMaxMacroId && macroId == 0; ++id) {
        if (!used.contains(id))
            macroId = id;
    }
    if (macroId == 0) {
        emit sigNoUsefulMacroID();
        return false;
    }
    entry = MouseKeyRecord{KeyKindNormalMacro, 0, quint8(macroId), 0, 0};

    // The macro goes into the mouse's macro memory before any button names
    // it: a failed transfer leaves the buttons as they were.
    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(macroPath);
    const bool macroWritten = writeMacroToMouse(quint8(macroId), macro);
    if (macroWritten && !writeButtons(buttons)) {
        qDebug() << "GetLedEffect false";
        return false;
    }
    qDebug() << "---------------------- 成功写入宏 ---------------------";
    if (!macroWritten)
        return false;

    m_record.buttons = buttons;
    m_spareEntry = spare;
    m_record.macroMap.insert(button, macro);
    resendReportRate(m_record.reportRate);
    bool saved = saveSelected();
    const int id = selectedConfigId();
    if (saved && id >= kFirstConfiguration)
        saved = JsonHandle::saveMacroToConfigFile(id, button, macro, mouseType());
    return saved;
}

// --- Everything ------------------------------------------------------------------------

bool UsbDriverManger_516::ReadAllFromMouse()
{
    if (!m_driver)
        return false;
    CloseDevice();
    sleep(kReadDelayMs);
    OpenDevice();
    // Every value below comes from this block: a failed read must not hand
    // out what an earlier read left behind.
    if (!m_driver->readSettingsBlock()) {
        qDebug() << "ReadAllFromMouse: readSettingsBlock false";
        return false;
    }

    MouseConfigRecord record = m_record;
    record.wheelLight.mode = 0;
    record.oled.mode = 1;
    record.mouseType = quint8(mouseType());

    int rate = 0;
    if (!GetReportRate(rate, kProfile)) {
        qDebug() << "GetReportRate false";
        return false;
    }
    record.reportRate = quint8(rate);

    quint8 stage = 0;
    if (!GetDPICurrentStage(stage, kProfile)) {
        qDebug() << "GetDPICurrentStage false";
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

    COLORREF colour = 0;
    if (!GetLedColor(colour, 0, kProfile)) {
        qDebug() << "GetLedColor false";
        return false;
    }
    setZoneColour(record.logoLight, colour);

    quint8 mode = 0, brightness = 0, speed = 0;
    if (!retry(kTries, kReadDelayMs,
               [&] { return m_driver->getLightEffect(mode, brightness, speed); })) {
        qDebug() << "GetLedEffect false";
        return false;
    }
    record.logoLight.mode = mode;
    record.logoLight.brightness = brightness;
    record.logoLight.speed = speed;

    if (!readButtons(record.buttons, false))
        return false;
    m_record = record;
    return true;
}

bool UsbDriverManger_516::writeEverything(const MouseConfigRecord &record)
{
    sleep(kWriteDelayMs);
    // The line cannot set the current stage; a failure here does not count.
    retry(kTries, 0, [&] { return m_driver->SetDpiStage(record.dpi.gear, kProfile); });
    sleep(kWriteDelayMs);

    QList<int> inUse;
    for (int i = 0; i < kStageCount; ++i) {
        if (record.dpi.enabled[size_t(i)] != 0)
            inUse << qint16(record.dpi.values[size_t(i)]);
    }
    if (!writeStageList(inUse))
        return false;
    resendReportRate(record.reportRate);

    sleep(kWriteDelayMs);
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
    return m_driver && writeEverything(m_record);
}

bool UsbDriverManger_516::CompareFileAndMouse()
{
    const int type = mouseType();
    const std::unique_ptr<CompareFileAndMouseData> comparer = createCompareFileAndMouseData(type);
    const bool equal = comparer->compare(m_record, type);
    if (equal) {
        const MouseConfigControl *control = MouseConfigControl::instance();
        m_configureNumber = control ? control->getSelectConfigIdFromIni() : m_configureNumber;
    }
    return equal;
}

// --- Configurations ------------------------------------------------------------------

void UsbDriverManger_516::getLocalProfileByConfigureNumber(MouseConfigRecord &record, int number)
{
    qDebug() << "getLocalProfileByConfigureNumber() into";
    const int type = mouseType();
    static_cast<MouseCommonStruct &>(record) = loadMouseCommonStructByNumber(type, number);
    for (auto it = record.macroMap.begin(); it != record.macroMap.end(); ++it)
        it.value() = JsonHandle::getMacroCommonStructFromConfig(it.key(), type, number);
}

bool UsbDriverManger_516::writeConfigurationMacros(const MouseConfigRecord &record)
{
    for (int button : K516::buttonList(mouseType())) {
        const MouseKeyRecord &entry = record.buttons.keys[size_t(button - 1)];
        if (!isMacroEntry(entry))
            continue;
        if (!writeMacroToMouse(entry.p1, record.macroMap.value(button)))
            return false;
    }
    return true;
}

void UsbDriverManger_516::setMacroKeyRecords(const MouseConfigRecord &record)
{
    m_driver->clearMacroRecords();
    for (int button : kMacroRecordButtonOrder) {
        const MouseKeyRecord &entry = record.buttons.keys[size_t(button - 1)];
        const MacroCommonStruct macro = record.macroMap.value(button);
        if (entry.kind == KeyKindNormalMacro && !macro.path.isEmpty())
            m_driver->setMacroRecord(entry.p1, macroKeyRecord(entry.p1, macro));
    }
}

bool UsbDriverManger_516::LoadConfigFileByNumber(int number)
{
    if (!m_driver)
        return false;
    MouseConfigRecord record = m_record;
    getLocalProfileByConfigureNumber(record, number);
    if (!writeEverything(record) || !writeConfigurationMacros(record))
        return false;
    setMacroKeyRecords(record);
    if (!writeButtons(record.buttons))
        return false;
    m_record = record;
    return true;
}

void UsbDriverManger_516::saveConfigurationMacros(const MouseConfigRecord &record, int number)
{
    const int type = mouseType();
    for (int button : K516::buttonList(type)) {
        if (isMacroEntry(record.buttons.keys[size_t(button - 1)]))
            JsonHandle::saveMacroToConfigFile(number, button, record.macroMap.value(button), type);
    }
}

void UsbDriverManger_516::SaveConfigFileByConfigureNumber(int number)
{
    if (number < kFirstConfiguration) {
        qDebug() << "SaveConfigFileByConfigureNumber: configuration" << number
                 << "is not written";
        return;
    }
    if (!JsonHandle::createDefaultConfigFile(m_record, mouseType(), number))
        qWarning() << "SaveConfigFileByConfigureNumber: cannot write configuration" << number;
    saveConfigurationMacros(m_record, number);
}
