/*
 * File helpers that either replace the whole file or leave the old one. writeFile goes through
 * QSaveFile, and copyFile writes a hidden QTemporaryFile beside the target and renames it into
 * place. Walks stat each entry once into a TimedEntry and stable-sort by walksBefore. They then
 * visit a folder's files before descending into its sub-folders. foreachFile and copyFolder are
 * built on foreachStampedFile. Files below the system folder, and their Damaged copies, are
 * written owner-only.
 */
#include "config/filehelpers.h"

#include "vocabulary/logging.h"

#include "config/damagedfiles.h"
#include "config/filestamp.h"
#include "config/paths.h"
#include "config/regularfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace {

// Carries the stamp and name beside the QFileInfo so the sort comparator reads neither from disk.
struct TimedEntry
{
    QFileInfo info;
    FileStamp stamp;
    QString name;
};

// The entry's stamp, without going through a local date: each such date
// costs a time-zone lookup (a stat of the zone file). An entry that cannot
// be stat'ed gets the times QFileInfo has for it.
FileStamp stampOf(const QFileInfo &entry)
{
    FileStamp stamp;
    if (readFileStamp(entry.absoluteFilePath(), stamp))
        return stamp;
    // QFileInfo gives milliseconds, so the fallback stamp is scaled to nanoseconds and loses
    // anything finer than a millisecond.
    stamp.modifiedNs = entry.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = entry.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    stamp.size = entry.size();
    return stamp;
}

// Oldest first; entries of equal time in descending order of their names.
// Each entry's time is read once, too costly to repeat in every comparison.
std::vector<TimedEntry> timedByModificationTime(const QFileInfoList &entries)
{
    std::vector<TimedEntry> timed;
    timed.reserve(size_t(entries.size()));
    for (const QFileInfo &entry : entries)
        timed.push_back({entry, stampOf(entry), entry.fileName()});
    // The sort is stable, so entries that compare equal, meaning same time and same name, keep the
    // listing order.
    std::stable_sort(timed.begin(), timed.end(), [](const TimedEntry &a, const TimedEntry &b) {
        return walksBefore(a.stamp.modifiedMs(), a.name, b.stamp.modifiedMs(), b.name);
    });
    return timed;
}

QFileInfoList sortedByModificationTime(const QFileInfoList &entries)
{
    QFileInfoList sorted;
    sorted.reserve(entries.size());
    for (const TimedEntry &entry : timedByModificationTime(entries))
        sorted << entry.info;
    return sorted;
}

