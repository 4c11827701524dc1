/*
 * Rewrites configuration files that still hold the old gaming-mode members into the current record
 * and macro form. executeOldVersionFile chooses a converter by model line. Each converter builds a
 * conversion lambda and hands it to convertFile, which runs it inside one locked
 * JsonHandle::update. The old members are removed only when the lambda succeeds. The
 * receiver-and-cable converter cuts the old 128-byte profile into a key table and a settings block
 * and decodes them with the model's translator; the KR610 converter decodes the old data with
 * TranslateStruct.
 */
#include "device/oldfileconversion.h"

#include "vocabulary/logging.h"

#include "common/trace.h"
#include "config/jsonhandle.h"
#include "config/paths.h"
#include "device/kr610/translatestruct.h"
#include "device/kr740/translatestructzemko.h"
#include "device/usbdrivermanger.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modelpredicates.h"

#include <QDebug>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

// The template is read-only and never converted.
constexpr int kFirstConvertedConfiguration = 1;
// Old macros of each line.
constexpr int kOldKr740Macros = 14;
constexpr int kOldKr610Macros = 16;
// Where the receiver line's 128-byte profile keeps its key table and its
// settings block; bytes 0 to 15 hold no settings.
constexpr int kOldKeyTableOffset = 16;
// The settings block follows the key table directly: with a key table of N bytes it starts at byte
// 16 + N.
constexpr int kOldSettingsBlockOffset = kOldKeyTableOffset + Kr740Map::kKeyTableSize;

// Each old macro starts from a record with repeatTimes 1 and ignoreDelayTime 0, and the translator
// fills in the rest.
MacroCommonStruct freshMacro()
{
    MacroCommonStruct macro;
    macro.repeatTimes = 1;
    macro.ignoreDelayTime = 0;
    return macro;
}

void dropOldMembers(QJsonObject &file)
{
    file.remove(JsonHandle::kGamingMode);
    file.remove(JsonHandle::kMacroDataOfGamingMode);
}

// One locked update of the configuration file that applies the conversion
// to a file that still holds old data.
bool convertFile(int mouseType, int configNumber, const JsonHandle::JsonChange &convert)
{
    return JsonHandle::update(getConfigJsonFilePath(mouseType, configNumber),
                              [&](QJsonObject &file) {
                                  // Checked again under the lock, because executeOldVersionFile
                                  // tested for gaming-mode data before the update began.
                                  if (!file.contains(JsonHandle::kGamingMode))
                                      return false; // converted meanwhile
                                  if (!convert(file))
                                      return false;
                                  // The old members are removed only after a successful
                                  // conversion, so a failed attempt leaves the old data in place.
                                  dropOldMembers(file);
                                  return true;
                              });
}

} // namespace

bool executeOldVersionFile(int mouseType, int configNumber)
{
    // Configuration 0, and files without gaming-mode data, report true: here true means nothing
    // was left to convert, not that something was written.
    if (configNumber < kFirstConvertedConfiguration
        || !JsonHandle::hasGamingModeData(mouseType, configNumber))
        return true;
    if (isKR740Line(mouseType))
        return USBDriverManger::executeOldVerisionFileOfZemko(mouseType, configNumber);
    if (isKR610Line(mouseType))
        return USBDriverManger::executeOldVerisionFileOfMordai(mouseType, configNumber);
    // Any other line, the K516 line included, has no old format and passes unchanged.
    return true;
}

bool USBDriverManger::executeOldVerisionFileOfZemko(int mouseType, int configNumber)
{
    printFunctionValue(QStringLiteral("executeOldVerisionFileOfZemko"), QStringLiteral("Enter"));
    const std::unique_ptr<TranslateStructZemko> translator(createTranslatorByMouseType(mouseType));
    // A type with no table row, or with translator None, cannot be decoded, so the file is left
    // alone and false is returned.
    if (!translator)
        return false;
    const bool converted = convertFile(mouseType, configNumber, [&](QJsonObject &file) {
        const OldProfile128 old = JsonHandle::gamingModeData128Of(file, mouseType);
        DeviceProfile740 profile;
        // The old profile's bytes map directly onto the current device profile: the key table from
        // byte 16, then the settings block right after it.
        std::copy_n(old.begin() + kOldKeyTableOffset, profile.keyTable.size(),
                    profile.keyTable.begin());
        std::copy_n(old.begin() + kOldSettingsBlockOffset, profile.settingsBlock.size(),
                    profile.settingsBlock.begin());
        MouseCommonStruct record;
        translator->translateProfileFromMouse(profile, record, mouseType);
        // Set after translation because convertRecordToMouseType later reads this field as the
        // record's source model.
        record.mouseType = quint8(mouseType);
        JsonHandle::putConfigRecord(file, record, mouseType);
        // Old macro slot i goes to the mouse key that kr740MacroSlotToMouseKey gives for i. Each
        // buffer is passed at its full size.
        for (int i = 0; i < kOldKr740Macros; ++i) {
            const OldMacroBuffer buffer = JsonHandle::gamingModeMacroBufferOf(file, i);
            MacroCommonStruct macro = freshMacro();
            translator->macroFromDevice(
                QByteArray(reinterpret_cast<const char *>(buffer.data()), int(buffer.size())), macro);
            JsonHandle::putMacroIntoConfig(file, kr740MacroSlotToMouseKey(i), macro);
        }
        return true;
    });
    if (!converted)
        qCWarning(lcDevice) << "executeOldVerisionFileOfZemko: configuration" << configNumber
                            << "of type" << mouseType << "was not converted";
    return converted;
}

bool USBDriverManger::executeOldVerisionFileOfMordai(int mouseType, int configNumber)
{
    printFunctionValue(QStringLiteral("executeOldVerisionFileOfMordai"), QStringLiteral("Enter"));
    const TranslateStruct translator;
    // Same flow as the Zemko converter, but the old data arrives already structured, so there is
    // no byte slicing. One TranslateStruct, built without a model, serves every KR610 type.
    const bool converted = convertFile(mouseType, configNumber, [&](QJsonObject &file) {
        MouseCommonStruct record;
        translator.gunShootStructToMouseCommonStruct(
            JsonHandle::gamingModeData234Of(file, mouseType), record, mouseType);
        record.mouseType = quint8(mouseType);
        JsonHandle::putConfigRecord(file, record, mouseType);
        for (int i = 0; i < kOldKr610Macros; ++i) {
            MacroCommonStruct macro = freshMacro();
            translator.turnMacroStructToMouseCommonStruct(
                JsonHandle::gamingModeMacroListOf(file, i), macro);
            JsonHandle::putMacroIntoConfig(file, oldKR610MacroIndexToMouseKey(i), macro);
        }
        return true;
    });
    if (!converted)
        qCWarning(lcDevice) << "executeOldVerisionFileOfMordai: configuration" << configNumber
                            << "of type" << mouseType << "was not converted";
    return converted;
}
