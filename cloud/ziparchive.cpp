/*
 * Packs a folder into a zip archive and extracts an archive into a new folder, on top of QuaZip.
 * Packing walks the folder, skipping links and special files, and sorts the entries by name. It
 * writes them into a temporary file beside the target and renames that file into place. Extraction
 * reads the archive's directory twice. The first walk checks every name, the link bit, encryption,
 * the entry count and the announced sizes against the limits. The second walk writes each entry
 * under a byte budget that the real decompressed sizes count against. Any failure removes the new
 * folder and clears the file list.
 */
#include "cloud/ziparchive.h"

#include "vocabulary/logging.h"
#include "config/filehelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextCodec>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <cstdio>
#include <functional>

namespace ZipArchive {

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
// In the POSIX stat layout these octal values are the file-type mask and the symbolic-link type.
constexpr quint32 kUnixFileTypeMask = 0170000;
constexpr quint32 kUnixSymbolicLink = 0120000;

QTextCodec *gbkCodec()
{
    // The codec may be null when GBK is unavailable; namesFitGbk then answers false.
    return QTextCodec::codecForName("GBK");
}

enum class CopyResult { Copied, Failed, OverBudget };

// Copies everything from source to target in chunks. With a budget, the
// copy fails as soon as the source holds more bytes than the budget, and
// the budget shrinks by what was copied.
CopyResult copyStream(QIODevice &source, QIODevice &target, quint64 *budget = nullptr)
{
    QByteArray buffer;
    while (true) {
        buffer = source.read(kChunkBytes);
        if (buffer.isEmpty())
            return source.atEnd() || source.bytesAvailable() == 0 ? CopyResult::Copied : CopyResult::Failed;
        if (budget) {
            // The budget is checked per chunk, before writing. For example, with a budget of
            // 100000 and chunks of 65536, the first chunk leaves 34464 and the second stops the
            // copy with OverBudget, so only the first chunk was written.
            if (quint64(buffer.size()) > *budget)
                return CopyResult::OverBudget;
            *budget -= quint64(buffer.size());
        }
        // A short write counts as failure.
        if (target.write(buffer) != buffer.size())
            return CopyResult::Failed;
    }
}

struct PackEntry
{
    QString name;   // relative, "/" separators, folders end in "/"
    QString path;   // the file or folder on disk
    bool isFolder = false;
};

// Calls visit with every file and folder below folder that packing writes
// as an entry, until visit answers false.
void visitPackedEntries(const QString &folder, const std::function<bool(const QFileInfo &)> &visit)
{
    // Hidden and system entries are included and subfolders are walked; . and .. are not.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Links and anything that is neither a regular file nor a folder (pipes, sockets, devices)
        // are passed over.
        if (info.isSymLink() || !(info.isFile() || info.isDir()))
            continue;
        if (!visit(info))
            return;
    }
}

QList<PackEntry> packEntries(const QString &folder)
{
    QList<PackEntry> entries;
    const QDir root(folder);
    visitPackedEntries(folder, [&](const QFileInfo &info) {
        PackEntry entry;
        entry.path = info.filePath();
        entry.isFolder = info.isDir();
        // For example, for folder /a, the file /a/b/c.txt gives "b/c.txt" and the subfolder /a/b
        // gives "b/".
        entry.name = root.relativeFilePath(entry.path) + (entry.isFolder ? QStringLiteral("/") : QString());
        entries.append(entry);
        return true;
    });
    // The archive's order does not depend on the listing order; "b/" sorts before "b/c.txt".
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry &a, const PackEntry &b) { return a.name < b.name; });
    return entries;
}

bool writeEntry(QuaZip &zip, const PackEntry &entry)
{
    QuaZipFile out(&zip);
    const QuaZipNewInfo info(entry.name, entry.path);
    if (!out.open(QIODevice::WriteOnly, info))
        return false;
    bool ok = true;
    if (!entry.isFolder) {
        QFile in(entry.path);
        ok = in.open(QIODevice::ReadOnly) && copyStream(in, out) == CopyResult::Copied;
    }
    out.close();
    // Folder entries carry no data; an entry counts as written only when close() left no zip
    // error.
    return ok && out.getZipError() == UNZ_OK;
}

