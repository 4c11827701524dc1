#pragma once

// Shows a shared picture in a label of a centre row: from the picture cache
// when it holds the address, else fetched first (KWebImage), then scaled
// into the label keeping its proportions. A picture that cannot be had
// leaves the label as it was. Main thread only.

#include <QString>

class KWebImage;
class QLabel;

void showSharedPicture(KWebImage *webImage, const QString &url, QLabel *label);
