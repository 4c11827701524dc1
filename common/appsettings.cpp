#include "common/appsettings.h"

#include "common/dataroot.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>
#include <optional>

namespace {

// Reads a 16-bit id written either in decimal or with a 0x prefix.
std::optional<quint16> parseId(const QString &text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 0);
    if (!ok || value > 0xFFFF)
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

QMutex cacheMutex;
std::optional<AppSettings> cached;

} // namespace

QString AppSettings::filePath()
{
    return getApplicationDirPath() + QStringLiteral("/system/settings.ini");
}

AppSettings AppSettings::load(const QString &path)
{
    AppSettings settings;
    if (!QFileInfo(path).isFile())
        return settings;

    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");

    if (const auto id = parseId(ini.value(QStringLiteral("Device/VendorId")).toString()))
        settings.vendorId = *id;

    const QVariant productIds = ini.value(QStringLiteral("Device/PollerProductIds"));
    if (productIds.isValid()) {
        QList<quint16> ids;
        for (const QString &part : listEntries(productIds)) {
            if (const auto id = parseId(part))
                ids.append(*id);
        }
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
