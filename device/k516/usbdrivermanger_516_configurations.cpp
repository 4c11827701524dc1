// Loading a stored configuration, its macros included, into a K516-line
// mouse, and saving the record as a configuration.

#include "device/k516/usbdrivermanger_516.h"

#include "vocabulary/logging.h"

#include "device/k516/usbdrivermanger_516_parts.h"

#include "config/jsonhandle.h"
#include "device/configloader.h"
#include "device/k516/k516buttons.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/settingmodes.h"

#include <QDebug>

using namespace K516Manager;

namespace {

// Buttons whose macros carry a key record when a configuration is loaded,
// in the order they are visited.
constexpr int kMacroRecordButtonOrder[] = {LeftKey,   RightKey,  MidKey,     ForwardKeyL,
                                           BackKeyL,  DPIAdd,    DPIReduce,  DpiInstant,
                                           WheelForward, WheelBack};

// The key record that names a macro of a configuration under its id.
K516::DeviceKeyRecord macroKeyRecord(quint8 id, const MacroCommonStruct &macro)
{
    // Toggle and while-held macros carry only their type code and id. Any other type carries the
    // repeat count high byte first, so 300 repeats give 1 and 44.
    if (macro.macroType == MacroTypeToggle)
        return {K516::kMacroToggleCode, id, 0, 0, 0};
    if (macro.macroType == MacroTypeWhileHeld)
        return {K516::kMacroWhileHeldCode, id, 0, 0, 0};
    return {K516::kMacroRepeatCode, id, quint8(macro.repeatTimes >> 8), quint8(macro.repeatTimes),
            0};
}

} // namespace

// --- Configurations ------------------------------------------------------------------

void UsbDriverManger_516::getLocalProfileByConfigureNumber(MouseConfigRecord &record, int number)
{
    qCDebug(lcDevice) << "getLocalProfileByConfigureNumber() into";
    const int type = mouseType();
    // Assigning through the MouseCommonStruct base replaces only that part of record. The loop
    // then reloads a macro only for buttons already keyed in macroMap, adding none.
    static_cast<MouseCommonStruct &>(record) = loadMouseCommonStructByNumber(type, number);
    for (auto it = record.macroMap.begin(); it != record.macroMap.end(); ++it)
        it.value() = JsonHandle::getMacroCommonStructFromConfig(it.key(), type, number);
}

// Writes the macro of each listed button with a macro entry into the slot named by entry.p1. The
// first failure stops the loop, leaving earlier macros already in the mouse.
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

// Unlike the other loops, this visits the fixed button order, wheel buttons included. It tests
// only the macro kind, not the slot range, and skips macros with an empty path.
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

// Uses the same listed-button and macro-entry filter as writeConfigurationMacros; the first
// refused macro ends the check with false.
bool UsbDriverManger_516::configurationMacrosFit(const MouseConfigRecord &record) const
{
    for (int button : K516::buttonList(mouseType())) {
        if (!isMacroEntry(record.buttons.keys[size_t(button - 1)]))
            continue;
        if (const std::optional<QString> refusal = macroRefusal(record.macroMap.value(button))) {
            qCWarning(lcDevice).noquote() << "the macro of button" << button << "is refused:"
                                          << *refusal;
            return false;
        }
    }
    return true;
}

// Works on a copy of m_record and commits it only after every step succeeds; a failure after
// writeEverything still leaves whatever the mouse already took.
bool UsbDriverManger_516::LoadConfigFileByNumber(int number)
{
    if (!m_driver)
        return false;
    MouseConfigRecord record = m_record;
    getLocalProfileByConfigureNumber(record, number);
    // A macro the mouse cannot take fails the load before anything is sent.
    if (!configurationMacrosFit(record))
        return refuse();
    if (!writeEverything(record) || !writeConfigurationMacros(record))
        return false;
    // The key records are set from the loaded macros before the buttons are written a second time,
    // the first write being inside writeEverything.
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
        // Only listed buttons holding a macro entry get their macro saved, and the save results
        // are not checked.
        if (isMacroEntry(record.buttons.keys[size_t(button - 1)]))
            JsonHandle::saveMacroToConfigFile(number, button, record.macroMap.value(button), type);
    }
}

void UsbDriverManger_516::SaveConfigFileByConfigureNumber(int number)
{
    // Configuration 0 and any negative number are never written.
    if (number < kFirstConfiguration) {
        qCDebug(lcDevice) << "SaveConfigFileByConfigureNumber: configuration" << number
                 << "is not written";
        return;
    }
    // A failed write is logged, with its path, by the writer.
    JsonHandle::createDefaultConfigFile(m_record, mouseType(), number);
    saveConfigurationMacros(m_record, number);
}