bool writeArchive(const QString &path, const QList<PackEntry> &entries)
{
    QStringList names;
    for (const PackEntry &entry : entries)
        names.append(entry.name);

    QuaZip zip(path);
    // GBK is used only when every name fits it; otherwise the entries are written as UTF-8 names.
    // extractArchive reads with the GBK codec set.
    if (namesFitGbk(names))
        zip.setFileNameCodec(gbkCodec());
    else
        zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool ok = true;
    for (const PackEntry &entry : entries) {
        if (!writeEntry(zip, entry)) {
            // The first failed entry stops packing.
            ok = false;
            break;
        }
    }
    zip.close();
    return ok && zip.getZipError() == UNZ_OK;
}

struct ArchiveEntry
{
    QString name;
    bool isFolder = false;
};

bool isSymbolicLink(const QuaZipFileInfo64 &info)
{
    // The Unix mode sits in the high 16 bits of the external attributes. For example, 0xA1FF0000
    // >> 16 is 0120777, which masks to 0120000, a link. Attributes with zero high bits never count
    // as links.
    return ((info.externalAttr >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink;
}

// Reads and checks every entry name, and the entries' count and announced
// sizes against the limits; empty error when all may be extracted.
QString listEntries(QuaZip &zip, const ExtractLimits &limits, QList<ArchiveEntry> &entries)
{
    quint64 announced = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // The count is checked before the next entry is read, so exactly maxEntries entries pass
        // and the next one is refused.
        if (entries.size() >= limits.maxEntries)
            return QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries);
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return QStringLiteral("an entry cannot be read");
        if (!isSafeEntryName(info.name))
            return QStringLiteral("the entry \"%1\" leaves the folder").arg(info.name);
        if (isSymbolicLink(info))
            return QStringLiteral("the entry \"%1\" is a link").arg(info.name);
        if (info.isEncrypted())
            return QStringLiteral("the entry \"%1\" is encrypted").arg(info.name);
        // The test is written as a subtraction so the sum cannot overflow, since announced never
        // exceeds the limit. For example, with a limit of 1000 and 700 announced, an entry of 400
        // exceeds the remaining 300 and is refused.
        if (info.uncompressedSize > limits.maxExpandedBytes - announced)
            return QStringLiteral("the archive expands to more than %1 bytes").arg(limits.maxExpandedBytes);
        announced += info.uncompressedSize;
        // A folder entry is one whose name ends in '/'.
        entries.append({info.name, info.name.endsWith(QLatin1Char('/'))});
    }
    // goToNextFile answers false both at the end and on an error; the error code tells the two
    // apart.
    if (zip.getZipError() != UNZ_OK)
        return QStringLiteral("the archive's directory cannot be read");
    return QString();
}

// Extracts one entry; budget is what the archive may still write, less
// what this entry wrote.
QString extractEntry(QuaZip &zip, const ArchiveEntry &entry, const QDir &target, quint64 &budget,
                     QStringList &files)
{
    // cleanPath drops "./" and doubled slashes, e.g. "a//./b.txt" becomes "a/b.txt"; listEntries
    // already refused names with a .. segment.
    const QString relative = QDir::cleanPath(entry.name);
    const QString path = target.absoluteFilePath(relative);
    if (entry.isFolder)
        return QDir().mkpath(path) ? QString() : QStringLiteral("cannot create %1").arg(relative);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder of %1").arg(relative);

    QuaZipFile in(&zip);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("the entry \"%1\" cannot be opened").arg(entry.name);
    // NewOnly refuses an existing file, so a second entry of the same name fails instead of
    // overwriting the first.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("cannot write %1").arg(relative);
    // One budget is shared by all entries and counts the real decompressed bytes, so an entry
    // holding more than it announced still stops at the archive limit.
    const CopyResult copied = copyStream(in, out, &budget);
    in.close();
    out.close();
    if (copied == CopyResult::OverBudget)
        return QStringLiteral("the entry \"%1\" expands past what its archive may hold").arg(entry.name);
    if (copied != CopyResult::Copied || in.getZipError() != UNZ_OK || out.error() != QFile::NoError)
        return QStringLiteral("the entry \"%1\" is damaged or cannot be written").arg(entry.name);
    files.append(relative);
    return QString();
}

} // namespace

bool namesFitGbk(const QStringList &names)
{
    QTextCodec *codec = gbkCodec();
    if (!codec)
        return false;
    for (const QString &name : names) {
        // The round trip catches names that GBK can encode but would read back differently; one
        // such name makes the whole archive use UTF-8.
        if (!codec->canEncode(name) || codec->toUnicode(codec->fromUnicode(name)) != name)
            return false;
    }
    return true;
}

