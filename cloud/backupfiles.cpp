#include "cloud/backupfiles.h"

#include "cloud/ziparchive.h"
#include "config/filehelpers.h"
#include "config/macrofolder.h"
#include "config/regularfile.h"
#include "vocabulary/logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace CloudBackupFiles {

QString archivePathOf(const QString &folder)
{
    return folder + QStringLiteral(".zip");
}

QString extractionFolderOf(const QString &folder)
{
    return folder + QStringLiteral("1");
}

quint64 dirFileSize(const QString &path)
{
    quint64 total = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        total += quint64(qMax<qint64>(0, files.fileInfo().size()));
    }
    return total;
}

bool isTooLargeForBackup(const QString &configFilesPath)
{
    return dirFileSize(configFilesPath) >= kBackupSizeLimit;
}

bool mergePlayerCustomIntoDefault(const QString &macroFolder)
{
    qCDebug(lcCloud) << "movePlayCustomFloderToDefultFolder";
    const QString playerCustom = macroFolder + QLatin1Char('/') + kPlayerCustomFolderName;
    if (!QFileInfo(playerCustom).isDir())
        return true;
    const QString defaultFolder = macroFolder + QLatin1Char('/') + MacroFolder::kDefaultFolderName;
    if (!copyFolder(QDir(playerCustom), QDir(defaultFolder), true)) {
        qCWarning(lcCloud) << "PlayerCustom could not be merged into" << defaultFolder;
        return false;
    }
    return removeFolder(playerCustom);
}

namespace {

// A configuration or a macro, which must hold a JSON object: a file whose
// name ends in ".json" in any letter case.
bool mustHoldJsonObject(const QString &relativePath)
{
    return relativePath.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

// The first of the files (relative to folder) that must hold a JSON object
// and does not; empty when all do.
QString firstFileThatIsNoJsonObject(const QString &folder, const QStringList &relativePaths)
{
    for (const QString &relative : relativePaths) {
        if (!mustHoldJsonObject(relative))
            continue;
        const RegularFileRead read = readRegularFile(folder + QLatin1Char('/') + relative);
        QJsonParseError error;
        if (!read.isRead() || !QJsonDocument::fromJson(read.bytes, &error).isObject())
            return relative;
    }
    return QString();
}

RestoreResult failed(const QString &error)
{
    RestoreResult result;
    result.error = error;
    qCWarning(lcCloud) << "Restore failed:" << error;
    return result;
}

PreparedRestore refused(const QString &folder, const QString &error)
{
    PreparedRestore prepared;
    prepared.folder = folder;
    prepared.error = error;
    qCWarning(lcCloud) << "Restore failed:" << error;
    return prepared;
}

} // namespace

PreparedRestore prepareRestore(const QByteArray &archiveBytes, const QString &folder,
                               const ZipArchive::ExtractLimits &limits)
{
    const QString archive = archivePathOf(folder);
    const QString extraction = extractionFolderOf(folder);
    qCDebug(lcCloud) << "saveFile" << archive;
    if (!removeFolder(extraction))
        return refused(folder, QStringLiteral("the old extraction folder %1 could not be removed").arg(extraction));
    if (!writeFile(QFileInfo(archive), archiveBytes, true))
        return refused(folder, QStringLiteral("the archive %1 could not be written").arg(archive));

    qCDebug(lcCloud) << "discondenseDownLoadFile" << folder;
    const ZipArchive::ExtractResult extracted = ZipArchive::extractArchive(archive, extraction, limits);
    // A valid archive without files is the backup of an empty folder: it
    // restores nothing and is no failure.
    QString refusal = extracted.error;
    if (extracted.ok) {
        const QString damaged = firstFileThatIsNoJsonObject(extraction, extracted.files);
        if (!damaged.isEmpty())
            refusal = QStringLiteral("the file \"%1\" of the archive is no JSON object").arg(damaged);
    }
    if (!refusal.isEmpty()) {
        removeFolder(extraction);
        removeFile(QFileInfo(archive));
        return refused(folder, refusal);
    }

    PreparedRestore prepared;
    prepared.ok = true;
    prepared.folder = folder;
    prepared.extraction = extraction;
    prepared.files = extracted.files.size();
    return prepared;
}

RestoreResult applyRestore(const PreparedRestore &prepared, bool mergePlayerCustom)
{
    if (!prepared.ok)
        return failed(prepared.error);
    qCDebug(lcCloud) << "copyDirectoryFiles" << prepared.extraction << prepared.folder;
    bool copied = createFolder(prepared.folder)
                  && (!QFileInfo(prepared.extraction).isDir()
                      || copyFolder(QDir(prepared.extraction), QDir(prepared.folder), true));
    if (copied && mergePlayerCustom)
        copied = mergePlayerCustomIntoDefault(prepared.folder);
    removeFolder(prepared.extraction);
    if (!copied)
        return failed(QStringLiteral("the files could not all be copied into %1").arg(prepared.folder));

    RestoreResult result;
    result.ok = true;
    result.files = prepared.files;
    return result;
}

void discardRestore(const PreparedRestore &prepared)
{
    if (prepared.folder.isEmpty())
        return;
    removeFolder(extractionFolderOf(prepared.folder));
    removeFile(QFileInfo(archivePathOf(prepared.folder)));
}

RestoreResult restoreArchive(const QByteArray &archiveBytes, const QString &folder,
                             bool mergePlayerCustom, const ZipArchive::ExtractLimits &limits)
{
    return applyRestore(prepareRestore(archiveBytes, folder, limits), mergePlayerCustom);
}

} // namespace CloudBackupFiles
