/*
 * Packs a monochrome image into the 384-byte screen picture. The image is either a QImage already
 * in shape, or one that screenPictureFromFile loads from a file, converts to one bit and scales to
 * 64 x 48 before handing it to ImageToByteArr, whose checks can still refuse it.
 */
#include "device/kr740/kr740picture.h"

#include <QDebug>

namespace Kr740Picture {

namespace {

constexpr int kPages = kHeight / kRowsPerPage;
constexpr int kBitsPerByte = 8;

} // namespace

bool ImageToByteArr(const QImage &image, QByteArray &picture)
{
    // A 64-pixel MonoLSB line is 8 bytes, so 48 lines make exactly 384 bytes. The size check keeps
    // the scan-line indexing below within the data.
    if (image.format() != QImage::Format_MonoLSB || image.width() != kWidth
        || image.height() != kHeight || image.sizeInBytes() != kSize || picture.size() != kSize) {
        qDebug() << "ImageToByteArr 参数长度不正确,必须为6*64个字节";
        return false;
    }
    picture.fill('\0');
    for (int page = 0; page < kPages; ++page) {
        for (int x = 0; x < kWidth; ++x) {
            quint8 column = 0;
            for (int bit = 0; bit < kRowsPerPage; ++bit) {
                const uchar *line = image.constScanLine(page * kRowsPerPage + bit);
                // Pixel x sits in byte x / 8 at bit x % 8; for example, x = 10 reads bit 2 of byte
                // 1.
                const bool pixelIsZero = ((line[x / kBitsPerByte] >> (x % kBitsPerByte)) & 1) == 0;
                if (pixelIsZero)
                    column |= quint8(1 << bit);
            }
            picture[page * kWidth + x] = char(column);
        }
    }
    return true;
}

std::optional<QByteArray> screenPictureFromFile(const QString &path)
{
    QImage image;
    if (!image.load(path)) {
        qWarning() << "screen picture cannot be loaded:" << path;
        return std::nullopt;
    }
    const QImage mono = image.convertToFormat(QImage::Format_MonoLSB)
                            .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray picture(kSize, '\0');
    if (!ImageToByteArr(mono, picture))
        return std::nullopt;
    return picture;
}

} // namespace Kr740Picture
