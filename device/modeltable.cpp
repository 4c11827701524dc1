/*
 * Holds the fixed table of supported models and answers lookups by mouse type or by product id.
 * Each row holds the model's product ids, its device text parts, and its manager, driver and
 * translator classes. Three constexpr helpers fill in the columns that a model line shares, so
 * each row names only what differs. Device texts are built as "VID_" plus four hex digits plus a
 * stored part. They are parsed back into numbers, so ids can be compared whatever their letter
 * case.
 */
#include "device/modeltable.h"

#include <QRegularExpression>

#include "config/mousetype.h"

namespace {

// K516 rows have only a cable id; receiver id 0 and a null part fill the receiver columns.
constexpr ModelInfo k516Model(int type, const char *name, quint16 cableId, const char *cablePart)
{
    return {type, name, cableId, cablePart, 0, nullptr,
            ModelLine::K516, ManagerClass::Manager516, DriverClass::Driver516,
            TranslatorClass::None};
}

// KR610 rows carry no device text parts, so cableDeviceText and receiverDeviceText return an empty
// string for them.
constexpr ModelInfo kr610Model(int type, const char *name, quint16 cableId)
{
    return {type, name, cableId, nullptr, 0, nullptr,
            ModelLine::KR610, ManagerClass::Manager610, DriverClass::Driver610,
            TranslatorClass::None};
}

constexpr ModelInfo kr740Model(int type, const char *name, quint16 cableId, const char *cablePart,
                               quint16 receiverId, const char *receiverPart,
                               ManagerClass manager, TranslatorClass translator)
{
    return {type, name, cableId, cablePart, receiverId, receiverPart,
            ModelLine::KR740, manager, DriverClass::Driver740, translator};
}

// The device text parts keep the letter case the drivers have always been
// given (some receiver ids in lower case).
constexpr std::array<ModelInfo, kModelCount> kModels{{
    k516Model(K516C, "K516C", 0x4117, "&PID_4117"),
    k516Model(K81S, "K81S", 0x4219, "&PID_4219"),
    k516Model(K58S, "K58S", 0x421A, "&PID_421A"),
    k516Model(K47S, "K47S", 0x421B, "&PID_421B"),
    k516Model(K372, "K372", 0x421C, "&PID_421C"),
    k516Model(KR64, "KR64", 0x4167, "&PID_4167"),
    k516Model(K420, "K420", 0x4169, "&PID_4169"),
    kr610Model(KR420, "KR420", 0x4123),
    kr610Model(KR610, "KR610", 0x4122),
    kr740Model(KR740, "KR740", 0x4130, "&PID_4130", 0x1804, "&PID_1804",
               ManagerClass::Manager740, TranslatorClass::Zemko740),
    kr740Model(KR160, "KR160", 0x4132, "&PID_4132", 0x4133, "&PID_4133",
               ManagerClass::Manager160, TranslatorClass::Zemko160),
    kr610Model(KR830, "KR830", 0x4126),
    kr610Model(KR420S, "KR420S", 0x4124),
    kr610Model(KR830S, "KR830S", 0x4118),
    kr740Model(KR160C, "KR160C", 0x4139, "&PID_4139", 0x180C, "&PID_180c",
               ManagerClass::Manager160, TranslatorClass::Zemko160),
    kr740Model(KR160Q, "KR160Q", 0x413A, "&PID_413a", 0x180D, "&PID_180d",
               ManagerClass::Manager160, TranslatorClass::Zemko160),
    kr740Model(KR740C, "KR740C", 0x4137, "&PID_4137", 0x180A, "&PID_180a",
               ManagerClass::Manager740C, TranslatorClass::Zemko740C),
    kr740Model(KR740Q, "KR740Q", 0x4138, "&PID_4138", 0x180B, "&PID_180b",
               ManagerClass::Manager740, TranslatorClass::Zemko740),
}};

} // namespace

QString ModelInfo::folderName() const
{
    return getMouseTypeFolderName(mouseType);
}

const std::array<ModelInfo, kModelCount> &modelTable()
{
    return kModels;
}

// Linear scan in table order; gives null for a type that no row holds.
const ModelInfo *findModelByType(int mouseType)
{
    for (const ModelInfo &model : kModels) {
        if (model.mouseType == mouseType)
            return &model;
    }
    return nullptr;
}

std::optional<ProductIdMatch> lookUpProductId(quint16 productId)
{
    // Rows are scanned in table order, and each row's cable id is checked before its receiver id.
    // The first hit decides the result, and the flag records whether it was the receiver id that
    // matched.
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
    // The vendor id is padded to four digits and upper-cased, e.g. 0x1a2b gives "VID_1A2B". The
    // stored part is appended unchanged, so its letter case is kept.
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
    // Compiled once and anchored, so the whole text must be exactly VID_hhhh&PID_hhhh; any prefix
    // or suffix fails. It is case-insensitive, so lower-case parts such as "&PID_180c" still
    // parse.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("VID_([0-9A-F]{4})&PID_([0-9A-F]{4})")),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Four hex digits always fit in 16 bits, so the casts lose nothing.
    return DeviceIds{quint16(match.capturedRef(1).toUInt(nullptr, 16)),
                     quint16(match.capturedRef(2).toUInt(nullptr, 16))};
}

bool deviceTextNamesDevice(const QString &text, quint16 vendorId, quint16 productId)
{
    const std::optional<DeviceIds> ids = parseDeviceText(text);
    // The ids are compared as numbers, so "VID_…&PID_180a" and "VID_…&PID_180A" both name product
    // 0x180A. Text that does not parse names no device.
    return ids && ids->vendorId == vendorId && ids->productId == productId;
}
