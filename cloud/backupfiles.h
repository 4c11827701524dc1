#pragma once

// The files of the cloud backup: where the archives of a folder lie, the
// rules a backup must meet so that a restore accepts it, and downloaded
// archives put back into their folders.
//
// Restoring goes in two stages. Preparing saves a downloaded archive and
// extracts it into a fresh extraction folder beside the target (the
// folder's path followed by "1"; one left from an earlier run is removed
// first), entry by entry (ZipArchive: an entry that would leave the folder,
// or a link, fails it before anything is written; so do more than 10,000
// entries or more than 256 MiB expanded). The files themselves are not
// judged: a file that does not parse is restored as it is and read as any
// unreadable local file is. Applying then puts every prepared archive in
// place together or not at all: each folder is built beside the live one (a
// copy of it, hidden entries included and links copied as links, with the
// extraction laid over it), and only when all are built are they swapped in
// with renames, the live folders kept aside until every swap is done. Any
// failure undoes the swaps made, removes what was built and leaves every
// file of the user as it was. Files of the target that the archive lacks
// stay; an archive of an empty folder restores nothing.
//
// Plain functions without state; any thread, but they do file work of
// unknown size, so the UI thread runs them off itself.

#include "cloud/ziparchive.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace CloudBackupFiles {

// A backup is refused when the ConfigFiles tree holds this many bytes or
// more (archives lying there included).
inline constexpr quint64 kBackupSizeLimit = 5242880;
// The macro archive's folder whose macros go into the default folder.
inline const QString kPlayerCustomFolderName = QStringLiteral("PlayerCustom");

// The archive of a folder: its path followed by ".zip".
QString archivePathOf(const QString &folder);
// The extraction folder of a folder: its path followed by "1".
QString extractionFolderOf(const QString &folder);

// The sizes of every file below path, hidden ones and those of sub-folders
// included; links are neither counted nor followed.
quint64 dirFileSize(const QString &path);
// Whether a backup must be refused: the ConfigFiles tree is at the size
// limit or over it, or one of the folders it packs would give an archive
// of more entries than a restore accepts. The reason is logged.
bool isTooLargeForBackup(const QString &configFilesPath, const QStringList &packedFolders);

struct RestoreResult
{
    bool ok = false;
    QString error; // why it failed (for the log)
    int files = 0; // files the archives held
};

// An archive saved and extracted for a folder, not yet put in place. A
// restore of several folders prepares every archive first, so a refused one
// leaves all of the user's files as they were.
struct PreparedRestore
{
    bool ok = false;
    QString error;      // why it was refused (for the log)
    QString folder;     // the folder it restores
    QString extraction; // where its files wait
    int files = 0;      // files the archive held
    // The macro folder: its "PlayerCustom" is merged into the default
    // folder and removed.
    bool mergePlayerCustom = false;
};

// Saves the downloaded bytes as the folder's archive (replacing an earlier
// one) and extracts them into the extraction folder within the limits. A
// refused archive leaves neither the extraction folder nor the archive
// behind.
PreparedRestore prepareRestore(const QByteArray &archiveBytes, const QString &folder,
                               bool mergePlayerCustom = false,
                               const ZipArchive::ExtractLimits &limits = ZipArchive::ExtractLimits());

// The file operations a restore builds and swaps its folders with. An empty
// function stands for the real one; tests hand in one that fails where a
// full disk or a refused rename would.
struct RestoreFileOps
{
    // Copies one regular file over target (creating or replacing it,
    // creating no folder): copyFile of the file helpers.
    std::function<bool(const QFileInfo &source, const QFileInfo &target)> copyFile;
    // Renames a folder to a path where nothing or an empty folder stands.
    std::function<bool(const QString &from, const QString &to)> renameFolder;
};

// Puts every prepared archive in place, all or none (see above), while it
// holds the path locks of lockedFolders: the folders below the targets
// that other writers lock while they add or remove a file. On success the
// folders' old copies and the extraction folders are gone and the archives
// stay; on failure the targets are as they were, and neither what was built
// nor the extraction folders nor the archives are left.
RestoreResult applyRestores(const QList<PreparedRestore> &prepared,
                            const QStringList &lockedFolders = QStringList(),
                            const RestoreFileOps &ops = RestoreFileOps());

// Drops a prepared archive that will not be put in place: its extraction
// folder and its archive.
void discardRestore(const PreparedRestore &prepared);

// prepareRestore, then applyRestores of that one archive.
RestoreResult restoreArchive(const QByteArray &archiveBytes, const QString &folder,
                             bool mergePlayerCustom,
                             const ZipArchive::ExtractLimits &limits = ZipArchive::ExtractLimits(),
                             const RestoreFileOps &ops = RestoreFileOps());

} // namespace CloudBackupFiles
