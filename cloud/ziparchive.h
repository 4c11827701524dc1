#pragma once

// Zip archives of the cloud backup, on QuaZip.
//
// Entry names are relative to the packed folder with "/" separators. They are
// written with the GBK codec, which Windows peers read, when every name of
// the archive round-trips through it; otherwise the whole archive is written
// with the UTF-8 flag. When reading, a name is decoded as UTF-8 if its entry
// carries the flag and as GBK otherwise.
//
// Extraction goes entry by entry into a fresh folder. An entry whose target
// would leave that folder (a ".." segment, an absolute path, a drive letter,
// "\" as separator, an empty name) or that is a symbolic link fails the whole
// extraction before anything is written, and so does an archive with more
// entries than its limits allow or whose directory announces more bytes
// than they allow. The bytes are counted again while they are written (a
// directory can lie), and a file that would pass the limit fails the
// extraction. Any failure after the first byte removes the folder again, so
// a failed extraction leaves nothing behind.
//
// Plain functions without state; any thread (they do file I/O of unknown
// size, so not the UI thread).

#include <QString>
#include <QStringList>

namespace ZipArchive {

// Packs every file and sub-folder below folder (hidden entries included,
// symbolic links skipped; empty sub-folders become folder entries) into
// archivePath. The archive is written under a temporary name and renamed
// into place, so an earlier archive of that name is replaced only by a
// complete one. False when folder is not a folder or writing fails.
bool packFolder(const QString &folder, const QString &archivePath);

// The number of entries packFolder would write for folder, counted up to
// stopAfter at most (the walk ends there).
int packedEntryCount(const QString &folder, int stopAfter);

// What an archive may hold: at most this many entries (folders included),
// expanding to at most this many bytes in all.
inline constexpr int kMaxEntries = 10000;
inline constexpr quint64 kMaxExpandedBytes = 256ull * 1024 * 1024;

struct ExtractLimits
{
    int maxEntries = kMaxEntries;
    quint64 maxExpandedBytes = kMaxExpandedBytes;
};

struct ExtractResult
{
    bool ok = false;
    QString error;        // why it failed (for the log); empty on success
    QStringList files;    // the extracted files, relative to the folder
};

// Extracts archivePath into targetFolder, which must not exist yet (its
// parent folders are created), within the limits. On failure targetFolder
// does not exist afterwards.
ExtractResult extractArchive(const QString &archivePath, const QString &targetFolder,
                             const ExtractLimits &limits = ExtractLimits());

// Whether every name round-trips through the GBK codec.
bool namesFitGbk(const QStringList &names);
// Whether an entry name stays inside the extraction folder.
bool isSafeEntryName(const QString &name);

} // namespace ZipArchive
