#include "device/firmware/firmwareimage.h"

#include "config/regularfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<QByteArray> refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

bool isTextImageName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot + 1).contains(QLatin1String("hex"), Qt::CaseInsensitive);
}

std::optional<QByteArray> loadFirmwareImage(const QString &path, QString *error)
{
    if (isTextImageName(path))
        return refuse(error, QStringLiteral("text image refused"));
    // Only a regular file: a pipe at the path would block the open.
    QFile file;
    if (openRegularFile(path, file) != RegularFileOpen::Opened)
        return refuse(error, QStringLiteral("cannot open the file"));
    const qint64 size = file.size();
    if (size > kMaxFirmwareImageSize)
        return refuse(error, QStringLiteral("File size is too big"));
    if (size <= 0)
        return refuse(error, QStringLiteral("empty file"));
    QByteArray image = file.read(size);
    // A file that grew after its size was taken is not the file that was
    // checked.
    if (image.size() != size || !file.atEnd())
        return refuse(error, QStringLiteral("file not read completely"));
    return image;
}
