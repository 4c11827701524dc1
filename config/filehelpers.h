#pragma once

// Small file and folder helpers over Qt's file classes. They keep no state,
// may run on any thread and report failure only through their result.
// Paths use "/" as separator.
//
// Walks never follow symbolic links: linked files and linked folders are
// neither visited nor descended into, and removing a folder removes a link
// inside it without touching what it points to.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QByteArray>

#include <functional>

struct FileStamp;

// Called once per file of a walk; clearing keepGoing ends the whole walk.
using FileVisitor = std::function<void(const QFileInfo &file, bool &keepGoing)>;
// The same with the file's stamp (its times and size).
using StampedFileVisitor = std::function<void(const QFileInfo &file, const FileStamp &stamp, bool &keepGoing)>;
// Called once per folder of a walk; clearing keepGoing ends the whole walk.
using FolderVisitor = std::function<void(const QDir &folder, bool &keepGoing)>;

// Creates the folder with its missing parents. False for a path without any
// "/" that is not an existing folder; otherwise whether the folder exists.
bool createFolder(const QString &path);

// Creates the folder with its missing parents and leaves it to its owner
// alone (mode 0700): a folder that exists with a wider mode is narrowed.
// False when it is not a folder afterwards or its mode cannot be set.
bool createPrivateFolder(const QString &path);

// Creates an empty file (and its folder) unless something of that name
// exists; true when it exists afterwards.
bool createFile(const QString &path);

// Writes data as the whole file, creating its folder. An existing file is
// left alone (and counts as done) unless overwrite is set; it is replaced
// atomically, so a failed write keeps the old content. False when not every
// byte could be written, and when something other than a regular file (a
// folder, a pipe, a device) stands at the path.
// A file below the program folder's system/ folder (the account with its
// e-mail, nickname and token), and the copy of such a file kept in the
// Damaged folder, is written with mode 0600 (isOwnerOnlyFile): a new one is
// created so, an existing wider one is narrowed by the save.
bool writeFile(const QFileInfo &file, const QByteArray &data, bool overwrite);

// Whether files written to path are kept readable by their owner only.
bool isOwnerOnlyFile(const QString &path);

// Copies a file, creating the target's folder. The copy is written under a
// temporary name and renamed into place, and keeps the source's modification
// time and permissions. False when either path is empty or ends in "/", when
// the source is not a regular file, when the target exists and overwrite is
// not set or it is not a regular file, or when the copy fails.
bool copyFile(const QFileInfo &source, const QFileInfo &target, bool overwrite);

// Copies every file below source to the same relative place below target.
// Stops at the first failed copy (files copied before it stay) and returns
// false then.
bool copyFolder(const QDir &source, const QDir &target, bool overwrite);

// Renames a file or folder in its own folder. False when path names nothing.
bool renameFileOrFolder(const QString &path, const QString &newName);

// Removes an existing file; false when there is none.
bool removeFile(const QFileInfo &file);

// Removes a folder with everything in it, hidden entries included. True when
// there was no folder. A path that is a link to a folder loses the link only.
bool removeFolder(const QString &path);

// Whether anything (file or folder) exists at path; false for "".
bool fileExists(const QString &path);
// Whether a folder exists at path; false for "".
bool folderExists(const QString &path);

// Size in bytes, -1 when the path is not a file.
qint64 getFileSize(const QFileInfo &file);

// MD5 of the file's content as 32 lower-case hexadecimal digits; 32 zeros
// when the file cannot be read or is not a regular file.
QString getFileMd5(const QFileInfo &file);

// The walk order of two files: oldest modification time (ms since the
// epoch) first, files of equal time in descending order of their names.
bool walksBefore(qint64 aModifiedMs, const QString &aName, qint64 bModifiedMs, const QString &bName);

// Visits the visible files of folder, oldest modification time first and
// files of equal time in descending order of their names; then, when
// recursive, walks each visible sub-folder the same way. False when a
// visitor ended the walk; a missing folder visits nothing and gives true.
bool foreachFile(const QDir &folder, const FileVisitor &visitor, bool recursive);
// The same walk, handing each file's stamp along (read once per file:
// turning a time into a date costs a time-zone lookup).
bool foreachStampedFile(const QDir &folder, const StampedFileVisitor &visitor, bool recursive);

// Visits the visible sub-folders of folder in the same order as
// foreachFile's files; then, when recursive, walks each of them the same way.
bool foreachFolder(const QDir &folder, const FolderVisitor &visitor, bool recursive);
