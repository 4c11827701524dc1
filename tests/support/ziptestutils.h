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
#include <QTemporaryDir>
#include <QtEndian>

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
    // Zero bytes written after the content, in pieces (for large entries).
    qint64 zeroBytes = 0;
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
        const QByteArray zeros(1 << 20, '\0');
        for (qint64 left = entry.zeroBytes; left > 0; left -= zeros.size())
            out.write(zeros.constData(), qMin<qint64>(left, zeros.size()));
        out.close();
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

// Entries of that many small macros ("{}") in the default macro folder.
inline QList<RawEntry> numberedMacroEntries(int count)
{
    QList<RawEntry> entries;
    for (int i = 1; i <= count; ++i)
        entries.append({QStringLiteral("默认文件夹/宏%1.json").arg(i), "{}"});
    return entries;
}

// The bytes of an archive written by writeRawArchive with GBK names.
inline QByteArray rawArchiveBytes(const QList<RawEntry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/archive.zip");
    return writeRawArchive(path, entries) ? FileTest::readBytes(path) : QByteArray();
}

// The archive with every file's size in its directory (and, to agree, in
// its local headers) replaced by declared, whatever the entries hold.
// Entries of size 0 (folders) keep it.
inline QByteArray withDeclaredSizes(QByteArray archive, quint32 declared)
{
    const auto patch = [&archive, declared](const QByteArray &signature, int offset) {
        for (int at = archive.indexOf(signature); at >= 0; at = archive.indexOf(signature, at + 4)) {
            uchar *size = reinterpret_cast<uchar *>(archive.data() + at + offset);
            if (qFromLittleEndian<quint32>(size) != 0)
                qToLittleEndian(declared, size);
        }
    };
    patch(QByteArray("PK\x03\x04", 4), 22); // local header: uncompressed size
    patch(QByteArray("PK\x01\x02", 4), 24); // directory: uncompressed size
    return archive;
}

} // namespace ZipTest
