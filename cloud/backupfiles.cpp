/*
 * Prepares downloaded backups for restore and checks folders before a backup. For a folder F the
 * archive is written to F.zip and extracted into F1. prepareRestore writes and extracts the
 * archive and returns a PreparedRestore; discardRestore deletes both paths; restoreArchive runs
 * one preparation through applyRestores. isTooLargeForBackup refuses a folder over the byte limit
 * or any packed folder with more entries than a restore accepts.
 */
#include "cloud/backupfiles.h"

#include "cloud/ziparchive.h"
#include "config/filehelpers.h"
#include "vocabulary/logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace CloudBackupFiles {

QString archivePathOf(const QString &folder)
{
    // Example: "/cfg/profile" gives "/cfg/profile.zip".
    return folder + QStringLiteral(".zip");
}

QString extractionFolderOf(const QString &folder)
{
    // Example: "/cfg/profile" gives "/cfg/profile1".
    return folder + QStringLiteral("1");
}

quint64 dirFileSize(const QString &path)
{
    quint64 total = 0;
    // Counts regular files, hidden and system ones included, in all subfolders. Symbolic links are
    // skipped, so linked files add nothing.
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        // A negative size is clamped to 0 before the conversion to unsigned, so it cannot wrap to
        // a huge total.
        total += quint64(qMax<qint64>(0, files.fileInfo().size()));
    }
    return total;
}

bool isTooLargeForBackup(const QString &configFilesPath, const QStringList &packedFolders)
{
    const quint64 size = dirFileSize(configFilesPath);
    // The comparison is >=, so a folder exactly at the limit is already refused.
    if (size >= kBackupSizeLimit) {
        qCWarning(lcCloud).noquote() << "backup refused:" << configFilesPath << "holds" << size
                                     << "bytes, the limit is" << kBackupSizeLimit;
        return true;
    }
    // A restore refuses an archive of more entries: such a backup could
    // never be restored.
    for (const QString &folder : packedFolders) {
        if (folder.isEmpty())
            continue;
        // The count is capped at kMaxEntries + 1, so counting can stop early. Any result above
        // kMaxEntries means too many entries.
        const int entries = ZipArchive::packedEntryCount(folder, ZipArchive::kMaxEntries + 1);
        if (entries > ZipArchive::kMaxEntries) {
            qCWarning(lcCloud).noquote() << "backup refused:" << folder << "holds more than"
                                         << ZipArchive::kMaxEntries << "files and folders";
            return true;
        }
    }
    return false;
}

namespace {

PreparedRestore refused(const QString &folder, const QString &error)
{
    PreparedRestore prepared;
    // The folder is kept even on refusal, so discardRestore can still clean up its paths.
    prepared.folder = folder;
    prepared.error = error;
    qCWarning(lcCloud) << "Restore failed:" << error;
    return prepared;
}

} // namespace

PreparedRestore prepareRestore(const QByteArray &archiveBytes, const QString &folder,
                               bool mergePlayerCustom, const ZipArchive::ExtractLimits &limits)
{
    const QString archive = archivePathOf(folder);
    const QString extraction = extractionFolderOf(folder);
    qCDebug(lcCloud) << "saveFile" << archive;
    // The old extraction is removed first so that files from an earlier restore cannot mix with
    // this one. If the removal fails, nothing is written.
    if (!removeFolder(extraction))
        return refused(folder, QStringLiteral("the old extraction folder %1 could not be removed").arg(extraction));
    if (!writeFile(QFileInfo(archive), archiveBytes, true))
        return refused(folder, QStringLiteral("the archive %1 could not be written").arg(archive));

    qCDebug(lcCloud) << "discondenseDownLoadFile" << folder;
    // A valid archive without files is the backup of an empty folder: it
    // restores nothing and is no failure.
    const ZipArchive::ExtractResult extracted = ZipArchive::extractArchive(archive, extraction, limits);
    if (!extracted.ok) {
        // On failure both the extraction folder and the archive are removed; the results of these
        // removals are not checked.
        removeFolder(extraction);
        removeFile(QFileInfo(archive));
        return refused(folder, extracted.error);
    }

    PreparedRestore prepared;
    prepared.ok = true;
    prepared.folder = folder;
    prepared.extraction = extraction;
    prepared.files = extracted.files.size();
    prepared.mergePlayerCustom = mergePlayerCustom;
    return prepared;
}

void discardRestore(const PreparedRestore &prepared)
{
    // An empty folder means nothing was prepared. Without this guard the paths would be ".zip" and
    // "1" in the working directory.
    if (prepared.folder.isEmpty())
        return;
    removeFolder(extractionFolderOf(prepared.folder));
    removeFile(QFileInfo(archivePathOf(prepared.folder)));
}

RestoreResult restoreArchive(const QByteArray &archiveBytes, const QString &folder,
                             bool mergePlayerCustom, const ZipArchive::ExtractLimits &limits,
                             const RestoreFileOps &ops)
{
    // Runs the one preparation as a one-item batch, with an empty string list as the second
    // argument.
    return applyRestores({prepareRestore(archiveBytes, folder, mergePlayerCustom, limits)}, QStringList(),
                         ops);
}

} // namespace CloudBackupFiles
