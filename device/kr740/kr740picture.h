#pragma once

#include "device/kr740/kr740memorymap.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The screen picture of a receiver-and-cable mouse: 64 x 48 one-bit pixels
// in 6 pages of 8 rows. Byte page * 64 + x holds the pixels (x, 8 * page + b)
// in bit b (bit 0 the top row of the page). Pure functions; any thread may
// call them.
namespace Kr740Picture {

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;
inline constexpr int kRowsPerPage = 8;
inline constexpr int kSize = Kr740Map::kPictureSize; // 384

// Packs a one-bit image whose scan lines hold their pixels least significant
// bit first (QImage::Format_MonoLSB): a device bit is set where the image's
// pixel value is 0. The image must be 64 x 48 and hold exactly 384 bytes of
// pixel data, and the output buffer must be 384 bytes long; otherwise a
// debug line is written, nothing is packed and the result is false.
bool ImageToByteArr(const QImage &image, QByteArray &picture);

// The picture of an image file: loaded, turned into a one-bit image (least
// significant bit first), scaled to exactly 64 x 48 (aspect ratio ignored,
// fast scaling) and packed. Nothing when the file does not load as an
// image.
std::optional<QByteArray> screenPictureFromFile(const QString &path);

} // namespace Kr740Picture
