/*
 * Holds one constexpr row per known model and answers lookups over it: by mouse type, by line, by
 * product id and by the boot devices' ids. Per-line helper functions fill the columns a line
 * shares, so each row names only what differs. Lookups scan the rows linearly, and a type with no
 * row gets kNoModel, so modelOrNone never yields null. The device-text functions build and parse
 * the "VID_xxxx&PID_xxxx" identifiers, and the poller list joins the boot ids to the ids of the
 * supported rows.
 */
#include "vocabulary/modeltable.h"

#include <QRegularExpression>

#include "vocabulary/mousetype.h"

namespace {

// Capability values shared by several models.
constexpr ScreenSize kNoScreen{0, 0};
constexpr ScreenSize kWideScreen{128, 32};   // the KR610
constexpr ScreenSize kSquareScreen{64, 48};  // the KR740 and KR740Q
constexpr int kOneZone = 1;  // the logo zone
constexpr int kTwoZones = 2; // wheel and logo

// The fields are {minimum, maximum, step}. kFineScale runs 50, 100, ... up to 16000; the other two
// start at 200 and step by 100.
constexpr OneStepCpiScale kFineScale{50, 16000, 50};
constexpr OneStepCpiScale kMidScale{200, 6200, 100};
constexpr OneStepCpiScale kBasicScale{200, 5000, 100};
// The fields are {minimum, maximum, lowStep, highStep, threshold}. The K516 line's scale goes
// 1000, 1500, 2000, 2500 below 3000, then 3000, 4000, 5000.
constexpr TwoStepCpiScale kK516LineTwoStep{1000, 5000, 500, 1000, 3000};
constexpr TwoStepCpiScale kBasicTwoStep{250, 4000, 250, 1000, 2000};
// Only the KR160 row takes 3; the KR160C and KR160Q rows take 4 like every other model.
constexpr int kCpiStructLimit = 4;
constexpr int kKR160CpiStructLimit = 3;

// Macro memory of the lines: the K516 line keeps nine macros of up to 1024
// bytes, the receiver-and-cable line eleven slots of 4096 bytes, the KR610
// line one 1024-byte block per macro index (sixteen).
constexpr int kK516MacroSlots = 9;
constexpr int kK516MacroBytes = 1024;
constexpr int kKR740MacroSlots = 11;
constexpr int kKR740MacroBytes = 4096;
constexpr int kKR610MacroSlots = 16;
constexpr int kKR610MacroBytes = 1024;

// Braces the arguments into ModelCapabilities in field order, so this argument order must follow
// the struct's declaration.
constexpr ModelCapabilities capabilities(ModelFamily family, int zones, ScreenSize screen,
                                         int levels, OneStepCpiScale oneStep,
                                         TwoStepCpiScale twoStep, int structLimit, int macroSlots,
                                         int macroBytes)
{
    return {family, zones, screen, levels, oneStep, twoStep, structLimit, macroSlots, macroBytes};
}

// K516-line models share one zone, no screen, seven CPI levels and nine 1024-byte macros; only the
// family and the scales vary.
constexpr ModelCapabilities k516Line(ModelFamily family, OneStepCpiScale oneStep,
                                     TwoStepCpiScale twoStep)
{
    return capabilities(family, kOneZone, kNoScreen, 7, oneStep, twoStep, kCpiStructLimit,
                        kK516MacroSlots, kK516MacroBytes);
}

// KR610-line models have two zones, the basic two-step scale and sixteen 1024-byte macro blocks.
constexpr ModelCapabilities kr610Line(ModelFamily family, ScreenSize screen, int levels,
                                      OneStepCpiScale oneStep)
{
    return capabilities(family, kTwoZones, screen, levels, oneStep, kBasicTwoStep,
                        kCpiStructLimit, kKR610MacroSlots, kKR610MacroBytes);
}

// KR740-line models have one zone and eleven 4096-byte macro slots; the CPI struct limit is chosen
// per model.
constexpr ModelCapabilities kr740Line(ModelFamily family, ScreenSize screen, int levels,
                                      OneStepCpiScale oneStep, int structLimit)
{
    return capabilities(family, kOneZone, screen, levels, oneStep, kBasicTwoStep, structLimit,
                        kKR740MacroSlots, kKR740MacroBytes);
}

// Whether the program opens a model: every model of the KR610 and KR740
// lines, two of the K516 line.
constexpr bool kOpened = true;
constexpr bool kNotOpened = false;

// Receiver id 0 and a null receiver part make hasReceiver false and receiverDeviceText empty for
// every K516-line row.
constexpr ModelInfo k516Model(int type, const char *name, quint16 cableId, const char *cablePart,
                              ModelCapabilities caps, bool opened)
{
    return {type, name, cableId, cablePart, 0, nullptr,
            ModelLine::K516, ManagerClass::Manager516, DriverClass::Driver516,
            TranslatorClass::None, caps, opened};
}

// The null cable part makes cableDeviceText empty for these rows, and every row built here is
// opened.
constexpr ModelInfo kr610Model(int type, const char *name, quint16 cableId, ModelCapabilities caps)
{
    return {type, name, cableId, nullptr, 0, nullptr,
            ModelLine::KR610, ManagerClass::Manager610, DriverClass::Driver610,
            TranslatorClass::None, caps, kOpened};
}

// Every row built here is opened and uses Driver740; the three KR160 models share Manager160 and
// Zemko160.
constexpr ModelInfo kr740Model(int type, const char *name, quint16 cableId, const char *cablePart,
                               quint16 receiverId, const char *receiverPart,
                               ManagerClass manager, TranslatorClass translator,
                               ModelCapabilities caps)
{
    return {type, name, cableId, cablePart, receiverId, receiverPart,
            ModelLine::KR740, manager, DriverClass::Driver740, translator, caps, kOpened};
}

using F = ModelFamily;

// The device text parts keep the letter case the drivers have always been
// given (some receiver ids in lower case).
constexpr std::array<ModelInfo, kModelCount> kModels{{
    k516Model(K516C, "K516C", 0x4117, "&PID_4117", k516Line(F::K516C, kBasicScale, kBasicTwoStep),
              kNotOpened),
    k516Model(K81S, "K81S", 0x4219, "&PID_4219", k516Line(F::K516, kBasicScale, kK516LineTwoStep),
              kNotOpened),
    k516Model(K58S, "K58S", 0x421A, "&PID_421A", k516Line(F::K516, kBasicScale, kK516LineTwoStep),
              kNotOpened),
    k516Model(K47S, "K47S", 0x421B, "&PID_421B", k516Line(F::K516, kBasicScale, kK516LineTwoStep),
              kNotOpened),
    k516Model(K372, "K372", 0x421C, "&PID_421C", k516Line(F::K516, kBasicScale, kK516LineTwoStep),
              kNotOpened),
    k516Model(KR64, "KR64", 0x4167, "&PID_4167", k516Line(F::KR64, kMidScale, kK516LineTwoStep),
              kOpened),
    k516Model(K420, "K420", 0x4169, "&PID_4169", k516Line(F::KR64, kBasicScale, kK516LineTwoStep),
              kOpened),
    kr610Model(KR420, "KR420", 0x4123, kr610Line(F::KR420, kNoScreen, 5, kMidScale)),
    kr610Model(KR610, "KR610", 0x4122, kr610Line(F::KR610, kWideScreen, 7, kFineScale)),
    kr740Model(KR740, "KR740", 0x4130, "&PID_4130", 0x1804, "&PID_1804",
               ManagerClass::Manager740, TranslatorClass::Zemko740,
               kr740Line(F::KR740, kSquareScreen, 7, kFineScale, kCpiStructLimit)),
    kr740Model(KR160, "KR160", 0x4132, "&PID_4132", 0x4133, "&PID_4133",
               ManagerClass::Manager160, TranslatorClass::Zemko160,
               kr740Line(F::KR160, kNoScreen, 5, kBasicScale, kKR160CpiStructLimit)),
    kr610Model(KR830, "KR830", 0x4126, kr610Line(F::KR830, kNoScreen, 7, kMidScale)),
    kr610Model(KR420S, "KR420S", 0x4124, kr610Line(F::KR420, kNoScreen, 5, kFineScale)),
    kr610Model(KR830S, "KR830S", 0x4118, kr610Line(F::KR830, kNoScreen, 7, kFineScale)),
    kr740Model(KR160C, "KR160C", 0x4139, "&PID_4139", 0x180C, "&PID_180c",
               ManagerClass::Manager160, TranslatorClass::Zemko160,
               kr740Line(F::KR160, kNoScreen, 5, kBasicScale, kCpiStructLimit)),
    kr740Model(KR160Q, "KR160Q", 0x413A, "&PID_413a", 0x180D, "&PID_180d",
               ManagerClass::Manager160, TranslatorClass::Zemko160,
               kr740Line(F::KR160, kNoScreen, 5, kBasicScale, kCpiStructLimit)),
    kr740Model(KR740C, "KR740C", 0x4137, "&PID_4137", 0x180A, "&PID_180a",
               ManagerClass::Manager740C, TranslatorClass::Zemko740C,
               kr740Line(F::KR740, kNoScreen, 5, kBasicScale, kCpiStructLimit)),
    kr740Model(KR740Q, "KR740Q", 0x4138, "&PID_4138", 0x180B, "&PID_180b",
               ManagerClass::Manager740, TranslatorClass::Zemko740,
               kr740Line(F::KR740, kSquareScreen, 5, kBasicScale, kCpiStructLimit)),
}};

// What a number that names no model answers.
constexpr ModelInfo kNoModel{MouseTypeNone, "", 0, nullptr, 0, nullptr,
                             ModelLine::None, ManagerClass::None, DriverClass::None,
                             TranslatorClass::None,
                             capabilities(F::None, 0, kNoScreen, 5, kBasicScale, kBasicTwoStep,
                                          kCpiStructLimit, 0, 0),
                             kNotOpened};

} // namespace

