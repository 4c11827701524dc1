#include "common/safefilename.h"

#include <QVector>

namespace {

bool isUnsafeCharacter(uint c)
{
    return c == '/' || c == '\\' || QChar::category(c) == QChar::Other_Control;
}

// Invisible characters that change how the text around them shows (marks and
// overrides of the writing direction, zero-width joiners, the byte order
// mark, tags): a name could show reversed or look like another one.
bool isFormatCharacter(uint c)
{
    return QChar::category(c) == QChar::Other_Format;
}

// The name cut to at most maxChars characters (code points) and maxBytes
// bytes of UTF-8, never between the two halves of a surrogate pair.
QString cutToLimits(const QString &name, int maxChars, int maxBytes)
{
    QString result;
    int chars = 0;
    int bytes = 0;
    for (int i = 0; i < name.size();) {
        const int width = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString piece = name.mid(i, width);
        const int pieceBytes = piece.toUtf8().size();
        if (chars + 1 > maxChars || bytes + pieceBytes > maxBytes)
            break;
        result += piece;
        ++chars;
        bytes += pieceBytes;
        i += width;
    }
    return result;
}

} // namespace

QString safeLocalFileName(const QString &name, const QString &suffix)
{
    QString cleaned;
    cleaned.reserve(name.size());
    // By code point, so that characters beyond the basic plane count too.
    for (const uint c : name.toUcs4()) {
        if (isFormatCharacter(c))
            continue;
        if (isUnsafeCharacter(c))
            cleaned += QLatin1Char('_');
        else
            cleaned += QString::fromUcs4(&c, 1);
    }
    int firstKept = 0;
    while (firstKept < cleaned.size()
           && (cleaned.at(firstKept) == QLatin1Char('.') || cleaned.at(firstKept).isSpace()))
        ++firstKept;
    QString base = cleaned.mid(firstKept).trimmed();

    if (!suffix.isEmpty() && base.endsWith(suffix, Qt::CaseInsensitive))
        base.chop(suffix.size());
    base = base.trimmed();
    if (base.isEmpty())
        return QString();

    const int suffixBytes = suffix.toUtf8().size();
    base = cutToLimits(base, kSafeFileNameMaxChars - suffix.size(), kSafeFileNameMaxBytes - suffixBytes)
               .trimmed();
    if (base.isEmpty())
        return QString();
    return base + suffix;
}