bool isSafeEntryName(const QString &name)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    // Empty names, backslashes, absolute paths, drive letters such as "C:" and embedded NUL
    // characters are refused.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))
        || driveLetter.match(name).hasMatch() || name.contains(QChar(0)))
        return false;
    const QStringList segments = name.split(QLatin1Char('/'));
    // Any .. segment is refused, even one that cleaning would cancel, as in "a/../b".
    if (segments.contains(QStringLiteral("..")))
        return false;
    const QString cleaned = QDir::cleanPath(name);
    // A name that cleans to "." is refused, such as "./".
    return !cleaned.isEmpty() && cleaned != QLatin1String(".");
}

int packedEntryCount(const QString &folder, int stopAfter)
{
    int count = 0;
    // The walk stops once count reaches stopAfter, so 50 entries with stopAfter 10 answer 10. With
    // stopAfter of 1 or less, a non-empty folder answers 1.
    visitPackedEntries(folder, [&](const QFileInfo &) { return ++count < stopAfter; });
    return count;
}

bool packFolder(const QString &folder, const QString &archivePath)
{
    // A symbolic link to a folder is refused too.
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        qCWarning(lcCloud).noquote() << "cannot pack" << folder << "- it is not a folder";
        return false;
    }
    const QFileInfo archive(archivePath);
    if (!QDir().mkpath(archive.absolutePath()))
        return false;
    // The temporary name starts with a dot and lies in the archive's own folder, beside the final
    // name.
    QTemporaryFile temporary(archive.absolutePath() + QStringLiteral("/.") + archive.fileName()
                             + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        qCWarning(lcCloud).noquote() << "cannot create an archive beside" << archivePath;
        return false;
    }
    // The file is closed so QuaZip can open the name itself; the object still removes the file on
    // every early return.
    temporary.close();
    if (!writeArchive(temporary.fileName(), packEntries(folder))) {
        qCWarning(lcCloud).noquote() << "packing" << folder << "failed";
        return false;
    }
    // The finished archive is renamed into place; if the rename fails, the temporary file is still
    // removed.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(archivePath).constData())
        != 0) {
        qCWarning(lcCloud).noquote() << "cannot put the archive in place:" << archivePath;
        return false;
    }
    // After the rename the temporary name is gone; turning autoremove off means nothing is removed
    // when the object goes.
    temporary.setAutoRemove(false);
    return true;
}

ExtractResult extractArchive(const QString &archivePath, const QString &targetFolder,
                             const ExtractLimits &limits)
{
    ExtractResult result;
    // exists() is false for a dangling link, so isSymLink() also refuses a target that is one.
    if (QFileInfo::exists(targetFolder) || QFileInfo(targetFolder).isSymLink()) {
        result.error = QStringLiteral("the folder %1 exists already").arg(targetFolder);
        return result;
    }
    QuaZip zip(archivePath);
    zip.setFileNameCodec(gbkCodec());
    if (!zip.open(QuaZip::mdUnzip)) {
        result.error = QStringLiteral("not a zip archive");
        return result;
    }
    QList<ArchiveEntry> entries;
    result.error = listEntries(zip, limits, entries);
    // The target folder is created only after every entry has passed the checks.
    if (result.error.isEmpty() && !QDir().mkpath(targetFolder))
        result.error = QStringLiteral("cannot create %1").arg(targetFolder);
    if (result.error.isEmpty()) {
        // The second walk visits the entries in the order of the first.
        const QDir target(targetFolder);
        quint64 budget = limits.maxExpandedBytes;
        int index = 0;
        // index keeps the second walk in step with the list made by the first.
        for (bool more = zip.goToFirstFile(); more && index < entries.size();
             more = zip.goToNextFile(), ++index) {
            result.error = extractEntry(zip, entries.at(index), target, budget, result.files);
            if (!result.error.isEmpty())
                break;
        }
        // If the second walk met fewer entries than the first, the directory changed between the
        // walks.
        if (result.error.isEmpty() && index != entries.size())
            result.error = QStringLiteral("the archive changed while it was read");
        // Any failure after the folder was created removes it, along with whatever was already
        // extracted.
        if (!result.error.isEmpty())
            removeFolder(targetFolder);
    }
    zip.close();
    result.ok = result.error.isEmpty();
    if (!result.ok) {
        // A failed result never lists files.
        result.files.clear();
        qCWarning(lcCloud).noquote() << "extraction refused:" << result.error;
    }
    return result;
}

} // namespace ZipArchive
