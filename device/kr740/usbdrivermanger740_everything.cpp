// Reading everything from a receiver-and-cable mouse into the record,
// writing the record into it, loading a stored configuration, comparing the
// mouse with the selected one, and the old text configurations.

#include "device/kr740/usbdrivermanger740.h"

#include "vocabulary/logging.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "device/configcomparison.h"
#include "device/configloader.h"
#include "device/kr740/kr740keytable.h"
#include "device/kr740/translatestructzemko.h"
#include "device/kr740/usbdriver740.h"
#include "vocabulary/keyfunctions.h"

#include <QDebug>
#include <QFile>

#include <utility>
#include <vector>

namespace {

// Old text configurations 1 to this one.
constexpr int kLastOldTextConfig = 5;

} // namespace

// Refreshes only the macros already present in the map; keys are never added, and keys without a
// macro slot keep their old macro. Keys from PullDownMacro1 upward are read from list slots. The
// first failed read stops the loop with false.
bool UsbDriverManger740::readMacrosInto(MouseConfigRecord &record)
{
    for (auto it = record.macroMap.begin(); it != record.macroMap.end(); ++it) {
        const int key = it.key();
        const std::optional<int> slot = Kr740Keys::macroSlotOfKey(key);
        if (!slot)
            continue;
        QByteArray block;
        if (!m_driver->readMacroBlock(*slot, key >= PullDownMacro1, block)) {
            qCWarning(lcDevice) << "ReadAllFromMouse: the macro slot of key" << key
                                << "could not be read";
            return false;
        }
        MacroCommonStruct macro;
        m_translator->macroFromDevice(block, macro);
        it.value() = macro;
    }
    return true;
}

// Starts from the translator's preset profile, so fields the mouse does not report keep their
// preset values. The record is replaced only after the profile and every macro were read.
bool UsbDriverManger740::ReadAllFromMouse()
{
    if (!m_driver || !m_translator)
        return false;
    DeviceProfile740 profile = m_translator->presetProfile();
    if (!m_driver->GetProfileData(profile))
        return false;
    MouseConfigRecord record = m_record;
    m_translator->translateProfileFromMouse(profile, record, mouseType());
    if (!readMacrosInto(record))
        return false;
    m_record = record;
    return true;
}

// Every macro with events is encoded before any traffic, so a macro that does not fit is refused
// with nothing sent. Macros without events are not written. The profile goes first, then the
// blocks in ascending key order.
bool UsbDriverManger740::writeEverything(const MouseConfigRecord &record)
{
    if (!m_driver || !m_translator)
        return false;
    std::vector<std::pair<int, QByteArray>> blocks;
    for (auto it = record.macroMap.cbegin(); it != record.macroMap.cend(); ++it) {
        if (it.value().events.isEmpty())
            continue;
        const std::optional<QByteArray> block = macroBlock(it.value());
        if (!block) {
            qCWarning(lcDevice) << "the macro of key" << it.key() << "does not fit the mouse";
            return refuse();
        }
        blocks.emplace_back(it.key(), *block);
    }
    DeviceProfile740 profile = m_translator->presetProfile();
    m_translator->translateProfileToMouse(record, profile, mouseType());
    if (!m_driver->WriteProfileData(profile))
        return false;
    for (const auto &[key, block] : blocks) {
        if (!writeMacroBlock(key, block))
            return false;
    }
    return true;
}

// Sends the current record as it is; no commit, no file write, and no change of profile.
bool UsbDriverManger740::WriteAllToMouse()
{
    return writeEverything(m_record);
}

// Same effect as WriteAllToMouse.
bool UsbDriverManger740::WriteRecordToMouse()
{
    return writeEverything(m_record);
}

// Loads the stored configuration's common part and the macros of every key already in the map. The
// record is taken only when the whole write succeeded. Neither m_configureNumber nor any file
// changes.
bool UsbDriverManger740::LoadConfigFileByNumber(int number)
{
    qCDebug(lcDevice) << "UsbDriverManger740 LoadConfigFileByNumber number" << number;
    MouseConfigRecord record = m_record;
    // The slice assignment replaces only the MouseCommonStruct part, so the macro map and the
    // other members of the copy stay from the current record.
    static_cast<MouseCommonStruct &>(record) = loadMouseCommonStructByNumber(mouseType(), number);
    for (auto it = record.macroMap.begin(); it != record.macroMap.end(); ++it)
        it.value() = JsonHandle::getMacroCommonStructFromConfig(it.key(), mouseType(), number);
    if (!writeEverything(record))
        return false;
    m_record = record;
    return true;
}

// Uses the model's comparer on the current record. Only on a match does the configure number
// follow the selected id from the ini; it stays as it was when there is no control instance.
bool UsbDriverManger740::CompareFileAndMouse()
{
    const std::unique_ptr<CompareFileAndMouseData> comparer =
        createCompareFileAndMouseData(mouseType());
    const bool equal = comparer->compare(m_record, mouseType());
    if (equal) {
        const MouseConfigControl *control = MouseConfigControl::instance();
        m_configureNumber = control ? control->getSelectConfigIdFromIni() : m_configureNumber;
    }
    return equal;
}

// --- Old text configurations ----------------------------------------------------------

QString UsbDriverManger740::oldTextConfigPath(int number) const
{
    // Number 0 lives in the template folder and other numbers in the user folder, for example
    // number 3 gives the model folder, the user sub folder, then Config3.txt.
    const QString folder = number == 0 ? templateSubFolder() : userFilesSubFolder();
    const QString path = appendSubFolder(modelFolderPath(mouseType()), folder)
                         + QStringLiteral("/Config%1.txt").arg(number);
    qCDebug(lcDevice) << "getConfigFilePath " << path;
    return path;
}

void UsbDriverManger740::TurnOldTxtFileToNewJsonFile()
{
    qCDebug(lcDevice) << "TurnOldTxtFileToNewJsonFile";
    // Their content has no place in the configuration files; they stay
    // until the user removes them (RemoveOldTxtFile).
    if (QFile::exists(oldTextConfigPath(1)))
        qCDebug(lcDevice) << "old text configurations are kept, not converted";
}

// Covers Config1.txt to Config5.txt in the user folder; the template's Config0.txt is never
// touched, and missing files are skipped by QFile::remove.
void UsbDriverManger740::RemoveOldTxtFile()
{
    for (int number = 1; number <= kLastOldTextConfig; ++number)
        QFile::remove(oldTextConfigPath(number));
}
