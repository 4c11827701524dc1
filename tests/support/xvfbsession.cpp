/*
 * Runs an Xvfb server that keeps its screen as an X window dump file in a private temporary
 * folder, and reads that file back either as a whole image or as one pixel. start must succeed
 * before display or programEnvironment are useful, because the display name comes from what the
 * server reports. Both readers parse the dump header the same way, taking its byte order from the
 * version field. The destructor stops the server that start launched.
 */
#include "xvfbsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

namespace {

constexpr int kStartLimitMs = 10000;
// The header is read as 25 32-bit words (100 bytes); each HeaderField is an index into them, at
// index times 4 bytes.
constexpr int kHeaderFields = 25;

enum HeaderField {
    HeaderSize = 0,
    FileVersion = 1,
    PixmapFormat = 2,
    Width = 4,
    Height = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    ColourCount = 19,
};

constexpr quint32 kDumpVersion = 7;
constexpr quint32 kZPixmap = 2;
// Bytes per colour-map entry; these entries lie between the header and the pixels and are skipped.
constexpr int kColourEntrySize = 12;

} // namespace

XvfbSession::XvfbSession(const QSize &screenSize)
    : m_screenSize(screenSize)
{
}

XvfbSession::~XvfbSession()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        // kill follows only when terminate has not ended the server within 5 s.
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

bool XvfbSession::start(QString *error)
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        *error = QStringLiteral("Xvfb is not installed (./dev installs the package xvfb)");
        return false;
    }
    const QString screen = QStringLiteral("%1x%2x24").arg(m_screenSize.width()).arg(m_screenSize.height());
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1, Xvfb picks a free display number and writes it, ended by a newline, to
    // standard output. With -fbdir, it keeps screen 0 as the file Xvfb_screen0 in the temporary
    // folder.
    m_server.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), screen, QStringLiteral("-fbdir"), m_screenFolder.path(),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-br")});
    QElapsedTimer waited;
    waited.start();
    QByteArray number;
    // The output is gathered until its newline, in waits of up to 100 ms and for at most 10 s. A
    // server that exits meanwhile fails at once, with its standard error as the reason.
    while (!number.endsWith('\n') && waited.elapsed() < kStartLimitMs) {
        if (m_server.state() == QProcess::NotRunning) {
            *error = QStringLiteral("Xvfb ended: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        *error = QStringLiteral("Xvfb did not report its display");
        return false;
    }
    // For example, the output "99\n" gives ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

QImage XvfbSession::grabScreen() const
{
    QFile file(m_screenFolder.path() + QStringLiteral("/Xvfb_screen0"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decodeWindowDump(file.readAll());
}

QRgb XvfbSession::screenPixel(const QPoint &point) const
{
    QFile file(m_screenFolder.path() + QStringLiteral("/Xvfb_screen0"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Only the header and the pixel's four bytes are read, which keeps polling cheap.
    const QByteArray header = file.read(kHeaderFields * 4);
    if (header.size() < kHeaderFields * 4)
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    // Reading the version big-endian reveals the header's order: a little-endian 7 reads as
    // 0x07000000 and fails the comparison.
    const bool bigEndian = qFromBigEndian<quint32>(bytes + FileVersion * 4) == kDumpVersion;
    auto field = [&](int index) {
        return bigEndian ? qFromBigEndian<quint32>(bytes + index * 4)
                         : qFromLittleEndian<quint32>(bytes + index * 4);
    };
    // Negative coordinates are rejected before the unsigned comparisons with the width and height.
    if (field(FileVersion) != kDumpVersion || field(PixmapFormat) != kZPixmap || field(BitsPerPixel) != 32
        || point.x() < 0 || point.y() < 0 || quint32(point.x()) >= field(Width)
        || quint32(point.y()) >= field(Height))
        return 0;
    // Pixels follow the header and the colour map. For example, HeaderSize 104, no colour entries
    // and 5120 bytes per line put pixel (2, 1) at 104 + 5120 + 8 = 5232.
    const quint64 start = quint64(field(HeaderSize)) + quint64(field(ColourCount)) * kColourEntrySize;
    if (!file.seek(qint64(start + quint64(point.y()) * field(BytesPerLine) + quint64(point.x()) * 4)))
        return 0;
    const QByteArray pixel = file.read(4);
    if (pixel.size() != 4)
        return 0;
    const auto *word = reinterpret_cast<const uchar *>(pixel.constData());
    // The pixel byte order is separate from the header's byte order.
    const quint32 value = field(ByteOrder) == 0 ? qFromLittleEndian<quint32>(word) : qFromBigEndian<quint32>(word);
    // The low 24 bits hold the colour and alpha is forced opaque, so 0x00123456 becomes
    // 0xFF123456.
    return 0xFF000000u | (value & 0x00FFFFFFu);
}

QImage XvfbSession::decodeWindowDump(const QByteArray &dump)
{
    if (dump.size() < kHeaderFields * 4)
        return QImage();
    const auto *bytes = reinterpret_cast<const uchar *>(dump.constData());
    const bool bigEndian = qFromBigEndian<quint32>(bytes + FileVersion * 4) == kDumpVersion;
    auto field = [&](int index) {
        return bigEndian ? qFromBigEndian<quint32>(bytes + index * 4)
                         : qFromLittleEndian<quint32>(bytes + index * 4);
    };
    if (field(FileVersion) != kDumpVersion || field(PixmapFormat) != kZPixmap)
        return QImage();
    const quint32 width = field(Width);
    const quint32 height = field(Height);
    const quint32 bitsPerPixel = field(BitsPerPixel);
    const quint32 bytesPerLine = field(BytesPerLine);
    const quint64 start = quint64(field(HeaderSize)) + quint64(field(ColourCount)) * kColourEntrySize;
    // Zero sizes, sizes above 16384, lines too short for their pixels, and a pixel area that runs
    // past the dump's end are all refused. This keeps the loops below inside the buffer.
    if (bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 || height > 16384
        || bytesPerLine < width * 4 || start + quint64(bytesPerLine) * height > quint64(dump.size()))
        return QImage();
    // Pixels are 32-bit words in the dump's pixel byte order (LSBFirst = 0).
    const bool pixelsLittleEndian = field(ByteOrder) == 0;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        // Rows lie bytesPerLine apart; any padding beyond width times 4 is skipped.
        const uchar *line = bytes + start + quint64(y) * bytesPerLine;
        auto *target = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const quint32 pixel = pixelsLittleEndian ? qFromLittleEndian<quint32>(line + x * 4)
                                                     : qFromBigEndian<quint32>(line + x * 4);
            target[x] = 0xFF000000u | (pixel & 0x00FFFFFFu);
        }
    }
    return image;
}

QProcessEnvironment XvfbSession::programEnvironment(const QString &root) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Removed so that the program, given DISPLAY and xcb, finds no Wayland session.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QStringList folders{QStringLiteral("data"), QStringLiteral("config"), QStringLiteral("share"),
                              QStringLiteral("cache"), QStringLiteral("runtime"), QStringLiteral("tmp")};
    // mkpath also succeeds for folders that already exist, so a root can be reused.
    for (const QString &folder : folders)
        QDir(root).mkpath(folder);
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("TESSELDRIVER_HOME"), root + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    return environment;
}
