#pragma once

// The macro folder on disk (ConfigFiles/MacroFiles): what the macro tree
// shows and the file operations it offers, as plain functions over paths, so
// that the rules are tested without a window. Folders nest to any depth;
// macro files may lie in any folder and in the root. Paths use "/" and have
// no trailing separator. Any thread; only the titles of unchanged files are
// kept between scans (config/macronamecache.h).

#include <QList>
#include <QString>
#include <QStringList>

class MacroNameCache;

namespace MacroFolder {

// Name of the default folder directly below the root.
inline const QString kDefaultFolderName = QStringLiteral("默认文件夹");
// "新建宏<n>.json" for n from 1 to this.
inline constexpr int kMaxNewMacroNumber = 198;
// "新文件夹<n>" for n from 1 to this.
inline constexpr int kMaxNewFolderNumber = 998;
// A moved file onto a taken name gets a number from 0 to this.
inline constexpr int kMaxMoveNumber = 9998;

// Whether path is base itself or lies below it.
bool isAtOrBelow(const QString &path, const QString &base);

// --- The tree's content --------------------------------------------------

struct MacroFileEntry
{
    QString path;
    QString name; // the file's "Name"; never empty
    // The file as the walk found it: a write changes one or the other.
    qint64 modified = 0; // ms since the epoch
    qint64 size = 0;
};

struct MacroFolderScan
{
    // Every folder below the root, parents before children, each folder's
    // sub-folders oldest modification first; folders named like the default
    // folder are left out at any depth (the root's own default folder is
    // listed first, by the caller that created it).
    QStringList folders;
    // Every visible file below the root whose "Name" can be read, whatever
    // its extension, in the same order per folder (a folder's files after
    // the files of the folders walked before it).
    QList<MacroFileEntry> files;
};

// Walks the root (never following links). A missing root gives nothing.
// Titles come from scannedNames() when a file is unchanged since the last
// scan read it.
MacroFolderScan scanMacroFolder(const QString &root);

// The titles the scans keep between them.
MacroNameCache &scannedNames();

// The number of folder levels of path below root: 0 for an entry directly
// in the root.
int depthBelow(const QString &path, const QString &root);

// --- New entries -----------------------------------------------------------

// folder + "/新建宏<n>.json" with the smallest n (1 to 198) for which no file
// or folder of that name exists, and n; "" when every one exists.
QString freeNewMacroPath(const QString &folder, int *number = nullptr);
// folder + "/新文件夹<n>" likewise (1 to 998); "" when every one exists.
QString freeNewFolderPath(const QString &folder);

// Writes a new macro file at the first free name of the folder: {"Name":
// "新建宏<n>", "IgnoreDelayTime": 0, "RepeatTimes": 1, "MacroType": 0},
// indented. Its path, or "" when no name is free or the write failed.
QString createNewMacro(const QString &folder);
// Creates the first free "新文件夹<n>" in the folder; its path or "".
QString createNewFolder(const QString &folder);

// --- Changes -------------------------------------------------------------------

// Why a rename or move did nothing.
enum class ChangeResult {
    Done,
    Unchanged,   // nothing to do: the target is where the item already is
    Refused,     // the name or target is not allowed
    Failed,      // the file system refused
};

// Gives a folder a new name in its own parent folder. Refused: a name that is
// empty or blank, or that the safe-name helper would change ("a/b", "..",
// "../x", a leading dot or blank, a control character, over 100 characters),
// and a name that something in the parent already has (an empty folder
// included). The new path in newPath when done.
ChangeResult renameFolder(const QString &path, const QString &newName, QString *newPath = nullptr);

// The free name a file moved into targetFolder takes when its own name is
// taken there: the file name up to its first ".json" (the whole name when it
// holds none), then 0, 1, ... up to 9998, then ".json". "" when all are taken.
QString numberedMoveTarget(const QString &targetFolder, const QString &fileName);

// Moves a macro file or a folder into targetFolder, as one rename (hidden
// files and empty sub-folders go along). Unchanged: the target is the item
// itself or the folder it already lies in. Refused: the target lies inside
// the item being moved, or a folder of the item's name is already there, or
// the target is no folder. A file whose name is taken there gets a numbered
// name (numberedMoveTarget). The new path in newPath when done.
ChangeResult moveInto(const QString &path, const QString &targetFolder, QString *newPath = nullptr);

// Removes a folder with everything in it, or a file. False when nothing was
// removed.
bool removeEntry(const QString &path);

// Where a path at or below `from` lies after `from` became `to`; the path
// unchanged when it is not at or below `from`.
QString rebasePath(const QString &path, const QString &from, const QString &to);

} // namespace MacroFolder
