/*
 * Cuts text to a GBK byte budget or to a pixel width through one walk: cutWhile adds whole
 * characters one by one and asks a measuring callback whether the text still fits, stopping at the
 * first that does not.
 */
#include "widgets/localbytetext.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextCodec>

#include <functional>

namespace {

// Keeps whole characters (a surrogate pair is one) while fits() accepts the
// text kept so far plus the next one.
QString cutWhile(const QString &text, const QString &suffix,
                 const std::function<bool(const QString &kept, const QString &next)> &fits)
{
    QString kept;
    for (int i = 0; i < text.size();) {
        // A high surrogate followed by another unit starts a pair taken as one character; a lone
        // high surrogate at the end is taken alone.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString next = text.mid(i, length);
        if (!fits(kept, next))
            return kept + suffix;
        kept += next;
        i += length;
    }
    return kept;
}

} // namespace

QString truncateByLocalBytes(const QString &text, int maxBytes, const QString &suffix)
{
    static QTextCodec *const gbk = QTextCodec::codecForName("GBK");
    int total = 0;
    // total keeps the bytes already kept, so each character is encoded alone; e.g. maxBytes 5 with
    // "ab中文" keeps a, b and 中 (4 bytes) and stops at 文 (would be 6). Without a GBK codec, UTF-8
    // sizes are used.
    return cutWhile(text, suffix, [&total, maxBytes](const QString &, const QString &next) {
        // A character GBK cannot encode becomes one "?" byte.
        const int bytes = gbk ? gbk->fromUnicode(next).size() : next.toUtf8().size();
        if (total + bytes > maxBytes)
            return false;
        total += bytes;
        return true;
    });
}

QString elideByPixelWidth(const QString &text, int maxWidth, const QString &suffix, int pointSize,
                          const QString &family)
{
    QFont font(family);
    font.setPointSize(pointSize);
    const QFontMetrics metrics(font);
    return cutWhile(text, suffix, [&metrics, maxWidth](const QString &kept, const QString &next) {
        return metrics.boundingRect(kept + next).width() <= maxWidth;
    });
}
