#pragma once

// Zip helpers for tests: the whole content of a folder tree as one value to
// compare, and archives written the way another program (or an attacker)
// would, with any entry name, name codec and file attributes.

#include "filetestutils.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QMap>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace ZipTest {

// Every entry below a folder as "relative path" (folders end in "/") mapped
// to its content, hidden entries and links included.
inline QMap<QString, QByteArray> folderTree(const QString &folder)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isSymLink())
            result.insert(relative + QStringLiteral(" -> link"), QByteArray());
        else if (it.fileInfo().isDir())
            result.insert(relative + QLatin1Char('/'), QByteArray());
        else
            result.insert(relative, FileTest::readBytes(path));
    }
    return result;
}

struct RawEntry
{
    QString name;
    QByteArray content;
    quint32 externalAttr = 0;
};

// The external attributes of a symbolic link entry.
inline constexpr quint32 kLinkAttributes = 0120777u << 16;

// Writes an archive the way another program would, with the given name
// codec or the UTF-8 flag.
inline bool writeRawArchive(const QString &path, const QList<RawEntry> &entries,
                            const char *codec = "GBK", bool utf8 = false)
{
    QuaZip zip(path);
    if (utf8)
        zip.setUtf8Enabled(true);
    else
        zip.setFileNameCodec(codec);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const RawEntry &entry : entries) {
        QuaZipFile out(&zip);
        QuaZipNewInfo info(entry.name);
        if (entry.externalAttr)
            info.externalAttr = entry.externalAttr;
        if (!out.open(QIODevice::WriteOnly, info))
            return false;
        out.write(entry.content);
        out.close();
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

} // namespace ZipTest
