#pragma once

// The files of the cloud backup: where the archives of a folder lie, the size
// rule of a backup, and a downloaded archive put back into its folder.
//
// Restoring goes through a fresh extraction folder beside the target (the
// folder's path followed by "1"): an extraction folder left from an earlier
// run is removed first, the archive is extracted there entry by entry
// (ZipArchive: an entry that would leave the folder, or a link, fails it
// before anything is written; so do more than 10,000 entries or more than
// 256 MiB expanded), every extracted ".json" file (a configuration or a
// macro) must hold a JSON object, and only then is the extraction copied
// over the target, file by file, each copy atomic. Files of the target that
// the archive lacks stay; an archive of an empty folder restores nothing. A
// refused archive removes the extraction folder and the downloaded archive,
// and the target is not touched.
//
// Plain functions without state; any thread, but they do file work of
// unknown size, so the UI thread runs them off itself.

#include "cloud/ziparchive.h"

#include <QByteArray>
#include <QString>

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
bool isTooLargeForBackup(const QString &configFilesPath);

struct RestoreResult
{
    bool ok = false;
    QString error; // why it failed (for the log)
    int files = 0; // files the archive held
};

// An archive saved and extracted for a folder and checked, not yet copied
// over it. A restore of several folders prepares every archive first, so a
// refused one leaves all of the user's files as they were.
struct PreparedRestore
{
    bool ok = false;
    QString error;      // why it was refused (for the log)
    QString folder;     // the folder it restores
    QString extraction; // where its files wait
    int files = 0;      // files the archive held
};

// Saves the downloaded bytes as the folder's archive (replacing an earlier
// one), extracts them into the extraction folder within the limits and
// checks the ".json" files. A refused archive leaves neither the extraction
// folder nor the archive behind.
PreparedRestore prepareRestore(const QByteArray &archiveBytes, const QString &folder,
                               const ZipArchive::ExtractLimits &limits = ZipArchive::ExtractLimits());

// Copies a prepared archive's files over its folder; with mergePlayerCustom
// (the macro folder) the folder's "PlayerCustom" is then merged into its
// default folder and removed. The extraction folder is removed in every
// case; the archive stays.
RestoreResult applyRestore(const PreparedRestore &prepared, bool mergePlayerCustom);

// Drops a prepared archive that will not be copied: its extraction folder
// and its archive.
void discardRestore(const PreparedRestore &prepared);

// prepareRestore, then applyRestore when the archive passed.
RestoreResult restoreArchive(const QByteArray &archiveBytes, const QString &folder,
                             bool mergePlayerCustom,
                             const ZipArchive::ExtractLimits &limits = ZipArchive::ExtractLimits());

// Copies the sub-folder "PlayerCustom" of the macro folder into its default
// folder (overwriting), then removes it. True when there is none.
bool mergePlayerCustomIntoDefault(const QString &macroFolder);

} // namespace CloudBackupFiles
