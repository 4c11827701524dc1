// Putting prepared restores in place: every folder built beside the live
// one, then all swapped in with renames, or none.

#include "cloud/backupfiles.h"

#include "config/filehelpers.h"
#include "config/macrofolder.h"
#include "config/pathlock.h"
#include "vocabulary/logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CloudBackupFiles {

namespace {

using CopyOp = std::function<bool(const QFileInfo &, const QFileInfo &)>;
using RenameOp = std::function<bool(const QString &, const QString &)>;

// Names tried for a folder beside a live one before giving up.
constexpr int kMaxBesideNames = 100;

struct Ops
{
    CopyOp copy;
    RenameOp rename;
};

Ops realOpsFor(const RestoreFileOps &ops)
{
    Ops real;
    real.copy = ops.copyFile ? ops.copyFile
                             : [](const QFileInfo &source, const QFileInfo &target) {
                                   return ::copyFile(source, target, true);
                               };
    real.rename = ops.renameFolder ? ops.renameFolder : [](const QString &from, const QString &to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    return real;
}

// --- What stands at a path, links not followed ------------------------------------------

bool statNoFollow(const QString &path, struct stat &status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool existsNoFollow(const QString &path)
{
    struct stat status {};
    return statNoFollow(path, status);
}

bool isLink(const QString &path)
{
    struct stat status {};
    return statNoFollow(path, status) && S_ISLNK(status.st_mode);
}

bool isRealFolder(const QString &path)
{
    struct stat status {};
    return statNoFollow(path, status) && S_ISDIR(status.st_mode);
}

// Whether every folder on the way from root to the parent of relative that
// exists is a real folder: nothing is ever written through a link.
bool nothingInTheWay(const QString &root, const QString &relative)
{
    const QStringList segments = relative.split(QLatin1Char('/'));
    QString path = root;
    for (int i = 0; i + 1 < segments.size(); ++i) {
        path += QLatin1Char('/') + segments.at(i);
        if (!existsNoFollow(path))
            return true; // the rest is created
        if (!isRealFolder(path))
            return false;
    }
    return true;
}

// --- Copies --------------------------------------------------------------------------------

// Makes a link at target that points where link points, its text as it is.
bool copyLink(const QString &link, const QString &target)
{
    QByteArray destination(PATH_MAX, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), destination.data(),
                                      size_t(destination.size()));
    if (length < 0 || length >= destination.size())
        return false;
    destination.truncate(int(length));
    return ::symlink(destination.constData(), QFile::encodeName(target).constData()) == 0;
}

// Gives the folder at target the mode and times of the one at source.
bool copyFolderLook(const QString &source, const QString &target)
{
    struct stat status {};
    if (!statNoFollow(source, status))
        return false;
    const QByteArray native = QFile::encodeName(target);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    return ::chmod(native.constData(), status.st_mode & 07777) == 0
           && ::utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Called with each entry of a walk and its path relative to the walked
// folder; answers why the walk must end, or nothing.
using EntryVisitor = std::function<QString(const QFileInfo &entry, const QString &relative)>;

// Visits every entry below from, hidden ones included, links as links
// (never descended into), until a visit answers an error, which it returns.
QString walkEntries(const QString &from, const EntryVisitor &visit)
{
    const QDir root(from);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString error = visit(it.fileInfo(), root.relativeFilePath(it.filePath()));
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// Copies everything below from into the folder to: folders (with their
// modes and times, so the walks keep their order), hidden entries, regular
// files through copy, links as links, never followed. Empty when done, else
// why not.
QString copyLiveTree(const QString &from, const QString &to, const CopyOp &copy)
{
    QStringList folders{QString()};
    const QString error = walkEntries(from, [&](const QFileInfo &info, const QString &relative) {
        const QString path = info.filePath();
        const QString target = to + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return QStringLiteral("the folder of %1 could not be made").arg(target);
        if (info.isSymLink()) {
            if (!copyLink(path, target))
                return QStringLiteral("the link %1 could not be copied").arg(path);
        } else if (info.isDir()) {
            if (!QDir().mkpath(target))
                return QStringLiteral("the folder %1 could not be made").arg(target);
            folders << relative;
        } else if (info.isFile()) {
            if (!copy(info, QFileInfo(target)))
                return QStringLiteral("%1 could not be copied").arg(path);
        } else {
            return QStringLiteral("%1 is neither a file, a folder nor a link").arg(path);
        }
        return QString();
    });
    if (!error.isEmpty())
        return error;
    // Last: every entry made in a folder moves its time.
    for (const QString &relative : qAsConst(folders)) {
        const QString suffix = relative.isEmpty() ? QString() : QLatin1Char('/') + relative;
        if (!copyFolderLook(from + suffix, to + suffix))
            return QStringLiteral("the mode or time of %1 could not be copied").arg(to + suffix);
    }
    return QString();
}

// Copies everything below from over the folder to, replacing files of the
// same name; what to holds beside them stays. Empty when done, else why not.
QString layOver(const QString &from, const QString &to, const CopyOp &copy)
{
    return walkEntries(from, [&](const QFileInfo &info, const QString &relative) {
        const QString path = info.filePath();
        const QString target = to + QLatin1Char('/') + relative;
        if (!nothingInTheWay(to, relative))
            return QStringLiteral("a link or a file stands on the way to %1").arg(target);
        if (info.isSymLink())
            return QStringLiteral("%1 is a link").arg(path);
        if (info.isDir()) {
            if (existsNoFollow(target) && !isRealFolder(target))
                return QStringLiteral("%1 is no folder").arg(target);
            if (!QDir().mkpath(target))
                return QStringLiteral("the folder %1 could not be made").arg(target);
        } else if (info.isFile()) {
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !copy(info, QFileInfo(target)))
                return QStringLiteral("%1 could not be copied to %2").arg(path, target);
        } else {
            return QStringLiteral("%1 is neither a file nor a folder").arg(path);
        }
        return QString();
    });
}

// Merges the macro folder's "PlayerCustom" into its default folder and
// removes it. A "PlayerCustom" that is a link is not followed.
QString mergePlayerCustom(const QString &macroFolder, const CopyOp &copy)
{
    qCDebug(lcCloud) << "movePlayCustomFloderToDefultFolder";
    const QString playerCustom = macroFolder + QLatin1Char('/') + kPlayerCustomFolderName;
    if (!isRealFolder(playerCustom))
        return QString();
    const QString defaultFolder = macroFolder + QLatin1Char('/') + MacroFolder::kDefaultFolderName;
    if (existsNoFollow(defaultFolder) && !isRealFolder(defaultFolder))
        return QStringLiteral("%1 is no folder").arg(defaultFolder);
    if (!QDir().mkpath(defaultFolder))
        return QStringLiteral("the folder %1 could not be made").arg(defaultFolder);
    const QString error = layOver(playerCustom, defaultFolder, copy);
    if (!error.isEmpty())
        return error;
    return removeFolder(playerCustom) ? QString()
                                      : QStringLiteral("%1 could not be removed").arg(playerCustom);
}

// --- Building and swapping ------------------------------------------------------------------

// A fresh hidden folder beside folder, named after it and tag; empty when
// none could be made.
QString freshFolderBeside(const QString &folder, const QString &tag)
{
    const QFileInfo info(folder);
    const QString base = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + tag;
    for (int n = 0; n < kMaxBesideNames; ++n) {
        const QString path = n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return path;
        if (errno != EEXIST)
            break;
    }
    return QString();
}

// One folder on its way in.
struct FolderSwap
{
    const PreparedRestore *prepared = nullptr;
    QString live;
    QString built;   // the copy made beside it; after the swap, where it is put back on undo
    QString aside;   // where the live folder waits; empty while it is in place
    bool hadLive = false;
    bool swapped = false; // the live path holds the built copy
};

QString build(FolderSwap &swap, const Ops &ops)
{
    if (isLink(swap.live))
        return QStringLiteral("%1 is a link").arg(swap.live);
    swap.hadLive = existsNoFollow(swap.live);
    if (swap.hadLive && !isRealFolder(swap.live))
        return QStringLiteral("%1 is no folder").arg(swap.live);
    if (!QDir().mkpath(QFileInfo(swap.live).absolutePath()))
        return QStringLiteral("the folder of %1 could not be made").arg(swap.live);
    swap.built = freshFolderBeside(swap.live, QStringLiteral("restoring"));
    if (swap.built.isEmpty())
        return QStringLiteral("no folder could be made beside %1").arg(swap.live);
    QString error = swap.hadLive ? copyLiveTree(swap.live, swap.built, ops.copy) : QString();
    if (error.isEmpty() && isRealFolder(swap.prepared->extraction))
        error = layOver(swap.prepared->extraction, swap.built, ops.copy);
    if (error.isEmpty() && swap.prepared->mergePlayerCustom)
        error = mergePlayerCustom(swap.built, ops.copy);
    return error;
}

QString swapIn(FolderSwap &swap, const Ops &ops)
{
    if (swap.hadLive) {
        const QString aside = freshFolderBeside(swap.live, QStringLiteral("replaced"));
        if (aside.isEmpty())
            return QStringLiteral("no folder could be made beside %1").arg(swap.live);
        if (!ops.rename(swap.live, aside)) {
            QDir().rmdir(aside);
            return QStringLiteral("%1 could not be moved aside").arg(swap.live);
        }
        swap.aside = aside;
    }
    if (!ops.rename(swap.built, swap.live))
        return QStringLiteral("%1 could not be put in place of %2").arg(swap.built, swap.live);
    swap.swapped = true;
    return QString();
}

// Puts the live folder back; false when a rename failed (what is where
// then stays as it is, the user's folder included).
bool undo(FolderSwap &swap, const Ops &ops)
{
    if (swap.swapped) {
        if (!ops.rename(swap.live, swap.built))
            return false;
        swap.swapped = false;
    }
    if (!swap.aside.isEmpty()) {
        if (!ops.rename(swap.aside, swap.live))
            return false;
        swap.aside.clear();
    }
    return true;
}

// The locks of the folders, a folder before the folders inside it.
std::vector<std::unique_ptr<PathLocker>> lockFolders(QStringList folders)
{
    folders.removeAll(QString());
    folders.sort();
    folders.removeDuplicates();
    std::vector<std::unique_ptr<PathLocker>> locks;
    for (const QString &folder : qAsConst(folders))
        locks.push_back(std::make_unique<PathLocker>(folder));
    return locks;
}

QString buildAndSwap(std::vector<FolderSwap> &swaps, const QStringList &lockedFolders, const Ops &ops)
{
    const auto locks = lockFolders(lockedFolders);
    for (FolderSwap &swap : swaps) {
        qCDebug(lcCloud) << "copyDirectoryFiles" << swap.prepared->extraction << swap.live;
        const QString error = build(swap, ops);
        if (!error.isEmpty())
            return error;
    }
    for (FolderSwap &swap : swaps) {
        const QString error = swapIn(swap, ops);
        if (error.isEmpty())
            continue;
        for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) {
            if (!undo(*it, ops)) {
                qCCritical(lcCloud).noquote() << "a failed restore could not be undone:" << it->live
                                              << "is kept at" << (it->aside.isEmpty() ? it->live : it->aside);
            }
        }
        return error;
    }
    return QString();
}

} // namespace

RestoreResult applyRestores(const QList<PreparedRestore> &prepared, const QStringList &lockedFolders,
                            const RestoreFileOps &fileOps)
{
    RestoreResult result;
    for (const PreparedRestore &restore : prepared) {
        if (!restore.ok && result.error.isEmpty())
            result.error = restore.error;
        result.files += restore.files;
    }
    // A refused archive was logged when it was refused.
    const bool refused = !result.error.isEmpty();
    std::vector<FolderSwap> swaps;
    if (!refused) {
        for (const PreparedRestore &restore : prepared) {
            FolderSwap swap;
            swap.prepared = &restore;
            swap.live = restore.folder;
            swaps.push_back(swap);
        }
        result.error = buildAndSwap(swaps, lockedFolders, realOpsFor(fileOps));
    }
    result.ok = result.error.isEmpty();

    for (const FolderSwap &swap : swaps) {
        // A copy not in place goes; the live folder's old copy goes only
        // once every folder is in place (after a failed undo it stays).
        if (!swap.swapped && !swap.built.isEmpty())
            removeFolder(swap.built);
        if (result.ok && !swap.aside.isEmpty() && !removeFolder(swap.aside))
            qCWarning(lcCloud).noquote() << "the replaced folder" << swap.aside << "could not be removed";
    }
    for (const PreparedRestore &restore : prepared) {
        if (result.ok)
            removeFolder(restore.extraction);
        else
            discardRestore(restore);
    }
    if (!result.ok) {
        if (!refused)
            qCWarning(lcCloud).noquote() << "Restore failed:" << result.error;
        result.files = 0;
    }
    return result;
}

} // namespace CloudBackupFiles
