/*
 * Fetches a picture through the web-image loader and shows it scaled to the label, keeping its
 * aspect ratio.
 */
#include "pages/sharedcentre/sharedpicture.h"

#include "cloud/kwebimage.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

void showSharedPicture(KWebImage *webImage, const QString &url, QLabel *label)
{
    // A label deleted before the answer comes is skipped; a failed fetch or an unreadable file
    // leaves the label as it was.
    QPointer<QLabel> target(label);
    webImage->getImage(url, [target](bool ok, const QString &, const QString &path) {
        if (!ok || !target)
            return;
        const QPixmap picture(path);
        if (!picture.isNull())
            target->setPixmap(picture.scaled(target->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}
