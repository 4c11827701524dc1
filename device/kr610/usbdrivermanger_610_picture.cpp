// The screen picture of the KR610 line: a 128 x 32 one-bit picture sent as
// a 1024-byte block, then the profile that shows it.

#include "device/kr610/usbdrivermanger_610.h"

#include "vocabulary/logging.h"

#include "common/trace.h"
#include "config/paths.h"
#include "device/kr610/usbdriver_610.h"
#include "vocabulary/settingmodes.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

// The screen is 128 pixels by 32, packed as 32 / 8 = 4 pages of 8 rows with one byte per column
// per page. Output bytes thus run from 0 to 3 × 128 + 127 = 511.
constexpr int kWidth = 128;
constexpr int kHeight = 32;
constexpr int kPageRows = 8;
constexpr int kPages = kHeight / kPageRows;
// The configuration text that puts the factory picture back.
const QString kResetText = QStringLiteral("0");

} // namespace

// Gives a null image when the file does not load. Any other size is stretched to 128 × 32 ignoring
// aspect ratio, and the result is converted back to one-bit.
QImage UsbDriverManger_610::loadScreenPicture(const QString &path)
{
    QImage image;
    if (!image.load(path))
        return QImage();
    image = image.convertToFormat(QImage::Format_MonoLSB);
    if (image.size() != QSize(kWidth, kHeight))
        image = image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .convertToFormat(QImage::Format_MonoLSB);
    return image;
}

// A pixel of colour index 0 sets a bit, with row 0 of a page on bit 0x80. For example, pixel (5,
// 10) falls in page 1, row 2, setting 0x20 in byte 128 + 5 = 133.
bool UsbDriverManger_610::ImageToByteArr(const QImage &image, QByteArray &out, int length)
{
    qCDebug(lcDevice) << "ImageToByteArr" << image.sizeInBytes() << length;
    if (image.sizeInBytes() != kScreenBytes || length != kScreenBytes
        || image.size() != QSize(kWidth, kHeight)) {
        qCWarning(lcDevice) << "ImageToByteArr 参数长度不正确,必须为4*128个字节";
        return false;
    }
    out.fill('\0', kScreenBytes);
    for (int page = 0; page < kPages; ++page) {
        for (int row = 0; row < kPageRows; ++row) {
            const int y = page * kPageRows + row;
            for (int x = 0; x < kWidth; ++x) {
                if (image.pixelIndex(x, y) == 0)
                    out[page * kWidth + x] = char(quint8(out.at(page * kWidth + x)) | (0x80 >> row));
            }
        }
    }
    return true;
}

// A configNumber of "0" resets the selected configuration: its own picture file is deleted, the
// default picture is sent and the DPI display is chosen. Any other text must name configuration 1
// or more. That configuration's own picture is used if it exists, otherwise the default.
bool UsbDriverManger_610::writeImageToMouse(int mouseType, const QString &configNumber, int, int)
{
    const bool reset = configNumber == kResetText;
    const int configuration = reset ? selectedConfigId() : configNumber.toInt();
    if (!reset && configuration < 1) {
        qCWarning(lcDevice) << "writeImageToMouse: no configuration" << configNumber;
        return refuse();
    }
    QString path;
    if (configuration >= 1) {
        path = getCurrentPicturePath(mouseType, QString::number(configuration));
        if (reset && QFileInfo::exists(path))
            QFile::remove(path);
    }
    const bool ownPicture = !reset && QFileInfo::exists(path);
    if (!ownPicture)
        path = getDefaultPicturePath(mouseType);

    const QImage image = loadScreenPicture(path);
    QByteArray screen;
    if (image.isNull() || !ImageToByteArr(image, screen, kScreenBytes)) {
        qCWarning(lcDevice) << "writeImageToMouse: the picture" << path << "does not load";
        return refuse();
    }
    // The block carries the same screen bytes twice.
    const QByteArray block = screen + screen;

    printTimeDebug(QStringLiteral("writeImageToMouse"));
    if (!m_opened || !m_driver || !m_driver->WriteDataBlock(block)) {
        qCWarning(lcDevice) << "slot_WriteImageToMouse SetPicture failed";
        return false;
    }
    m_clock.sleep(kPictureSettleMs);
    MouseConfigRecord changed = m_record;
    changed.oled.mode = quint8(ownPicture ? ShowUserPicture : ShowDPIValue);
    // The display mode is committed before the read-back, so a mismatch below returns false with
    // the mode already saved.
    if (!commitInto(changed, configuration))
        return false;
    qCDebug(lcDevice) << "slot_WriteImageToMouse succed";

    QByteArray readBack;
    if (!m_driver->ReadDataBlock(readBack) || readBack.left(kPictureBlockBytes) != block) {
        qCWarning(lcDevice) << "writeImageToMouse: the picture read back differs";
        return false;
    }
    return true;
}
