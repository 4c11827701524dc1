// Macros of the receiver-and-cable line: a macro for one button, a list of
// macros for button 1, clearing a button's macro, and which macros of a
// record are in use.

#include "device/kr740/usbdrivermanger740.h"

#include "vocabulary/logging.h"

#include "config/jsonhandle.h"
#include "device/kr740/kr740keytable.h"
#include "device/kr740/translatestructzemko.h"
#include "device/kr740/usbdriver740.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/warnings.h"

#include <QDebug>

#include <vector>

namespace {

// Profile used by every key record and settings write in this file, regardless of the caller.
constexpr int kFixedProfile = 1;

// The three pull-down keys are the ones that use the list slot area in the driver's macro writes
// and reads.
bool isListKey(int key)
{
    return key >= PullDownMacro1 && key <= PullDownMacro3;
}

} // namespace

// Without a translator this gives nothing, so a caller cannot tell it apart from a macro that does
// not fit.
std::optional<QByteArray> UsbDriverManger740::macroBlock(const MacroCommonStruct &macro) const
{
    // The encoder logs why a macro does not fit.
    return m_translator ? m_translator->macroToDevice(macro) : std::nullopt;
}

// False without a driver or when the key has no macro slot; the list flag selects the list slot
// area for the pull-down keys.
bool UsbDriverManger740::writeMacroBlock(int key, const QByteArray &block)
{
    const std::optional<int> slot = Kr740Keys::macroSlotOfKey(key);
    return m_driver && slot && m_driver->writeMacroData(*slot, block, isListKey(key));
}

// The record's entry is inserted or replaced only after the mouse took the empty block, so a
// failed write leaves the record's macro as it was.
bool UsbDriverManger740::clearMacro(MouseConfigRecord &record, int key)
{
    const std::optional<QByteArray> empty = macroBlock(MacroCommonStruct());
    if (!empty || !writeMacroBlock(key, *empty))
        return false;
    record.macroMap.insert(key, MacroCommonStruct());
    return true;
}

// Pull-down key n is in use only while button 1 holds a macro list and n lies below the list
// length kept in yaQiang.number. For example, with number 2, PullDownMacro1 and PullDownMacro1 + 1
// are in use and the third is not. A button key is in use when that button holds a normal macro.
bool UsbDriverManger740::isMacroKeyInUse(const MouseConfigRecord &record, int key) const
{
    if (isListKey(key))
        return record.buttons.keys[0].kind == KeyKindListMacro
               && key - PullDownMacro1 < record.yaQiang.number;
    return key >= Kr740Keys::kFirstButton && key <= Kr740Keys::kLastButton
           && record.buttons.keys[size_t(key - 1)].kind == KeyKindNormalMacro;
}

// Only macros in use are saved; map entries that are not in use leave their file entries as they
// are.
void UsbDriverManger740::saveMacrosOf(const MouseConfigRecord &record, int configId) const
{
    for (auto it = record.macroMap.cbegin(); it != record.macroMap.cend(); ++it) {
        if (isMacroKeyInUse(record, it.key()))
            JsonHandle::saveMacroToConfigFile(configId, it.key(), it.value(), mouseType());
    }
}

