/*
 * Manages the macro folder tree on disk. It scans the tree into folder and file lists, picks free
 * numbered names for new macros and folders, and renames, moves and removes entries. Paths are
 * strings joined with '/'. After a folder is renamed or moved, isAtOrBelow and rebasePath let
 * callers bring the paths they hold into step. Every scan shares one name cache, which it prunes
 * to the files it has just seen under the root.
 */
#include "config/macrofolder.h"

#include "common/safefilename.h"
#include "config/filehelpers.h"
#include "config/jsonhandle.h"
#include "config/macronamecache.h"
#include "config/macronames.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace MacroFolder {

namespace {

const QString kJsonSuffix = QStringLiteral(".json");
const QString kNewMacroStem = QStringLiteral("新建宏");
const QString kNewFolderStem = QStringLiteral("新文件夹");

QString lastPart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Renames without ever replacing what is at the target: rename(2) would
// replace an empty folder or a file there.
ChangeResult renameWithoutReplacing(const QString &from, const QString &to)
{
    // An existing target of any kind, file or folder, refuses the rename instead of being
    // replaced.
    if (fileExists(to))
        return ChangeResult::Refused;
    const bool renamed = QFileInfo(from).isDir() ? QDir().rename(from, to) : QFile::rename(from, to);
    if (!renamed) {
        qCWarning(lcConfig) << "macro folder: could not rename" << from << "to" << to;
        return ChangeResult::Failed;
    }
    return ChangeResult::Done;
}

} // namespace

