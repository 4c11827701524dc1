#include "config/inifile.h"

#include "vocabulary/logging.h"

#include "config/damagedfiles.h"
#include "config/filehelpers.h"
#include "config/pathlock.h"
#include "config/regularfile.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// --- Writing in QSettings' INI form --------------------------------------
//
// The rules below are those QSettings applies when it writes an INI file
// with a text codec, so that it reads every value back as it was.

const char kHexDigits[] = "0123456789ABCDEF";

// A key (or group) name: letters, digits, "_", "-" and "." stay, "/" becomes
// "\", every other character is written as %XX or %UXXXX.
void appendEscapedKey(const QString &key, QByteArray &out)
{
    for (const QChar c : key) {
        const uint ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                   || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
}

bool isHexDigit(uint ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// One value text: control characters, quotes and backslashes escaped, text
// beyond ASCII as UTF-8 (except inside the binary @ByteArray and @Variant
// forms, where it is escaped), quoted when it holds a separator or starts or
// ends with a blank.
void appendEscapedString(const QString &text, QByteArray &out)
{
    const bool asUtf8 = !text.startsWith(QLatin1String("@ByteArray("))
                        && !text.startsWith(QLatin1String("@Variant("));
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (int i = 0; i < text.size(); ++i) {
        const uint ch = text.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfHexDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfHexDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !asUtf8)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfHexDigit = true;
            } else if (ch >= 0x7F) {
                // A surrogate pair is encoded as one character.
                int length = 1;
                if (text.at(i).isHighSurrogate() && i + 1 < text.size()
                    && text.at(i + 1).isLowSurrogate())
                    length = 2;
                out += text.mid(i, length).toUtf8();
                i += length - 1;
            } else {
                out += char(ch);
            }
        }
    }
    if (needsQuotes
        || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString latin1Text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

// A value as the text QSettings stores for it.
QString valueText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return QStringLiteral("@ByteArray(") + latin1Text(value.toByteArray()) + QLatin1Char(')');
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + QLatin1Char(')');
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: {
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
        }
        return QStringLiteral("@Variant(") + latin1Text(bytes) + QLatin1Char(')');
    }
    }
}

void appendValue(const QVariant &value, QByteArray &out)
{
    const bool isList = value.userType() == QMetaType::QStringList
                        || (value.userType() == QMetaType::QVariantList
                            && value.toList().size() != 1);
    if (!isList) {
        appendEscapedString(valueText(value), out);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        // An empty list reads back as an empty list; a list of one empty
        // text would not.
        out += "@Invalid()";
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendEscapedString(valueText(items.at(i)), out);
    }
}

// --- Reading and saving ------------------------------------------------------

enum class ReadOutcome { Read, Missing, Unreadable };

struct FileContent
{
    ReadOutcome outcome = ReadOutcome::Missing;
    IniFile::Values values;
    QByteArray bytes;     // the file as read
    bool damaged = false; // QSettings found a format error
    QString error;
};

FileContent readContent(const QString &path)
{
    FileContent content;
    const RegularFileRead read = readRegularFile(path);
    if (read.result == RegularFileOpen::Missing)
        return content;
    if (!read.isRead()) {
        content.outcome = ReadOutcome::Unreadable;
        content.error = read.error;
        return content;
    }
    content.outcome = ReadOutcome::Read;
    content.bytes = read.bytes;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        content.values.insert(key, settings.value(key));
    content.damaged = settings.status() == QSettings::FormatError;
    return content;
}

qint64 modificationMs(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

// QSettings objects of this process share what they parsed of a file for as
// long as its size and modification time (in milliseconds) stay the same. A
// save of the same size within one tick of the file system's clock, or of a
// file that was removed and made again, would look unchanged to them. So
// every save gets a modification time of its own: later than every time
// given before in this process.
void stampAsNew(const QString &path)
{
    static std::atomic<qint64> lastStampMs{0};
    const qint64 writtenMs = modificationMs(path);
    qint64 last = lastStampMs.load();
    qint64 stamp = 0;
    do {
        stamp = qMax(writtenMs, last + 1);
    } while (!lastStampMs.compare_exchange_weak(last, stamp));
    if (stamp == writtenMs)
        return;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(stamp / 1000);
    times[1].tv_nsec = long((stamp % 1000) * 1000000);
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        qCWarning(lcConfig) << "cannot give the settings file a time of its own:" << path;
}

// Whether the file on disk is already what a save of these bytes would
// leave: the same bytes, read without a format error, and the mode a save
// gives an owner-only file. A save that changes nothing is then not written
// (nor synced).
bool holdsAlready(const QString &path, const FileContent &content, const QByteArray &bytes)
{
    if (content.outcome != ReadOutcome::Read || content.damaged || content.bytes != bytes)
        return false;
    return !isOwnerOnlyFile(path)
           || QFileInfo(path).permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

} // namespace

namespace IniFile {

QString normalizedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

bool read(const QString &path, Values &values)
{
    FileContent content = readContent(path);
    values = content.values;
    return content.outcome != ReadOutcome::Unreadable;
}

QVariant value(const QString &path, const QString &key)
{
    return readContent(path).values.value(normalizedKey(key));
}

bool update(const QString &path, const Change &change)
{
    PathLocker lock(path);
    FileContent content = readContent(path);
    if (content.outcome == ReadOutcome::Unreadable) {
        qCWarning(lcConfig) << "cannot read the settings file" << path << "(" << content.error
                   << "); it is left as it is and the change is not saved";
        return false;
    }
    if (content.damaged && !keepDamagedCopy(path, content.bytes))
        return false;
    change(content.values);
    const QByteArray bytes = serialize(content.values);
    if (holdsAlready(path, content, bytes))
        return true;
    if (!writeFile(QFileInfo(path), bytes, true)) {
        qCWarning(lcConfig) << "cannot write the settings file" << path;
        return false;
    }
    stampAsNew(path);
    return true;
}

QByteArray serialize(const Values &values)
{
    // Group name -> (key below the group -> value); "" is the [General] group.
    QMap<QString, QMap<QString, QVariant>> groups;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = normalizedKey(it.key());
        if (key.isEmpty())
            continue;
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0)
            groups[QString()].insert(key, it.value());
        else
            groups[key.left(slash)].insert(key.mid(slash + 1), it.value());
    }

    QByteArray out;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QByteArray header;
        appendEscapedKey(group.key(), header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (!out.isEmpty())
            out += '\n';
        out += header + '\n';
        for (auto entry = group->cbegin(); entry != group->cend(); ++entry) {
            appendEscapedKey(entry.key(), out);
            out += '=';
            appendValue(entry.value(), out);
            out += '\n';
        }
    }
    return out;
}

} // namespace IniFile