QString ModelInfo::folderName() const
{
    return getMouseTypeFolderName(mouseType);
}

const std::array<ModelInfo, kModelCount> &modelTable()
{
    return kModels;
}

// Filters the rows in table order. ModelLine::None gives an empty list, because kNoModel is not
// one of the rows.
QList<int> mouseTypesOfLine(ModelLine line)
{
    QList<int> types;
    for (const ModelInfo &model : kModels) {
        if (model.line == line)
            types << model.mouseType;
    }
    return types;
}

const ModelInfo *findModelByType(int mouseType)
{
    for (const ModelInfo &model : kModels) {
        if (model.mouseType == mouseType)
            return &model;
    }
    return nullptr;
}

// Falls back to the static kNoModel, so the returned reference stays valid for any number.
const ModelInfo &modelOrNone(int mouseType)
{
    const ModelInfo *model = findModelByType(mouseType);
    return model ? *model : kNoModel;
}

// Decides by product id alone, under any vendor id: 0x3000 gives the KR740 line and 0x1022 the
// KR610 line.
ModelLine bootDeviceLine(quint16 productId)
{
    switch (productId) {
    case kBootLoaderProductId:
        return ModelLine::KR740;
    case kSecondBrandBootProductId:
        return ModelLine::KR610;
    default:
        return ModelLine::None;
    }
}