bool isAtOrBelow(const QString &path, const QString &base)
{
    // The separator check keeps siblings apart: /a/bc is not below /a/b, while /a/b/c is.
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

int depthBelow(const QString &path, const QString &root)
{
    if (!path.startsWith(root + QLatin1Char('/')))
        return 0;
    // Counts the separators after the root: /r/x.json is 0 deep and /r/a/x.json is 1 deep. The
    // root itself and paths outside it give 0.
    return path.mid(root.size() + 1).count(QLatin1Char('/'));
}

MacroNameCache &scannedNames()
{
    // One cache for every scan, created on first use.
    static MacroNameCache cache;
    return cache;
}

MacroFolderScan scanMacroFolder(const QString &root)
{
    MacroFolderScan scan;
    const QDir rootDir(root);
    QSet<QString> seen;
    foreachFolder(
        rootDir,
        [&](const QDir &folder, bool &) {
            // Folders named kDefaultFolderName are left out of the folder list.
            if (folder.dirName() != kDefaultFolderName)
                scan.folders << folder.absolutePath();
        },
        true);
    QVector<MacroNameCache::File> found;
    foreachStampedFile(
        rootDir,
        [&](const QFileInfo &file, const FileStamp &stamp, bool &) {
            found.append({file.absoluteFilePath(), stamp});
        },
        true);
    // names runs parallel to found: entry i is the macro name of found[i], or empty when it could
    // not be read.
    const QStringList names = scannedNames().names(found);
    for (int i = 0; i < found.size(); ++i) {
        const MacroNameCache::File &file = found.at(i);
        // Recorded as seen before the empty-name check, so a file whose name fails to read keeps
        // its cache entry. forgetBelow then drops the entries under the root for files no longer
        // found.
        seen.insert(file.path);
        if (names.at(i).isEmpty()) {
            qCDebug(lcConfig) << "Json文件名读取失败" << file.path;
            continue;
        }
        scan.files << MacroFileEntry{file.path, names.at(i), file.stamp.modifiedMs(), file.stamp.size};
    }
    scannedNames().forgetBelow(rootDir.absolutePath(), seen);
    return scan;
}

QString freeNewMacroPath(const QString &folder, int *number)
{
    // Tries numbers from 1 upward and takes the first file name not in use. With stem1.json taken
    // and stem2.json free, it returns the latter and sets *number to 2. number may be null.
    for (int n = 1; n <= kMaxNewMacroNumber; ++n) {
        const QString path = folder + QLatin1Char('/') + kNewMacroStem + QString::number(n) + kJsonSuffix;
        if (!fileExists(path)) {
            if (number)
                *number = n;
            return path;
        }
    }
    return QString();
}

QString freeNewFolderPath(const QString &folder)
{
    for (int n = 1; n <= kMaxNewFolderNumber; ++n) {
        const QString path = folder + QLatin1Char('/') + kNewFolderStem + QString::number(n);
        if (!fileExists(path))
            return path;
    }
    return QString();
}

QString createNewMacro(const QString &folder)
{
    int number = 0;
    const QString path = freeNewMacroPath(folder, &number);
    if (path.isEmpty()) {
        qCDebug(lcConfig) << "error: 文件名获取失败" << folder;
        return QString();
    }
    QJsonObject macro;
    // The stored name uses the same number as the file name. No event array is written, which the
    // macro readers take as an empty event list.
    macro.insert(JsonHandle::kName, kNewMacroStem + QString::number(number));
    macro.insert(JsonHandle::kIgnoreDelayTime, 0);
    macro.insert(JsonHandle::kRepeatTimes, 1);
    macro.insert(JsonHandle::kMacroType, 0);
    if (!JsonHandle::writeJsonFile(macro, path, QJsonDocument::Indented)) {
        qCDebug(lcConfig) << "error 写入文件失败" << path;
        return QString();
    }
    return path;
}

QString createNewFolder(const QString &folder)
{
    const QString path = freeNewFolderPath(folder);
    if (path.isEmpty() || !QDir().mkdir(path))
        return QString();
    return path;
}

ChangeResult renameFolder(const QString &path, const QString &newName, QString *newPath)
{
    if (!QFileInfo(path).isDir())
        return ChangeResult::Failed;
    // A blank name, or one that safeLocalFileName would change, is refused before any disk access.
    if (newName.trimmed().isEmpty() || safeLocalFileName(newName) != newName) {
        qCDebug(lcConfig) << "重命名失败" << path << newName;
        return ChangeResult::Refused;
    }
    const QString target = parentOf(path) + QLatin1Char('/') + newName;
    if (target == path)
        return ChangeResult::Unchanged;
    const ChangeResult result = renameWithoutReplacing(path, target);
    if (result != ChangeResult::Done) {
        qCDebug(lcConfig) << "重命名失败" << path << newName;
        return result;
    }
    if (newPath)
        *newPath = target;
    return result;
}

QString numberedMoveTarget(const QString &targetFolder, const QString &fileName)
{
    // Cuts at the first .json in the name and numbers from 0: a.json tries a0.json, a1.json and so
    // on up to kMaxMoveNumber. A name without .json gets the suffix appended.
    const int suffix = fileName.indexOf(kJsonSuffix);
    const QString stem = suffix < 0 ? fileName : fileName.left(suffix);
    for (int n = 0; n <= kMaxMoveNumber; ++n) {
        const QString path = targetFolder + QLatin1Char('/') + stem + QString::number(n) + kJsonSuffix;
        if (!fileExists(path))
            return path;
    }
    return QString();
}

ChangeResult moveInto(const QString &path, const QString &targetFolder, QString *newPath)
{
    if (targetFolder == path) {
        qCDebug(lcConfig) << "warning: 路径相同" << path << targetFolder;
        return ChangeResult::Unchanged;
    }
    // A folder cannot go into itself or into any folder below it.
    if (isAtOrBelow(targetFolder, path)) {
        qCDebug(lcConfig) << "error: 父文件夹不允许复制到子文件夹中" << path << targetFolder;
        return ChangeResult::Refused;
    }
    const QFileInfo item(path);
    if (!item.exists() || !QFileInfo(targetFolder).isDir())
        return ChangeResult::Refused;
    QString target = targetFolder + QLatin1Char('/') + lastPart(path);
    if (target == path) {
        if (item.isFile())
            qCDebug(lcConfig) << "文件相同" << path;
        return ChangeResult::Unchanged;
    }
    if (fileExists(target)) {
        // On a name clash, folders are refused and files get a numbered name from
        // numberedMoveTarget instead.
        if (item.isDir())
            return ChangeResult::Refused;
        target = numberedMoveTarget(targetFolder, lastPart(path));
        if (target.isEmpty())
            return ChangeResult::Refused;
    }
    const ChangeResult result = renameWithoutReplacing(path, target);
    if (result == ChangeResult::Done && newPath)
        *newPath = target;
    return result;
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    // A symbolic link to a folder goes to removeFile, not removeFolder. A folder counts as removed
    // only when it no longer exists afterwards.
    if (info.isDir() && !info.isSymLink())
        return removeFolder(path) && !fileExists(path);
    return removeFile(info);
}

QString rebasePath(const QString &path, const QString &from, const QString &to)
{
    if (!isAtOrBelow(path, from))
        return path;
    // Swaps the leading from for to: /m/a/x.json with from /m/a and to /m/b gives /m/b/x.json.
    // Paths outside from are returned unchanged.
    return to + path.mid(from.size());
}

} // namespace MacroFolder
