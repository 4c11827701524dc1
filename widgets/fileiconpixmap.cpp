/*
 * Renders the desktop's icon for a file at the requested size, scaling a smaller picture to fit
 * with its aspect ratio kept. It returns a null picture without saving, and saves a usable one
 * only when a save path is given.
 */
#include "widgets/fileiconpixmap.h"

#include "vocabulary/logging.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

QPixmap saveFileIconPixmap(const QString &path, const QString &savePath, QSize size)
{
    QPixmap picture = QFileIconProvider().icon(QFileInfo(path)).pixmap(size, QIcon::Normal, QIcon::Off);
    // An icon without so large a picture answers a smaller one.
    if (!picture.isNull() && picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (picture.isNull() || savePath.isEmpty())
        return picture;
    if (!picture.save(savePath))
        qCWarning(lcUi).noquote() << "file icon not saved:" << savePath;
    return picture;
}
