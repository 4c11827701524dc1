// Macros of the KR610 line: the sixteen macro slots, a single macro on a
// button, a macro list on the left button, clearing, reading back and
// storing them.

#include "device/kr610/usbdrivermanger_610.h"

#include "vocabulary/logging.h"

#include "common/trace.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "device/kr610/kr610buttons.h"
#include "device/kr610/kr610protocol.h"
#include "device/kr610/usbdriver_610.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/settingmodes.h"
#include "vocabulary/warnings.h"

#include <QDebug>
#include <QJsonObject>

namespace {

// The most macro files a list on the left button takes.
constexpr int kMaxListMacros = 4;

} // namespace

// Gives a default macro with zero repeats. ChangeButtonToKey and clearCorrespondingMacro store it
// over a button's macro once that macro no longer belongs to the button.
MacroCommonStruct UsbDriverManger_610::emptyMacroSlot()
{
    MacroCommonStruct macro;
    macro.repeatTimes = 0;
    return macro;
}

// Reads a macro from its JSON file and records both the path and the type the caller gives. The
// type comes from the caller, not from the file, so WriteListMacro can force MacroTypeWhileHeld on
// every file of a list.
MacroCommonStruct UsbDriverManger_610::macroFromFile(const QString &path, int macroType)
{
    MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(path);
    macro.path = path;
    macro.macroType = macroType;
    return macro;
}

// Fills device from macro through the translator. It is true only when the translation succeeds
// and the block encodes. Both sendMacro and the check pass of WriteListMacro rely on it, so a
// macro refused here never reaches the driver.
bool UsbDriverManger_610::deviceMacroOfSlot(const MacroCommonStruct &macro,
                                            GunShootMacro &device) const
{
    // The driver writes a macro that fills one device block at most; one
    // that would not is refused here, before anything is sent.
    return m_translator.macroCommonStructToGunShootMacro(device, macro)
           && Kr610::encodeMacroBlock(device).has_value();
}

// Writes one macro into the device slot of button, without touching m_record. Index 0 from
// macroIndexOfButton means the button has no slot.
bool UsbDriverManger_610::sendMacro(int button, const MacroCommonStruct &macro)
{
    const quint8 index = Kr610::macroIndexOfButton(button);
    if (index == 0) {
        qCWarning(lcDevice) << "610: button" << button << "has no macro index; nothing is written";
        return refuse();
    }
    GunShootMacro device;
    if (!deviceMacroOfSlot(macro, device)) {
        qCWarning(lcDevice) << "610: the macro" << macro.path << "of button" << button
                            << "does not fit the mouse";
        return refuse();
    }
    // A closed device, a missing driver or a failed write gives false, not refuse().
    return m_opened && m_driver && m_driver->SetMacroStruct(device, index);
}

// Resends the macro stored for button. A button missing from macroMap sends a default-constructed
// macro.
bool UsbDriverManger_610::writeMacroOfButton(int button)
{
    return sendMacro(button, m_record.macroMap.value(button));
}

// Steps run in order: button check, only-left guard, load, send, and commit last. The key entry
// then records the normal-macro kind, the macro's type as code and the button as p1.
bool UsbDriverManger_610::WriteSingleMacro(int button, const QString &macroPath)
{
    if (!Kr610::isKeyTableButton(button)) {
        qCWarning(lcDevice) << "WriteSingleMacro: button" << button << "cannot hold a macro";
        return refuse();
    }
    if (isOnlyLeftButton(m_record.buttons, button)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        // Returns true with nothing sent or stored. ChangeButtonToKey, by contrast, writes and
        // saves the unchanged record.
        return true;
    }
    const MacroCommonStruct macro = macroFromFile(macroPath, JsonHandle::getMacroType(macroPath));
    // The mouse must take the macro before the record changes, so a failed send leaves m_record
    // and the saved configuration as they were.
    if (!sendMacro(button, macro))
        return false;
    MouseConfigRecord changed = m_record;
    changed.macroMap.insert(button, macro);
    MouseKeyRecord &entry = changed.buttons.keys[size_t(button - 1)];
    entry.kind = KeyKindNormalMacro;
    entry.code = quint8(macro.macroType);
    entry.p1 = quint8(button);
    return commit(changed);
}

// Only the key entry changes. The button's macroMap entry and the device macro slot stay as they
// are, and the second argument is ignored.
bool UsbDriverManger_610::SetChangeButtonToMacro(int button, int, int macroType)
{
    printFunctionValue(QStringLiteral("SetChangeButtonToMacro"), QStringLiteral("Enter"));
    if (!Kr610::isKeyTableButton(button)) {
        qCWarning(lcDevice) << "SetChangeButtonToMacro: button" << button << "cannot hold a macro";
        return refuse();
    }
    return change([&](MouseConfigRecord &record) {
        MouseKeyRecord &entry = record.buttons.keys[size_t(button - 1)];
        entry.kind = KeyKindNormalMacro;
        entry.code = quint8(macroType);
        entry.p1 = quint8(button);
    });
}

