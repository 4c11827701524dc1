#include "common/appsettings.h"

#include "vocabulary/logging.h"

#include "common/dataroot.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>
#include <optional>

namespace {

// Reads a 16-bit number written either in decimal or with a 0x prefix.
std::optional<quint16> parseId(const QString &text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 0);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return quint16(value);
}

// Reads a 16-bit USB id in hexadecimal, with or without "0x" ("1a2b" as
// lsusb prints it, or "0x1A2B"); nothing for any other text.
std::optional<quint16> parseUsbId(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return quint16(value);
}

// The entries of a list value: QSettings gives a string list for "a, b, c"
// and a string for a single value.
QStringList listEntries(const QVariant &value)
{
    return value.type() == QVariant::StringList ? value.toStringList()
                                                : value.toString().split(QLatin1Char(','));
}

// A list of ids in one value; nothing when any entry is not an id.
std::optional<QList<quint16>> parseIdList(const QVariant &value)
{
    QList<quint16> ids;
    for (const QString &part : listEntries(value)) {
        const auto id = parseId(part);
        if (!id)
            return std::nullopt;
        ids.append(*id);
    }
    return ids;
}

// [ProfileCheck]: Weights and one expected value per key. A weight list with
// a bad entry is dropped whole (the check stays unconfigured rather than
// testing with other weights than the installer meant); a bad value drops
// only its key.
void readProfileCheck(QSettings &ini, AppSettings &settings)
{
    ini.beginGroup(QStringLiteral("ProfileCheck"));
    const QString weightsKey = QStringLiteral("Weights");
    for (const QString &key : ini.childKeys()) {
        if (key == weightsKey) {
            if (const auto weights = parseIdList(ini.value(key)))
                settings.profileCheckWeights = *weights;
        } else if (const auto value = parseId(ini.value(key).toString())) {
            settings.profileCheckExpected.insert(key, *value);
        }
    }
    ini.endGroup();
}

// The USB id of a setting, or nothing with a warning when the text is no id.
std::optional<quint16> readUsbId(const QString &key, const QString &text)
{
    const std::optional<quint16> id = parseUsbId(text);
    if (!id)
        qCWarning(lcConfig).noquote() << QStringLiteral("settings: %1 \"%2\" is not a hexadecimal USB id; ignored")
                                    .arg(key, text.trimmed());
    return id;
}

QMutex cacheMutex;
std::optional<AppSettings> cached;

} // namespace

QString AppSettings::filePath()
{
    return getApplicationDirPath() + QStringLiteral("/system/settings.ini");
}

QString AppSettings::vendorIdUnsetText()
{
    return QStringLiteral("no mouse can be found: VendorId is not set. Set VendorId in the [Device] "
                          "section of %1 (make the file if it is missing) to your mouse's USB "
                          "vendor id, the first half of \"ID 1a2b:3c4d\" in the line that `lsusb` "
                          "prints for the mouse (VendorId=1a2b), then start the program again.")
        .arg(filePath());
}

AppSettings AppSettings::load(const QString &path)
{
    AppSettings settings;
    if (!QFileInfo(path).isFile())
        return settings;

    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");

    const QString vendorKey = QStringLiteral("Device/VendorId");
    const QString vendorText = ini.value(vendorKey).toString();
    if (!vendorText.trimmed().isEmpty()) {
        if (const auto id = readUsbId(vendorKey, vendorText))
            settings.vendorId = *id;
    }

    const QString productKey = QStringLiteral("Device/PollerProductIds");
    const QVariant productIds = ini.value(productKey);
    if (productIds.isValid()) {
        QList<quint16> ids;
        for (const QString &part : listEntries(productIds)) {
            if (part.trimmed().isEmpty())
                continue;
            if (const auto id = readUsbId(productKey, part))
                ids.append(*id);
        }
        // A list without one valid id would have the poller look for nothing.
        if (ids.isEmpty())
            qCWarning(lcConfig).noquote() << QStringLiteral("settings: %1 names no valid id; the default list is used")
                                        .arg(productKey);
        else
            settings.pollerProductIds = ids;
    }

    auto readText = [&ini](const char *key, QString &target) {
        const QVariant value = ini.value(QLatin1String(key));
        if (value.isValid())
            target = value.toString().trimmed();
    };
    readText("Cloud/ApiBaseUrl", settings.cloudBaseUrl);
    readText("Analytics/CollectUrl", settings.analyticsCollectUrl);
    readText("Analytics/PropertyId", settings.analyticsPropertyId);
    readText("Web/SiteUrl", settings.webSiteUrl);
    readText("Web/DownloadCentreUrl", settings.downloadCentreUrl);
    readText("Programs/Burner", settings.burnerProgram);
    readText("Programs/Updater", settings.updaterProgram);
    readProfileCheck(ini, settings);
    return settings;
}

AppSettings AppSettings::current()
{
    QMutexLocker lock(&cacheMutex);
    if (!cached)
        cached = load(filePath());
    return *cached;
}

void AppSettings::reload()
{
    QMutexLocker lock(&cacheMutex);
    cached.reset();
}
