// Macros of the K516 line: the macro id a button gets and the transfer of
// the macro into the mouse's macro memory.

#include "device/k516/usbdrivermanger_516.h"

#include "vocabulary/logging.h"

#include "device/k516/usbdrivermanger_516_parts.h"

#include "common/trace.h"
#include "config/jsonhandle.h"
#include "device/k516/k516buttons.h"
#include "device/k516/k516macro.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/settingmodes.h"
#include "vocabulary/warnings.h"

#include <QDebug>

using namespace K516Manager;

// Returns a reason text when the macro cannot be taken, or nullopt; delays count unless
// ignoreDelayTime equals kMacroIgnoreDelays.
std::optional<QString> UsbDriverManger_516::macroRefusal(const MacroCommonStruct &macro) const
{
    // Only the KR64 and the K420 are sent macros; the other models keep none.
    if (!hasOwnLightTable(mouseType()))
        return std::nullopt;
    return K516::macroRefusal(macro.events, macro.ignoreDelayTime == kMacroIgnoreDelays);
}

int UsbDriverManger_516::macroSlots() const
{
    return modelOrNone(m_mouseType).capabilities.macroSlots;
}

bool UsbDriverManger_516::isMacroEntry(const MouseKeyRecord &entry) const
{
    // Slot ids run from 1 to macroSlots; with 4 slots an entry naming 0 or 5 is not a macro entry,
    // whatever its kind.
    return entry.kind == KeyKindNormalMacro && entry.p1 >= 1 && entry.p1 <= macroSlots();
}

bool UsbDriverManger_516::writeMacroToMouse(quint8 macroId, const MacroCommonStruct &macro)
{
    // The low and high bytes computed here only reach the log; the driver is given the macro type
    // and repeat count through its setters.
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
    qCDebug(lcDevice) << " repeatTime= " << macro.repeatTimes << " lowRepeatTime= " << low
             << " highRepeatTime= " << high;
    qCDebug(lcDevice) << " macroNodeList count=" << macro.events.size();

    m_driver->setMacroType(macro.macroType);
    m_driver->setRepeatTimes(macro.repeatTimes);
    m_driver->collectMacroRecords();

    const bool ignoreDelays = macro.ignoreDelayTime == kMacroIgnoreDelays;
    QByteArray block = USBDriver_516::macroItemsToBytes(macro.events, ignoreDelays);
    // The encoded block is resized to the model's macroBlockBytes, cutting off a longer encoding;
    // only the models without their own table send it.
    block.resize(modelOrNone(m_mouseType).capabilities.macroBlockBytes);
    // Up to kTries tries, with a kWriteDelayMs wait before each retry. A try while the device is
    // not opened is skipped, so a closed device fails after the waits without any write.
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

// Order: load and check the macro, read the buttons from the mouse, guard the last left button,
// pick an id, write the macro, write the buttons, then commit and save. Every failure before the
// commit leaves m_record and m_spareEntry as they were.
bool UsbDriverManger_516::WriteSingleMacro(int button, const QString &macroPath)
{
    qCDebug(lcDevice) << "---------------------- 开始写入宏 ---------------------";
    if (!m_driver)
        return false;
    // A macro the mouse cannot take is refused before any traffic.
    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(macroPath);
    if (const std::optional<QString> refusal = macroRefusal(macro)) {
        qCWarning(lcDevice).noquote() << "WriteSingleMacro:" << macroPath << "refused:" << *refusal;
        return refuse();
    }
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
    // Ids of every listed button's macro are gathered, this button's current one included, so a
    // button that already holds a macro gets a different id.
    for (int listed : K516::buttonList(mouseType())) {
        const MouseKeyRecord &other = buttons.keys[size_t(listed - 1)];
        if (other.kind == KeyKindNormalMacro)
            used << other.p1;
    }
    int macroId = 0;
    // The lowest free id wins: with 4 slots and ids 1 and 3 in use, id 2 is picked.
    for (int id = 1; id <= macroSlots() && macroId == 0; ++id) {
        if (!used.contains(id))
            macroId = id;
    }
    // With every id taken, the signal is emitted and nothing is written.
    if (macroId == 0) {
        qCWarning(lcDevice) << "WriteSingleMacro: no free macro id of" << macroSlots();
        emit sigNoUsefulMacroID();
        return false;
    }
    entry = MouseKeyRecord{KeyKindNormalMacro, 0, quint8(macroId), 0, 0};

    // The macro goes into the mouse's macro memory before any button names
    // it: a failed transfer leaves the buttons as they were.
    if (!writeMacroToMouse(quint8(macroId), macro)) {
        qCWarning(lcDevice) << "WriteSingleMacro: the mouse did not take macro" << macroId
                            << "from" << macroPath;
        return false;
    }
    if (!writeButtons(buttons)) {
        qCWarning(lcDevice) << "WriteSingleMacro: the mouse did not take the buttons naming macro"
                            << macroId;
        return false;
    }
    qCDebug(lcDevice) << "---------------------- 成功写入宏 ---------------------";

    m_record.buttons = buttons;
    m_spareEntry = spare;
    m_record.macroMap.insert(button, macro);
    resendReportRate(m_record.reportRate);
    // The result is false when the selected save fails, or when the macro save fails for a
    // configuration of id 1 or higher, even though the mouse already holds the change.
    bool saved = saveSelected();
    const int id = selectedConfigId();
    if (saved && id >= kFirstConfiguration)
        saved = JsonHandle::saveMacroToConfigFile(id, button, macro, mouseType());
    return saved;
}
