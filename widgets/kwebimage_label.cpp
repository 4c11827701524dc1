// The widget half of the picture cache: showing a cached picture in a label.
// Part of the UI library (the widget kit), so the core class needs no widget.

#include "cloud/kwebimage.h"

#include <QLabel>
#include <QPixmap>

void KWebImage::load(const QString &url, QLabel *label)
{
    m_label = label;
    getImage(url, [this](bool ok, const QString &, const QString &path) {
        if (auto *target = qobject_cast<QLabel *>(m_label.data()); ok && target)
            showScaledPicture(target, path);
    });
}

void KWebImage::showScaledPicture(QLabel *label, const QString &path)
{
    const QPixmap picture(path);
    if (!label || picture.isNull())
        return;
    label->setPixmap(picture.scaled(label->width(), label->height(), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
}