// Puts 1 to 4 macro files on the left button. File i goes to the i-th button of listMacroButtons,
// all files are converted and checked first, then sent, and only then is the left entry made a
// list macro and the record committed.
bool UsbDriverManger_610::WriteListMacro(const QStringList &macroPaths)
{
    if (macroPaths.isEmpty() || macroPaths.size() > kMaxListMacros) {
        qCWarning(lcDevice) << "WriteListMacro: a list of" << macroPaths.size()
                            << "macros is refused; the mouse takes 1 to" << kMaxListMacros;
        return refuse();
    }
    // The guard is on the left button itself. Unlike WriteSingleMacro, this path returns refuse()
    // rather than true.
    if (isOnlyLeftButton(m_record.buttons, LeftKey)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return refuse();
    }
    const QList<int> listButtons = Kr610::listMacroButtons();
    MouseConfigRecord changed = m_record;
    for (int i = 0; i < macroPaths.size(); ++i)
        changed.macroMap.insert(listButtons.at(i), macroFromFile(macroPaths.at(i), MacroTypeWhileHeld));
    // Every macro is checked before the first one goes out.
    for (int i = 0; i < macroPaths.size(); ++i) {
        GunShootMacro device;
        if (!deviceMacroOfSlot(changed.macroMap.value(listButtons.at(i)), device)) {
            qCWarning(lcDevice) << "WriteListMacro:" << macroPaths.at(i) << "does not fit the mouse";
            return refuse();
        }
    }
    // Sending stops at the first failed write and returns false with nothing committed.
    for (int i = 0; i < macroPaths.size(); ++i) {
        if (!sendMacro(listButtons.at(i), changed.macroMap.value(listButtons.at(i))))
            return false;
    }
    // The count of list macros, for example 3 for three paths.
    changed.yaQiang.number = quint8(macroPaths.size());
    changed.buttons.keys[size_t(LeftKey - 1)] = MouseKeyRecord{KeyKindListMacro, 0, 0, 0, 0};
    return commit(changed);
}

// Only acts for a button that already has a macroMap entry. It changes m_record directly, without
// commit, and writes just that one macro into the selected configuration file when one is selected
// (id 1 or more).
void UsbDriverManger_610::clearCorrespondingMacro(int button)
{
    qCDebug(lcDevice) << "clearCorrespondingMacro";
    if (!m_record.macroMap.contains(button))
        return;
    m_record.macroMap.insert(button, emptyMacroSlot());
    const int id = selectedConfigId();
    if (id >= 1)
        JsonHandle::saveMacroToConfigFile(id, button, m_record.macroMap.value(button), m_mouseType);
}

// Reads the button's macro from the mouse into its existing macroMap entry. It needs a macro
// index, an open device, a driver and an entry already present, and otherwise returns false
// untouched.
bool UsbDriverManger_610::setMouseMacroDataIntoMacroCommonStrcutByButtonType(int button)
{
    const quint8 index = Kr610::macroIndexOfButton(button);
    qCDebug(lcDevice).noquote()
        << QString::asprintf("setMouseMacroDataIntoMacroCommonStrcutByButtonType address 0x%x",
                             index);
    if (index == 0 || !m_opened || !m_driver || !m_record.macroMap.contains(button))
        return false;
    GunShootMacro device;
    device.repeatTimes = 1;
    if (!m_driver->ReadOneMacro(index, device))
        return false;
    return m_translator.turnMacroStructToMouseCommonStruct(device, m_record.macroMap[button]);
}

// m_driver is dereferenced without a check, so callers must have a driver. A slot whose read fails
// keeps record's entry; a successful read creates the entry if it was absent.
void UsbDriverManger_610::readMacrosFromMouse(MouseConfigRecord &record)
{
    for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots()) {
        GunShootMacro device;
        device.repeatTimes = 1;
        if (m_driver->ReadOneMacro(slot.macroIndex, device))
            m_translator.turnMacroStructToMouseCommonStruct(device, record.macroMap[slot.button]);
    }
}

// Configuration numbers below 1 are refused. Otherwise every macroMap entry is written, keyed by
// button, in one update of that configuration's file.
bool UsbDriverManger_610::saveMacroFileByConfigNumber(int number)
{
    if (number < 1)
        return false;
    return JsonHandle::update(getConfigJsonFilePath(m_mouseType, number), [&](QJsonObject &file) {
        for (auto it = m_record.macroMap.cbegin(); it != m_record.macroMap.cend(); ++it)
            JsonHandle::putMacroIntoConfig(file, it.key(), it.value());
        return true;
    });
}