// Visible sub-folders that are not links, whatever name filter the QDir holds.
QFileInfoList visibleSubFolders(const QDir &folder)
{
    // AllDirs lists folders regardless of the name filter; without QDir::Hidden, hidden folders
    // are left out.
    return folder.entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

bool pathIsUsable(const QString &path)
{
    // A path ending in "/" names a folder, never a file to write or copy.
    return !path.isEmpty() && !path.endsWith(QLatin1Char('/'));
}

bool ensureFolderOf(const QFileInfo &file)
{
    const QString folder = file.absolutePath();
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

// Streams source into an open file; false on any short read or write.
bool copyContent(QFile &source, QFile &target)
{
    constexpr qint64 kChunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        // An empty chunk before atEnd is a failed read, and stops the loop instead of spinning.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError && target.flush();
}

QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool replaceFile(const QString &from, const QString &to)
{
    // rename(2) replaces an existing target atomically.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

bool createFolder(const QString &path)
{
    // An existing folder counts as done before the "/" rule is checked, so an existing bare
    // "Config" folder still gives true.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return true;
    if (!path.contains(QLatin1Char('/')))
        return false;
    // The mkpath result is ignored; the final check also covers another thread creating the folder
    // meanwhile.
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

bool createPrivateFolder(const QString &path)
{
    // mkpath runs only for a missing folder, and the permissions are then set in both cases, which
    // is what narrows an existing wider folder.
    if (path.isEmpty() || (!QFileInfo(path).isDir() && !QDir().mkpath(path)))
        return false;
    return QFileInfo(path).isDir()
           && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
}

bool createFile(const QString &path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        return true;
    // The folder is the part before the last "/"; a bare name like "x" that does not exist ends
    // here with false.
    if (!createFolder(path.left(path.lastIndexOf(QLatin1Char('/')))))
        return false;
    // NewOnly: a file made by someone else meanwhile is never truncated.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
    return QFileInfo::exists(path);
}

bool isOwnerOnlyFile(const QString &path)
{
    const QString file = cleanAbsolutePath(path);
    const QString system = getSystemFolderPath();
    // Covers the system folder itself and its mirror in the Damaged folder, so a damaged account
    // copy is owner-only too.
    for (const QString &folder : {system, damagedCopyPath(system)}) {
        // The appended "/" keeps a sibling like "systemX" from matching.
        if (file.startsWith(cleanAbsolutePath(folder) + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool writeFile(const QFileInfo &file, const QByteArray &data, bool overwrite)
{
    if (!pathIsUsable(file.filePath()) || !ensureFolderOf(file))
        return false;
    const QString path = file.absoluteFilePath();
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return false; // a folder, pipe or device is never replaced by a file
    // With overwrite off an existing file counts as written, unlike copyFile, which returns false
    // in that case.
    if (existing.isFile() && !overwrite)
        return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The temporary file takes the mode before it holds a byte; the rename
    // puts it in place of a file with a wider one.
    if (isOwnerOnlyFile(path) && !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        out.cancelWriting();
        return false;
    }
    // flush() reports a short write of buffered data, which commit() alone
    // does not.
    if (out.write(data) != data.size() || !out.flush()) {
        out.cancelWriting(); // the temporary file goes, the old file stays
        return false;
    }
    // commit renames the temporary file over path; on failure the old file stays.
    return out.commit();
}

bool copyFile(const QFileInfo &source, const QFileInfo &target, bool overwrite)
{
    if (!pathIsUsable(source.filePath()) || !pathIsUsable(target.filePath()))
        return false;
    const QFileInfo from(source.absoluteFilePath());
    if (!from.isFile())
        return false;
    if (!ensureFolderOf(target))
        return false;
    const QString targetPath = target.absoluteFilePath();
    const QFileInfo existing(targetPath);
    // A non-file at the target is never replaced, and an existing file only when overwrite is set.
    if ((existing.exists() && !existing.isFile()) || (existing.isFile() && !overwrite))
        return false;

    QFile in;
    if (openRegularFile(from.absoluteFilePath(), in) != RegularFileOpen::Opened)
        return false;
    // The temporary file sits in the target's folder under a hidden name, so the rename stays on
    // one file system. QTemporaryFile fills in the XXXXXX.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX"));
    // Any early return lets the QTemporaryFile destructor delete the partial copy.
    if (!temp.open() || !copyContent(in, temp))
        return false;
    // The walks order files by modification time, so a copy keeps it.
    if (!temp.setFileTime(from.lastModified(), QFileDevice::FileModificationTime)
        || !temp.setPermissions(from.permissions()))
        return false;
    temp.close();
    if (!replaceFile(temp.fileName(), targetPath))
        return false;
    // After the rename the temporary name is gone, so auto-removal is switched off to keep the
    // destructor from touching it.
    temp.setAutoRemove(false);
    return true;
}

bool copyFolder(const QDir &source, const QDir &target, bool overwrite)
{
    const QString targetRoot = target.absolutePath();
    return foreachFile(
        source,
        [&](const QFileInfo &file, bool &keepGoing) {
            // Files directly in source give ".": with source "/s", "/s/a/b.json" goes to target
            // "a/b.json" and "/s/c.json" to "c.json".
            const QString relativeFolder = source.relativeFilePath(file.absolutePath());
            QString targetPath = targetRoot + QLatin1Char('/');
            if (relativeFolder != QLatin1String("."))
                targetPath += relativeFolder + QLatin1Char('/');
            targetPath += file.fileName();
            // Clearing keepGoing ends the entire walk, sub-folders included, so files copied so
            // far stay.
            if (!copyFile(file, QFileInfo(targetPath), overwrite))
                keepGoing = false;
        },
        true);
}

bool renameFileOrFolder(const QString &path, const QString &newName)
{
    if (path.isEmpty())
        return false;
    const QString cleanPath = QDir::cleanPath(path);
    const QFileInfo info(cleanPath);
    if (!info.isFile() && !info.isDir())
        return false;
    const int slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    // A path without "/" renames within the current folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : cleanPath.left(slash);
    const QString newPath = folder + QLatin1Char('/') + newName;
    // Only a real folder goes through QDir; a link to a folder is renamed as the link itself.
    if (info.isDir() && !info.isSymLink())
        return QDir().rename(cleanPath, newPath);
    return QFile::rename(cleanPath, newPath);
}

bool removeFile(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    if (!QFileInfo::exists(path))
        return false;
    return QFile::remove(path);
}

bool removeFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.isDir() ? QFile::remove(path) : true;
    if (!info.isDir())
        return true;
    bool removedAll = true;
    // Hidden and System are included so that hidden files and broken links are removed too;
    // otherwise rmdir would fail on them.
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link is removed as a link, never followed.
        const bool removed = entry.isDir() && !entry.isSymLink()
            ? removeFolder(entry.filePath())
            : QFile::remove(entry.filePath());
        // A failed entry does not stop the loop, so as much as possible is removed before the
        // result is reported.
        removedAll = removedAll && removed;
    }
    // rmdir fails while anything is left, so a partial removal always gives false.
    return QDir().rmdir(path) && removedAll;
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

qint64 getFileSize(const QFileInfo &file)
{
    // A fresh QFileInfo, so a size cached in the caller's object is not reused.
    const QFileInfo fresh(file.absoluteFilePath());
    return fresh.isFile() ? fresh.size() : -1;
}

QString getFileMd5(const QFileInfo &file)
{
    static const QString unreadable(32, QLatin1Char('0'));
    QFile in;
    if (openRegularFile(file.absoluteFilePath(), in) != RegularFileOpen::Opened)
        return unreadable;
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads the whole device and reports a read failure as false.
    if (!hash.addData(&in))
        return unreadable;
    return QString::fromLatin1(hash.result().toHex());
}

bool walksBefore(qint64 aModifiedMs, const QString &aName, qint64 bModifiedMs, const QString &bName)
{
    if (aModifiedMs != bModifiedMs)
        return aModifiedMs < bModifiedMs;
    // Equal times fall back to names in descending case-sensitive order: at one time, "Config2"
    // walks before "Config10" because '2' sorts after '1'.
    return aName.compare(bName, Qt::CaseSensitive) > 0;
}

bool foreachFile(const QDir &folder, const FileVisitor &visitor, bool recursive)
{
    // Adapts the plain visitor by dropping the stamp; the walk order and stopping rules are
    // foreachStampedFile's.
    return foreachStampedFile(
        folder, [&](const QFileInfo &file, const FileStamp &, bool &keepGoing) { visitor(file, keepGoing); },
        recursive);
}

bool foreachStampedFile(const QDir &folder, const StampedFileVisitor &visitor, bool recursive)
{
    qCDebug(lcConfig) << "foreachFile" << folder.absolutePath();
    // The "*" filter replaces any name filter the QDir holds. Without QDir::Hidden, hidden files,
    // such as copyFile's temporary ones, are not visited.
    const std::vector<TimedEntry> files = timedByModificationTime(
        folder.entryInfoList({QStringLiteral("*")}, QDir::Files | QDir::NoSymLinks));
    for (const TimedEntry &file : files) {
        bool keepGoing = true;
        visitor(file.info, file.stamp, keepGoing);
        if (!keepGoing)
            return false;
    }
    if (recursive) {
        // Sub-folders are descended in name order after all of this folder's files, not in
        // modification-time order.
        for (const QFileInfo &sub : visibleSubFolders(folder)) {
            if (!foreachStampedFile(QDir(sub.absoluteFilePath()), visitor, recursive))
                return false;
        }
    }
    return true;
}

bool foreachFolder(const QDir &folder, const FolderVisitor &visitor, bool recursive)
{
    // All direct sub-folders are visited before any is descended into, so each level is finished
    // before the next.
    const QFileInfoList subFolders = sortedByModificationTime(visibleSubFolders(folder));
    for (const QFileInfo &sub : subFolders) {
        bool keepGoing = true;
        visitor(QDir(sub.absoluteFilePath()), keepGoing);
        if (!keepGoing)
            return false;
    }
    if (recursive) {
        for (const QFileInfo &sub : subFolders) {
            if (!foreachFolder(QDir(sub.absoluteFilePath()), visitor, recursive))
                return false;
        }
    }
    return true;
}
