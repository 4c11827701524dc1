#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The models the program knows: which USB product ids stand for which mouse
// type and connection, which model line, manager, driver and translator serve
// it, and whether the program opens it at all. All product ids are under the
// maker's vendor id (a setting).

// The three model lines, each with its own HID protocol.
enum class ModelLine {
    None,  // a number that names no model
    K516,  // types 2 to 8
    KR610, // the second brand's line: 9, 10, 13, 14, 15
    KR740, // receiver and cable: 11, 12, 16 to 19
};

// The manager class a model is opened with.
enum class ManagerClass {
    None,
    Manager516,  // UsbDriverManger_516
    Manager610,  // UsbDriverManger_610
    Manager740,  // UsbDriverManger740
    Manager160,  // UsbDriverManger160
    Manager740C, // UsbDriverManger740C
};

// The driver class that speaks the model's protocol.
enum class DriverClass {
    None,
    Driver516, // USBDriver_516
    Driver610, // USBDriver_610
    Driver740, // USBDriver740
};

// The translator of a KR740-line model: device profile, key records, CPI
// words and macro blocks to the program's records and back.
enum class TranslatorClass {
    None,
    Zemko740,  // TranslateStructZemko_740
    Zemko160,  // TranslateStructZemko_160
    Zemko740C, // TranslateStructZemko_740C
};

// Families of models that share names, pictures and tables.
enum class ModelFamily {
    None,
    K516C,  // 2
    K516,   // 3 to 6
    KR64,   // 7 and 8: the two oldest models of the K516 line
    KR420,  // 9 and 14
    KR610,  // 10
    KR830,  // 13 and 15
    KR740,  // 11, 18 and 19
    KR160,  // 12, 16 and 17
};

// The picture size of a model's small monochrome screen; 0 x 0 when the
// model has none.
struct ScreenSize
{
    int width;
    int height;

    bool exists() const { return width > 0 && height > 0; }
};

// The one-step CPI scale of a model: minimum, maximum and step.
struct OneStepCpiScale
{
    int minimum;
    int maximum;
    int step;
};

// The two-step CPI scale: lowStep below threshold, highStep from it up.
struct TwoStepCpiScale
{
    int minimum;
    int maximum;
    int lowStep;
    int highStep;
    int threshold;
};

// Capabilities of a model: what pages and managers ask before they offer or
// send something. "Not supported here" is answered from these columns.
struct ModelCapabilities
{
    ModelFamily family;
    int lightZones;            // 1: the logo zone only; 2: wheel and logo
    ScreenSize screen;
    int cpiLevels;             // 7 or 5
    OneStepCpiScale cpiOneStep;
    TwoStepCpiScale cpiTwoStep;
    int cpiStructLimit;        // bound of one byte of the device's CPI record
    int macroSlots;            // single macros the mouse keeps
    int macroBlockBytes;       // size of one macro in the mouse's memory
};

struct ModelInfo
{
    int mouseType;
    const char *modelName; // "K516C", "KR740Q", ...
    quint16 cableProductId;
    // Device text part of the cable id ("&PID_4117"), written exactly as the
    // drivers expect it; null for the KR610 line, whose driver finds its
    // device by itself.
    const char *cableDevicePart;
    quint16 receiverProductId; // 0: the model has no receiver
    const char *receiverDevicePart;
    ModelLine line;
    ManagerClass manager;
    DriverClass driver;
    TranslatorClass translator;
    ModelCapabilities capabilities;
    // Whether the program opens the model: its line's protocol is written
    // for it. False for the K516 line's K516C, K81S, K58S, K47S and K372,
    // whose settings block nobody has described; the poller never looks for
    // them and the line's driver refuses them.
    bool supported;

    bool hasReceiver() const { return receiverProductId != 0; }
    // The model folder name of the type ("k516c", ...).
    QString folderName() const;
};

inline constexpr int kModelCount = 18;

// Every supported model, in ascending mouse type (2 to 19).
const std::array<ModelInfo, kModelCount> &modelTable();

// The mouse types of a line's models, in the table's order.
QList<int> mouseTypesOfLine(ModelLine line);

// The row of a mouse type, or null for a number that names no model.
const ModelInfo *findModelByType(int mouseType);
// The row of a mouse type; a number that names no model gets the row of no
// model (mouse type 0, line None, no light, no screen, five CPI levels).
const ModelInfo &modelOrNone(int mouseType);

// A product id found in the table: the model and whether the id is the
// model's receiver (the device is reached through its 2.4 GHz receiver).
struct ProductIdMatch
{
    const ModelInfo *model;
    bool throughReceiver;

    int mouseType() const { return model->mouseType; }
};

// Boot devices: they have no row of their own.
// The boot loader of the receiver-and-cable line, under the maker's vendor id.
inline constexpr quint16 kBootLoaderProductId = 0x3000;
inline constexpr const char *kBootLoaderDevicePart = "&PID_3000";
// The second brand's boot device (its version number names the mouse type).
inline constexpr quint16 kSecondBrandVendorId = 0x0603;
inline constexpr quint16 kSecondBrandBootProductId = 0x1022;

// The line whose firmware a boot device takes, by its product id: the boot
// loader takes the receiver-and-cable line's, the second brand's boot device
// the KR610 line's, whatever model its product string or version number
// names. Any other product id is no boot device (None).
ModelLine bootDeviceLine(quint16 productId);
// Whether the boot device with the product id takes the firmware of the
// mouse type, a model of its line; false for every type when the id is no
// boot device.
bool bootDeviceTakesModel(quint16 productId, int mouseType);

// The product ids the presence poller looks for unless the installation
// settings say otherwise, in priority order: the boot loader, the second
// brand's boot device, the supported models of the K516 line (the KR64 and
// the K420), then the product ids of every other supported model by
// ascending mouse type, the cable id before the receiver id.
QList<quint16> defaultPollerProductIds();

// The product ids the K516 line's driver opens, in the order it tries them
// when it was given none: those of the line's supported models, the KR64's,
// then the K420's.
QList<quint16> supportedK516ProductIds();

// Whether a product id is one of a model of the table that the program does
// not open. Boot devices and ids the table does not know are not.
bool isUnsupportedProductId(quint16 productId);

// Exact match of a product id against the cable and receiver ids of the
// table; the vendor id is not consulted. Boot devices and unknown ids give
// nothing.
std::optional<ProductIdMatch> lookUpProductId(quint16 productId);

// The identifier handed to a driver: "VID_", the vendor id in four
// upper-case hexadecimal digits, then the table's part exactly as written.
QString makeDeviceText(quint16 vendorId, const char *devicePart);
// The cable or receiver text of a model; empty where the table has no part.
QString cableDeviceText(const ModelInfo &model, quint16 vendorId);
QString receiverDeviceText(const ModelInfo &model, quint16 vendorId);

// Vendor and product id named by an identifier text: exactly
// "VID_xxxx&PID_xxxx" with four hexadecimal digits each, in any letter case.
// An empty or malformed text names no device.
struct DeviceIds
{
    quint16 vendorId;
    quint16 productId;
};
std::optional<DeviceIds> parseDeviceText(const QString &text);

// Whether a device identifier or path text names the given vendor and
// product id, comparing the hexadecimal digits without regard to case.
bool deviceTextNamesDevice(const QString &text, quint16 vendorId, quint16 productId);
