#pragma once

// The INI files the program keeps (system/system.ini, each model's
// MouseSetting.ini, the small state files, the analytics identifiers).
//
// Reading goes through QSettings in INI form with UTF-8 text, so every file
// that QSettings wrote reads as before. Writing does not: QSettings misses a
// short write when it commits its temporary file, and keeps a read error in
// its status after a write that succeeded. Every save here is one locked
// read-modify-write whose new content is written whole, atomically and
// checked through writeFile (config/filehelpers.h), and whose result says
// what happened to that save: true only when the new file is on disk whole;
// false with the old file left as it was otherwise.
// Each saved file gets a modification time later than every one this
// process gave before, so that the parsed copies QSettings keeps per file
// (by size and time) never hide a save.
//
// Only regular files are opened: a pipe or device at the path reads as a
// missing file, and a save over it fails. An existing file that cannot be
// read is never replaced. A file with a format error keeps what QSettings
// could read of it, and its old content is copied to the Damaged folder
// (config/damagedfiles.h) before the first save rewrites it.
//
// Keys are written as QSettings spells them: "Group/key" (a leading or
// doubled "/" is dropped), a key without a group lies in [General]. Any
// thread may call these functions; saves of one path are serialised by its
// path lock.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

namespace IniFile {

// Every key of a file with its value, keyed by the normalised key.
using Values = QMap<QString, QVariant>;

// A change of the values of one file.
using Change = std::function<void(Values &values)>;

// A key in the form QSettings uses: no leading, trailing or doubled "/".
QString normalizedKey(const QString &key);

// The values of the file. False when an existing file cannot be read or is
// not a regular file; a missing file gives no values and true.
bool read(const QString &path, Values &values);

// The value of one key; an invalid QVariant when the key, the file or a
// readable file is missing.
QVariant value(const QString &path, const QString &key);

// One locked read-modify-write of the file (see above). A missing file is
// created with its folder. A change that leaves the file's bytes (and an
// owner-only file's mode) as they are writes nothing: the file on disk is
// already the save.
bool update(const QString &path, const Change &change);

// The values as the text of an INI file, in the form QSettings writes and
// reads with the UTF-8 codec.
QByteArray serialize(const Values &values);

} // namespace IniFile