bool bootDeviceTakesModel(quint16 productId, int mouseType)
{
    // For example, 0x3000 with type 12 gives true and with type 10 gives false. The None check
    // keeps a non-boot id from matching an unknown type, whose row also has line None.
    const ModelLine line = bootDeviceLine(productId);
    return line != ModelLine::None && modelOrNone(mouseType).line == line;
}

QList<quint16> defaultPollerProductIds()
{
    // The boot ids come first, then the K516 ids 0x4167 and 0x4169, which the loop below finds
    // already present and skips.
    QList<quint16> ids{kBootLoaderProductId, kSecondBrandBootProductId};
    ids += supportedK516ProductIds();
    // Then every other supported model, so that a configured vendor id
    // alone finds every mouse the program opens.
    for (const ModelInfo &model : modelTable()) {
        if (!model.supported)
            continue;
        // Zero receiver ids and ids already listed are skipped. So the KR610 row adds only 0x4122,
        // and the KR740 row adds 0x4130 then 0x1804.
        for (quint16 id : {model.cableProductId, model.receiverProductId}) {
            if (id != 0 && !ids.contains(id))
                ids << id;
        }
    }
    return ids;
}

QList<quint16> supportedK516ProductIds()
{
    QList<quint16> ids;
    // Only cable ids are listed, since K516-line rows have no receiver. Leaving out the
    // unsupported types 2 to 6 leaves the KR64, then the K420.
    for (const ModelInfo &model : modelTable()) {
        if (model.line == ModelLine::K516 && model.supported)
            ids << model.cableProductId;
    }
    return ids;
}

bool isUnsupportedProductId(quint16 productId)
{
    const std::optional<ProductIdMatch> match = lookUpProductId(productId);
    // The matched row decides: 0x4117 (the K516C) gives true, while a boot id or an unknown id has
    // no match and gives false.
    return match && !match->model->supported;
}

std::optional<ProductIdMatch> lookUpProductId(quint16 productId)
{
    // Within a row, the cable id is tried before the receiver id, and the first matching row wins.
    // The hasReceiver check keeps id 0 from matching rows that have no receiver.
    for (const ModelInfo &model : kModels) {
        if (model.cableProductId == productId)
            return ProductIdMatch{&model, false};
        if (model.hasReceiver() && model.receiverProductId == productId)
            return ProductIdMatch{&model, true};
    }
    return std::nullopt;
}

QString makeDeviceText(quint16 vendorId, const char *devicePart)
{
    // Only the vendor digits are padded and upper-cased: vendor 0x0603 with "&PID_180c" gives
    // "VID_0603&PID_180c", so the part keeps its lower case.
    return QStringLiteral("VID_") + QStringLiteral("%1").arg(vendorId, 4, 16, QLatin1Char('0')).toUpper()
           + QLatin1String(devicePart);
}

QString cableDeviceText(const ModelInfo &model, quint16 vendorId)
{
    return model.cableDevicePart ? makeDeviceText(vendorId, model.cableDevicePart) : QString();
}

QString receiverDeviceText(const ModelInfo &model, quint16 vendorId)
{
    return model.receiverDevicePart ? makeDeviceText(vendorId, model.receiverDevicePart) : QString();
}

std::optional<DeviceIds> parseDeviceText(const QString &text)
{
    // Compiled once. Anchored, so any character before or after the pair gives no match;
    // case-insensitive, so the table's lower-case parts parse.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("VID_([0-9A-F]{4})&PID_([0-9A-F]{4})")),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return DeviceIds{quint16(match.capturedRef(1).toUInt(nullptr, 16)),
                     quint16(match.capturedRef(2).toUInt(nullptr, 16))};
}

bool deviceTextNamesDevice(const QString &text, quint16 vendorId, quint16 productId)
{
    const std::optional<DeviceIds> ids = parseDeviceText(text);
    // Compares the parsed numbers, so letter case does not matter: "vid_0603&pid_1022" names
    // 0x0603 and 0x1022.
    return ids && ids->vendorId == vendorId && ids->productId == productId;
}
