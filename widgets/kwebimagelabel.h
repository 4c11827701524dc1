#pragma once

// The picture cache showing its pictures in a label. Main thread only.

#include "cloud/kwebimage.h"

#include <QPointer>

class QLabel;

class KWebImageLabel : public KWebImage
{
    Q_OBJECT

public:
    using KWebImage::KWebImage;

    // Keeps the label, then fetches the picture; once it is there it is shown
    // scaled into the label (when the label still exists). A picture that
    // cannot be fetched leaves the label as it was.
    void load(const QString &url, QLabel *label);
    // Shows the picture file in the label, scaled to the label's width and
    // height with its aspect ratio kept, smoothly. A file that holds no
    // picture leaves the label as it was.
    static void showScaledPicture(QLabel *label, const QString &path);

private:
    QPointer<QObject> m_label; // the label of load(); not owned
};