// The macro is loaded and encoded before any traffic. The block is written first, then the key
// record that names the button's own slot from the key table. The record changes only after both
// writes succeeded.
bool UsbDriverManger740::WriteSingleMacro(int button, const QString &macroPath)
{
    qCDebug(lcDevice) << "UsbDriverManger740 slot_WriteSingleMacro";
    const std::optional<int> slot = Kr740Keys::macroSlotOfKey(button);
    if (!m_driver)
        return false;
    if (!slot || button < Kr740Keys::kFirstButton || button > Kr740Keys::kLastButton) {
        qCWarning(lcDevice) << "WriteSingleMacro: button" << button << "cannot hold a macro";
        return refuse();
    }
    // Same guard as ChangeButtonToKey: the warning, true, and nothing sent.
    if (isOnlyLeftButton(m_record, button)) {
        emit sig_WarningOnlyLeftButton(WarningOnlyLeftButton);
        return true;
    }
    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(macroPath);
    const std::optional<QByteArray> block = macroBlock(macro);
    if (!block) {
        qCWarning(lcDevice) << "WriteSingleMacro: refused" << macroPath;
        return refuse();
    }
    if (!writeMacroBlock(button, *block)
        || !writeDeviceKeyRecord(button, Kr740Keys::macroRecord(quint8(*slot)), kFixedProfile))
        return false;
    MouseConfigRecord record = m_record;
    record.macroMap.insert(button, macro);
    record.buttons.keys[size_t(button - 1)] =
        MouseKeyRecord{KeyKindNormalMacro, quint8(*slot), 0, 0, 0};
    return commitSelected(record);
}

bool UsbDriverManger740::WriteListMacro(const QStringList &macroPaths)
{
    if (macroPaths.isEmpty() || macroPaths.size() > kMaxListMacros) {
        qCWarning(lcDevice) << "WriteListMacro: refused a list of" << macroPaths.size();
        return refuse();
    }
    // A single path becomes a normal macro on button 1 rather than a one-entry list.
    if (macroPaths.size() == 1)
        return WriteSingleMacro(LeftKey, macroPaths.first());
    if (!m_driver || !m_translator)
        return false;

    // Every macro is checked before anything is sent.
    QList<MacroCommonStruct> macros;
    std::vector<QByteArray> blocks;
    for (const QString &path : macroPaths) {
        macros << JsonHandle::getMacroCommonStructFromFile(path);
        const std::optional<QByteArray> block = macroBlock(macros.last());
        if (!block) {
            qCWarning(lcDevice) << "WriteListMacro: refused" << path;
            return refuse();
        }
        blocks.push_back(*block);
    }

    // Button 1 back to the left button without a list.
    MouseConfigRecord record = m_record;
    // Button 1 is reset before any list block goes out: recoil to 0, its macro slot emptied, and
    // the left-button record written.
    if (!clearRecoil(record) || !clearMacro(record, LeftKey)
        || !writeDeviceKeyRecord(LeftKey, m_translator->keyEnumToKeyRecord(LeftKey),
                                 kFixedProfile))
        return false;
    record.buttons.keys[0] = makeMouseFunctionRecord(LeftKey);
    // The reset becomes the record here, so if a later list step fails, button 1 stays the plain
    // left button instead of returning to its earlier state.
    commitSelected(record);
    const int id = selectedConfigId();
    if (id >= 1)
        JsonHandle::saveMacroToConfigFile(id, LeftKey, MacroCommonStruct(), mouseType());

    for (int i = 0; i < macroPaths.size(); ++i) {
        qCDebug(lcDevice) << "WriteListMacroPath" << macroPaths.at(i);
        // Block i goes to PullDownMacro1 + i; with three paths the keys PullDownMacro1 to
        // PullDownMacro1 + 2 use list slots 0 to 2.
        if (!writeMacroBlock(PullDownMacro1 + i, blocks[size_t(i)])) {
            qCWarning(lcDevice) << "WriteListMacro: the mouse did not take" << macroPaths.at(i);
            return false;
        }
        record.macroMap.insert(PullDownMacro1 + i, macros.at(i));
    }
    qCDebug(lcDevice) << "WriteListMacro" << macroPaths.size();

    const quint8 count = quint8(macroPaths.size());
    // The list length written here is what isMacroKeyInUse later reads back as yaQiang.number.
    if (!m_driver->SetSetting89C(count, kFixedProfile))
        return false;
    record.yaQiang.number = count;
    if (!m_driver->SetSetting49CByte1(0, kFixedProfile))
        return false;
    // Button 1's entry becomes the list entry only after the count and point are on the mouse; it
    // is derived from the left-button entry set above.
    record.buttons.keys[0] = makeMacroListRecord(record.buttons.keys[0]);
    return commitSelected(record);
}
